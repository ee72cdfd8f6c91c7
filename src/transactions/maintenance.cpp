// Transaction maintenance: choosing a record by its number or finding it by a number, then the
// entry screen of its kind in edit, delete or find mode.
#include "transactions/maintenance.h"

#include "platform/console.h"
#include "platform/host.h"
#include "transactions/entry_checks.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "books/change_log_hooks.h"
#include "data/change_log.h"
#include "data/datafiles.h"
#include "data/entry_state.h"
#include "data/record_scan.h"
#include "ui/messages.h"
#include "ui/colors.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// The texts of choosing a record by its number.
struct Choice_Texts {
    int Count_Column;
    const char* Count_Tail;     // after "There are " n
    const char* Cancel;
    const char* Prompt;
    int Prompt_Fg, Prompt_Bg;
    int Input_Column;
};

constexpr const char* Edit_Cancel = "Enter 0 to cancel editing & return to menu.";
constexpr Choice_Texts Edit_Choice{18, " records in the Database.", Edit_Cancel, "Enter Record number you wish to Edit : ",
                                   Role::Screen_Fg, Role::Screen_Bg, 57};
constexpr Choice_Texts Delete_Expense_Choice{26, " records in the file.", Edit_Cancel, "Enter Record number you wish to DELETE : ",
                                             Role::Message_Fg, Role::Message_Bg, 59};
constexpr Choice_Texts Delete_Receipt_Choice{24, " receipts in the file.", "Enter 0 to cancel deleting & return to menu.",
                                             "Enter Record number you wish to DELETE : ", Role::Message_Fg, Role::Message_Bg, 59};

constexpr const char* Delete_Question = " Continue with DELETING  Y/N ? ";
const Record_View Edit_Expense_View{"] Edit Expense Entry Screen [", Role::Box_Title_Fg, Role::Box_Bg, 18, 26, true};
const Record_View Delete_Expense_View{"] DELETE AN EXPENSE RECORD [", Role::Message_Fg, Role::Message_Bg, 18, 0, true,
                                      Delete_Question, Role::Message_Fg, Role::Message_Bg, " ARE YOU POSITIVE !      Y/N ? ", 56};
const Record_View Edit_Receipt_View{"] Edit Receipt Record Screen [", Role::Box_Title_Fg, Role::Box_Bg, 18, 0, true};
const Record_View Delete_Receipt_View{"] DELETE RECEIPT RECORD SCREEN [", Role::Message_Fg, Role::Message_Bg, 18, 0, true,
                                      Delete_Question, Role::Message_Fg, Role::Message_Bg, "   ARE YOU POSITIVE !    Y/N ? ", 0};

void Read_Answer_Line() { Console_Read_Line(); }

