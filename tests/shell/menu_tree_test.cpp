// The menu tree: titles and topics of every menu, letter keys, Esc and the colours in force.
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/company.h"
#include "shell/help.h"
#include "shell/menu_tree.h"
#include "shell/spine.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

// One pass of the main menu as the main loop runs it, without the main screen around it.
void Main_Menu_Once()
{
    // The menu is set up afresh on each call, in the order init, defaults, topics, so tests that
    // run several passes do not build on the picks of an earlier one.
    Init_Menu(Menu);
    Set_Menu_Defaults();
    Build_Main_Menu();
    // Run_Menu starts from this choice, so the highlight opens on Quit. It then hands the pick
    // over in choice and code, which Run_Main_Menu_Pick acts on.
    int16_t choice = Main_Menu_Quit, code = 0;
    Run_Menu(Menu, false, choice, code);
    Run_Main_Menu_Pick(choice, code);
}

bool Row_Has(int row, const std::string& text) { return Row_Text(row).find(text) != std::string::npos; }

// A separator takes a letter like any other entry. In Lists_Menu the first one stands fourth and
// uses up D, so " Edit  our account numbers" is picked with E.
const std::string Rule33 = " ───────────────────────────────── ";

struct MenuCase {
    void (*Loop)();
    const char* Title;
    std::vector<std::string> Topics;
};

// The order of the topics is part of the check, since a topic's place decides both its letter and
// its row. Each text starts with a blank and Expect_Submenu adds another after the letter, so the
// first row must read "A  Enter a Receipt transaction".
const std::vector<MenuCase> Submenus = {
    {Transaction_Menu, "Transaction Menu",
     {" Enter a Receipt transaction", " Enter an Expense transaction", " Return to Main Menu"}},
    {Reports_Menu, "Reports Menu",
     {" Expense and Receipt Reports   - to Screen", " Expense and Receipt Reports   - to Printer",
      " Return to Main Menu"}},
    {Maintenance_Menu, "Transaction Maintenance Menu",
     {" Edit an expense entry", " Delete an expense entry", " Edit a receipt entry", " Delete a receipt entry",
      " Find or edit our check number", " Find or edit our invoice number", " Find or edit our client's check",
      " Undo the last change", " Return to Main Menu"}},
    {Lists_Menu, "Customers/Suppliers/Accounts Menu",
     {" Enter our expense account numbers", " Enter our frequent customer names",
      " Enter our frequent supplier names", Rule33, " Edit  our account numbers",
      " Edit  our frequent customer names", " Edit  our frequent supplier names", Rule33,
      " Print our account numbers on printer", " Print our customers names on printer",
      " Print our suppliers names on printer", " Return to Main Menu"}},
    {SetUp_Menu, "SetUp Menu",
     {" Change Screen Colors", " Start a NEW account year", " Enter our name and data directory path",
      " Choose the printer", " Return to Main Menu"}},
    {Miscellaneous_Menu, "Miscellaneous Features Menu",
     {" Backup data files to floppy disk", " Shell to DOS", " Copy data files from floppy disk", " Show Calendar",
      " Import a bank statement", " Return to Main Menu"}},
    {Sort_Files_Menu, "Sort Files Menu",
     {" Sort Expense Files", " Sort Receipt Files", " Sort Account Number Files", " Sort Customer Names Files",
      " Sort Supplier/Creditor Files", " Return to Main Menu"}},
    {Manual_Menu, "The Users Manual - Documentation",
     {" Read or browse the manual", " Print the manual on your printer", " ────────────────────────────────",
      " Return to Main Menu"}},
};

// Shared by both report menus. The print menu shows these ten as they stand, with Return on J. The
// screen menu has one more before the last, which moves Return to K.
const std::vector<std::string> Report_Topics = {
    " Expense summary - year to date",    " Expense summary - select month",   " Expense details - all accounts",
    " Expense details - select account",  " Expense details - select supplier", " Receipt summary - year to date",
    " Receipt details - all receipts",    " Receipt details - select customer", " Profit/Loss     - for any date",
    " Return to Reports Menu"};

