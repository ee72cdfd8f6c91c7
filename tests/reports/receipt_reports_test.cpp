// The receipt reports and profit and loss: printed forms byte for byte, the tax totals, the totals
// block on a page of its own, screen paging, messages and end messages.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "report_fixture.h"
#include "reports/report_sink.h"
#include "ui/dates.h"
#include "ui/frames.h"
#include "ui/screen.h"

namespace {
const char* const Customer_Heading = "  Date     Amt.Ck   St.tax  Cy.tax  Other   Ck#   Inv#  Description";
const char* const All_Heading = "  Date     Amt.Ck   St.tax  Cy.tax  Other   Ck#   Inv#  From";

class ReceiptReports : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        Write_Bytes("Receipts.Dat",
                    Receipt_Bytes("910110", "SMITH CO", "101", "5001", 6.0, 2.0, 0.0, 108.0, "Consulting January work for") +
                        Receipt_Bytes("910215", "JONES LTD", "102", "0", 0.0, 0.0, 0.0, 50.0, "Repair") +
                        Receipt_Bytes("910301", "SMITH CO", "103", "5002", -1.0, 0.0, 0.5, 20.0, "Correction") +
                        Receipt_Bytes("910320", "SMITH CO", "105", "5004", 1.0, 1.0, 1.0, 100.0, "Later") +
                        Receipt_Bytes("910305", "DELETED RECORD", "104", "5003", 0.0, 0.0, 0.0, 0.0, "gone"));
        Write_Bytes("Customer.Dat", "SMITH CO\r\nJONES LTD\r\n");
        sel.Range = {"910101", "910315"};
    }
    ReportSelection sel;
};

// The fixed columns of each expected row, up to the invoice number; a test adds the description or
// the customer's name. Receipt_Bytes takes the invoice number before the check number, the reverse
// of the printed order: "101", "5001" comes out as 5001 and then 101.
const std::string Smith1 = "01/10/91    108.00    6.00   2.00   0.00   5001    101 ";
const std::string Jones = "02/15/91     50.00    0.00   0.00   0.00      0    102 ";
const std::string Smith3 = "03/01/91     20.00   -1.00   0.00   0.50   5002    103 ";
const std::string Deleted = "03/05/91      0.00    0.00   0.00   0.00   5003    104 ";

// The totals block of the report on all receipts, from the empty line before it to the last
// explanation. Only the line of figures differs between tests, so it is passed in ready formatted.
std::vector<std::string> All_Totals(const std::string& values)
{
    return {"",
            "    Gross       Exempt     Taxable    State    City     Other      Gross",
            "    Sales       Sales       Sales      Tax      Tax      Tax      Receipts",
            values,
            "",
            "    Gross Sales     - Amount received EXCLUDING State, City & Other Tax.",
            "    Exempt Sales    - Amount received for which NO taxes were collected.",
            "    Taxable Sales   - Amount received for which taxes WERE collected.",
            "    Gross Receipts  - Amount received INCLUDING State, City & Other Tax."};
}
}  // namespace

TEST_F(ReceiptReports, PrintedOneCustomer)
{
    // Only the two SMITH CO receipts inside the range count. Gross is 108.00 + 20.00 = 128.00 and
    // state tax 6.00 - 1.00 = 5.00; net is 128.00 less taxes of 7.50, so 120.50. Both receipts
    // carry some tax, which leaves the exempt figure at 0.00. The first description is cut to 25
    // characters.
    sel.Customer = "SMITH CO";
    EXPECT_EQ(Printed(Report_Id::Receipt_Details_Customer, sel),
              Heading() + Lines({"", "", "Friday March 15, 1991     Page 1", "Detail of receipts from SMITH CO.",
                                 "From 01/01/91 thru 03/15/91.", "", Customer_Heading, Smith1 + "Consulting January work f",
                                 Smith3 + "Correction", "",
                                 "   Gross     State       City       Other       Net        Exempt ",
                                 "  Receipts    Tax        Tax         Tax      Receipts    Receipts",
                                 "    128.00     5.00      2.00        0.50       120.50        0.00", "",
                                 "  Gross Receipts  - Amount received INCLUDING State, City & Other Taxes.",
                                 "  Net Receipts    - Amount received EXCLUDING State, City & Other taxes.",
                                 "  Exempt Receipts - Amount received for which NO taxes were collected."}) +
                  "\f\r\n");
}

