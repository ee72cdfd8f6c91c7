// Keyboard and mouse as the key reader expects them: a character, or a zero and then a scan code.
#pragma once
#include <cstdint>

// A character beyond ASCII comes as a zero, this scan code, then its code page 437 byte: the byte
// alone would read as an extended key or the mouse.
constexpr uint8_t Char_Scan = 141;

// True when a key can be read without waiting (never blocks, never runs out in tests).
bool Host_Key_Waiting();
// Reads the next byte of the two-step key stream, waiting as long as it takes. In tests an empty
// script ends the run (Script_Ended is raised).
uint8_t Host_Read_Key();
// Waits a little for input (the display is presented first), so an idle loop does not spin.
// Headless: advances the fake clock over scripted pauses; raises Script_Ended when nothing is left.
void Host_Idle_Wait();
// A pending mouse code (128..133) or 0. Mouse input arrives as complete codes from the terminal.
uint8_t Host_Mouse_Code();
bool Host_Mouse_Present();
// The 1-based pointer cell of the mouse code Host_Mouse_Code last returned; false when not known.
bool Host_Mouse_Cell(int& col, int& row);

struct Script_Ended {};

// Headless key script: bytes as the keyboard would deliver them, and pauses in seconds.
void Keys_Feed(const uint8_t* bytes, int count);
void Keys_Feed_Pause(int seconds);
void Keys_Feed_Mouse(uint8_t code, int col = 0, int row = 0);
void Keys_Clear();
int Keys_Pending();
// Drops queued mouse codes equal to code (further presses of a button already reported).
void Host_Mouse_Drain(uint8_t code);
