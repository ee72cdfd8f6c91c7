// The report selection screens, one table row per screen, run by one function.
#include "reports/selection.h"

#include <cstdio>
#include <vector>

#include "data/company.h"
#include "data/datafiles.h"
#include "lists/lists.h"
#include "reports/report_sink.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "ui/frames.h"
#include "ui/screen.h"
#include "core/dates.h"
#include "core/text.h"

namespace {
// Asks for what a report runs on: a month, an account, a supplier, a customer or a date range. For
// the three kinds kept in a list, the list file is tested first, and a missing or empty one gets a
// window instead of the screen. Run_Select_Screen then draws a table row, runs a one-field form
// and lets a key hook fill the value from a pick list. Enter_Date_Range runs a two-field form
// until both dates pass. The form tables and the key hook are shared state, so Begin_Form must
// come before the fields and the hook are set.
std::string Two_Digits(int n)
{
    char buf[8];
    // In C++ the remainder keeps the sign, so adding 100 and reducing again brings a negative
    // number into 0 to 99: -1 gives 99, and 2025 gives 25.
    std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
    return buf;
}

// Clears the key hook too, so a screen without a pick list does not answer to one left by an
// earlier form. A screen must therefore set its own hook after this call.
void Begin_Form(int fields)
{
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors_From_Table();
    Create_Fields(fields);
    Set_Key_Hook(nullptr);
}

enum class Pick_List { None, Accounts, Suppliers, Customers };

struct HelpLine {
    int Col;   // 0 = centred
    int Row;
    const char* Text;
};

struct SelectScreen {
    const char* Title;
    // Kept as a role and looked up in Colors when the screen is drawn, so the table does not fix a
    // colour at program start.
    int Title_Bg_Role;
    const char* Label;
    int Label_Col;
    int Field_Col;
    std::string Picture;
    const char* Message;
    std::vector<HelpLine> Help;
    Pick_List Pick;
    bool Blank_Area;   // the account screens show a picked line in 25 blanked columns
};

const SelectScreen Month_Printer{"] Select Account Month Screen [", Role::Box_Fg, "Enter Account's month", 20, 42, "##",
    " Enter 2 digit month and press <F10> ",
    {{0, 11, " Enter the month as a 2 digit number. "}, {0, 13, " Jan = 01   May = 05   Nov = 11 , etc "},
     {0, 15, " After entering account month, press <F10> to continue "}},
    Pick_List::None, false};
// Copies message and help from Month_Printer. Constants in one source file are initialised in the
// order they are defined, so the printer row must stay above this one; the same holds for the
// account pair.
const SelectScreen Month_Screen{"] Select Account Month Screen [", Role::Box_Fg, "Enter Account's month", 26, 48, "##",
    Month_Printer.Message, Month_Printer.Help, Pick_List::None, false};
const SelectScreen Account_Printer{"] Select Account Screen [", Role::Box_Fg, "Enter Account's number", 10, 42, "##",
    " Enter account's number and press <F10> ",
    {{15, 12, "   Press <F2> for an existing list of account numbers   "},
     {15, 14, " After entering account number, press <F10> to continue "}},
    Pick_List::Accounts, true};
const SelectScreen Account_Screen{"] Select Account Screen [", Role::Box_Fg, "Enter Account's number", 20, 44, "##",
    Account_Printer.Message, Account_Printer.Help, Pick_List::Accounts, true};
// The 25 picture characters match the 25 to which the key hook cuts a picked name.
const SelectScreen Supplier_Printer{"] Print Supplier Entry Screen [", Role::Box_Fg, "Enter Supplier's name", 15, 42,
    std::string(25, '!'), " Enter supplier's name and press <F10> ",
    {{0, 12, "  Press <F1> for a list of existing frequent suppliers  "},
     {0, 14, " Press <F10> to continue after entering supplierr's name "}},
    Pick_List::Suppliers, false};
const SelectScreen Supplier_Screen{"] Select Supplier Screen [", Role::Box_Bg, "Enter Supplier's name", 15, 42,
    std::string(25, '!'), " Enter supplier's name and press F10 ",
    {{0, 12, " Press <F1> for an existing list of frequent suppliers  "},
     {0, 14, " After entering supplier name, press <F10> to continue  "}},
    Pick_List::Suppliers, false};
const SelectScreen Customer_Printer{"] Print receipts from selected customer [", Role::Box_Bg, "Enter Customer's name", 15,
    42, std::string(25, '!'), " Enter customer's name. ",
    {{0, 12, " Press <F3> for a list of existing frequent customers   "},
     {0, 14, " Press <F10> to continue after entering customer's name "}},
    Pick_List::Customers, false};
const SelectScreen Customer_Screen{"] Select Customer Entry Screen [", Role::Box_Bg, "Enter Customer's name", 15, 42,
    std::string(25, '!'), " Enter customer's name. ",
    {{0, 13, " Press <F3> for a list of existing frequent customers  "},
     {0, 15, " After entering customer name, Press <F10> to continue "}},
    Pick_List::Customers, false};

// Shared by the label, the field, the text put over the field and the cursor test in the key hook,
// which have to agree on the row.
constexpr int Select_Row = 9;

// The picked entry of the screen's list, or empty when the list was left without a pick.
std::string Pick_For(Pick_List list)
{
    switch (list) {
    // A list that does not load gives the same empty string as one left without a pick, so the key
    // hook has one case to handle.
    case Pick_List::Accounts: return Load_Account_List() ? Pick_Account() : std::string();
    case Pick_List::Suppliers: return Load_Name_List(Data_File_Names.Suppliers) ? Pick_Name() : std::string();
    case Pick_List::Customers: return Load_Name_List(Data_File_Names.Customers) ? Pick_Name() : std::string();
    case Pick_List::None: break;
    }
    return {};
}

// Text written where the entry field stands, in the field's idle colours.
void Put_Field_Text(const SelectScreen& s, const std::string& text)
{
    Put_Text(s.Field_Col, Select_Row, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], text);
}