TEST_F(ReceiptReports, PrintedAllReceipts)
{
    // The last column holds the customer's name here, not the description. A deleted receipt keeps
    // its row but has no amount to add.
    std::vector<std::string> lines = {"", "", "Friday March 15, 1991     Page 1",
                                      "Detailed receipt totals from 01/01/91 thru 03/15/91.", "", "", All_Heading,
                                      Smith1 + "SMITH CO", Jones + "JONES LTD", Smith3 + "SMITH CO",
                                      Deleted + "DELETED RECORD"};
    // Gross receipts are 108.00 + 50.00 + 20.00 = 178.00, and taking off taxes of 7.50 gives sales
    // of 170.50. The JONES LTD receipt has no tax, so its 50.00 is exempt and the other 120.50 is
    // taxable.
    for (const std::string& l : All_Totals("    170.50       50.00      120.50     5.00     2.00     0.50      178.00"))
        lines.push_back(l);
    EXPECT_EQ(Printed(Report_Id::Receipt_Details_All, sel), Heading() + Lines(lines) + "\f\r\n");
}

TEST_F(ReceiptReports, ReceiptTotalsTable)
{
    struct Case {
        double State, City, Other, Amount;
        const char* Totals;   // gross sales, exempt, taxable, state, city, other, gross receipts
        const char* Why;
    };
    // One receipt per case, so each total shows the rule directly: 108.50 less 5.00, 2.50 and 1.00
    // gives 100.00, all of it taxable. A receipt is wholly exempt or wholly taxable; a single cent
    // of tax moves the entire net amount to the taxable column.
    const Case cases[] = {
        {0, 0, 0, 100, "    100.00      100.00        0.00     0.00     0.00     0.00      100.00", "no tax: all exempt"},
        {0, 0, 0.01, 100, "     99.99        0.00       99.99     0.00     0.00     0.01      100.00", "any tax: not exempt"},
        {5, 2.5, 1, 108.5, "    100.00        0.00      100.00     5.00     2.50     1.00      108.50", "net = gross - taxes"},
        {-2, 0, 0, 10, "     12.00        0.00       12.00    -2.00     0.00     0.00       10.00", "a negative tax raises net"},
        {50, 0, 0, 10, "    -40.00        0.00      -40.00    50.00     0.00     0.00       10.00", "never limited at 0"},
    };
    for (const Case& c : cases) {
        Write_Bytes("Receipts.Dat", Receipt_Bytes("910110", "A", "1", "1", c.State, c.City, c.Other, c.Amount, "") +
                                        Receipt_Bytes("910111", "DELETED RECORD", "2", "2", 0, 0, 0, 0, ""));
        std::string out = Printed(Report_Id::Receipt_Details_All, sel);
        // "Receipts" ends the second heading line of the block, so searching for it together with
        // the line end ties the figures to the line right below the headings.
        EXPECT_NE(out.find("Receipts\r\n" + std::string(c.Totals) + "\r\n"), std::string::npos) << c.Why << "\n" << out;
    }
}

