// The menu engine: one MenuRec laid out, drawn and run with the keyboard and the mouse.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "ui/keys.h"

using Menu_Hook_Proc = std::function<void(KeyCode& key, int16_t choice, int16_t& exit_code)>;

struct MenuRec {
    std::string Title_Line1;     // Str(70)
    std::string Title_Line2;     // Str(70)
    std::string Topic[31];       // 1..30 used, Str(70) each
    int16_t Total_Picks = 0;
    uint8_t Picks_Per_Line = 1;
    uint8_t Prefix_Style = 1;    // 0 none, 1 digits, 2 letters, 3 function keys, 4 first capital
    uint8_t Left_Col = 0;
    uint8_t Top_Row = 0;
    uint8_t Box_Style = 5;
    uint8_t High_Fg = 15, High_Bg = 4, Low_Fg = 7, Low_Bg = 1, Box_Fg = 12;
    uint8_t Gap = 5;
    uint8_t Allow_Esc = 1;
    Menu_Hook_Proc Key_Hook;
};

void Init_Menu(MenuRec& menu);
void Run_Menu(const MenuRec& menu, bool popup, int16_t& choice, int16_t& exit_code);
