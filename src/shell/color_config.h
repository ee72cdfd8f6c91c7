// The colour configuration screens: the Colors Configuration Menu, its seven colour screens with
// their samples, and the Menu Colors menu. Colours change in memory; only "save" writes Tallix.Cfg.
#pragma once

// The SetUp menu's colour pick: reloads the table, then runs the Colors Configuration Menu.
void Change_Colors();
