/*
 * Holds the pending-entry globals; the reset repeats their initial values by hand, so change both
 * together.
 */
#include "data/entry_state.h"

Entry_Status EntryStatus = Entry_Status::None;
List_Add_Mode ListAddMode = List_Add_Mode::Neutral;
bool Entry_Saved = false;
std::string Last_Entry_Date;

void Reset_Entry_State()
{
    EntryStatus = Entry_Status::None;
    ListAddMode = List_Add_Mode::Neutral;
    Entry_Saved = false;
    Last_Entry_Date.clear();
}