// Submenus: titles on rows 5 and 6, pick n with its letter on row 7 + n.
void Expect_Submenu(const char* title, const std::vector<std::string>& topics)
{
    EXPECT_TRUE(Row_Has(5, "Ledgerly")) << Screen_Dump();
    EXPECT_TRUE(Row_Has(6, title)) << Screen_Dump();
    for (size_t i = 0; i < topics.size(); ++i) {
        // Index 0 gives "A" on row 8 and index 3 gives "D" on row 11. The longest submenu has
        // twelve entries, so the letters stop at L.
        std::string pick = std::string(1, static_cast<char>('A' + i)) + " " + topics[i];
        EXPECT_TRUE(Row_Has(static_cast<int>(8 + i), pick)) << title << ": " << pick << Screen_Dump();
    }
}

}  // namespace

class Menus : public Headless {};

TEST_F(Menus, EverySubmenuShowsItsTitleAndTopics)
{
    for (const MenuCase& m : Submenus) {
        // Clears the text of the menu before, so that it cannot satisfy the checks of this one. No
        // keys are typed, so each menu is drawn and stays on the screen while it waits.
        Display_Clear(7);
        ::Run(m.Loop);
        Expect_Submenu(m.Title, m.Topics);
    }
    std::vector<std::string> screen_topics = Report_Topics;
    // Inserting at end() - 1 keeps the return pick last: the chart becomes index 9, letter J on
    // row 17, and Return becomes K on row 18.
    screen_topics.insert(screen_topics.end() - 1, " Year at a glance - chart to Screen");
    ::Run(Screen_Reports_Menu);
    Expect_Submenu("Screen Reports Menu", screen_topics);
    ::Run(Print_Reports_Menu);
    Expect_Submenu("Print Reports Menu", Report_Topics);
}

TEST_F(Menus, MainMenuShowsItsTopicsAndStartsOnQuit)
{
    ::Run(Main_Menu_Once);
    const std::vector<std::string> topics = {
        " Transaction Menu", " Reports Menu", Rule33, " Miscellaneous Features Menu",
        " Transaction Maintenance Menu", " Help Screen", Rule33, " SetUp Menu",
        " Customers/Suppliers/Accounts Menu", " Sort Files Menu", " Users Manual - Documentation",
        " Quit/Return to DOS"};
    EXPECT_TRUE(Row_Has(8, "Main Menu"));
    // Submenus carry this name in the line above their title. The main menu has its top frame on
    // row 7 instead and its own title on row 8.
    EXPECT_FALSE(Row_Has(7, "Ledgerly"));
    EXPECT_EQ(Screen_Text(2, 7, 1), "╒") << "menu starts at column 2, row 7" << Screen_Dump();
    // The picks start two rows lower than in a submenu. Quit is index 11, so it is L on row 10 +
    // 11 = 21, the row whose colour is checked below.
    for (size_t i = 0; i < topics.size(); ++i) {
        std::string pick = std::string(1, static_cast<char>('A' + i)) + " " + topics[i];
        EXPECT_TRUE(Row_Has(static_cast<int>(10 + i), pick)) << pick << Screen_Dump();
    }
    // The highlight (default colours: white on red) is on Quit.
    EXPECT_EQ(Attr_At(10, 21), Make_Attr(15, 4));
    // Row 10 holds the first pick, which is not highlighted, so it must show the ordinary menu
    // colours.
    EXPECT_EQ(Attr_At(10, 10), Make_Attr(3, 0));
}

