// The program's menus: the main menu's builder and pick actions, and one loop per submenu.
// Owns Menu_Choice and Menu_Code, the pick and exit code the submenu loops hand to Run_Menu
// (the main loop keeps its own pair in the spine).
#pragma once
#include <cstdint>

extern int16_t Menu_Choice, Menu_Code;

// What a pick whose operation is not part of this version does: says so until a key is pressed.
void Pick_Not_Built();

void Build_Main_Menu();                                   // fills the shared Menu for the main loop
void Run_Main_Menu_Pick(int16_t choice, int16_t code);    // the action of a main-menu pick
constexpr int16_t Main_Menu_Quit = 12;

// Submenu loops: each runs until its last pick (or Esc) and returns to the menu that called it.
void Transaction_Menu();
void Reports_Menu();
void Screen_Reports_Menu();
void Print_Reports_Menu();
void Miscellaneous_Menu();
void Maintenance_Menu();
void SetUp_Menu();
void Lists_Menu();
void Sort_Files_Menu();
void Manual_Menu();
