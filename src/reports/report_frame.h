// The report frame: where a report goes, and the printer prompt every printed report (and the
// manual's printing) asks first.
#pragma once
#include <string>

#include "ui/keys.h"

// Where a report is written.
enum class Destination { Screen, Printer };

// The key that ended the last prompt or message window; shared with the rest of the program.
extern KeyCode LastKey;

// Shows the printer prompt (with a notice first when the printer is not ready), waits for one key
// and stores it in LastKey. The caller prints only when LastKey is not Esc and Printer_Ready().
void Ask_To_Print();

// One printout (a report, a list, the manual) between these two. Begin_Printout names it: the
// spooler job's title and the start of the PDF's file name.
void Begin_Printout(const std::string& name);
// Ends it. On LPT1 nothing is shown. A job sent to the spooler or a PDF written is said in a
// window; a failure is said with its reason, and the printout may go to the file LPT1 instead.
// False when it reached no printer.
bool End_Printout();
// A printout given up half way: nothing of it is handed on.
void Drop_Printout();
