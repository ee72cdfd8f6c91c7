// The menu tree: every menu's titles and topics, its loop, and what each pick starts.
#include "shell/menu_tree.h"

#include <array>
#include <string>

#include "data/datafiles.h"
#include "lists/new_year.h"
#include "lists/backup.h"
#include "lists/list_screens.h"
#include "reports/printed_lists.h"
#include "reports/report_frame.h"
#include "reports/reports.h"
#include "reports/year_chart.h"
#include "shell/sort_screens.h"
#include "transactions/bank_review.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"
#include "ui/messages.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "shell/calendar.h"
#include "shell/color_config.h"
#include "ui/colors.h"
#include "shell/company.h"
#include "shell/help.h"
#include "shell/printer_choice.h"
#include "shell/spine.h"
#include "ui/menu.h"
#include "ui/screen.h"

// Runs the menus from constant tables that pair a topic with a function. A submenu's function
// wraps its table with Sub and hands it to Run_Submenu, which fills the shared Menu, waits for a
// pick, calls the action and starts over until the last row or Esc. Menus nest by plain calls, so
// leaving one drops back into the loop that started it, which fills Menu again because the inner
// menu overwrote it. Row i of a table is pick i + 1, and the closing row must be the return pick.
// The main menu shares the tables, but its loop belongs to the caller.
int16_t Menu_Choice = 0, Menu_Code = 0;

void Pick_Not_Built()
{
    Message_Box(20, 10, 60, 13, {{0, 11, " This choice is not available yet. "}, {0, 12, " Press any key to continue "}},
                Message_Wait::Any_Key);
}