// These keys are also named in the help lines of the table, so a change here needs the same change
// there. 0 stands for a screen without a list.
KeyCode Pick_Key(Pick_List list)
{
    switch (list) {
    case Pick_List::Accounts: return Key::F2;
    case Pick_List::Suppliers: return Key::F1;
    case Pick_List::Customers: return Key::F3;
    case Pick_List::None: break;
    }
    return 0;
}

// The value typed or picked; false when the screen was left with Esc.
bool Run_Select_Screen(const SelectScreen& s, std::string& value)
{
    // The field starts empty, whatever the caller's string held before.
    value.clear();
    Entry_Frame();
    Put_Centred(6, Colors[Role::Box_Title_Fg], Colors[s.Title_Bg_Role], s.Title);
    Put_Text(s.Label_Col, Select_Row, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], s.Label);
    for (const HelpLine& h : s.Help) {
        if (h.Col) Put_Text(h.Col, h.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], h.Text);
        else Put_Centred(h.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], h.Text);
    }
    if (s.Blank_Area) Put_Field_Text(s, Repeat_Char(25, ' '));

    Begin_Form(1);
    Add_Field(1, 1, 1, 1, 1, s.Field_Col, Select_Row);
    Bind_Text_Field(1, value, s.Picture);
    Add_Message(1, 0, 20, s.Message);
    Set_Message_Row(21);
    if (s.Pick != Pick_List::None) {
        // Runs inside Run_Form and writes straight into the string bound to the field. Keys other
        // than the screen's list key pass through unchanged.
        Set_Key_Hook([&value, &s](KeyCode& key, int& /*field*/, int& refresh) {
            if (key != Pick_Key(s.Pick)) return;
            int col, row, top, bottom;
            // Read before the list opens, so the test below uses the place where the key was
            // pressed.
            Read_Cursor(col, row, top, bottom);
            std::string choice = Pick_For(s.Pick);
            if (choice.empty()) {
                refresh = Refresh_None;
                return;
            }
            // A choice is taken when the cursor stood on the entry row in columns 42 to 69, both
            // included; otherwise it is dropped and the key is left as it was.
            if (row != Select_Row || col < 42 || col > 69) return;
            // Blanked first, so that a shorter choice leaves no tail of the text before it.
            Put_Field_Text(s, Repeat_Char(25, ' '));
            if (s.Pick == Pick_List::Accounts) {
                // The value keeps just the two-character number, while the whole chosen line is
                // shown over the field for the user to read.
                value = Left_Part(choice, 2);
                Put_Field_Text(s, choice);
            } else {
                value = Left_Part(choice, 25);
            }
            // The pick ends the entry, as Enter on the one field would.
            refresh = Refresh_All_And_End;
            key = Key::Enter;
        });
    }
    Run_Form(1);
    // The hook refers to the caller's string, so it must be gone before this function returns and
    // that string can go out of scope.
    Set_Key_Hook(nullptr);
    // Esc is the one ending that gives false; a field left empty and ended another way still
    // returns true.
    return Last_Form_End() != Form_End::Esc;
}

