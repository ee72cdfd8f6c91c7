// ledgerly report: each printed report and list, byte for byte what the same report sends to the
// printer when run from its menu pick with the same selections.
#include <map>

#include "books_fixture.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "platform/clock.h"
#include "reports/printed_lists.h"
#include "reports/reports.h"
#include "ui/dates.h"

namespace {
// Sets a fixed day and fresh books. From_Menu runs a menu pick with typed keys and returns what
// reached the printer file; a test then expects the command with the same selections to give those
// bytes on standard output.
class Report_Command : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        // Today is the last day of 2000: the date window offers 01/01/00 to 12/31/00.
        Clock_Set(2000, 12, 31, 10, 0, 0);
        // Today_Text is worked out from the clock, so it is set again after Clock_Set; otherwise
        // it could still hold another day.
        Today_Text = Day_Number_Text(Today_Number(), 1);
        Make_Books();
    }
    // What the menu pick prints with these keys.
    std::string From_Menu(const std::function<void()>& pick, const std::string& keys)
    {
        // Starts the printer file afresh, so that the bytes returned are from this pick alone.
        Write_Bytes("LPT1", "");
        Use_Company_Data_Dir();
        // The keys are given before the run, because the pick reads them while Run_Headless has
        // control.
        Type(keys);
        RunResult r = Run_Headless(pick);
        // A halt means the keys did not fit the windows; the screen dump shows where the pick
        // stopped.
        EXPECT_FALSE(r.Halted) << Screen_Dump();
        std::string bytes = Printer_Bytes();
        // Clears the printout again, so that anything found in LPT1 after the command has run was
        // put there by the command.
        Write_Bytes("LPT1", "");
        return bytes;
    }
};

std::function<void()> Pick(Report_Id id)
{
    // The id is captured by value because the function is called long after Pick has returned.
    return [id] { Run_Report(id, Destination::Printer); };
}
}  // namespace

