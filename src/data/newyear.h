// A new account year: a complete, empty set of data files in DataDir, optionally keeping the
// three reference lists.
#pragma once
#include <string>

// The SetUp menu's entry: a warning and two questions; on two Y answers the old year is kept in a
// folder of its own (Archive_Data_Set), then Create_Data_Files. When the old year cannot be kept
// the new year is not started.
void Start_New_Year();
// Asks which lists to keep and creates every data file (making the data directory when it is
// missing). A line saying where the old year went is shown in the stand-by window until a key.
void Create_Data_Files(const std::string& old_year_line = "");
// The offer of the entry screens when their file is missing: creates the files of the set that
// are missing, each as a new year makes it. A missing Expenses.Dat or Receipts.Dat also starts its
// own totals and month index again; every other existing file is left as it is.
void Create_Missing_Data_Files();