namespace {

using Action_Proc = void (*)();

struct PickRec {
    const char* Topic;     // UTF-8 source text
    Action_Proc Action;    // nullptr: a separator, or the return pick
};

struct SubmenuRec {
    // Shown as it stands, without the Cp437 conversion the topics get, so it should stay plain
    // ASCII.
    const char* Title;
    const PickRec* Picks;
    // Counts the separators and the return pick too, so it is also the number of the return pick.
    int Total;
    bool Clear_Before_Action;
    bool Defaults_First;   // load the colours before the screen is cleared
};

constexpr const char* Rule33 = " ───────────────────────────────── ";
constexpr const char* Rule32 = " ────────────────────────────────";

// Topics are stored from index 1, to match the pick numbers. The conversion turns a line-drawing
// character, three bytes in UTF-8, into the single byte that fills one screen cell.
void Fill_Topics(const PickRec* picks, int total)
{
    for (int i = 0; i < total; ++i) Menu.Topic[i + 1] = Cp437(picks[i].Topic);
    Menu.Total_Picks = static_cast<int16_t>(total);
}

void Run_Submenu(const SubmenuRec& sub)
{
    for (;;) {
        // The clear below paints with the current background. In SetUp the colours may just have
        // been changed, so they are loaded first.
        if (sub.Defaults_First) Set_Menu_Defaults();
        Cursor_Off();
        Console_Clear();
        // The pick to start on, set again on each pass because the last pick, or a nested menu,
        // left its own number here.
        Menu_Choice = static_cast<int16_t>(sub.Total);
        // The order matters: the defaults go into the initialised record, and the titles and
        // topics follow for this menu.
        Init_Menu(Menu);
        Set_Menu_Defaults();
        Menu.Title_Line1 = "Ledgerly";
        Menu.Title_Line2 = sub.Title;
        Fill_Topics(sub.Picks, sub.Total);
        Run_Menu(Menu, false, Menu_Choice, Menu_Code);
        Console_Write("\n");
        Goto_Cell(1, 20);
        Cursor_Underline();
        // Esc never starts an action: it leaves, as the return pick does.
        if (Menu_Code != 0 || Menu_Choice == sub.Total) return;
        // Keeps the index below inside the table.
        if (Menu_Choice < 1 || Menu_Choice > sub.Total) continue;
        Action_Proc action = sub.Picks[Menu_Choice - 1].Action;
        // A separator was picked, such as row 4 of Lists_Picks: the menu is just drawn again.
        if (!action) continue;
        if (sub.Clear_Before_Action) Console_Clear();
        // The action may be another submenu that changes Menu, Menu_Choice and Menu_Code, so none
        // of them may be relied on after this call.
        action();
    }
}

// The two report menus offer the same reports; only the destination differs. The screen menu
// alone adds the year chart before its return pick.
template <Destination D>
constexpr auto Report_Picks = [] {
    // D is a template argument, so the lambdas use it without capturing it. That lets them convert
    // to plain Action_Proc pointers; a capture would not compile.
    constexpr PickRec reports[] = {
        {" Expense summary - year to date", [] { Expense_Summary_Year(D); }},
        {" Expense summary - select month", [] { Expense_Summary_Month(D); }},
        {" Expense details - all accounts", [] { Expense_Details_All(D); }},
        {" Expense details - select account", [] { Expense_Details_Account(D); }},
        {" Expense details - select supplier", [] { Supplier_Payments(D); }},
        {" Receipt summary - year to date", [] { Receipt_Summary(D); }},
        {" Receipt details - all receipts", [] { Receipt_Details_All(D); }},
        {" Receipt details - select customer", [] { Receipt_Details_Customer(D); }},
        {" Profit/Loss     - for any date", [] { Profit_Loss(D); }},
    };
    constexpr size_t n = sizeof reports / sizeof reports[0];
    // With nine shared reports this makes 11 rows for the screen and 10 for the printer.
    std::array<PickRec, D == Destination::Screen ? n + 2 : n + 1> picks{};
    for (size_t i = 0; i < n; ++i) picks[i] = reports[i];
    if (D == Destination::Screen) picks[n] = {" Year at a glance - chart to Screen", Year_Chart_Screen};
    // Goes by the end of the array, not by n: index 10 for the screen, after the chart at 9, and
    // index 9 for the printer.
    picks.back() = {" Return to Reports Menu", nullptr};
    return picks;
}();

constexpr PickRec Transaction_Picks[] = {
    {" Enter a Receipt transaction", Enter_Receipt},
    {" Enter an Expense transaction", Enter_Expense},
    {" Return to Main Menu", nullptr},
};

constexpr PickRec Reports_Picks[] = {
    {" Expense and Receipt Reports   - to Screen", Screen_Reports_Menu},
    {" Expense and Receipt Reports   - to Printer", Print_Reports_Menu},
    {" Return to Main Menu", nullptr},
};

constexpr PickRec Maintenance_Picks[] = {
    {" Edit an expense entry", Edit_Expense},
    {" Delete an expense entry", Delete_Expense},
    {" Edit a receipt entry", Edit_Receipt},
    {" Delete a receipt entry", Delete_Receipt},
    {" Find or edit our check number", Find_Our_Check_No},
    {" Find or edit our invoice number", Find_Invoice_No},
    {" Find or edit our client's check", Find_Customer_Check_No},
    {" Undo the last change", Undo_Last_Change},
    {" Return to Main Menu", nullptr},
};

// Separators take a pick number like other rows: the rules are 4 and 8, so printing the accounts
// is pick 9 and returning is 12. The print functions return an int, and the lambdas drop it to fit
// Action_Proc.
constexpr PickRec Lists_Picks[] = {
    {" Enter our expense account numbers", Enter_Account_Line},
    {" Enter our frequent customer names", Enter_Customer_Name},
    {" Enter our frequent supplier names", Enter_Supplier_Name},
    {Rule33, nullptr},
    {" Edit  our account numbers", Edit_Account_List},
    {" Edit  our frequent customer names", Edit_Customer_List},
    {" Edit  our frequent supplier names", Edit_Supplier_List},
    {Rule33, nullptr},
    {" Print our account numbers on printer", [] { Print_Account_List(); }},
    {" Print our customers names on printer", [] { Print_Customer_List(); }},
    {" Print our suppliers names on printer", [] { Print_Supplier_List(); }},
    {" Return to Main Menu", nullptr},
};

constexpr PickRec SetUp_Picks[] = {
    {" Change Screen Colors", Change_Colors},
    {" Start a NEW account year", Start_New_Year},
    {" Enter our name and data directory path",
     [] {
         // The company data is loaded again after the form, and the file names are built last, so
         // that they follow a data directory changed there.
         Edit_Company();
         Load_Company();
         Show_Data_Dir();
         Build_File_Names();
     }},
    {" Choose the printer", Choose_Printer},
    {" Return to Main Menu", nullptr},
};

constexpr PickRec Miscellaneous_Picks[] = {
    {" Backup data files to floppy disk", Backup_Data_Files},
    {" Shell to DOS", Shell_To_Dos},
    {" Copy data files from floppy disk", Restore_Data_Files},
    {" Show Calendar",
     [] {
         Show_Calendar();
         // The menu loop clears the screen before it sets its own colours, so the calendar's must
         // not be left behind.
         Text_Color(Colors[Role::Screen_Fg]);
         Text_Background(Colors[Role::Screen_Bg]);
     }},
    {" Import a bank statement", Import_Bank_Statement},
    {" Return to Main Menu", nullptr},
};

// The lambdas read Data_File_Names when the pick is made, so a sort works on the current data
// directory. The accounts are sorted by their text from column 4, the two name lists from column
// 1.
constexpr PickRec Sort_Picks[] = {
    {" Sort Expense Files", Sort_Expense_File},
    {" Sort Receipt Files", Sort_Receipt_File},
    {" Sort Account Number Files", [] { Sort_List_File(Data_File_Names.Accounts, 4); }},
    {" Sort Customer Names Files", [] { Sort_List_File(Data_File_Names.Customers, 1); }},
    {" Sort Supplier/Creditor Files", [] { Sort_List_File(Data_File_Names.Suppliers, 1); }},
    {" Return to Main Menu", nullptr},
};

constexpr PickRec Manual_Picks[] = {
    {" Read or browse the manual", Read_Manual},
    {" Print the manual on your printer", Print_Manual},
    {Rule32, nullptr},
    {" Return to Main Menu", nullptr},
};

// Positions count here: pick 5 is the maintenance menu, 3 and 7 are separators and the last row is
// Quit.
constexpr PickRec Main_Picks[] = {
    {" Transaction Menu", Transaction_Menu},
    {" Reports Menu", Reports_Menu},
    {Rule33, nullptr},
    {" Miscellaneous Features Menu", Miscellaneous_Menu},
    {" Transaction Maintenance Menu", Maintenance_Menu},
    {" Help Screen", Show_Help},
    {Rule33, nullptr},
    {" SetUp Menu", SetUp_Menu},
    {" Customers/Suppliers/Accounts Menu", Lists_Menu},
    {" Sort Files Menu", Sort_Files_Menu},
    {" Users Manual - Documentation", Manual_Menu},
    {" Quit/Return to DOS", nullptr},
};
// Main_Menu_Quit serves as the row count, the starting pick and the test for leaving, so a row
// added or removed must change the constant as well.
static_assert(sizeof Main_Picks / sizeof Main_Picks[0] == Main_Menu_Quit);

// N comes from the table itself, so Total cannot drift from the rows. The record keeps just a
// pointer, so the table must outlive the menu; the tables here are static.
template <size_t N>
constexpr SubmenuRec Sub(const char* title, const PickRec (&picks)[N], bool clear = false, bool defaults = false)
{
    return {title, picks, static_cast<int>(N), clear, defaults};
}
// The same for the report tables, which are std::array because their length depends on the
// destination.
template <size_t N>
constexpr SubmenuRec Sub(const char* title, const std::array<PickRec, N>& picks, bool clear = false)
{
    return {title, picks.data(), static_cast<int>(N), clear, false};
}

}  // namespace

