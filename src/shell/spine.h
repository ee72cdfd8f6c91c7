// The program's spine: start-up, the main screen and main loop, and the way out.
#pragma once
#include <cstdint>
#include <string>
#include "ui/menu.h"

extern MenuRec Menu;                 // the one MenuRec every menu of the program refills

int Main();                          // the whole run; returns the exit code
void Start_Up();                     // steps 1 to 12 of the start
// Every engine's state as a fresh start leaves it (start-up and the tests use it).
void Reset_Program_State();
void Set_Menu_Defaults();
// The program's standard menu settings from the colour table in memory (no reload).
void Apply_Menu_Colors();
void Draw_Main_Screen();
// One pass of the main loop; false when the user chose Quit.
bool Main_Loop_Pass();
