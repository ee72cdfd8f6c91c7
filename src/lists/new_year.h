// The new year screens: the SetUp menu's new account year and the entry screens' offer to create
// missing data files. The files themselves are books/new_year.h's.
#pragma once
#include <string>

// A warning and two questions; on two Y answers the old year is kept in a folder of its own
// (Archive_Data_Set), then Create_Data_Files. When the old year cannot be kept the new year is
// not started.
void Start_New_Year();
// Asks which lists to keep and creates every data file (making the data directory when it is
// missing). A line saying where the old year went is shown in the stand-by window until a key.
// archive_folder: where the old year was kept (empty when nothing was), for the change log.
void Create_Data_Files(const std::string& old_year_line = "", const std::string& archive_folder = "");
// Creates only the files of the set that are missing, under the stand-by window.
void Create_Missing_Data_Files();