TEST_F(ReceiptReports, TotalsBlockOnANewPageAfterFortyNineLines)
{
    // Rewrites the file with the given number of one-line receipts and returns the whole printed
    // report, so the number of records alone decides where the pages break.
    auto run = [&](int records) {
        std::string bytes;
        for (int i = 0; i < records; ++i) bytes += Receipt_Bytes("910110", "A", std::to_string(i), "1", 0, 0, 0, 1.0, "");
        Write_Bytes("Receipts.Dat", bytes);
        return Printed(Report_Id::Receipt_Details_All, sel);
    };
    auto count = [](const std::string& s, char c) {
        int n = 0;
        for (char x : s) n += x == c;
        return n;
    };
    std::string at49 = run(38);   // 11 heading lines and 38 records: 49 counted lines
    // The one form feed is the one that closes the report: the totals still fit below the
    // receipts.
    EXPECT_EQ(count(at49, '\f'), 1);
    std::string at50 = run(39);
    // One more receipt brings the count to 50, and a second form feed now stands between the
    // receipts and the totals.
    EXPECT_EQ(count(at50, '\f'), 2);
    // The first form feed ends the page of receipts, so the text from there on is the totals page.
    // It is compared only up to the second heading line, enough to show that nothing comes between
    // the date line and the block.
    std::string last = at50.substr(at50.find('\f'));
    EXPECT_EQ(last.substr(0, last.find("Sales       Sales")),
              "\f\r\nFriday March 15, 1991     Page 2\r\n\r\n    Gross       Exempt     Taxable    State    City     Other      Gross\r\n    ")
        << "the date and page number, no column heading";

    // Later pages hold 59 lines: the line count starts again at 1.
    std::string long_list = run(49 + 59 + 1);
    size_t p2 = long_list.find("\f\r\n");
    size_t p3 = long_list.find("\f\r\n", p2 + 1);
    // Skips the three bytes of the form feed and its line end, and stops before the next form
    // feed, so only the lines of page two are counted: the date line, the column heading and 59
    // receipts.
    std::string page2 = long_list.substr(p2 + 3, p3 - p2 - 3);
    EXPECT_EQ(page2.substr(0, page2.find("\r\n")), "Friday March 15, 1991     Page 2");
    EXPECT_EQ(count(page2, '\n'), 2 + 59);
    EXPECT_EQ(long_list.substr(p3 + 3, 34 + 2), "Friday March 15, 1991     Page 3\r\n" + std::string(All_Heading).substr(0, 2));
}

TEST_F(ReceiptReports, PrintedSummary)
{
    // Record 0 is no month, so twelve months need 13 records and month n is record n. Months not
    // given stay zero.
    Write_Bytes("RecTotal.Dat", Totals(13, {{1, 100.0}, {3, 250.5}, {4, -10.0}}));
    std::vector<std::string> lines = {"", "", "            Friday March 15, 1991", "            Year to date receipt summary.", "",
                                      "", "                          Month              total receipts", ""};
    const char* names[] = {"January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
                           "July      ", "August    ", "September ", "October   ", "November  ", "December  "};
    const char* months[] = {"      100.00", "        0.00", "      250.50", "      -10.00"};
    // The running total carries over: February has nothing and stays at 100.00, March makes it
    // 350.50, and April's -10.00 brings it down to 340.50. The later months repeat that figure,
    // which is also the year's total.
    const char* running[] = {"      100.00", "      100.00", "      350.50", "      340.50"};
    for (int m = 0; m < 12; ++m) {
        lines.push_back("");
        // Only January's row has the dollar signs, so the fillers between the columns differ for m
        // == 0.
        std::string line = std::string(20, ' ') + names[m] + (m == 0 ? "  - - -  $" : "  - - - - ") +
                           (m < 4 ? months[m] : "        0.00") + (m == 0 ? "   - -  $" : "   - -   ") +
                           (m < 4 ? running[m] : "      340.50");
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back("");
    lines.push_back("                     Year to Date totals -  $      340.50");
    EXPECT_EQ(Printed(Report_Id::Receipt_Summary, {}), Heading() + Lines(lines) + "\f\r\n");

    // A file holding record 0 alone counts as empty: the outcome says so and not even the company
    // heading is written.
    Write_Bytes("RecTotal.Dat", Totals(1, {}));
    EXPECT_EQ(Printed(Report_Id::Receipt_Summary, {}, Report_Outcome::Receipts_Empty), "") << "no month record";
}

TEST_F(ReceiptReports, ScreenSummary)
{
    // January and December mark the first and last month rows, 4 and 15 on the screen, and 100.00
    // + 1,234.50 gives the total of 1,334.50. The second amount also shows the thousands comma of
    // the screen form.
    Write_Bytes("RecTotal.Dat", Totals(13, {{1, 100.0}, {12, 1234.5}}));
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Receipt_Summary, Destination::Screen); });
    // The run ends at the closing message for want of a key, so the finished screen can still be
    // read.
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 2, 59), "                          Month              total receipts");
    EXPECT_EQ(Screen_Text(1, 4, 57), std::string(25, ' ') + "January     - - - -$      100.00");
    EXPECT_EQ(Screen_Text(1, 15, 57), std::string(25, ' ') + "December    - - - -     1,234.50");
    EXPECT_EQ(Screen_Text(1, 19, 57), "                    Year to Date totals - - $    1,334.50");
    EXPECT_NE(Row_Text(23).find(" There are no more receipt entries in the file "), std::string::npos);
    Delete_File("RecTotal.Dat");
    // The first run stopped with its message still waiting, so the window kit is started afresh
    // before the missing file is tried.
    Window_Kit_Init();
    r = Run_Headless([] { Run_Report(Report_Id::Receipt_Summary, Destination::Screen); });
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Receipts data files do not exist");
}