TEST_F(Menus, MainMenuLettersOpenTheirSubmenus)
{
    struct Case {
        const char* Key;
        const char* Title;
    };
    // C and G are missing because they are separators, and F and L because they open no submenu.
    // The small h checks that letters work in either case.
    const Case cases[] = {{"A", "Transaction Menu"},          {"B", "Reports Menu"},
                          {"D", "Miscellaneous Features Menu"}, {"E", "Transaction Maintenance Menu"},
                          {"h", "SetUp Menu"},                 {"I", "Customers/Suppliers/Accounts Menu"},
                          {"J", "Sort Files Menu"},            {"K", "The Users Manual - Documentation"}};
    for (const Case& c : cases) {
        Display_Clear(7);
        Type(c.Key);
        RunResult r = ::Run(Main_Menu_Once);
        // The script ending inside the run shows that the submenu opened and is waiting for a key.
        // A pick that did nothing would let the pass return.
        EXPECT_TRUE(r.Script_Ran_Out);
        EXPECT_TRUE(Row_Has(6, c.Title)) << c.Key << Screen_Dump();
    }
}

TEST_F(Menus, HelpPickShowsTheHelpScreen)
{
    Type("F");
    ::Run(Main_Menu_Once);
    EXPECT_TRUE(Row_Has(2, "Help Screen")) << Screen_Dump();
}

TEST_F(Menus, SeparatorsAndEscStartNothing)
{
    // C is a separator: the main menu pass ends without an action.
    Type("C");
    // Returned means that the pass came to its end by itself. Had the key opened a screen that
    // waits, the script would have run out instead.
    EXPECT_TRUE(::Run(Main_Menu_Once).Returned);
    // Esc on Help Screen does not start it.
    Type("{Home}{Down}{Down}{Down}{Down}{Down}{Esc}");
    // Counted with the separator at C, five steps down from A lead to F, the Help Screen. The
    // highlight alone must not start a pick that is left with Esc.
    EXPECT_TRUE(::Run(Main_Menu_Once).Returned);
    EXPECT_FALSE(Row_Has(2, "Help Screen")) << Screen_Dump();
}

TEST_F(Menus, SubmenuLeavesWithItsLastPickOrEsc)
{
    struct Case {
        void (*Loop)();
        const char* Keys;
    };
    // "DHL" presses both separators of Lists_Menu before its return pick, and "CD" does the same
    // in Manual_Menu. In "A{Esc}C" the A opens the screen reports menu, Esc leaves only that one,
    // and C then leaves Reports_Menu.
    const Case cases[] = {
        {Transaction_Menu, "C"},   {Transaction_Menu, "{Esc}"}, {Lists_Menu, "DHL"},
        {Manual_Menu, "CD"},       {SetUp_Menu, "{Esc}"},       {Screen_Reports_Menu, "k"},
        {Reports_Menu, "A{Esc}C"}, {Manual_Menu, "{Home}{Esc}"},
    };
    for (const Case& c : cases) {
        // Drops any keys the case before left unread, so they cannot steer this menu.
        Keys_Clear();
        Type(c.Keys);
        RunResult r = ::Run(c.Loop);
        EXPECT_TRUE(r.Returned) << c.Keys;
        EXPECT_FALSE(Row_Has(7, "Stand by")) << "Esc started the highlighted pick";
    }
}

TEST_F(Menus, ManualMenuLettersStartTheirServices)
{
    // A viewer name that is not to be found makes the pick end in its message instead of starting
    // a real program.
    Manual_Viewers = {"ledgerly-no-such-viewer"};
    Write_Bytes("Tallix.Doc", "manual\r\n");   // with the manual there, the viewer is looked for
    Type("A");
    ::Run(Manual_Menu);
    EXPECT_TRUE(Row_Has(10, " Cannot find ZARIVI.EXE or not enough memory. ")) << Screen_Dump();
    Keys_Clear();
    // Only the pick is typed and no Enter follows, so the run stops at the printing prompt and
    // nothing is printed.
    Type("B");
    ::Run(Manual_Menu);
    EXPECT_TRUE(Row_Has(11, " Press <ENTER> to start printing.")) << Screen_Dump();
}

TEST_F(Menus, MiscellaneousLettersStartShellAndCalendar)
{
    // With no program at this path the pick must show its message. A real shell would take over
    // the test run.
    Shell_Program = "/nonexistent/ledgerly-shell";
    Type("B");
    ::Run(Miscellaneous_Menu);
    EXPECT_TRUE(Row_Has(10, "Cannot find COMMAND.COM")) << Screen_Dump();
    Keys_Clear();
    Type("D");
    ::Run(Miscellaneous_Menu);
    EXPECT_TRUE(Row_Has(18, "Press Up Arrow for next month")) << Screen_Dump();
}

