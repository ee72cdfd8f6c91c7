// The frames every entry and selection screen shares: the date band with the running clock, and
// the three frames of an entry screen.
#pragma once

// The long date centred on row 2 and the running clock at (34, 3), redrawn by the idle hook.
void Draw_Status_Line();
// The idle hook Draw_Status_Line installs: the clock, and the date band again when the day has
// changed while the program waits.
void Show_Status_Clock();
// The three frames of an entry screen and the date and clock band.
void Entry_Frame();