// A box of four lines at column 22 (rows 10, 11, 12 and 14) closed after a line is read.
void Line_Box(const char* l1, const char* l2, const char* l3, const char* l4)
{
    Open_Popup(20, 9, 60, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    const int fg = Colors[Role::Message_Fg], bg = Colors[Role::Message_Bg];
    Put_Text(22, 10, fg, bg, l1);
    Put_Text(22, 11, fg, bg, l2);
    Put_Text(22, 12, fg, bg, l3);
    Put_Text(22, 14, fg, bg, l4);
    Read_Answer_Line();
    Close_Popup();
}

constexpr int Choice_Frame_Last_Column = 65;   // inside the frame of the number and search prompts

constexpr const char* Press_Enter_Line = "      Press <enter> to continue.      ";

// Opens the kind's file; a missing one shows its box. One that is there but cannot be opened
// stops with its error.
template <class Rec>
bool Open_Kind_File(const Transaction_Kind<Rec>& kind, RecFile& f, const char* const missing[3])
{
    if (Open_If_Present(f, Data_File_Names.*kind.File, kind.Record_Size)) return true;
    Line_Box(missing[0], missing[1], missing[2], Press_Enter_Line);
    return false;
}

const char* const Create_First[3] = {" Error! You must first create file by ", " going to the Setup Menu and pressing ",
                                     "   B    to start a new account year.  "};

// The record number asked for: 1..n, or 0 when the user cancels or types anything else.
template <class Rec>
long Choose_Record(const Transaction_Kind<Rec>& kind, RecFile& f, const Choice_Texts& t)
{
    if (!Open_Kind_File(kind, f, Create_First)) return 0;
    long n = Rec_Count(f);
    Console_Clear();
    Draw_Frame(16, 8, 66, 14, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    const int fg = Colors[Role::Screen_Fg], bg = Colors[Role::Screen_Bg];
    Put_Text(t.Count_Column, 9, fg, bg, "There are " + Int_Text(static_cast<int32_t>(n)) + t.Count_Tail);
    Put_Text(18, 11, fg, bg, t.Cancel);
    Put_Text(18, 13, Colors[t.Prompt_Fg], Colors[t.Prompt_Bg], t.Prompt);
    Console_Goto(t.Input_Column, 13);
    // Esc leaves as 0 does; what is typed stays inside the frame.
    long k = Text_To_Long(Console_Read_Line(Choice_Frame_Last_Column - t.Input_Column + 1));
    if (k <= 0 || k > n) {
        Rec_Close(f);
        return 0;
    }
    return k;
}

template <class Rec>
void Maintain(const Entry_Screen<Rec>& screen, Entry_Mode mode, const Choice_Texts& choice, const Record_View& view)
{
    RecFile f;
    long k = Choose_Record(screen.Kind, f, choice);
    if (k == 0) return;
    Console_Clear();
    Rec rec{};
    Rec_Seek(f, k - 1);
    screen.Kind.Read(f, rec);
    Run_Entry_Screen(screen, rec, mode, {f, k - 1}, &view);
    Rec_Close(f);
    EntryStatus = Entry_Status::None;
}

// One search: its file and field, and its texts.
template <class Rec>
struct Search_Rec {
    const Entry_Screen<Rec>& Screen;
    Field_Place Field;             // where the compared text lies in a stored record
    const char* Missing[3];
    const char* Prompt;
    int Input_Column;
    const char* Stand_By;          // followed by the text searched for and a blank, when With_Text
    bool Stand_By_With_Text;
    const char* Not_Found_Head;    // the text searched for between head and tail
    const char* Not_Found_Tail;
    Record_View View;
};

template <class Rec>
void Search(const Search_Rec<Rec>& s)
{
    const Transaction_Kind<Rec>& kind = s.Screen.Kind;
    RecFile f;
    if (!Open_Kind_File(kind, f, s.Missing)) return;
    long n = Rec_Count(f);
    Console_Clear();
    Draw_Frame(16, 10, 66, 15, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Put_Text(18, 13, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], s.Prompt);
    Console_Goto(s.Input_Column, 13);
    // Compared as typed: blanks and letter case count. Esc leaves without a search; an empty
    // file gets the same answer as a number that is not in it.
    const Line_Answer typed = Console_Read_Answer(Choice_Frame_Last_Column - s.Input_Column + 1);
    if (typed.Escaped) {
        Rec_Close(f);
        return;
    }
    const std::string& text = typed.Text;
    const int fg = Colors[Role::Message_Fg], bg = Colors[Role::Message_Bg];
    Console_Clear();
    Put_Centred(12, fg, bg, s.Stand_By_With_Text ? s.Stand_By + text + " " : std::string(s.Stand_By));
    // Only the record found is decoded; the rest are compared as stored.
    Rec rec{};
    const long found = Find_First_Str(f, n, s.Field, text);
    if (found >= 0) {
        Rec_Seek(f, found);
        kind.Read(f, rec);
    }
    if (found < 0) {
        Console_Clear();
        Put_Centred(12, fg, bg, s.Not_Found_Head + text + s.Not_Found_Tail);
        Put_Centred(14, fg, bg, " Press <enter> to continue. ");
        Read_Answer_Line();
    } else {
        // The record screen is drawn over a clean screen, as after choosing a record by its
        // number: nothing of the stand-by line may stay between its labels and values.
        Console_Clear();
        Run_Entry_Screen(s.Screen, rec, Entry_Mode::Find, {f, found}, &s.View);
    }
    Rec_Close(f);
    EntryStatus = Entry_Status::None;
}

const char* const Receipts_Missing[3] = {"     Error!  Bad or missing file.     ", "  Make sure 'RECEIPTS.DAT' exists or  ",
                                         "          check your system.          "};

const Search_Rec<ReceiptRec> Invoice_Search{
    Receipt_Screen, Receipt_Layout::InvoiceNo, {Receipts_Missing[0], Receipts_Missing[1], Receipts_Missing[2]},
    "Enter invoice number you wish to find: ", 52, " Stand by... Searching for invoice number ", true,
    " Did not find invoice number ", " in the file. ",
    {"] Invoice Record Screen [", Role::Box_Title_Fg, Role::Box_Bg, 24, 0, false, " Edit this invoice       Y/N ? ",
     Role::Screen_Fg, Role::Screen_Bg, nullptr, 0},
};

const Search_Rec<ReceiptRec> Customer_Check_Search{
    Receipt_Screen, Receipt_Layout::CheckNo, {Receipts_Missing[0], Receipts_Missing[1], Receipts_Missing[2]},
    "Enter check number you wish to find  : ", 52, " Stand by... Searching for check number ", true,
    " Did not find check number ", " in the file. ",
    {"] Edit Receipt Record Screen [", Role::Box_Title_Fg, Role::Box_Bg, 18, 0, false, " Edit this check         Y/N ? ",
     Role::Screen_Fg, Role::Screen_Bg, nullptr, 0},
};

const Search_Rec<ExpenseRec> Our_Check_Search{
    Expense_Screen, Expense_Layout::CheckNo,
    {"    Error!    Bad or missing file.    ", "  Make sure the file exists or check  ", "             your system.             "},
    "Enter check number you wish to find : ", 56, " Stand by... Searching for check... ", false,
    " Your check number ", " was not found in file. ",
    {"] Found Check Screen [", Role::Box_Title_Fg, Role::Box_Bg, 18, 0, false, " Edit this check entry   Y/N ? ",
     Role::Screen_Fg, Role::Screen_Bg, nullptr, 56},
};
}  // namespace

void Edit_Expense() { Maintain(Expense_Screen, Entry_Mode::Edit, Edit_Choice, Edit_Expense_View); }
void Delete_Expense() { Maintain(Expense_Screen, Entry_Mode::Delete, Delete_Expense_Choice, Delete_Expense_View); }
void Edit_Receipt() { Maintain(Receipt_Screen, Entry_Mode::Edit, Edit_Choice, Edit_Receipt_View); }
void Delete_Receipt() { Maintain(Receipt_Screen, Entry_Mode::Delete, Delete_Receipt_Choice, Delete_Receipt_View); }
void Find_Our_Check_No() { Search(Our_Check_Search); }
void Find_Invoice_No() { Search(Invoice_Search); }
void Find_Customer_Check_No() { Search(Customer_Check_Search); }

namespace {
// A text cut at spaces into lines of at most `width` characters (a word longer than that is cut).
std::vector<std::string> Wrapped(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(line), line.clear();
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A message box of a heading, a text wrapped under it, and a last line, waiting for one key.
KeyCode Change_Box(const std::string& heading, const std::string& text, const std::string& last)
{
    std::vector<MessageLine> lines = {{0, 9, heading}};
    int row = 11;
    for (const std::string& line : Wrapped(text, 64)) {
        if (row > 14) break;
        lines.push_back({0, row++, " " + line + " "});
    }
    lines.push_back({0, row + 1, last});
    return Message_Box(5, 8, 75, row + 3, lines, Message_Wait::Any_Key);
}
}  // namespace

void Undo_Last_Change()
{
    // An interrupted change is mended before anything is taken back.
    Heal_Report healed = Heal_The_Books(DataDir);
    if (!healed.Lines.empty()) Change_Box(" First mended: ", healed.Lines.front(), " Press any key to continue. ");
    Undo_Plan plan = Plan_Undo(DataDir);
    if (!plan.Possible) {
        Change_Box(" Nothing was undone: ", plan.Reason + ".", " Press any key to continue. ");
        return;
    }
    if (!Is_Yes(Change_Box(" The last change was: ", plan.Target.What, " Undo it? (Y/N) "))) return;
    if (int code = Undo_Change(DataDir, plan)) {
        Change_Box(" The change could not be undone: ", Runtime_Error_Name(code) + "; it is mended at the next start.",
                   " Press any key to continue. ");
        return;
    }
    Change_Box(" Undone: ", plan.Target.What, " Press any key to continue. ");
}