TEST_F(Report_Command, EachReportPrintsWhatItsMenuPickPrints)
{
    using R = Report_Id;
    struct Case {
        std::vector<std::string> Args;
        std::function<void()> Pick;
        std::string Keys;
        std::string Shows = "";   // a line the selections must bring in
    };
    // Args and Keys must make the same selections: 120198{Tab}123101 is --from 12/01/98 --to
    // 12/31/01. The forms vary on purpose of coverage: a month of one digit, a date without
    // slashes, a supplier in small letters and --to ahead of --from.
    const std::vector<Case> cases = {
        {{"expense-summary"}, Pick(R::Expense_Summary_Year), "{Enter}"},
        {{"expense-summary-month", "--month", "1"}, Pick(R::Expense_Summary_Month), "01{F10}{Enter}", "January"},
        {{"expense-details"}, Pick(R::Expense_Details_All), "{F10}{Enter}"},
        {{"expense-details", "--from", "12/01/98", "--to", "12/31/01"}, Pick(R::Expense_Details_All),
         "120198{Tab}123101{F10}{Enter}", "12/15/98"},
        {{"expense-details-account", "--account", "3", "--from", "120198"}, Pick(R::Expense_Details_Account),
         "03{F10}{Enter}120198{F10}"},
        {{"supplier-payments", "--supplier", "office depot", "--from", "01/01/98", "--to", "12/31/01"},
         Pick(R::Supplier_Payments), "office depot{F10}{Enter}010198{Tab}123101{F10}", "03/15/01"},
        {{"receipt-summary"}, Pick(R::Receipt_Summary), "{Enter}"},
        {{"receipt-details", "--from", "12/01/98"}, Pick(R::Receipt_Details_All), "120198{F10}{Enter}"},
        {{"receipt-details-customer", "--customer", "ACME, INC.", "--to", "12/31/01", "--from", "01/01/98"},
         Pick(R::Receipt_Details_Customer), "ACME, INC.{F10}{Enter}010198{Tab}123101{F10}", "01/15/01"},
        {{"profit-loss", "--from", "01/01/99", "--to", "12/31/01"}, Pick(R::Profit_Loss), "{Enter}010199{Tab}123101{F10}"},
        {{"profit-loss"}, Pick(R::Profit_Loss), "{Enter}{F10}"},
        {{"account-list"}, [] { Print_Account_List(); }, "{Enter}"},
        {{"supplier-list"}, [] { Print_Supplier_List(); }, "{Enter}"},
        {{"customer-list"}, [] { Print_Customer_List(); }, "{Enter}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + std::to_string(c.Args.size()));
        std::string menu = From_Menu(c.Pick, c.Keys);
        // Without a printout from the menu there is nothing to hold the command to, so the test
        // stops here.
        ASSERT_NE(menu, "");
        std::vector<std::string> args = {"report"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        EXPECT_EQ(r.Out, menu);
        // Equal bytes alone would not tell if both ways left out the same records; this text must
        // be there as well.
        EXPECT_NE(r.Out.find(c.Shows), std::string::npos) << r.Out;
        EXPECT_EQ(Read_Bytes("LPT1"), "") << "nothing goes to the printer";
    }
}

TEST_F(Report_Command, ListNamesEveryReport)
{
    Cli_Result r = Cli({"report", "--list"});
    EXPECT_EQ(r.Code, 0);
    for (const char* name : {"expense-summary ", "expense-summary-month ", "expense-details ", "expense-details-account ",
                             "supplier-payments ", "receipt-summary ", "receipt-details ", "receipt-details-customer ",
                             "profit-loss ", "account-list ", "supplier-list ", "customer-list ", "unreconciled ",
                             "year-chart ", "compare "})
        EXPECT_NE(r.Out.find("\n" + std::string(name)), r.Out.find("\n" + std::string(name)) + 1) << name;
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 15);
}

TEST_F(Report_Command, BadSelectionsAndFilesSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> Args;
        std::function<void()> Setup;
        int Code;
        std::string Err;
    };
    auto none = [] {};
    // Returns a Setup function that puts a folder in the file's place. Only the pointer is
    // captured, so the name has to outlive the table, as a string literal does. The file is
    // deleted first because a folder cannot be made while it stands there.
    auto unreadable = [](const char* file) {
        return [file] {
            Delete_File(file);
            Make_Dir(file);
        };
    };
    const std::vector<Case> cases = {
        {{"report"}, none, 2, "ledgerly: report needs a name"},
        {{"report", "balance-sheet"}, none, 2, "ledgerly: unknown report \"balance-sheet\""},
        {{"report", "expense-summary-month"}, none, 2, "ledgerly: report expense-summary-month needs --month MM"},
        {{"report", "expense-summary-month", "--month", "13"}, none, 2, "ledgerly: --month 13 is not a number from 1 to 12"},
        {{"report", "expense-summary", "--month", "03"}, none, 2, "ledgerly: report expense-summary takes no --month"},
        {{"report", "expense-details", "--from", "02/30/00"}, none, 2, "ledgerly: --from 02/30/00 is not a date (MM/DD/YY)"},
        {{"report", "expense-details", "--to"}, none, 2, "ledgerly: option --to needs a value"},
        {{"report", "expense-details", "--to", "1/1/1"}, none, 2, "ledgerly: --to 1/1/1 is not a date (MM/DD/YY)"},
        {{"report", "expense-details-account", "--account", "x3"}, none, 2,
         "ledgerly: --account x3 is not a number from 0 to 99"},
        {{"report", "--list", "expense-summary"}, none, 2, "ledgerly: report --list takes nothing more"},
        {{"export", "journal", "--month", "03"}, none, 2, "ledgerly: unknown option \"--month\" for export journal"},
        {{"report", "expense-summary"}, [] { Delete_File("books/ExpTotal.Dat"); }, 3,
         "ledgerly: books/ExpTotal.Dat: missing data file"},
        {{"report", "expense-summary-month", "--month", "04"}, [] { Delete_File("books/Expnse04.Dat"); }, 3,
         "ledgerly: books/Expnse04.Dat: missing data file"},
        {{"report", "receipt-details"}, [] { Write_Bytes("books/Receipts.Dat", ""); }, 3,
         "ledgerly: books/Receipts.Dat: holds no records, so the report prints nothing"},
        {{"report", "supplier-payments", "--supplier", "X"}, [] { Write_Bytes("books/Creditor.Dat", ""); }, 3,
         "ledgerly: books/Creditor.Dat: the list is empty"},
        {{"report", "customer-list"}, [] { Delete_File("books/Customer.Dat"); }, 3,
         "ledgerly: books/Customer.Dat: missing data file"},
        // There but not readable (a folder in its place reads as access denied even to root): said
        // as check and export say it.
        {{"report", "expense-details"}, unreadable("books/Expenses.Dat"), 3,
         "ledgerly: books/Expenses.Dat: cannot be read: access denied"},
        {{"report", "expense-summary"}, unreadable("books/ExpTotal.Dat"), 3,
         "ledgerly: books/ExpTotal.Dat: cannot be read: access denied"},
        {{"report", "profit-loss"}, unreadable("books/Receipts.Dat"), 3,
         "ledgerly: books/Receipts.Dat: cannot be read: access denied"},
        {{"report", "supplier-payments", "--supplier", "X"}, unreadable("books/Creditor.Dat"), 3,
         "ledgerly: books/Creditor.Dat: cannot be read: access denied"},
        {{"report", "customer-list"}, unreadable("books/Customer.Dat"), 3,
         "ledgerly: books/Customer.Dat: cannot be read: access denied"},
        {{"check"}, unreadable("books/Expenses.Dat"), 3, "ledgerly: books/Expenses.Dat: cannot be read: access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Err);
        c.Setup();
        // Taken after Setup, so that the damage done on purpose does not count as a change made by
        // the command.
        Files_Map before = Snapshot();
        std::vector<std::string> args = c.Args;
        // The output option goes on the end of all cases, so a failed command can be seen to leave
        // no out.txt. It also follows the bare --to, which must still report a missing value and
        // not take -o for its date.
        args.push_back("-o");
        args.push_back("out.txt");
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, "");
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected text.
        EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
        EXPECT_EQ(Changed(before, Snapshot()), "");
        // Setup may have deleted a file or left a folder in its place, so the test folder is
        // emptied and the books made anew. The asterisk stands outside the quotes for the shell to
        // expand. If this fails, the later cases would run on damaged books, hence the ASSERT.
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/*").c_str()), 0);
        Make_Books();
    }
}

// Profit and loss goes on past a missing transaction file with 0 for it, as on the screen: the
// report's bytes as the printer gets them, the file named on standard error, exit 0.
TEST_F(Report_Command, ProfitAndLossCountsAMissingFileAsZeroAndSaysSo)
{
    for (const char* file : {"books/Receipts.Dat", "books/Expenses.Dat"}) {
        SCOPED_TRACE(file);
        const std::string kept = Read_Bytes(file);
        // An empty file gives the reference: the report with the file missing must print the same
        // bytes as with a file that holds no records.
        Write_Bytes(file, "");
        Cli_Result with_empty = Cli({"report", "profit-loss", "--from", "01/01/91", "--to", "12/31/91"});
        ASSERT_EQ(with_empty.Code, 0) << with_empty.Err;
        Delete_File(file);
        // Taken with the file already deleted, so the check below also finds a command that
        // creates it again.
        const Files_Map before = Snapshot();
        Cli_Result r = Cli({"report", "profit-loss", "--from", "01/01/91", "--to", "12/31/91"});
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Err, std::string("ledgerly: ") + file + ": missing data file, counted as 0\n");
        EXPECT_EQ(r.Out, with_empty.Out);
        EXPECT_NE(r.Out.find("Profit"), std::string::npos) << r.Out;
        EXPECT_EQ(Changed(before, Snapshot()), "");
        // Puts the file back, so that the second round has only its own file missing.
        Write_Bytes(file, kept);
    }
}

// The receipt summary's month totals are the journal's takings of each month.
TEST_F(Report_Command, ReceiptSummaryAgreesWithTheJournal)
{
    if (!Have_Tool("hledger")) GTEST_SKIP() << "hledger is not installed (tools/install-deps.sh installs it)";
    Cli_Result summary = Cli({"report", "receipt-summary"});
    ASSERT_EQ(summary.Code, 0) << summary.Err;
    ASSERT_EQ(Cli({"export", "journal", "-o", "books.journal"}).Code, 0);
    // The amount filter keeps the postings that bring money into cash and leaves out payments.
    Cli_Result h = Shell("hledger -f - register -O csv assets:cash amt:'>0' < books.journal");
    ASSERT_EQ(h.Code, 0) << h.Err;
    std::map<int, double> journal;
    std::istringstream rows(h.Out);
    std::string row;
    std::getline(rows, row);   // the header
    while (std::getline(rows, row)) {
        // "txnidx","date","code","description","account","amount","total"
        std::vector<std::string> f;
        std::string field;
        // A comma inside quotes belongs to the field, so "1,234.56" stays in one piece. The quotes
        // themselves are dropped; a doubled quote switches twice and leaves the state as it was.
        bool quoted = false;
        for (char ch : row) {
            if (ch == '"') quoted = !quoted;
            else if (ch == ',' && !quoted) {
                f.push_back(field);
                field.clear();
            } else field += ch;
        }
        // No comma follows the last field, so it is added after the loop.
        f.push_back(field);
        ASSERT_GE(f.size(), 6u) << row;
        std::string amount;
        for (char ch : f[5])
            if (ch != '$' && ch != ',') amount += ch;
        // Characters 5 and 6 of the date are the month: 2001-01-15 gives 1. The year is not looked
        // at, so the same month of different years goes into one sum.
        journal[std::stoi(f[1].substr(5, 2))] += std::stod(amount);
    }
    static const char* const months[] = {"January   ", "February  ", "March     ", "April     ", "May       ",
                                         "June      ", "July      ", "August    ", "September ", "October   ",
                                         "November  ", "December  "};
    for (int m = 1; m <= 12; ++m) {
        // The 20 spaces are part of the search, so the position found is where they begin and not
        // where the name does.
        size_t at = summary.Out.find(std::string(20, ' ') + months[m - 1]);
        ASSERT_NE(at, std::string::npos) << months[m - 1];
        // Counted from those spaces: 20 of them and 10 for the padded name make 30, and the money
        // starts 10 further on, 12 characters wide.
        std::string money = summary.Out.substr(at + 40, 12);   // the month's money column
        std::string digits;
        for (char ch : money)
            if (ch != ' ' && ch != ',') digits += ch;
        char expected[32];
        // A month without takings is not in the map yet; operator[] adds it as 0, which prints as
        // 0.00. Two decimals also hide the small errors of adding doubles, so the amounts can be
        // compared as text.
        std::snprintf(expected, sizeof expected, "%.2f", journal[m]);
        EXPECT_EQ(digits, expected) << months[m - 1];
    }
}
