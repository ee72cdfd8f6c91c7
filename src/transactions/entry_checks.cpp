// The checks the transaction screens share: the entry date, the confirmation and the offer to
// create missing data files.
#include "transactions/entry_checks.h"

#include <functional>

#include "core/dates.h"
#include "data/entry_state.h"
#include "lists/new_year.h"
#include "lists/lists.h"
#include "platform/host.h"
#include "platform/sound.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "core/text.h"

void Check_Entry_Date(const std::string& month, const std::string& day, const std::string& year)
{
    EntryStatus = Entry_Status::Date_Valid;
    auto complain = [](const char* text) {
        Date_Complaint(text);
        EntryStatus = Entry_Status::Date_Invalid;
    };
    if (!Entry_Month_Valid(month)) complain(Invalid_Month_Text);
    if (!Entry_Day_Valid(month, day, year)) {
        complain(Invalid_Day_Text);
        return;
    }
    // Two-digit years stand for 1978..2077; entries of the years before 1989 are refused.
    if (!Entry_Year_Valid(year)) complain(Invalid_Year_Text);
}

void Check_Typed_Date(const std::string& date)
{
    // A date short of six characters has no year of its own: its last two are the day's.
    Check_Entry_Date(Left_Part(date, 2), Mid_Part(date, 3, 2), date.size() >= 6 ? Right_Part(date, 2) : "");
}

bool Input_Until_Confirmed(const std::string& date, const std::function<bool()>& confirm, bool give_up_counts)
{
    int start = 2;
    for (;;) {
        Run_Form(start);
        if (give_up_counts && EntryStatus == Entry_Status::Give_Up) return false;
        const bool by_esc = Last_Form_End() == Form_End::Esc;
        // Esc did not store the field it was pressed in: the question comes first, and only a
        // save stores the field and checks the date, so that what is saved is what was shown.
        if (by_esc && !confirm()) return false;
        if (by_esc && Store_Current_Field() != Field_Check::Valid) {
            start = Current_Field();
            continue;
        }
        Check_Typed_Date(date);
        if (EntryStatus == Entry_Status::Date_Invalid) {
            start = 1;
            continue;
        }
        return by_esc || confirm();
    }
}

bool Confirm_Save(const std::string& first_line)
{
    return Message_Box(15, 10, 66, 13, {{20, 11, first_line}, {20, 12, " Press <ESC> to exit without saving entry."}},
                       Message_Wait::Any_Key) != Key::Esc;
}

std::string Default_Entry_Date()
{
    std::string date = Mid_Part(Today_Text, 1, 2) + Mid_Part(Today_Text, 4, 2) + Mid_Part(Today_Text, 7, 2);
    if (Entry_Saved) date = Last_Entry_Date;
    return Left_Part(date, 6);
}

bool Offer_Create_Data_Files(const std::string& which)
{
    // The totals and month index of the missing file start again with it; the note says so.
    if (!Offer_To_Create(" Your " + which + " data files do not exist", Colors[Role::Popup_Style],
                         " Its totals and month index restart.  "))
        return false;
    Create_Missing_Data_Files();
    return true;
}

bool Open_If_Present(RecFile& f, const std::string& name, long rec_size)
{
    int code = Rec_Try_Open(f, name, rec_size);
    if (code == 0) return true;
    if (File_Exists(name)) Runtime_Error(code, name);
    return false;
}

bool Open_Entry_File(RecFile& f, const std::string& name, long rec_size, const std::string& which)
{
    // Only a missing file is offered for creating.
    if (Open_If_Present(f, name, rec_size)) return true;
    if (!Offer_Create_Data_Files(which)) return false;
    Rec_Open(f, name, rec_size);
    return true;
}
