// The reference lists in memory, their loading and pickers, and the checks that add to them.
#include "lists/lists.h"

#include <algorithm>
#include <vector>

#include "books/books.h"
#include "data/datafiles.h"
#include "data/entry_state.h"
#include "platform/console.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/picklist.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
Loaded_List Names, Accounts;
}  // namespace

const Loaded_List& Name_Picks() { return Names; }
const Loaded_List& Account_Picks() { return Accounts; }

void Reset_Lists()
{
    for (Loaded_List* l : {&Names, &Accounts}) {
        // Clears the whole array, not just entries 1 to Count: a shorter load leaves older text
        // standing above its own count.
        for (auto& e : l->Entries) e.clear();
        l->Count = 0;
        l->Cut = false;
    }
}

namespace {
// Reads into a local vector first, so list, count and cut change only after a good read. From then
// on count is between 1 and 200.
bool Load_List(const std::string& file, std::string* list, int16_t& count, bool& cut)
{
    std::vector<std::string> lines;
    if (!Read_List_File(file, lines)) {
        Bad_Or_Missing_File();
        EntryStatus = Entry_Status::Give_Up;
        return false;
    }
    if (lines.empty()) lines.push_back("");   // an empty file reads as one empty line
    // Exactly 200 lines fit and leave cut false; with 201, cut becomes true, n is 200 and the last
    // line stays in the file only.
    cut = lines.size() > static_cast<size_t>(List_Capacity);
    int n = static_cast<int>(std::min(lines.size(), static_cast<size_t>(List_Capacity)));
    for (int i = 0; i < n; ++i) list[i + 1] = Left_Part(lines[static_cast<size_t>(i)], List_Entry_Width);
    count = static_cast<int16_t>(n);
    return true;
}

// A choice outside 1 to count becomes an empty string, so no slot out of range is read and callers
// must be ready for an empty result.
std::string Pick_From(const std::string* list, int count, bool cut, const std::string& second_line)
{
    int choice = Pick_Entry(list, count, second_line,
                            cut ? " This list holds more than 200 lines: the first 200 are shown " : "")
                     .Choice;
    return choice >= 1 && choice <= count ? list[choice] : "";
}
}  // namespace

Pick_Result Pick_Entry(const std::string* list, int count, const std::string& second_line, const std::string& note)
{
    Pick_Settings pick = Pick_Table_Colours();
    pick.Col = 48;
    pick.Top = 5;
    pick.Rows = 15;
    pick.Left_Mark = 26;
    pick.Right_Mark = 27;
    pick.Allow_Tick = true;
    Cursor_Off();
    // The screen is saved before the help lines are drawn, so the restore takes them away together
    // with the list.
    Save_Screen(1);
    Put_Text(16, 22, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Use the Arrow key or HighLighted letter of name ");
    Put_Text(16, 23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], second_line);
    if (!note.empty()) Put_Centred(24, Colors[Role::Message_Fg], Colors[Role::Message_Bg], note);
    // Passing list + 1 hides the unused slot 0 from Pick_List; Pick_From uses the returned Choice
    // directly as an index, so it counts from 1.
    Pick_Result picked = Pick_List(pick, list + 1, List_Entry_Width, count);
    Restore_Screen(1);
    Drop_Screen(1);
    Cursor_Underline();
    return picked;
}

bool Load_Name_List(const std::string& file) { return Load_List(file, Names.Entries, Names.Count, Names.Cut); }

bool Load_Account_List()
{
    return Load_List(Data_File_Names.Accounts, Accounts.Entries, Accounts.Count, Accounts.Cut);
}

std::string Pick_Name()
{
    return Pick_From(Names.Entries, Names.Count, Names.Cut, " to highlight selection, then press <Enter>      ");
}

std::string Pick_Account()
{
    return Pick_From(Accounts.Entries, Accounts.Count, Accounts.Cut, "   to highlight selection, then press <Enter>    ");
}

// The one-key question of the list checks: two lines centred on rows 10 and 12.
// The boxes of the list offers reach from column 9 to 71: over an entry screen they cover the
// whole of the description field below them, whose last cell is column 71.
constexpr int Offer_Left = 9, Offer_Right = 71;

static bool Ask_To_Add(const std::string& line1, const std::string& line2)
{
    return Is_Yes(Message_Box(Offer_Left, 8, Offer_Right, 14, {{0, 10, line1}, {0, 12, line2}}, Message_Wait::Any_Key));
}

