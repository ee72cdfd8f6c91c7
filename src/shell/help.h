// The help screen, the command shell, the manual viewer and the manual's printing.
#pragma once
#include <string>
#include <vector>

// The programs the services start. Shell_Program empty means the user's login shell;
// Manual_Viewers are tried in order until one starts.
extern std::string Shell_Program;
extern std::vector<std::string> Manual_Viewers;
extern const char* Manual_File;   // "Tallix.Doc", in the current directory

void Show_Help();      // the two-page help screen
void Shell_To_Dos();   // the user's command interpreter, until it exits
void Read_Manual();    // the manual in a text viewer
void Print_Manual();   // the printer prompt, then the manual's bytes to the printer
