// Pick lists: the scrolling, framed column from which the user chooses a name.
// Owns the pick-list settings and the results of the last list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/keys.h"

constexpr int Max_Ticks = 2000;

// Settings, read by Pick_List when it lays out and draws a list.
extern int Pick_Col;               // 0 = centre the box
extern bool Pick_Anchor_Left;      // Pick_Col is the left column (else the right one)
extern int Pick_Top;               // 0 = row 7
extern int Pick_Rows;              // visible entries; 0 = 10
extern int Pick_Width;             // text column; 0 = longest entry + 1
extern int Pick_Box_Style;
extern int Pick_Box_Fg, Pick_Box_Bg;
extern int Pick_Hot_Fg;
extern int Pick_Low_Bg, Pick_Low_Fg;
extern int Pick_High_Fg, Pick_High_Bg;
extern uint8_t Pick_Left_Mark, Pick_Right_Mark;
extern uint8_t Pick_Tick_Char;
extern bool Pick_Allow_Esc;
extern bool Pick_Allow_Tick;
extern std::vector<KeyCode> Pick_Exit_Keys;
extern std::vector<KeyCode> Pick_Tick_Keys;

// Results of the last list.
extern int Pick_Choice;                          // entry highlighted at the end (0: the list was empty)
extern KeyCode Pick_Last_Key;
extern std::array<bool, Max_Ticks + 1> Pick_Ticks;  // 1-based

// The settings' start values (colour or monochrome display).
void Pick_List_Reset();

// Runs a list of count entries, each taken as a Str(width), until an exit key; sets the results.
// Draws over the screen and does not restore it.
void Pick_List(const std::string* first, int width, int count);
