// A new account year: a complete, empty set of data files in DataDir, optionally keeping the
// three reference lists.
#pragma once

// The SetUp menu's entry: a warning and two questions, then Create_Data_Files on two Y answers.
void Start_New_Year();
// Asks which lists to keep and creates every data file (making the data directory when it is
// missing).
void Create_Data_Files();
// The offer of the entry screens when their file is missing: creates only the files of the set
// that are missing, each as a new year makes it, and leaves every existing file as it is.
void Create_Missing_Data_Files();
