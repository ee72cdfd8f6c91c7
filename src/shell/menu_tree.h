// The program's menus: builders, submenu loops and what each pick starts.
#pragma once
#include <cstdint>

void Build_Main_Menu();                                   // fills the shared Menu for the main loop
void Run_Main_Menu_Pick(int16_t choice, int16_t code);    // the action of a main-menu pick
constexpr int16_t Main_Menu_Quit = 12;
