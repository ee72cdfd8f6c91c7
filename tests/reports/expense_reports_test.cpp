// The expense reports: printed forms byte for byte, page breaks, screen paging, summaries' edge
// cases, messages and end messages, through the writers and through the menu picks.
#include <filesystem>
#include <string>

#include "harness.h"
#include "platform/files.h"
#include "report_fixture.h"
#include "reports/selection.h"
#include "ui/dates.h"
#include "ui/screen.h"

namespace {
// Checks the expense reports both through their writers, whose printed text is compared whole or
// in part, and through the menu picks, which are driven by typed keys and judged by the screen and
// by what landed on LPT1. Two fixtures lay down small data files with known records or account
// totals before each test, and a test overwrites or deletes a file where it needs another case.
// Many runs from a pick are given too few keys on purpose: the run then stops at the screen that
// is to be looked at, and a run with more keys gets further.
const char* const Wide = "  Date   Acc#   Ck#   Amount   Paid to                    Description";
// Wide heads the columns on page 1 and Narrow those on the continuation pages. They differ in
// spacing, though the detail lines below them keep one layout.
const char* const Narrow = "  Date  Acc#  Ck#  Amount   Paid to                   Description";

// The selection takes in January 1 to March 15, 1991, both days included. Two ACME records lie one
// day outside it, 901231 before the start and 910316 after the end, so a bound that is a day too
// wide adds 1.00 or 2.00 to a total. Tests that call Run_Report do not use sel; they accept the
// dates on the selection screen instead.
class ExpenseReports : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        Write_Bytes("Expenses.Dat",
                    Expense_Bytes("910105", "ACME SUPPLY", "03", "1234", 12.50, "Paper and toner for the office") +
                                        Expense_Bytes("910220", "CITY POWER", "05", "0", 1234.50, "Electricity") +
                                        Expense_Bytes("901231", "ACME SUPPLY", "03", "99", 1.00, "Last year") +
                                        Expense_Bytes("910316", "ACME SUPPLY", "03", "1236", 2.00, "Tomorrow") +
                                        Expense_Bytes("910301", "DELETED RECORD", "03", "1235", 0.0, "old"));
        Write_Bytes("Accounts.Dat", "03 Office supplies\r\n05 Utilities\r\n85 Owner draw\r\n");
        Write_Bytes("Creditor.Dat", "ACME SUPPLY\r\nCITY POWER\r\n");
        sel.Range = {"910101", "910315"};
    }
    ReportSelection sel;
};

// The description is cut to 20 characters, which here ends on the space after "for"; that trailing
// space is printed and must stay in the expected text.
const std::string Acme_Line = "01/05/91  03   1234     12.50  " + Pad("ACME SUPPLY", 25) + "  Paper and toner for ";
const std::string Power_Line = "02/20/91  05      0   1234.50  " + Pad("CITY POWER", 25) + "  Electricity";
// A record with a zero amount is still listed and still takes up a line of the page, though it
// adds nothing to a total.
const std::string Deleted_Line = "03/01/91  03   1235      0.00  " + Pad("DELETED RECORD", 25) + "  old";
}  // namespace

// The printed list of all accounts ends with the form feed right after the last record. It has no
// total line, unlike the same report on the screen.
TEST_F(ExpenseReports, PrintedAllAccounts)
{
    EXPECT_EQ(Printed(Report_Id::Expense_Details_All, sel),
              Heading() + Lines({"", "", "Friday March 15, 1991       Page 1",
                                 "Detail of expenses from 01/01/91 thru 03/15/91.", "", "", Wide, Acme_Line, Power_Line,
                                 Deleted_Line}) +
                  "\f\r\n");
}

// The total is 12.50 + 0.00: the record of account 05 is left out by its account, and the other
// two of account 03 by their dates. This form has a second title line for the dates, which costs
// page 1 one record.
TEST_F(ExpenseReports, PrintedOneAccount)
{
    sel.Account = "03";
    EXPECT_EQ(Printed(Report_Id::Expense_Details_Account, sel),
              Heading() + Lines({"", "", "Friday March 15, 1991       Page 1",
                                 "Detail of expenses for account number 03 Office supplies.",
                                 "Dates 01/01/91 thru 03/15/91.", "", "", Wide, Acme_Line, Deleted_Line, "",
                                 "Total payments for account #03 Office supplies:  $       12.50"}) +
                  "\f\r\n");
    // An account not on the list heads the report with its number alone.
    sel.Account = "07";
    std::string out = Printed(Report_Id::Expense_Details_Account, sel);
    EXPECT_NE(out.find("\r\nDetail of expenses for account number 07.\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\nTotal payments for account #07:  $        0.00\r\n\f\r\n"), std::string::npos);
}