// The first wrong part of a typed MMDDYY date, in the words of the entry screens; null when it
// is a date.
const char* Date_Fault_Text(const std::string& typed)
{
    const std::string month = Left_Part(typed, 2), day = Mid_Part(typed, 3, 2);
    // Positions count from 1: "022826" splits into month "02", day "28" and year "26". With fewer
    // than six characters the year stays empty, so digits of the day are not taken for it.
    const std::string year = typed.size() >= 6 ? Right_Part(typed, 2) : "";
    if (!Entry_Month_Valid(month)) return Invalid_Month_Text;
    if (!Entry_Day_Valid(month, day, year)) return Invalid_Day_Text;
    if (!Entry_Year_Valid(year)) return Invalid_Year_Text;
    return nullptr;
}

enum class List_State { Ok, Missing, Empty };

List_State List_File_State(const std::string& file)
{
    Query_Result q = Probe_Data_File(file, 1);
    if (q.Status == Query_Status::Missing) return List_State::Missing;
    // A status other than Missing or Empty counts as Ok, so the selection screen still opens.
    return q.Status == Query_Status::Empty ? List_State::Empty : List_State::Ok;
}
}  // namespace

Date_Range Default_Date_Range()
{
    std::string today = Today_Text;   // MM/DD/YY
    std::string yy = Mid_Part(today, 7, 2);
    std::string fy = Company.Year_Start;
    std::string start_entry;
    // A year starting on 0101, or a setting that is not four characters, gives January 1 of the
    // current year. Otherwise the start lies in the year before: with "0401" and today "03/15/26"
    // the entry is "040125", and the range runs from 250401 to 260315 as stored.
    if (fy == "0101" || fy.size() != 4) start_entry = "0101" + yy;
    else start_entry = fy + Two_Digits(Expand_Year(Text_To_Int(yy)) - 1);
    std::string end_entry = Left_Part(today, 2) + Mid_Part(today, 4, 2) + yy;
    return {Stored_Date(start_entry), Stored_Date(end_entry)};
}

bool Enter_Date_Range(Date_Range& range)
{
    Date_Range defaults = Default_Date_Range();
    // The defaults come in stored form and are turned into typed form for the fields; the way back
    // is Stored_Date at the end.
    std::string start = Typed_Date(defaults.Start);
    std::string end = Typed_Date(defaults.End);

    Open_Popup(15, 8, 65, 13, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Text(17, 9, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " After entering dates, press <F10> to continue ");
    Put_Text(23, 11, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], "Enter starting date ");
    Put_Text(23, 12, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], "Enter ending date   ");
    Begin_Form(2);
    const CharSet any = Unrestricted_Set();
    Add_Field(1, 2, 2, 2, 2, 45, 11);
    Bind_Text_Field(1, start, "##/##/##");
    // The default date stands ready to accept, and the first key typed clears it, so the user need
    // not delete it.
    Set_Field_Options(1, Opt_Clear_On_First_Key, any, any);
    Add_Message(1, 0, 16, " Enter the starting date for search  (MM/DD/YY)");
    Add_Field(2, 1, 1, 1, 1, 45, 12);
    Bind_Text_Field(2, end, "##/##/##");
    Set_Field_Options(2, Opt_Clear_On_First_Key, any, any);
    Add_Message(2, 0, 16, " Enter the ending date for search (MM/DD/YY)");
    Set_Message_Row(21);
    int field = 1;
    for (;;) {
        Run_Form(field);
        // Esc closes the popup and leaves the caller's range untouched, as range is assigned only
        // after both dates have passed.
        if (Last_Form_End() == Form_End::Esc) {
            Close_Popup();
            return false;
        }
        // 02/30/26 would select nothing, or the wrong days: each date is checked as an entry's is.
        const char* fault = Date_Fault_Text(start);
        // Start is tested before end, and field remembers which one failed, so the form reopens on
        // it. With a good start and a bad end the next round begins in field 2.
        field = 1;
        if (!fault) {
            fault = Date_Fault_Text(end);
            field = 2;
        }
        if (!fault) break;
        Date_Complaint(fault);
    }
    Close_Popup();
    range = {Stored_Date(start), Stored_Date(end)};
    return true;
}

