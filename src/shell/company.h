// Company information ("Company.NFO") and the data directory.
#pragma once
#include <string>

extern std::string DataDir;          // always ends with the directory separator
void Load_Company();                 // reads "Company.NFO"; runs its entry screen when missing
void Show_Data_Dir();                // re-reads the company, rebuilds the names, draws rows 4 and 5
void Build_File_Names();
