// The company information entry screen and the data directory line of the main screen. The
// record itself and its file are in data/company.h.
#pragma once

// Reads "Company.NFO" into Company (and DataDir and the file names follow it); runs the entry
// screen when the file is missing. A file without a record stops the program (error 100).
void Load_Company();
// The company information entry screen; creates the file when missing, always writes the record.
void Edit_Company();
// Load_Company (DataDir and the file names follow it), then " Data Directory is: ..." on row 5.
void Show_Data_Dir();