// The title block has one empty line before the column heading, where the account reports have
// two. The total of 12.50 leaves out the supplier's payments of 1.00 and 2.00 that are outside the
// dates.
TEST_F(ExpenseReports, PrintedSupplier)
{
    sel.Supplier = "ACME SUPPLY";
    EXPECT_EQ(Printed(Report_Id::Supplier_Payments, sel),
              Heading() + Lines({"", "", "Friday March 15, 1991       Page 1", "Detail of payments made to ACME SUPPLY.",
                                 "From 01/01/91 thru 03/15/91.", "", Wide, Acme_Line, "",
                                 "      $     12.50 in total payments made to ACME SUPPLY"}) +
                  "\f\r\n");
    sel.Supplier = "acme supply";   // names must match exactly
    EXPECT_NE(Printed(Report_Id::Supplier_Payments, sel).find("\r\n      $      0.00 in total payments made to acme supply\r\n"),
              std::string::npos);
}

TEST_F(ExpenseReports, RangeSelectingNothingPrintsHeadingsAndZeroTotals)
{
    // A reversed range within one century is not taken as wrapping round. If it were, the record
    // of 910105 would be selected, being before 910301, and the total would be 12.50 instead of
    // 0.00.
    sel.Range = {"910401", "910301"};   // a start after the end
    sel.Account = "03";
    EXPECT_EQ(Printed(Report_Id::Expense_Details_Account, sel),
              Heading() + Lines({"", "", "Friday March 15, 1991       Page 1",
                                 "Detail of expenses for account number 03 Office supplies.",
                                 "Dates 04/01/91 thru 03/01/91.", "", "", Wide, "",
                                 "Total payments for account #03 Office supplies:  $        0.00"}) +
                  "\f\r\n");
}

TEST_F(ExpenseReports, RangeAcrossTheCenturyHoldsBothEnds)
{
    // Two records lie on the ends of the range and two lie a day beyond them. The amounts 1, 2, 4
    // and 8 give a different sum for each choice of records, so 3.00 proves that A and B were
    // counted and that C and D were not.
    Write_Bytes("Expenses.Dat", Expense_Bytes("991201", "A", "03", "1", 1.0, "") +
                                    Expense_Bytes("000131", "B", "03", "2", 2.0, "") +
                                    Expense_Bytes("991130", "C", "03", "3", 4.0, "") +
                                    Expense_Bytes("000201", "D", "03", "4", 8.0, ""));
    sel.Range = {"991201", "000131"};
    sel.Account = "03";
    std::string out = Printed(Report_Id::Expense_Details_Account, sel);
    EXPECT_NE(out.find("12/01/99"), std::string::npos);
    EXPECT_NE(out.find("01/31/00"), std::string::npos);
    EXPECT_EQ(out.find("11/30/99"), std::string::npos);
    EXPECT_NE(out.find("$        3.00\r\n"), std::string::npos);
}