TEST_F(Menus, ColoursAreReadAgainForEveryMenu)
{
    // The table on disk is in force, whatever the table in memory holds.
    Load_Colors();
    // Tallix.Cfg holds the table as plain bytes, one for each slot, so a copy of the table in
    // memory with two bytes changed makes a complete file.
    std::string cfg(reinterpret_cast<const char*>(Colors), Color_Slots);
    cfg[23] = 2;   // highlight background green
    cfg[25] = 1;   // menu background blue
    Write_Bytes("Tallix.Cfg", cfg);
    // The same two roles get 6 in memory and 2 and 1 on disk. A menu that used the table in memory
    // would show 6 in both checks below.
    Colors[Role::Menu_High_Bg] = 6;
    Colors[Role::Menu_Low_Bg] = 6;
    ::Run(Transaction_Menu);
    // Transaction_Menu has three picks on rows 8 to 10, so row 10 is the highlighted return pick
    // and row 8 an ordinary one.
    EXPECT_EQ(Bg_At(30, 10), 2) << "highlight on the return pick";
    EXPECT_EQ(Bg_At(30, 8), 1);
}

TEST_F(Menus, SetUpMenuClearsInFreshColours)
{
    Load_Colors();
    std::string cfg(reinterpret_cast<const char*>(Colors), Color_Slots);
    // Slot 1 is the screen background. Disk says 5 and memory says 0, and the bottom left corner,
    // outside the menu, shows which of them the clearing used.
    cfg[1] = 5;
    Write_Bytes("Tallix.Cfg", cfg);
    Colors[Role::Screen_Bg] = 0;
    ::Run(SetUp_Menu);
    EXPECT_EQ(Bg_At(1, 25), 5);
}

TEST_F(Menus, SortFilesPicksSortTheirOwnListByItsKeyColumn)
{
    // Accounts sort by the name after the number; the name lists from their first character.
    struct Case {
        const char* Key;
        const char* File;
        const char* Sorted_First;
    };
    const Case cases[] = {{"C", "Accounts.Dat", "02 ALPHA"}, {"D", "Customer.Dat", "ABEZ"}, {"E", "Creditor.Dat", "ABEZ"}};
    ASSERT_TRUE(Make_Dir("BOOKS"));
    DataDir = "BOOKS\\";
    // The file names are made from DataDir, so this must follow the change of directory or the
    // sorts would work on other files.
    Build_File_Names();
    for (const Case& c : cases) {
        // The accounts are already in order by number. A sort from the first character would leave
        // "01 ZETA" in front, while a sort by name brings up "02 ALPHA".
        const std::string accounts = "01 ZETA\r\n02 ALPHA\r\n", names = "ZEDA\r\nABEZ\r\n";
        // All three lists are written again for each pick, so a list sorted in the round before
        // starts out of order again.
        Write_Bytes("BOOKS/Accounts.Dat", accounts);
        Write_Bytes("BOOKS/Customer.Dat", names);
        Write_Bytes("BOOKS/Creditor.Dat", names);
        Keys_Clear();
        Type(c.Key);   // nothing more: a key waiting during a list sort cancels it
        RunResult r = ::Run(Sort_Files_Menu);
        ASSERT_TRUE(r.Script_Ran_Out) << c.Key << Screen_Dump();
        // Looks at every list, not just the picked one: the picked list must start with the
        // expected entry and the other two must be unchanged byte for byte.
        for (const char* file : {"Accounts.Dat", "Customer.Dat", "Creditor.Dat"}) {
            std::string bytes = Read_Bytes(std::string("BOOKS/") + file);
            std::string before = std::string(file) == "Accounts.Dat" ? accounts : names;
            if (std::string(file) == c.File)
                EXPECT_EQ(bytes.substr(0, std::string(c.Sorted_First).size()), c.Sorted_First) << c.Key << " " << file;
            else
                EXPECT_EQ(bytes, before) << c.Key << " touched " << file;
        }
    }
}

