// The files of a new account year: a complete, empty set of data files in DataDir, optionally
// keeping the three reference lists. Nothing here draws or asks; the new year screen does.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/change_log.h"

// The lists a new year may keep, in the order it asks about them.
enum class Kept_List { Accounts = 0, Suppliers = 1, Customers = 2 };
using Kept_Lists = std::array<bool, 3>;   // by Kept_List

// A failure of any of these stops the program with the runtime error number.
// Begins the set with Expenses.Dat, making the data directory (with its parents) when it is missing.
void Make_Year_Dir();
// Creates every file of the set but the lists kept.
void Create_Year_Files(const Kept_Lists& keep);
// Makes the data directory when it is missing, creating no file.
void Make_Missing_Data_Dir();
// Creates the files of the set that are missing, each as a new year makes it. A missing
// Expenses.Dat or Receipts.Dat also starts its own totals and month index again; every other
// existing file is left as it is.
void Create_Missing_Year_Files();

// The new year's steps in the change log. The keeping of the old year is logged before its folder
// is made (Year_Archive_Notes), the new files before the first is touched (Year_Create_Notes): a
// stop in the first is rolled back (the folder goes, the old year stays), a stop in the second is
// finished (the new set made, a new log started), by Heal_New_Year at the next start. `folder`
// is the archive's DOS-style name ending with "\" (empty when nothing was kept).
// (Year_Archive_Notes and Remove_Year_Archive are the archive's, data/data_set_copy.h.)
std::vector<std::string> Year_Create_Notes(const std::string& folder, const Kept_Lists& keep);
// Returns the runtime error number of a failure, 0 when done; `forward` says which way it went.
int Heal_New_Year(const std::string& dir, const Change_Entry& entry, bool& forward);