// Page 1 has 5 lines of heading, 8 of title block and 47 records, which makes 60. A later page has
// the line end after the form feed, the page number, the column heading and 57 records, again 60.
// The list of all accounts has one title line fewer, so its page 1 has room for 48.
TEST_F(ExpenseReports, PageBreaksAtSixtyCountedLines)
{
    // The one-account list holds 47 detail lines on page 1 and 57 on later ones; ending exactly
    // on the 60th line gives a page with only the continuation heading before the totals.
    std::string bytes;
    // The check number counts up, so a record lost, doubled or moved at a page break shows in the
    // comparison. At 1.00 each, the 104 records also give the total of 104.00.
    for (int i = 0; i < 47 + 57; ++i) bytes += Expense_Bytes("910110", "X", "03", std::to_string(i), 1.0, "");
    Write_Bytes("Expenses.Dat", bytes);
    sel.Account = "03";
    std::string out = Printed(Report_Id::Expense_Details_Account, sel);
    auto line_of = [](int i) { return "01/10/91  03 " + Pad_Left_To(std::to_string(i), 6) + "      1.00  " + Pad("X", 25) + "  "; };
    std::vector<std::string> expect = {"", "", "Friday March 15, 1991       Page 1",
                                       "Detail of expenses for account number 03 Office supplies.",
                                       "Dates 01/01/91 thru 03/15/91.", "", "", Wide};
    for (int i = 0; i < 47; ++i) expect.push_back(line_of(i));
    std::string page2 = Lines({"Page 2", Narrow});
    std::vector<std::string> second;
    // Records 47 to 103 fill page 2 to its last line. The page is ejected at once, before it is
    // known that no record follows, which is why page 3 has a heading and no records.
    for (int i = 47; i < 104; ++i) second.push_back(line_of(i));
    EXPECT_EQ(out, Heading() + Lines(expect) + "\f\r\n" + page2 + Lines(second) + "\f\r\n" + Lines({"Page 3", Narrow}) +
                       Lines({"", "Total payments for account #03 Office supplies:  $      104.00"}) + "\f\r\n");

    // The all-accounts list: 48 lines on page 1.
    out = Printed(Report_Id::Expense_Details_All, sel);
    size_t first_ff = out.find('\f');
    std::string page1 = out.substr(0, first_ff);
    int lines = 0;
    for (char c : page1) lines += c == '\n';
    EXPECT_EQ(lines, 5 + 3 + 4 + 48) << "heading, its empty line, date, title block, 48 records";
    // The 3 characters are the form feed and its line end, the 8 are "Page 2" and its line end.
    EXPECT_EQ(out.substr(first_ff, 3 + 8), "\f\r\nPage 2\r\n");
}

// A missing file and an empty one end in outcomes of their own, and in both cases not even the
// heading reaches the printer.
TEST_F(ExpenseReports, MissingOrEmptyExpensesPrintNothing)
{
    Delete_File("Expenses.Dat");
    EXPECT_EQ(Printed(Report_Id::Expense_Details_All, sel, Report_Outcome::Expenses_Missing), "");
    Write_Bytes("Expenses.Dat", "");
    EXPECT_EQ(Printed(Report_Id::Supplier_Payments, sel, Report_Outcome::Expenses_Empty), "");
}

TEST_F(ExpenseReports, PrinterFailureHalfWayIsReported)
{
    // This printer answers each write with a nonzero code, so the first text that reaches it fails
    // and the report must end with Write_Failed.
    ReportSink sink = Printer_Sink([](const std::string&) { return 160; });
    EXPECT_EQ(Write_Report(Report_Id::Expense_Details_All, sink, sel).Outcome, Report_Outcome::Write_Failed);
}

// --- Summaries ---------------------------------------------------------------------------------

namespace {
class Summaries : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        // The second entry for 03 must neither replace the first name nor add a row. It also
        // stands last in the file, so the highest account number, 85, cannot be had from the last
        // line.
        Write_Bytes("Accounts.Dat", "01 Rent\r\n02 Phone\r\n03 Office supplies\r\n05 Utilities\r\n85 Owner draw\r\n"
                                    "03 Duplicate\r\n");
        // Account 00 and accounts above the list's highest number are never read; 07 is summed
        // but not listed; 04 is negative and skipped.
        Write_Bytes("ExpTotal.Dat", Totals(100, {{0, 500.0}, {1, 100.0}, {2, 50.25}, {3, 12.5}, {4, -5.0}, {5, 1234.5},
                                                 {7, 7.0}, {85, 20.0}, {90, 99.0}}));
    }
};
}  // namespace

// The total is 100.00 + 50.25 + 12.50 + 1,234.50 + 7.00 + 20.00 = 1,424.25, with account 07 in the
// sum though it has no row. Taking off the 20.00 of account 85 as non-deductible leaves 1,404.25.
// Five rows leave 85 alone on the left, so the first empty string after it ends its line and the
// second makes the empty line.
TEST_F(Summaries, PrintedYearToDate)
{
    EXPECT_EQ(Printed(Report_Id::Expense_Summary_Year, {}),
              Heading() + Lines({"", "", "Friday March 15, 1991", "Expense summary for year to date.", "", "",
                                 "Account #                      total     Account #                      total",
                                 Pad("01 Rent", 25) + "$      100.00   " + Pad("02 Phone", 25) + "$       50.25",
                                 Pad("03 Office supplies", 25) + "        12.50   " + Pad("05 Utilities", 25) + "     1,234.50"}) +
                  Pad("85 Owner draw", 25) + "        20.00" +
                  Lines({"", "", "                Total of all Expenses : $    1,424.25",
                         " Total of all non-deductible expenses :         20.00",
                         "                                        ------------",
                         "     Total of all deductible expenses : $    1,404.25"}) +
                  "\f\r\n");
}

