// Where printouts go, as the user chooses it: the SetUp pick " Choose the printer" and the file
// beside Tallix.Cfg that keeps the choice.
#pragma once

// At start: the destination kept in the choice file, LPT1 when there is none. A file that cannot
// be read or names no printer leaves LPT1, and a window says so.
void Load_Printer_Choice();
// The SetUp pick: a list of LPT1, the spooler (its default and each of its queues) and a folder
// for PDFs; the choice is used and written to the file only when the user saves it.
void Choose_Printer();
