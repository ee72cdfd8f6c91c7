// The shared date check and list checks of the transaction screens.
#include "transactions/entry_checks.h"

#include <vector>

#include "data/datafiles.h"
#include "data/messages.h"
#include "data/newyear.h"
#include "platform/console.h"
#include "platform/sound.h"
#include "shell/colors.h"
#include "shell/company.h"
#include "shell/spine.h"
#include "transactions/state.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "ui/text.h"

static bool Two_Digits(const std::string& part)
{
    return part.size() == 2 && part[0] >= '0' && part[0] <= '9' && part[1] >= '0' && part[1] <= '9';
}

static void Date_Complaint(const std::string& text)
{
    Open_Popup(20, 10, 60, 12, Colors[34], Colors[35], Colors[36]);
    Put_Text(23, 11, Colors[2], Colors[3], text);
    Error_Beep();
    Error_Beep();
    Sound_Delay(2000);
    EntryStatus = "7";
    Close_Popup();
}

void Check_Entry_Date(const std::string& month, const std::string& day, const std::string& year)
{
    EntryStatus = "5";
    if (!Two_Digits(month) || month < "01" || month > "12") Date_Complaint(" Invalid MONTH - check your entry ");

    bool short_month = month == "04" || month == "06" || month == "09" || month == "11";
    bool leap = year == "92" || year == "96";
    if (!Two_Digits(day) || day < "01" || day > "31" || (short_month && day > "30") ||
        (month == "02" && day > "29") || (month == "02" && day > "28" && !leap)) {
        Date_Complaint(" Invalid DAY - check your entry ");
        return;
    }
    if (!Two_Digits(year) || year < "89" || year > "99") Date_Complaint(" Invalid YEAR - check your entry ");
}

void Check_Typed_Date(const std::string& date)
{
    Check_Entry_Date(Left_Part(date, 2), Mid_Part(date, 3, 2), Right_Part(date, 2));
}

void Check_Date_Until_Valid(const std::string& date)
{
    Check_Typed_Date(date);
    while (EntryStatus == "7") {
        Run_Form(1);
        Check_Typed_Date(date);
    }
}

bool Confirm_Save()
{
    Open_Popup(15, 10, 66, 13, Colors[34], Colors[35], Colors[36]);
    Put_Text(20, 11, Colors[2], Colors[3], " Press <ENTER> to save this entry to disk.");
    Put_Text(20, 12, Colors[2], Colors[3], " Press <ESC> to exit without saving entry.");
    KeyCode key = Next_Key();
    Close_Popup();
    return key != Key::Esc;
}

std::string Default_Entry_Date()
{
    std::string date = Mid_Part(Today_Text, 1, 2) + Mid_Part(Today_Text, 4, 2) + Mid_Part(Today_Text, 7, 2);
    if (Entry_Saved) date = Last_Entry_Date;
    return Left_Part(date, 6);
}

static bool Is_Yes(KeyCode key) { return key == 'Y' || key == 'y'; }

// The one-key question of the list checks: two lines centred on rows 10 and 12.
static bool Ask_To_Add(const std::string& line1, const std::string& line2)
{
    Open_Popup(10, 8, 70, 14, Colors[34], Colors[35], Colors[36]);
    Put_Centred(10, Colors[2], Colors[3], line1);
    Put_Centred(12, Colors[2], Colors[3], line2);
    KeyCode key = Next_Key();
    Close_Popup();
    return Is_Yes(key);
}

// The new account line, typed with the console's line input under the two prompt lines.
static std::string Read_Account_Line()
{
    Open_Popup(10, 8, 70, 14, Colors[34], Colors[35], Colors[36]);
    Put_Text(20, 9, Colors[2], Colors[3], "  re-enter your 2 digit account number,  ");
    Put_Text(20, 10, Colors[2], Colors[3], "    a <space> then your account name     ");
    Put_Text(28, 12, Colors[6], Colors[7], Repeat_Char(25, ' '));
    Goto_Cell(28, 12);
    uint8_t fg = Console_Fg, bg = Console_Bg;
    Text_Color(Colors[6]);
    Text_Background(Colors[7]);
    std::string line = Console_Read_Line(255);
    Text_Color(fg);
    Text_Background(bg);
    Close_Popup();
    return line;
}

