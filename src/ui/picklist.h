// Pick lists: the scrolling, framed column from which the user chooses a name.
// Owns the pick-list settings and the results of the last list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/keys.h"

constexpr int Max_Ticks = 2000;

// How a list is laid out, drawn and ended; Pick_Defaults gives the start values (colour or
// monochrome display), which a caller changes where its list differs.
struct Pick_Settings {
    int Col = 0;                  // 0 = centre the box
    bool Anchor_Left = true;      // Col is the left column (else the right one)
    int Top = 0;                  // 0 = row 7
    int Rows = 0;                 // visible entries; 0 = 10
    int Width = 0;                // text column; 0 = longest entry + 1
    int Box_Style = 1;
    int Box_Fg = 15, Box_Bg = 0;
    int Hot_Fg = 15;
    int Low_Bg = 0, Low_Fg = 7;
    int High_Fg = 15, High_Bg = 0;
    uint8_t Left_Mark = 16, Right_Mark = 17;
    uint8_t Tick_Char = 251;
    bool Allow_Esc = true;
    bool Allow_Tick = true;
    std::vector<KeyCode> Exit_Keys = {Key::Enter, Key::Left_Button};
    std::vector<KeyCode> Tick_Keys = {Key::Space};
};
Pick_Settings Pick_Defaults();
// The start values with the frame, style and entry colours of the colour table's pick-list roles.
Pick_Settings Pick_Table_Colours();

// How a list ended.
struct Pick_Result {
    int Choice = 0;                           // entry highlighted at the end (0: the list was empty)
    KeyCode Last_Key = 0;
    std::array<bool, Max_Ticks + 1> Ticks{};  // 1-based
};

// Runs a list of count entries, each taken as a Str(width), until an exit key. Draws over the
// screen and does not restore it.
Pick_Result Pick_List(const Pick_Settings& settings, const std::string* first, int width, int count);
