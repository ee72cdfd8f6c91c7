// State shared by the transaction screens, the list checks, the pick-list loaders and the sorts.
#pragma once
#include <string>

// What is pending between the screens, the list loaders and the sorts.
enum class Entry_Status {
    None,             // nothing pending
    Date_Valid,       // the date just tested is valid; also the neutral value while a save runs
    Date_Invalid,     // the date just tested is invalid: the form runs again from the date field
    Give_Up,          // give the entry up without saving, or skip the operation
};
extern Entry_Status EntryStatus;

// Whether the list checks ask before adding a line to a list.
enum class List_Add_Mode {
    Neutral,
    Ask,            // ask before adding an account number
    Add_Account,    // add an account number without asking
    Add_Name,       // add a supplier or customer without asking
};
extern List_Add_Mode ListAddMode;

// Set by every expense and receipt save: the default date of the next new entry (typed MMDDYY).
extern bool Entry_Saved;
extern std::string Last_Entry_Date;

// Back to the state of a fresh start.
void Reset_Entry_State();