TEST_F(ReceiptReports, ScreenCustomerPagesAfterNineteen)
{
    std::string bytes;
    // 40 receipts are enough for three screens: 19 on the first, 20 on the second and one on the
    // third.
    for (int i = 0; i < 40; ++i)
        bytes += Receipt_Bytes("910110", "SMITH CO", std::to_string(i), "1", 0, 0, 0, 1.0, "For");
    Write_Bytes("Receipts.Dat", bytes);
    // The first F10 ends the customer entry and the second accepts the date range. With no key
    // after them, the run stops at the end of the first screen.
    Type("SMITH CO{F10}{F10}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Receipt_Details_Customer, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 1, 59), "Rec#   Date    Amt.Ck  St.tax Cy.tx Other   Ck#   Inv#  For");
    EXPECT_EQ(Screen_Text(1, 2, 80), "   1 01/10/91     1.00   0.00  0.00  0.00      1      0 For                     ");
    EXPECT_EQ(Screen_Text(1, 20, 4), "  19");
    EXPECT_NE(Row_Text(24).find(" Press <Enter> to continue... "), std::string::npos);
    // Two more Enters pass the first and second screens. Receipt 40 then stands alone on row 2,
    // with the totals starting on row 4.
    Type("SMITH CO{F10}{F10}{Enter}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Receipt_Details_Customer, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 1, 60), "Rec#   Date    Amt.Ck  St.tax Cy.tx Other   Ck#   Inv#  From") << "later pages";
    EXPECT_EQ(Screen_Text(1, 2, 4), "  40");
    EXPECT_EQ(Screen_Text(1, 4, 78), " Gross Receipts  State Tax  City Tax  Other Tax  Net Receipts  Exempt Receipts");
    // No receipt here has any tax, so the full 40.00 is both net and exempt.
    EXPECT_EQ(Screen_Text(1, 5, 73), "        40.00        0.00      0.00      0.00         40.00         40.00");
    EXPECT_NE(Row_Text(23).find(" There are no more entries for SMITH CO "), std::string::npos);
}

TEST_F(ReceiptReports, ScreenAllReceiptsClearsBeforeTotalsPastTenLines)
{
    std::string bytes;
    // Ten receipts and the heading make 11 lines, the fewest that cause a pause and a cleared
    // screen before the totals.
    for (int i = 0; i < 10; ++i) bytes += Receipt_Bytes("910110", "A", std::to_string(i), "1", 0, 0, 0, 1.0, "");
    Write_Bytes("Receipts.Dat", bytes);
    Type("{F10}");
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Receipt_Details_All, Destination::Screen); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(24).find(" Press <Enter> to continue... "), std::string::npos) << "11 lines are above 10";
    EXPECT_EQ(Screen_Text(1, 11, 4), "  10");
    // Enter answers that pause. The totals then begin on row 2, where receipts stood before, which
    // shows that they were cleared away.
    Type("{F10}{Enter}");
    r = Run_Headless([] { Run_Report(Report_Id::Receipt_Details_All, Destination::Screen); });
    EXPECT_EQ(Screen_Text(1, 2, 72), "    Gross       Exempt     Taxable    State    City     Other      Gross");
    EXPECT_EQ(Screen_Text(1, 9, 72), "    Gross Receipts  - Amount received INCLUDING State, City & Other Tax.");
    EXPECT_NE(Row_Text(23).find(" There are no more receipt entries in the file "), std::string::npos);
}

// --- Profit and loss ---------------------------------------------------------------------------

