// The printer: a byte stream with no translation. On Linux it appends to the file "LPT1" in the
// current directory, which a user can make a link to a printer device or a pipe.
#pragma once
#include <string>

void Printer_Open();
void Printer_Close();
// Writes bytes unchanged; a write failure is a runtime error 160 (device write fault).
void Printer_Write(const std::string& bytes);
// The same, returning 0 or the error number (160) instead of stopping the program.
int Printer_Try_Write(const std::string& bytes);
void Printer_Flush();
// Host status of the stream: 0 ready, 4 when it cannot be written.
int Host_Printer_Status();
// The printer's status as the program asks it (0 ready) and whether it is ready.
int Printer_Status();
bool Printer_Ready();
