// The checks every transaction screen shares: the date check of a typed entry date, the
// confirmation and the offer to create missing data files. The state they set (EntryStatus)
// lives in data/entry_state.h; the list checks are in lists/lists.h.
#pragma once
#include <string>

#include "platform/files.h"

// Checks the month, day and year of a typed date (two characters each); EntryStatus becomes Date_Valid
// when the date is valid and Date_Invalid after a complaint (one box per complaint).
void Check_Entry_Date(const std::string& month, const std::string& day, const std::string& year);
// The same on a date as the form holds it (MMDDYY, possibly short): characters 1-2, 3-4 and the
// last two.
void Check_Typed_Date(const std::string& date);

// The default date of a new entry (MMDDYY): the last saved entry's date once one was saved in
// this run, else today.
std::string Default_Entry_Date();

// The date check loop of an entry screen: checks the form's date and, while it is invalid, runs the
// active form again from field 1 (the date field) and checks again.
void Check_Date_Until_Valid(const std::string& date);
// The confirmation box; false when the user pressed Esc (leave without saving).
bool Confirm_Save();

// The popup that asks whether to create a missing set of data files ("Expenses", "Receipts"):
// true when the user answered Y and the files were created.
bool Offer_Create_Data_Files(const std::string& which);

// Opens a transaction file for a new entry; when it is missing, offers to create the data files
// ("Expenses", "Receipts"). False when there is no file to write to.
bool Open_Entry_File(RecFile& f, const std::string& name, long rec_size, const std::string& which);