TEST_F(Reports, ProfitAndLossPrinted)
{
    // The 60.00 of state tax stays in the receipts: profit is 1000.00 - 940.00 = 60.00, while
    // receipts without tax would leave 0.00.
    Write_Bytes("Receipts.Dat", Receipt_Bytes("910110", "A", "1", "1", 60.0, 0, 0, 1000.0, ""));
    // Account 90 is not deductible, so its 500.00 is in the gross total of 1440.00 but is taken
    // off again before the net 940.00. The deleted expense adds nothing.
    Write_Bytes("Expenses.Dat", Expense_Bytes("910110", "B", "03", "1", 940.0, "") +
                                    Expense_Bytes("910111", "C", "90", "2", 500.0, "") +
                                    Expense_Bytes("910112", "DELETED RECORD", "05", "3", 0.0, ""));
    ReportSelection sel;
    sel.Range = {"910101", "910315"};
    const std::string p(14, ' ');
    EXPECT_EQ(Printed(Report_Id::Profit_Loss, sel),
              Heading() + Lines({"", "", p + "Friday March 15, 1991", "", "", "",
                                 p + "Profit/Loss report from 01/01/91 thru 03/15/91.", "", "", "",
                                 p + "Total Receipts from sales/service          1000.00", "", "",
                                 p + "Gross expense total         1440.00", p + "Non deductible expenses      500.00",
                                 std::string(40, ' ') + "-----------", p + "Net deductible expenses                     940.00",
                                 "", "", "", p + "Total Profit" + std::string(29, ' ') + "    60.00"}) +
                  "\f\r\n");
}

TEST_F(Reports, ProfitAndLossResults)
{
    struct Case {
        double Deductible;
        const char* Account;
        const char* Result;   // the line after the three empty lines, or "" for none
    };
    // Receipts are 1000.00 in every case, so the cases lie a cent to each side of break-even and
    // on it. Exact balance prints neither profit nor loss. A loss is shown as a positive figure in
    // brackets: 1000.00 - 1000.01 gives (     0.01).
    const Case cases[] = {
        {940.0, "03", "              Total Profit                                 60.00"},
        {1000.0, "03", ""},
        {1000.01, "03", "           Total Loss                                 (     0.01)"},
        {999.99, "03", "              Total Profit                                  0.01"},
        {1100.0, "ab", "           Total Loss                                 (   100.00)"},   // not a number: deductible
    };
    ReportSelection sel;
    sel.Range = {"910101", "910315"};
    for (const Case& c : cases) {
        Write_Bytes("Receipts.Dat", Receipt_Bytes("910110", "A", "1", "1", 60.0, 0, 0, 1000.0, ""));
        // Account 85 is not deductible. Were its 5000.00 counted, every case would end in a large
        // loss.
        Write_Bytes("Expenses.Dat", Expense_Bytes("910110", "B", c.Account, "1", c.Deductible, "") +
                                        Expense_Bytes("910111", "C", "85", "2", 5000.0, ""));   // never changes the result
        std::string out = Printed(Report_Id::Profit_Loss, sel);
        // Cuts away everything through the end of the net expenses line, so the comparison covers
        // the three empty lines, the result line if there is one, and the closing form feed.
        std::string after = out.substr(out.find("Net deductible expenses"));
        after = after.substr(after.find("\r\n") + 2);
        EXPECT_EQ(after, std::string("\r\n\r\n\r\n") + (*c.Result ? std::string(c.Result) + "\r\n" : "") + "\f\r\n")
            << c.Deductible << " " << c.Account;
    }
}