// With no amount for account 01, account 02 moves to the left column and loses the $ it has on the
// right. The sign hangs on account and column together, not on being the first amount printed.
TEST_F(Summaries, DollarOnlyOnAccountsOneAndTwoInTheirColumns)
{
    // The month's two digits are part of the file name, so the selection "03" reads this file and
    // not ExpTotal.Dat.
    Write_Bytes("Expnse03.Dat", Totals(100, {{2, 10.0}, {3, 1.0}, {5, 2.0}}));
    ReportSelection sel;
    sel.Month = "03";
    std::string out = Printed(Report_Id::Expense_Summary_Month, sel);
    EXPECT_NE(out.find("Expense summary for month of March.\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\n" + Pad("02 Phone", 25) + "        10.00   " + Pad("03 Office supplies", 25) + "         1.00\r\n"),
              std::string::npos)
        << "account 02 in the left column carries no $";
    EXPECT_NE(out.find("\r\n" + Pad("05 Utilities", 25) + "         2.00\r\n\r\n                Total of all Expenses : $       13.00\r\n"),
              std::string::npos);
    // A month without a file ends as missing expenses, with nothing printed.
    sel.Month = "13";
    EXPECT_EQ(Printed(Report_Id::Expense_Summary_Month, sel, Report_Outcome::Expenses_Missing), "");
}

TEST_F(Summaries, ScreenYearToDateAndEndMessage)
{
    // The one key answers the end message, so the run returns to its caller. Without it the script
    // would run out while the message waits.
    Type("{Enter}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Screen_Text(1, 1, 80), "Account#                     total         Account #                    total   ");
    EXPECT_EQ(Screen_Text(1, 2, 34), "01 Rent                     100.00");
    EXPECT_EQ(Screen_Text(44, 2, 34), "02 Phone                     50.25");
    EXPECT_EQ(Screen_Text(1, 4, 34), "85 Owner draw                20.00");
    EXPECT_EQ(Screen_Text(1, 6, 40), "          Year to Date totals           ") << "two line ends after the pending left column";
    EXPECT_EQ(Screen_Text(1, 8, 52), "               Total of all expenses : $    1,424.25");
    EXPECT_EQ(Screen_Text(1, 9, 52), "Total of all non-deductible expenses :         20.00");
    EXPECT_EQ(Screen_Text(1, 11, 52), "    Total of all deductible expenses : $    1,404.25");
    EXPECT_NE(Row_Text(23).find(" End of expense entries from 01/01/91 thru 03/15/91  "), std::string::npos);
    EXPECT_NE(Row_Text(24).find(" Press <Enter> to continue... "), std::string::npos);
}

// Two accounts share a row, so 80 accounts need 40 rows: 19 on the first screen (accounts 1 to
// 38), 20 on the second (39 to 78) and 1 on the third. Row 1 is the heading, so the screens end on
// rows 20 and 21.
TEST_F(Summaries, ScreenPagesAfterNineteenRowsThenTwenty)
{
    std::string list;
    std::vector<std::pair<int, double>> set;
    for (int n = 1; n <= 80; ++n) {
        list += (n < 10 ? "0" : "") + std::to_string(n) + " Acc\r\n";
        set.push_back({n, 1.0});
    }
    Write_Bytes("Accounts.Dat", list);
    Write_Bytes("ExpTotal.Dat", Totals(100, set));
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 20, 7), "37 Acc ") << "19 rows on the first screen";
    EXPECT_EQ(Screen_Text(1, 21, 7), "       ");
    EXPECT_NE(Row_Text(24).find("Press <Enter> to continue... "), std::string::npos);

    // Each run starts the report from its beginning, so one more Enter than in the run before
    // shows the next screen.
    Type("{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 2, 7), "39 Acc ");
    EXPECT_EQ(Screen_Text(1, 21, 7), "77 Acc ") << "20 rows on later screens";
    Type("{Enter}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 2, 7), "79 Acc ") << "a third screen of one row";
    // Here the last row is full and has already ended its line, so the two line ends lead from row
    // 3 to row 5. With a half-filled row 4, as in the year-to-date test, they lead from row 4 to
    // row 6.
    EXPECT_EQ(Screen_Text(1, 5, 29), "          Year to Date totals") << "one row is below the totals threshold";
}

TEST_F(Summaries, MissingFilesShowTheirWindows)
{
    Delete_File("ExpTotal.Dat");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Expenses data files do not exist");
    EXPECT_EQ(Screen_Text(22, 11, 38), " yet.  Press <Enter> to continue...   ");
    Write_Bytes("ExpTotal.Dat", "");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Screen); });
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Expenses data files are empty.  ");
    EXPECT_EQ(Screen_Text(22, 11, 38), "       Press <Enter> to continue...   ");
    Delete_File("Accounts.Dat");
    // The Enter is used up by the printer prompt, so the message is still waiting when the script
    // ends. ExpTotal.Dat is still empty at this point, and yet the accounts message comes up: the
    // list is checked first.
    Type("{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Summary_Year, Destination::Printer); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Accounts data files do not exist");
    EXPECT_EQ(Printer_Bytes(), "");
}