bool Select_Month(Destination d, std::string& month)
{
    if (!Run_Select_Screen(d == Destination::Printer ? Month_Printer : Month_Screen, month)) return false;
    // "3" becomes "03", the two-character form that Selected_Month_Name requires.
    if (month.size() < 2) month = "0" + month;
    return true;
}

std::string Selected_Month_Name(const std::string& month)
{
    // The size is tested before the characters are read, and Text_To_Int sees nothing but two
    // digits. Other input, an empty string included, gives an empty name.
    if (month.size() != 2 || month[0] < '0' || month[0] > '1' || month[1] < '0' || month[1] > '9') return {};
    return Month_Name(Text_To_Int(month));
}

// False covers both Esc and a list file problem already shown in its window, so Run_Report can
// simply return. The supplier and customer versions work the same way.
bool Select_Account(Destination d, std::string& account)
{
    bool printer = d == Destination::Printer;
    switch (List_File_State(Data_File_Names.Accounts)) {
    case List_State::Missing: File_Message(" Your Accounts data files do not exist", Missing_Line2); return false;
    case List_State::Empty:
        File_Message(" Your Accounts data files are empty.  ",
                     printer ? Wait_Line2 : Wait_Line2_Right);
        return false;
    case List_State::Ok: break;
    }
    if (!Run_Select_Screen(printer ? Account_Printer : Account_Screen, account)) return false;
    // "7" becomes "07", because Find_Account_Line compares the number with the first two
    // characters of a line and would not match a single digit.
    if (account.size() < 2) account = "0" + account;
    return true;
}

bool Select_Supplier(Destination d, std::string& name)
{
    bool printer = d == Destination::Printer;
    switch (List_File_State(Data_File_Names.Suppliers)) {
    case List_State::Missing:
        if (printer) File_Message(" Your Supplierr data files do not exist ", " yet.  Press <Enter> to continue...     ", 62);
        else File_Message(" Your Supplier data files do not exist", Missing_Line2);
        return false;
    case List_State::Empty:
        if (printer) File_Message(" Your Supplier data files are empty.  ", Wait_Line2);
        else File_Message(" No Supplier names have been entered  ", Missing_Line2);
        return false;
    case List_State::Ok: break;
    }
    // The name goes back as typed or picked and is not compared with the list, so one that is not
    // on it is accepted too.
    return Run_Select_Screen(printer ? Supplier_Printer : Supplier_Screen, name);
}

bool Select_Customer(Destination d, std::string& name)
{
    bool printer = d == Destination::Printer;
    switch (List_File_State(Data_File_Names.Customers)) {
    case List_State::Missing: File_Message(" Your Customer data files do not exist", Missing_Line2); return false;
    case List_State::Empty:
        if (printer) File_Message("  Your Customer data files are empty. ", Wait_Line2);
        else File_Message("  Your Customer data files are empty. ", "      Press <Enter> to continue...    ", 60, 2);
        return false;
    case List_State::Ok: break;
    }
    return Run_Select_Screen(printer ? Customer_Printer : Customer_Screen, name);
}

// The first line whose two leading characters equal the number wins, cut to 25 characters. If the
// list cannot be read or has no such line, the number itself comes back.
std::string Find_Account_Line(const std::string& number)
{
    std::vector<std::string> lines;
    if (Read_List_File(Data_File_Names.Accounts, lines))
        for (const std::string& line : lines)
            if (Left_Part(line, 2) == number) return Left_Part(line, 25);
    return number;
}
