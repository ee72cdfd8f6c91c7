/*
 * Defines the shared entry state, starting with nothing pending or saved.
 */
#include "transactions/state.h"

std::string EntryStatus = " ";
std::string ListAddMode = "1";
bool Entry_Saved = false;
std::string Last_Entry_Date;