// --- Through the menu picks --------------------------------------------------------------------

TEST_F(ExpenseReports, PrintedFromThePickWithStandByAndEndMessage)
{
    // F10 accepts the dates and Enter answers the printer prompt. No key is left for the end
    // message, which stays on the screen to be read.
    Type("{F10}{Enter}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Popups_Open(), 0) << "the stand-by window is closed";
    EXPECT_NE(Row_Text(23).find(" There are no more entries in the Database "), std::string::npos);
    EXPECT_EQ(Printer_Bytes(), Heading() + Lines({"", "", "Friday March 15, 1991       Page 1",
                                                  "Detail of expenses from 01/01/91 thru 03/15/91.", "", "", Wide,
                                                  Acme_Line, Power_Line, Deleted_Line}) +
                                   "\f\r\n");

    // Esc at the printer prompt prints nothing.
    Write_Bytes("LPT1", "");
    Type("{F10}{Esc}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Printer_Bytes(), "");
}

TEST_F(ExpenseReports, PrinterFailureClosesStandByAndSaysSo)
{
    // A printer that takes the prompt but fails on the first write.
    std::filesystem::create_symlink("/dev/full", "LPT1");
    // Opening /dev/full for writing works, but writing to it fails as on a full disk, so the
    // failure comes after the prompt, while the stand-by window is up.
    Type("{F10}{Enter}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    EXPECT_TRUE(r.Script_Ran_Out) << "no runtime error stop";
    EXPECT_EQ(Popups_Open(), 1) << "the stand-by window is closed, the message is shown";
    EXPECT_EQ(Screen_Text(22, 10, 38), " Printing failed (error 160).         ");
    EXPECT_EQ(Screen_Text(22, 11, 38), "     Press <Enter> to continue...     ");
    // The same keys with one more Enter, which closes the error message.
    Type("{F10}{Enter}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    EXPECT_TRUE(r.Returned) << "back to the menu after a key";
    EXPECT_EQ(Row_Text(23).find("There are no more"), std::string::npos) << "no end message";
}

// Unlike a write that fails, a printer that cannot be opened after the prompt leads straight back
// to the menu, with no window and no end message.
TEST_F(ExpenseReports, PrinterStillNotReadyAfterThePromptPrintsNothing)
{
    ASSERT_TRUE(Make_Dir("LPT1"));   // a printer that cannot be written
    Type("{F10}{Enter}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    EXPECT_TRUE(r.Returned) << "no message follows";
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_EQ(Row_Text(23).find("There are no more"), std::string::npos);
}

TEST_F(ExpenseReports, ReadFailureHalfWayIsReported)
{
    std::string bytes;
    // Records are read in blocks of 512, so 1100 of them need three reads. With the second one
    // failing, check numbers 0 to 511 are printed and 512 is not.
    for (int i = 0; i < 1100; ++i) bytes += Expense_Bytes("910110", "X", "03", std::to_string(i), 1.0, "");
    Write_Bytes("Expenses.Dat", bytes);
    Type("{F10}{Enter}");
    Fault_Set(Fault_Op::Read, 2);   // the second block of records cannot be read
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); });
    // The fault is taken off before the checks, since they read the printout back from a file.
    Fault_Clear();
    EXPECT_TRUE(r.Script_Ran_Out) << "no runtime error stop";
    EXPECT_EQ(Popups_Open(), 1);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Could not read the data (error 100). ");
    std::string out = Printer_Bytes();
    EXPECT_NE(out.find("01/10/91  03    511"), std::string::npos) << "what was read was printed";
    EXPECT_EQ(out.find("01/10/91  03    512"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n") << "and the page ejected";
}

// Rec# is the record's place in the file, not its place in the list: records 3 and 4 are outside
// the dates, so the third line shows 5. The total is 12.50 + 1,234.50 + 0.00 = 1,247.00.
TEST_F(ExpenseReports, ScreenAllAccountsWithTotals)
{
    Type("{F10}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 1, 71), "Rec#   Date  Acc#  Ck#   Amount   Vendor                    Description");
    EXPECT_EQ(Screen_Text(1, 2, 80),
              "   1 01/05/91 03   1234     12.50 ACME SUPPLY               Paper and toner for ");
    EXPECT_EQ(Screen_Text(1, 3, 72), "   2 02/20/91 05      0   1234.50 CITY POWER                Electricity ");
    EXPECT_EQ(Screen_Text(1, 4, 64), "   5 03/01/91 03   1235      0.00 DELETED RECORD            old ");
    EXPECT_EQ(Screen_Text(1, 6, 61), "         Total for all expenses combined       $     1,247.00");
    EXPECT_NE(Row_Text(23).find(" There are no more expense entries in the file "), std::string::npos);
}

// Of 38 records, 20 fill rows 2 to 21 of the first screen and 18 fill rows 2 to 19 of the second.
// That is more than the 17 that leave room for the totals, so these wait for a key and get a
// screen of their own, from row 2.
TEST_F(ExpenseReports, ScreenPagesAfterTwentyLinesAndClearsForTotals)
{
    std::string bytes;
    for (int i = 0; i < 38; ++i) bytes += Expense_Bytes("910110", "X", "03", std::to_string(i), 1.0, "");
    Write_Bytes("Expenses.Dat", bytes);
    Type("{F10}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 21, 4), "  20");
    EXPECT_NE(Row_Text(24).find(" Press <Enter> to continue... "), std::string::npos);
    Type("{F10}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 2, 4), "  21");
    EXPECT_EQ(Screen_Text(1, 19, 4), "  38");
    EXPECT_NE(Row_Text(24).find(" Press <Enter> for totals... "), std::string::npos) << "18 lines are above 17";
    Type("{F10}{Enter}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_All, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 2, 61), "         Total for all expenses combined       $        38.00");
}

TEST_F(ExpenseReports, ScreenSupplierAndAccount)
{
    // The first F10 accepts the supplier typed, the second the dates.
    Type("ACME SUPPLY{F10}{F10}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Supplier_Payments, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 1, 71), "Rec#   Date  Acc#  Ck#   Amount   Supplier                  Description");
    EXPECT_EQ(Screen_Text(1, 2, 34), "   1 01/05/91 03   1234     12.50 ");
    EXPECT_EQ(Screen_Text(1, 4, 57), " Total of payments made to ACME SUPPLY     $       12.50 ");
    EXPECT_NE(Row_Text(23).find(" End of payment entries in the file for ACME SUPPLY "), std::string::npos);

    Type("3{F10}{F10}");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_Account, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 3, 34), "   5 03/01/91 03   1235      0.00 ") << "a one-digit account gets its 0";
    EXPECT_EQ(Screen_Text(1, 5, 66), "Total of payments for account #03 Office supplies    $       12.50");
    EXPECT_NE(Row_Text(23).find(" End of payment entries on file for account #03 Office supplies "), std::string::npos);
}

// The lists are checked before their selection screen opens: no key is typed, and the message is
// already there. The expenses file is in place all the while, so the list alone causes the stop.
TEST_F(ExpenseReports, SelectionScreensNeedTheirLists)
{
    Delete_File("Creditor.Dat");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Supplier_Payments, Destination::Printer); });
    EXPECT_EQ(Screen_Text(22, 10, 40), " Your Supplierr data files do not exist ");
    Write_Bytes("Creditor.Dat", "");
    r = Run_Headless([] { Run_Report(Report_Id::Supplier_Payments, Destination::Screen); });
    EXPECT_EQ(Screen_Text(22, 10, 38), " No Supplier names have been entered  ");
    Write_Bytes("Accounts.Dat", "");
    r = Run_Headless([] { Run_Report(Report_Id::Expense_Details_Account, Destination::Printer); });
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Accounts data files are empty.  ");
    EXPECT_EQ(Screen_Text(22, 11, 38), "     Press <Enter> to continue...     ");
}