TEST_F(Menus, SetUpNameAndDirectoryPutsTheNewDirectoryInForce)
{
    const std::string to_directory = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";   // field 8
    // Puts an old directory in the company record first, so that the second entry is a change and
    // not a first setting.
    Type(to_directory + "C:\\OLD{F10}");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned) << Screen_Dump();
    Keys_Clear();
    // C opens the name and directory screen from the menu, F10 ends the entry, and E leaves the
    // SetUp menu so that the run can return.
    Type("C" + to_directory + "C:\\NEW{F10}E");
    ASSERT_TRUE(::Run(SetUp_Menu).Returned) << Screen_Dump();
    // The directory is typed without a closing backslash and must be in force with one, because
    // file names are joined straight onto it.
    EXPECT_EQ(DataDir, "C:\\NEW\\");
    EXPECT_EQ(Data_File_Names.Expenses, "C:\\NEW\\Expenses.Dat");
    ::Run(Draw_Main_Screen);
    EXPECT_TRUE(Row_Has(5, " Data Directory is: C:\\NEW\\ ")) << Screen_Dump();
}

TEST_F(Menus, APickNotBuiltSaysSoUntilAKey)
{
    Type("x");
    ASSERT_TRUE(::Run(Pick_Not_Built).Returned);
    // The notice must use up the key it waited for; left over, the key would act in the menu
    // underneath.
    EXPECT_EQ(Keys_Pending(), 0);
    EXPECT_EQ(Popups_Open(), 0);
    // Time passes but no key comes, so the notice is still on the screen when the script ends and
    // its text can be read.
    Type("{Wait 1}");
    Display_Clear(7);
    ::Run(Pick_Not_Built);   // the script ends while the notice waits
    EXPECT_TRUE(Row_Has(11, " This choice is not available yet. ")) << Screen_Dump();
    EXPECT_TRUE(Row_Has(12, " Press any key to continue "));
}

TEST_F(Menus, ListAndMiscellaneousPicksStartTheirScreens)
{
    // An empty directory makes the file names plain ones, so the lists written below to the
    // working folder are those the screens open.
    DataDir = "";
    Build_File_Names();
    // Each list gets one entry of its own, which lets the edit picks E, F and G prove that they
    // opened the right file.
    Write_Bytes("Accounts.Dat", "01 Rent\r\n");
    Write_Bytes("Customer.Dat", "BAKER\r\n");
    Write_Bytes("Creditor.Dat", "SEARS\r\n");
    struct Case {
        void (*Loop)();
        const char* Keys;
        int Row;
        const char* Shown;
    };
    const Case cases[] = {
        {Lists_Menu, "A", 6, "] Account Number Entry Screen ["},
        {Lists_Menu, "B", 6, "] Customer Entry Screen ["},
        {Lists_Menu, "C", 6, "] Supplier Entry Screen ["},
        {Lists_Menu, "E", 6, "01 Rent"},
        {Lists_Menu, "F", 6, "BAKER"},
        {Lists_Menu, "G", 6, "SEARS"},
        {Lists_Menu, "I", 12, " Turn on your printer and press the <Enter> key. "},
        {Lists_Menu, "J", 12, " Turn on your printer and press the <Enter> key. "},
        {Lists_Menu, "K", 12, " Turn on your printer and press the <Enter> key. "},
        {Miscellaneous_Menu, "A", 6, "] Backup Data Files ["},
        {Miscellaneous_Menu, "C", 6, "] Copy Data Files Back ["},
        {Miscellaneous_Menu, "E", 6, "] Import a Bank Statement ["},
    };
    for (const Case& c : cases) {
        Keys_Clear();
        // Just the pick is typed, so each screen is left at its first wait and its opening text is
        // what gets checked.
        Type(c.Keys);
        ::Run(c.Loop);
        EXPECT_TRUE(Row_Has(c.Row, c.Shown)) << c.Keys << Screen_Dump();
    }
}