TEST_F(Reports, ProfitAndLossGoesOnWithoutReceipts)
{
    // No receipts file is written, so receipts count as 0.00 and the one expense becomes a loss of
    // 25.00.
    Write_Bytes("Expenses.Dat", Expense_Bytes("910110", "B", "03", "1", 25.0, ""));
    Type("{Enter}{F10}{Enter}");   // printer prompt, date window, the missing-receipts window
    RunResult r = Run_Headless([] { Run_Report(Report_Id::Profit_Loss, Destination::Printer); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Printer_Bytes().find("           Total Loss                                 (    25.00)\r\n\f\r\n"),
              std::string::npos);
    EXPECT_NE(Row_Text(23).find("      Profit/Loss Report - Printer       "), std::string::npos);

    // The screen form has no printer prompt, so the keys begin with the date window. F10 accepts
    // the range it offers, which is the 01/01/91 thru 03/15/91 seen in the heading below.
    Type("{F10}{Enter}");
    Window_Kit_Init();
    r = Run_Headless([] { Run_Report(Report_Id::Profit_Loss, Destination::Screen); });
    EXPECT_EQ(Screen_Text(16, 2, 47), "Profit/Loss report from 01/01/91 thru 03/15/91 ") << "no full stop on the screen";
    EXPECT_EQ(Screen_Text(14, 7, 50), "Total Receipts from sales/service             0.00");
    EXPECT_EQ(Screen_Text(14, 10, 35), "Gross expense total           25.00");
    EXPECT_EQ(Screen_Text(40, 12, 11), "-----------");
    EXPECT_EQ(Screen_Text(14, 13, 50), "Net deductible expenses                      25.00");
    EXPECT_EQ(Screen_Text(14, 16, 51), "Total Loss                              (    25.00)");
    EXPECT_NE(Row_Text(23).find(" Profit/Loss Report Screen "), std::string::npos);
}

TEST_F(Reports, ProfitAndLossShowsAMissingOrEmptyReceiptsFileOnAClearScreen)
{
    // An expense outside the range: no result line, so row 16 has nothing of its own to show.
    Write_Bytes("Expenses.Dat", Expense_Bytes("910401", "B", "03", "1", 25.0, ""));
    struct Case {
        const char* Why;
        bool Missing;
        const char* Line1;
        const char* Line2;
    };
    const Case cases[] = {
        {"missing", true, " Your Receipts data files do not exist", " yet.  Press <Enter> to continue...   "},
        {"empty", false, " Your Receipts data files are empty.  ", "     Press <Enter> to continue...     "},
    };
    const std::string blank_row(80, ' ');
    // Row 3 holds nothing but the running clock, drawn afresh at the last wait for a key.
    const auto Expect_Only_The_Running_Clock = [&blank_row] {
        EXPECT_EQ(Screen_Text(1, 3, 33), blank_row.substr(0, 33)) << Screen_Dump();
        EXPECT_EQ(Screen_Text(34, 3, 13), Pad(Clock_Text(), 13)) << Screen_Dump();
        EXPECT_EQ(Screen_Text(47, 3, 34), blank_row.substr(0, 34)) << Screen_Dump();
    };
    // As from a report menu, under the clock the main screen started.
    const auto from_a_menu = [] {
        Draw_Status_Line();
        Run_Report(Report_Id::Profit_Loss, Destination::Screen);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        if (c.Missing)
            Delete_File("Receipts.Dat");
        else
            Write_Bytes("Receipts.Dat", "");
        // The message.
        Keys_Clear();
        Window_Kit_Init();
        // Only the date window is answered, so the run stops with the message about the receipts
        // file still showing.
        Type("{F10}");
        RunResult r = Run_Headless(from_a_menu);
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Screen_Text(22, 10, 38), c.Line1) << Screen_Dump();
        EXPECT_EQ(Screen_Text(22, 11, 38), c.Line2);
        // Rows 9 to 12 hold the message window, so only columns 1 to 19 and 61 to 80 are checked
        // there. Every other row except the clock's must be blank from end to end, which catches
        // remains of the date window.
        for (int row = 1; row <= 25; ++row) {
            if (row == 3) {
                Expect_Only_The_Running_Clock();
            } else if (row >= 9 && row <= 12) {
                EXPECT_EQ(Screen_Text(1, row, 19), blank_row.substr(0, 19)) << "row " << row << Screen_Dump();
                EXPECT_EQ(Screen_Text(61, row, 20), blank_row.substr(0, 20)) << "row " << row << Screen_Dump();
            } else {
                EXPECT_EQ(Row_Text(row), blank_row) << "row " << row << Screen_Dump();
            }
        }

        // The report after it, on the same clean screen.
        Keys_Clear();
        Window_Kit_Init();
        // The added Enter closes the message, and the report goes on with receipts of 0.00.
        Type("{F10}{Enter}");
        r = Run_Headless(from_a_menu);
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Screen_Text(16, 2, 47), "Profit/Loss report from 01/01/91 thru 03/15/91 ") << Screen_Dump();
        EXPECT_EQ(Screen_Text(14, 7, 50), "Total Receipts from sales/service             0.00");
        Expect_Only_The_Running_Clock();
        // Row 16 is where a profit or loss would be shown. With receipts and expenses both at zero
        // in the range it must be blank, so text left from an earlier window would show up here.
        EXPECT_EQ(Row_Text(16), blank_row) << Screen_Dump();
        EXPECT_NE(Row_Text(23).find(" Profit/Loss Report Screen "), std::string::npos);
    }
}
