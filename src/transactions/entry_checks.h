// The checks every transaction screen shares: the date check of a typed entry date, the
// confirmation and the offer to create missing data files. The state they set (EntryStatus)
// lives in data/entry_state.h; the list checks are in lists/lists.h.
#pragma once
#include <functional>
#include <string>

#include "platform/files.h"

// The first year an entry may have; the last is the last of the two-digit year rule (2077).

// Checks the month, day and year of a typed date (two characters each); EntryStatus becomes Date_Valid
// when the date is valid and Date_Invalid after a complaint (one box per complaint). Years 89..99
// and 00..77 are taken, 29 February in every leap year.
void Check_Entry_Date(const std::string& month, const std::string& day, const std::string& year);
// The same on a date as the form holds it (MMDDYY, possibly short): characters 1-2, 3-4 and
// 5-6 (a shorter date has no year).
void Check_Typed_Date(const std::string& date);

// The default date of a new entry (MMDDYY): the last saved entry's date once one was saved in
// this run, else today.
std::string Default_Entry_Date();

// Runs the active form (from the field after the date) until the user saves or leaves; true to
// save. Input ended with F10: the date check (the form again from the date field while it is
// invalid), then confirm. Input ended with Esc: confirm first, then the field the cursor is in is
// stored as leaving it would (an invalid value goes back to that field) and the date checked.
// With give_up_counts a Give_Up left by a pick (a missing list) ends the input without saving.
bool Input_Until_Confirmed(const std::string& date, const std::function<bool()>& confirm, bool give_up_counts);
// The confirmation box with the given first line; false when the user pressed Esc.
bool Confirm_Save(const std::string& first_line);
constexpr const char* Save_Entry_Line = " Press <ENTER> to save this entry to disk.";

// The popup that asks whether to create a missing set of data files ("Expenses", "Receipts"):
// true when the user answered Y and the files were created.
bool Offer_Create_Data_Files(const std::string& which);

// Opens a transaction file: false when it is not there; one that is there but cannot be opened
// stops with its runtime error.
bool Open_If_Present(RecFile& f, const std::string& name, long rec_size);
// Opens a transaction file for a new entry; when it is missing, offers to create the data files
// ("Expenses", "Receipts"). False when there is no file to write to.
bool Open_Entry_File(RecFile& f, const std::string& name, long rec_size, const std::string& which);
