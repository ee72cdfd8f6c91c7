// The report menus start the reports: each wired pick opens its own first screen.
#include <string>

#include "harness.h"
#include "shell/menu_tree.h"
#include "shell/spine.h"

namespace {
bool Row_Has(int row, const std::string& text) { return Row_Text(row).find(text) != std::string::npos; }
}  // namespace

TEST_F(Headless, ReportPicksStartTheirReports)
{
    struct Case {
        void (*Menu)();
        const char* Keys;
        int Row;
        const char* Shows;
    };
    const Case cases[] = {
        {Screen_Reports_Menu, "A", 10, " Your Accounts data files do not exist"},
        {Screen_Reports_Menu, "B", 6, "] Select Account Month Screen ["},
        {Screen_Reports_Menu, "C", 9, " After entering dates, press <F10> to continue "},
        {Screen_Reports_Menu, "D", 10, " Your Accounts data files do not exist"},
        {Screen_Reports_Menu, "E", 10, " Your Supplier data files do not exist"},
        {Screen_Reports_Menu, "F", 10, " Your Receipts data files do not exist"},
        {Screen_Reports_Menu, "G", 9, " After entering dates, press <F10> to continue "},
        {Screen_Reports_Menu, "H", 10, " Your Customer data files do not exist"},
        {Screen_Reports_Menu, "I", 9, " After entering dates, press <F10> to continue "},
        {Screen_Reports_Menu, "J", 9, " The data files of this year do not exist yet "},
        {Print_Reports_Menu, "I", 11, " Press <ENTER> to start printing."},
        {Print_Reports_Menu, "C", 9, " After entering dates, press <F10> to continue "},
        {Print_Reports_Menu, "A", 11, " Press <ENTER> to start printing."},
    };
    for (const Case& c : cases) {
        Type(c.Keys);
        ::Run(c.Menu);
        EXPECT_TRUE(Row_Has(c.Row, c.Shows)) << c.Keys << "\n" << Screen_Dump();
        // The report is still waiting when its script ends, so the program state is put back
        // before the next pick; open windows or settings could otherwise carry over.
        Reset_Program_State();
    }
}
