// Reconciling with the bank: the report of records no bank line is linked to, and check's word on
// links to records that are no longer there.
#include "books_fixture.h"

namespace {
// Gives a test fresh books; the test then writes its own BankLink.Dat and reads what the report or
// check makes of it. The links count records from 0 while the printed messages count from 1, so a
// link to 0 means record 1.
class Reconcile : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        Make_Books();
    }
};

// The report's lines after the company heading, without trailing spaces.
std::vector<std::string> Body(const std::string& printed)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < printed.size()) {
        size_t end = printed.find("\r\n", at);
        // A last piece without a line end is taken up to the end of the text; at then passes the
        // size and the loop stops. The form feed after the last line comes out this way, as a line
        // of its own.
        if (end == std::string::npos) end = printed.size();
        std::string line = printed.substr(at, end - at);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        at = end + 2;
    }
    // Five lines of heading are dropped, so the printout must have at least that many. The caller
    // asserts exit status 0 first.
    return std::vector<std::string>(lines.begin() + 5, lines.end());
}

TEST_F(Reconcile, UnreconciledRecordsWithTheirTotalAndTheBalanceLessIt)
{
    // The first expense and the first receipt are on the statement.
    Write_Bytes("books/BankLink.Dat", "E\t0\t-1250\tL|1998-12-15|-1250|101|CHEQUE\nR\t0\t10700\tB|x/1\n");
    Cli_Result r = Cli({"report", "unreconciled", "--to", "01/31/99"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The two open records make -1,234.56 + 100.00 = -1,134.56. Taken from the book balance,
    // -1,040.06 + 1,134.56 = 94.50, which is the two linked records: 107.00 received less 12.50
    // spent.
    EXPECT_EQ(Body(r.Out),
              (std::vector<std::string>{
                  "                Records not yet on the bank statement to 01/31/99",
                  "",
                  "  Date      Kind     Record  Check   Name                              Amount",
                  "",
                  "  01/05/99  Expense       2  102     SMITH, \"BIG\" JOHN               -1,234.56",
                  "  01/15/99  Receipt       2  cash    BETA \"B\" CO                        100.00",
                  "",
                  "  2 records not yet on the statement                                 -1,134.56",
                  "  Book balance (receipts less expenses)                              -1,040.06",
                  "  Book balance less the records not yet on the statement                 94.50",
                  "\f"}));
    // Without --to every record counts; deleted ones never do.
    r = Cli({"report", "unreconciled"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.find("DELETED"), std::string::npos);
    EXPECT_NE(r.Out.find("  9 records not yet on the statement"), std::string::npos) << r.Out;

    struct Bad {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    };
    const Bad bad[] = {
        {{"report", "unreconciled", "--to", "13/01/99"}, 2, "ledgerly: --to 13/01/99 is not a date (MM/DD/YY) (ledgerly report --list names the reports)\n"},
        {{"report", "unreconciled", "--month", "01"}, 2, "ledgerly: report unreconciled takes only --to (ledgerly report --list names the reports)\n"},
    };
    for (const Bad& b : bad) {
        Cli_Result c = Cli(b.Args);
        EXPECT_EQ(c.Code, b.Code);
        EXPECT_EQ(c.Err, b.Err);
    }
    // A record number that is not a number stops the whole report with status 3, so a damaged link
    // is not passed over as a record still open.
    Write_Bytes("books/BankLink.Dat", "E\tnine\t-1250\tx\n");
    Cli_Result damaged = Cli({"report", "unreconciled"});
    EXPECT_EQ(damaged.Code, 3);
    EXPECT_NE(damaged.Err.find("BankLink.Dat: line 1: damaged link"), std::string::npos) << damaged.Err;
}

TEST_F(Reconcile, CheckTellsLinksToRecordsNoLongerThere)
{
    Write_Bytes("books/BankLink.Dat",
                "E\t0\t-1250\tok\n"        // OFFICE DEPOT 12.50: as it was
                "E\t5\t-500\tdeleted\n"    // the deleted record
                "E\t1\t-999\tmoved\n"      // another amount now stands there
                "R\t9\t5300\tgone\n");     // past the end of the receipts
    // The totals agree, yet the status is 1 because of the links. The first link matches its
    // record (-1250 is -12.50) and gets no message; the third has -9.99 against -1234.56.
    Cli_Result r = Cli({"check"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out,
              "All totals agree with the records.\n"
              "books/BankLink.Dat: line 2: a bank line is linked to expense record 6, which has been deleted\n"
              "books/BankLink.Dat: line 3: a bank line is linked to expense record 2, which holds -1234.56 where the "
              "bank line has -9.99 (changed, or moved by a sort)\n"
              "books/BankLink.Dat: line 4: a bank line is linked to receipt record 10, which is no longer there (the "
              "file holds 5)\n");
    // With only the sound link left the status goes back to 0, which shows that the other links
    // alone caused the 1.
    Write_Bytes("books/BankLink.Dat", "E\t0\t-1250\tok\n");
    r = Cli({"check"});
    EXPECT_EQ(r.Code, 0) << r.Out;
}
}  // namespace