// The new account line, typed with the console's line input under the two prompt lines.
static std::string Read_Account_Line()
{
    Open_Popup(Offer_Left, 8, Offer_Right, 14, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Text(20, 9, Colors[Role::Message_Fg], Colors[Role::Message_Bg], "  re-enter your 2 digit account number,  ");
    Put_Text(20, 10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], "    a <space> then your account name     ");
    // Paints columns 28 to 52, 25 cells like List_Entry_Width, while the input limit passed below
    // is 71 - 28 = 43. An answer of 30 characters is returned as typed; Load_List shortens only
    // the copy in memory.
    Put_Text(28, 12, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], Repeat_Char(25, ' '));
    Goto_Cell(28, 12);
    // The colours set for typing outlast this function, so the earlier pair is kept and put back
    // before returning.
    uint8_t fg = Console_Fg, bg = Console_Bg;
    Text_Color(Colors[Role::Field_Idle_Fg]);
    Text_Background(Colors[Role::Field_Idle_Bg]);
    // What is typed stays inside the box.
    std::string line = Console_Read_Line(Offer_Right - 28);
    Text_Color(fg);
    Text_Background(bg);
    Close_Popup();
    return line;
}

bool Offer_To_Create(const std::string& first_line, int style, const std::string& note)
{
    // A note takes row 11 and moves the question to 12 and the frame's bottom to 13; without one
    // they are 11 and 12.
    const int question_row = note.empty() ? 11 : 12;
    Open_Popup(20, 9, 60, question_row + 1, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], style);
    Put_Text(22, 10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], first_line);
    if (!note.empty()) Put_Text(22, 11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], note);
    Put_Text(22, question_row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], "  Do you wish to create them? (Y/N)   ");
    Goto_Cell(58, question_row);
    KeyCode key = Next_Key();
    Close_Popup();
    return Is_Yes(key);
}

bool Is_Blank_Line(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

namespace {
void Add_Line(Books_Context* books, const std::string& file, const std::string& line)
{
    // Without books the line goes straight to the file; with them it goes through
    // Add_Books_List_Lines, where a nonzero code is reported with the file's name.
    if (!books) {
        Append_List_Line(file, line);
        return;
    }
    if (int code = Add_Books_List_Lines(*books, file, {line})) Runtime_Error(code, file);
}
}  // namespace

void Ensure_Account_Listed(const std::string& account, Books_Context* books)
{
    std::vector<std::string> lines;
    if (!Read_List_File(Data_File_Names.Accounts, lines)) {
        Bad_Or_Missing_File();
        ListAddMode = List_Add_Mode::Neutral;
        return;
    }
    bool found = false;
    // Only the first two characters count: a line "12 Rent" lists account "12".
    for (const std::string& line : lines)
        if (Left_Part(line, 2) == account) {
            found = true;
            break;
        }

    bool appended = false;
    if (!found && ListAddMode == List_Add_Mode::Ask) {
        if (Ask_To_Add("This account number isn't on your list of accounts",
                       "  Do you wish to add it to your list? ( Y/N )  ")) {
            std::string line = Read_Account_Line();
            // An empty answer would only put a blank entry into the pick list.
            if (!Is_Blank_Line(line)) {
                Add_Line(books, Data_File_Names.Accounts, line);
                appended = true;
            }
        } else {
            // Only a refusal gives the entry up; Y followed by a blank line adds nothing and
            // leaves EntryStatus alone.
            EntryStatus = Entry_Status::Give_Up;
        }
    } else if (!found && ListAddMode == List_Add_Mode::Add_Account) {
        Add_Line(books, Data_File_Names.Accounts, account);
        appended = true;
    }
    // A line added in the books' group is on disk only when the group ends: its caller reads again.
    if (appended && !books) Load_Account_List();
    ListAddMode = List_Add_Mode::Neutral;
}

// The mode is read here but not reset. Ensure_Account_Listed sets it to Neutral, so when both
// checks serve one entry, Add_Name has to be set after that call, or this one run first.
void Ensure_Name_Listed(const std::string& name, Name_List_Kind list, Books_Context* books)
{
    const std::string& file =
        list == Name_List_Kind::Customers ? Data_File_Names.Customers : Data_File_Names.Suppliers;
    std::vector<std::string> lines;
    if (!Read_List_File(file, lines)) {
        Bad_Or_Missing_File();
        return;
    }
    // The whole line must match, capitals and spaces included, so "Smith " does not count as
    // "Smith".
    for (const std::string& line : lines)
        if (line == name) return;
    // A name left empty has nothing to add.
    if (Is_Blank_Line(name)) return;

    // Any mode but Add_Name, Neutral included, leads to the question.
    bool add = ListAddMode == List_Add_Mode::Add_Name;
    if (!add) {
        std::string question = list == Name_List_Kind::Customers
                                   ? " This client is not on list of regular clients "
                                   : " Supplier is not on list of regular suppliers. ";
        add = Ask_To_Add(question, " Do you wish to add them to your list? ( Y/N ) ");
    }
    if (!add) return;
    Add_Line(books, file, name);
    // The reload also leaves Names holding this kind of list, whichever it held before.
    if (!books) Load_Name_List(file);
}
