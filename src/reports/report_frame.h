// The report frame: where a report goes, and the printer prompt every printed report (and the
// manual's printing) asks first.
#pragma once
#include "ui/keys.h"

// Where a report is written.
enum class Destination { Screen, Printer };

// The key that ended the last prompt or message window; shared with the rest of the program.
extern KeyCode LastKey;

// Shows the printer prompt (with a notice first when the printer is not ready), waits for one key
// and stores it in LastKey. The caller prints only when LastKey is not Esc and Printer_Ready().
void Ask_To_Print();