static bool Blank_Text(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

void Ensure_Account_Listed(const std::string& account)
{
    std::vector<std::string> lines;
    if (!Read_List_File(Data_File_Names.Accounts, lines)) {
        Bad_Or_Missing_File();
        ListAddMode = "1";
        return;
    }
    bool found = false;
    for (const std::string& line : lines)
        if (Left_Part(line, 2) == account) {
            found = true;
            break;
        }

    bool appended = false;
    if (!found && ListAddMode == "5") {
        if (Ask_To_Add("This account number isn't on your list of accounts",
                       "  Do you wish to add it to your list? ( Y/N )  ")) {
            std::string line = Read_Account_Line();
            // An empty answer would only put a blank entry into the pick list.
            if (!Blank_Text(line)) {
                Append_List_Line(Data_File_Names.Accounts, line);
                appended = true;
            }
        } else {
            EntryStatus = "NO";
        }
    } else if (!found && ListAddMode == "9") {
        Append_List_Line(Data_File_Names.Accounts, account);
        appended = true;
    }
    if (appended) Load_Account_List();
    ListAddMode = "1";
}

void Ensure_Name_Listed(const std::string& name, Name_List_Kind list)
{
    const std::string& file =
        list == Name_List_Kind::Customers ? Data_File_Names.Customers : Data_File_Names.Suppliers;
    std::vector<std::string> lines;
    if (!Read_List_File(file, lines)) {
        Bad_Or_Missing_File();
        return;
    }
    for (const std::string& line : lines)
        if (line == name) return;
    // A name left empty has nothing to add.
    if (Blank_Text(name)) return;

    bool add = ListAddMode == "6";
    if (!add) {
        std::string question = list == Name_List_Kind::Customers
                                   ? " This client is not on list of regular clients "
                                   : " Supplier is not on list of regular suppliers. ";
        add = Ask_To_Add(question, " Do you wish to add them to your list? ( Y/N ) ");
    }
    if (!add) return;
    Append_List_Line(file, name);
    Load_Name_List(file);
}

bool Offer_Create_Data_Files(const std::string& which)
{
    Open_Popup(20, 9, 60, 12, Colors[34], Colors[35], Colors[36]);
    Put_Text(22, 10, Colors[2], Colors[3], " Your " + which + " data files do not exist");
    Put_Text(22, 11, Colors[2], Colors[3], "  Do you wish to create them? (Y/N)   ");
    Goto_Cell(58, 11);
    KeyCode key = Next_Key();
    Close_Popup();
    if (!Is_Yes(key)) return false;
    Create_Data_Files();
    return true;
}

void Draw_Entry_Screen(const std::string& title, const LabelRec* labels, int count)
{
    Entry_Frame();
    Put_Centred(6, Colors[9], Colors[10], title);
    Put_Text(54, 6, Colors[9], Colors[10], "] F10 to save Entry [");
    for (int i = 0; i < count; ++i) Put_Text(15, labels[i].Row, Colors[0], Colors[1], labels[i].Text);
}

void Begin_Entry_Form(int fields)
{
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors(Colors[4], Colors[5], Colors[6], Colors[7], Colors[2], Colors[3]);
    Set_Esc_Ends(true);
    Create_Fields(fields);
}

bool Open_Entry_File(RecFile& f, const std::string& name, long rec_size, const std::string& which)
{
    if (Rec_Try_Open(f, name, rec_size) == 0) return true;
    if (!Offer_Create_Data_Files(which)) return false;
    Rec_Open(f, name, rec_size);
    return true;
}
