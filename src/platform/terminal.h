// The ncursesw backend (used only inside the platform layer).
#pragma once
#include <cstdint>

// False (with a line on standard error) when there is no usable terminal.
bool Term_Start();
void Term_Stop();
bool Term_Active();
void Term_Present();
void Term_Bell();
// Waits up to ms (negative = for ever) for terminal input, turning what arrives into two-step key
// bytes or mouse codes on the keyboard queues. True when something arrived.
bool Term_Poll(int ms);
// Hands the terminal to a child program and takes it back.
void Term_Suspend();
void Term_Resume();

// Keyboard queues filled by the backend (keyboard.cpp owns them).
void Keys_Push_Byte(uint8_t b);
void Keys_Push_Scan(uint8_t scan);
void Keys_Push_Mouse(uint8_t code, int col, int row);
void Keys_Push_Char(uint8_t cp437);   // a character beyond ASCII (Char_Scan)