// Must come after Set_Menu_Defaults, which puts the box at column 0, row 4; the main menu's own
// place would be lost the other way round.
void Build_Main_Menu()
{
    Menu.Title_Line1.clear();
    Menu.Title_Line2 = "Main Menu";
    Fill_Topics(Main_Picks, Main_Menu_Quit);
    Menu.Left_Col = 2;
    Menu.Top_Row = 7;
}

void Run_Main_Menu_Pick(int16_t choice, int16_t code)
{
    // Esc only redraws the main menu, which starts on Quit again.
    if (code != 0 || choice < 1 || choice >= Main_Menu_Quit) return;
    // Separators have no action and fall through, so the main loop redraws the menu.
    if (Action_Proc action = Main_Picks[choice - 1].Action) action();
}

// The true clears the screen before an action starts. The menus without it leave themselves in
// view until the action draws.
void Transaction_Menu() { Run_Submenu(Sub("Transaction Menu", Transaction_Picks, true)); }
void Reports_Menu() { Run_Submenu(Sub("Reports Menu", Reports_Picks)); }
void Screen_Reports_Menu() { Run_Submenu(Sub("Screen Reports Menu", Report_Picks<Destination::Screen>, true)); }
void Print_Reports_Menu() { Run_Submenu(Sub("Print Reports Menu", Report_Picks<Destination::Printer>, true)); }
void Miscellaneous_Menu() { Run_Submenu(Sub("Miscellaneous Features Menu", Miscellaneous_Picks)); }
void Maintenance_Menu() { Run_Submenu(Sub("Transaction Maintenance Menu", Maintenance_Picks, true)); }
// The one menu that loads the colours before clearing, since its first pick changes them.
void SetUp_Menu() { Run_Submenu(Sub("SetUp Menu", SetUp_Picks, false, true)); }
void Lists_Menu() { Run_Submenu(Sub("Customers/Suppliers/Accounts Menu", Lists_Picks)); }
void Sort_Files_Menu() { Run_Submenu(Sub("Sort Files Menu", Sort_Picks)); }
void Manual_Menu() { Run_Submenu(Sub("The Users Manual - Documentation", Manual_Picks)); }
