// The help screen, the command shell, the manual viewer and the manual's printing.
#pragma once
#include <string>
#include <vector>

// The programs the services start. Shell_Program empty means the user's shell ($SHELL, else the
// login shell); the manual is shown with $PAGER when it is set, else with the first of
// Manual_Viewers that starts.
extern std::string Shell_Program;
extern std::vector<std::string> Manual_Viewers;
extern const char* Manual_File;          // "Tallix.Doc": in the current directory,
extern std::string Installed_Manual_Dir; // else in this folder (where the program is installed)

// The manual to show or print: the working folder's, else the installed one; empty when neither.
std::string Manual_Path();

void Show_Help();      // the two-page help screen
void Shell_To_Dos();   // the user's command interpreter, until it exits
void Read_Manual();    // the manual in a text viewer
void Print_Manual();   // the printer prompt, then the manual's bytes to the printer
