// State shared by the transaction screens, the list checks, the pick-list loaders and the sorts.
#pragma once
#include <string>

// What is pending: "5" date valid (or a save running), "7" date invalid, "NO" give up or skip,
// "3" building the expense form to edit, "4" the receipt form to edit, " " nothing.
extern std::string EntryStatus;
// Whether the list checks ask before adding: "5" ask (account), "9" add an account without asking,
// "6" add a supplier or customer without asking, "1" neutral.
extern std::string ListAddMode;
// Set by every expense and receipt save: the default date of the next new entry (typed MMDDYY).
extern bool Entry_Saved;
extern std::string Last_Entry_Date;
