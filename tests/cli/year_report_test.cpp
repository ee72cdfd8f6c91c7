// ledgerly report year-chart and report compare: the chart as text, this year beside an archived
// one as text and CSV, their totals against the summaries, and what bad options and damaged
// years give.
#include <array>
#include <cstdio>
#include <functional>

#include "books_fixture.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "platform/clock.h"
#include "reports/year_chart.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "year_books.h"

namespace {
// Runs the year chart and the comparison through the command line on books written to disk, and
// checks the exit status and what each run prints. SetUp leaves the clock in March 1991, a current
// year in books and an archived one in books/YEAR1990; tests then replace or spoil single files
// and run a command. Many expected figures are literals worked from those two years, so changing
// an amount in SetUp changes them too. A second fixture further down uses Make_Books instead and
// holds the reports against the summaries.
class Year_Report : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        // The date decides the account year: with a year starting 0101 this day falls in 1991,
        // while a start of 0401, set by a later test, puts the same day in account year 1990.
        Clock_Set(1991, 3, 15, 10, 0, 0);
        Company = CompanyRec{};
        Company.Name = "Ledger Works";
        Company.Year_Start = "0101";
        Company.Data_Dir = "BOOKS\\";
        Write_Company_File();
        Write_Year("books", Small_Year());
        Year_Books old;
        // Months are indexed from 1. Eleven months of 50 make the 550.00 expected for the year,
        // and the empty March below gives the comparison a month with nothing to divide by.
        for (int m = 1; m <= 12; ++m) old.Receipts[m] = 50;
        old.Receipts[3] = 0;
        // 80 spent against receipts of 50 makes January a loss of 30, so the comparison also meets
        // a negative base.
        old.Expenses[1] = {{3, 80}};
        Write_Year("books/YEAR1990", old);
    }
};

// Empty lines are kept, but a final newline adds no extra one: "a\n\nb\n" gives "a", "" and "b".
// Tests that index lines by number depend on this. A last line without a newline is still
// returned.
std::vector<std::string> Split_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Works on its own copy and removes blanks from the end only, because leading blanks carry the
// layout being compared.
std::string Trimmed(std::string t)
{
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The amount after a label in printed report bytes, as the CSV writes amounts ("1234.56").
std::string Amount_After(const std::string& bytes, const std::string& label)
{
    // The first match wins, so a label must be long enough not to fit an earlier place in the
    // report.
    size_t at = bytes.find(label);
    // This text can never equal an amount, so a comparison fails and shows the missing label;
    // std::stod would throw on it.
    if (at == std::string::npos) return "(no " + label + ")";
    // The window of 13 characters keeps later figures on the line out. The filter below turns "
    // 6,000.00" into "6000.00", but it keeps every minus sign, so a label must include any dashes
    // printed before the amount.
    std::string text = bytes.substr(at + label.size(), 13);
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') out += c;
    return out;
}
}  // namespace

TEST_F(Year_Report, YearChartIsTheScreensChartAsText)
{
    Cli_Result ascii = Cli({"report", "year-chart", "--ascii"});
    ASSERT_EQ(ascii.Code, 0) << ascii.Err;
    // Each month takes six columns after one blank: two for receipts, two for expenses, two empty.
    // June therefore starts after 1 + 5 * 6 = 31 blanks.
    const std::string bar = "       |                               ##\n";
    // Fourteen rows stand for 5000, so June's expenses of 1000 come to 2.8 rows and fill three,
    // while 100 comes to 0.28 and still shows as dots. Profit takes off deductible expenses alone:
    // 6,000.00 - 440.50 = 5,559.50. The profit row is in whole units, so February's -200.50 reads
    // -201.
    EXPECT_EQ(ascii.Out, std::string(22, ' ') + "Year at a glance: account year 1991\n" +
                             "        # Receipts  # Expenses\n" +
                             "   5000|                               ##\n" + bar + bar + bar + bar + bar + bar + bar + bar +
                             bar + bar +
                             "       |                               ####\n"
                             "       |                               ####\n"
                             "       | ....  ..##  ..    ..    ..    ####  ..    ..          ..    ..    ..\n"
                             "      0+------------------------------------------------------------------------\n"
                             "         Jan   Feb   Mar   Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec\n"
                             "Profit     60  -201   100   100   100  4900   100   100     0   100   100   100\n"
                             "\n"
                             "1991  Receipts    6,000.00  Expenses    1,340.50  Profit    5,559.50\n"
                             "      Deductible expenses      440.50  not deductible      900.00\n");

    // In UTF-8 each line is the screen's row, block characters and frame lines as drawn.
    Cli_Result utf8 = Cli({"report", "year-chart"});
    ASSERT_EQ(utf8.Code, 0) << utf8.Err;
    // The screen is run directly here, not by a command, so the company, its data folder and the
    // colours are set up first.
    Read_Company_File();
    Use_Company_Data_Dir();
    Default_Colors();
    Type("");
    Run_Headless(Year_Chart_Screen);
    std::vector<std::string> lines = Split_Lines(utf8.Out);
    ASSERT_EQ(lines.size(), 22u) << utf8.Out;
    // Screen rows count from 1 and the lines from 0. Blanks that pad a screen row are cut, since
    // the printed text does not carry them.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Trimmed(Row_Text(static_cast<int>(i) + 1))) << i + 1;
}

TEST_F(Year_Report, YearChartOfAnArchivedYear)
{
    Cli_Result r = Cli({"report", "year-chart", "--year", "1990", "--ascii"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::vector<std::string> lines = Split_Lines(r.Out);
    ASSERT_EQ(lines.size(), 22u) << r.Out;
    // The title is centred on 80 columns: its 54 characters leave 13 blanks before it, where the
    // shorter title of the current year leaves 22.
    EXPECT_EQ(lines[0], std::string(13, ' ') + "Year at a glance: account year 1990 (kept in YEAR1990)");
    // The scale comes from the year drawn: its top is January's 80 of expenses, not the 5000 of
    // the current year.
    EXPECT_EQ(lines[2], "     80|   ##");
    EXPECT_EQ(lines[18], "Profit    -30    50     0    50    50    50    50    50    50    50    50    50");
    EXPECT_EQ(lines[20], "1990  Receipts      550.00  Expenses       80.00  Profit      470.00");
}

namespace {
// One month of the comparison: receipts, expenses and profit, each as 1991, 1990, the change and
// its percentage, as the text shows them ("-": a change against a month of nothing).
struct Compare_Row {
    const char* Month;
    std::array<const char*, 4> Receipts, Expenses, Profit;
};

// The same figures as the CSV gives them: no thousands commas, the percentage a bare number and
// empty where the text shows "-".
std::vector<std::string> Csv_Cells(const std::array<const char*, 4>& shown)
{
    std::vector<std::string> cells;
    for (size_t i = 0; i < shown.size(); ++i) {
        std::string cell;
        for (char c : std::string(shown[i]))
            if (c != ',' && c != '+' && c != '%') cell += c;
        // The filter keeps minus signs for negative figures, so a lone "-" has to be emptied here,
        // and in the percentage column alone. "+9900.0%" becomes "9900.0" and "4,950.00" becomes
        // "4950.00".
        cells.push_back(i == 3 && cell == "-" ? "" : cell);
    }
    return cells;
}
}  // namespace

TEST_F(Year_Report, CompareGivesEachMonthOfBothYearsWithTheChange)
{
    // The percentage is the change over the size of the 1990 figure, sign dropped: January's
    // profit goes from -30 to 60, a change of 90, so +300.0%. June's profit is 4,900.00 because
    // 900 of its 1,000 expenses are not deductible.
    const Compare_Row months[] = {
        {"January", {"100.00", "50.00", "50.00", "+100.0%"}, {"40.00", "80.00", "-40.00", "-50.0%"},
         {"60.00", "-30.00", "90.00", "+300.0%"}},
        {"February", {"100.00", "50.00", "50.00", "+100.0%"}, {"300.50", "0.00", "300.50", "-"},
         {"-200.50", "50.00", "-250.50", "-501.0%"}},
        {"March", {"100.00", "0.00", "100.00", "-"}, {"0.00", "0.00", "0.00", "-"}, {"100.00", "0.00", "100.00", "-"}},
        {"April", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"May", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"June", {"5,000.00", "50.00", "4,950.00", "+9900.0%"}, {"1,000.00", "0.00", "1,000.00", "-"},
         {"4,900.00", "50.00", "4,850.00", "+9700.0%"}},
        {"July", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"August", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"September", {"0.00", "50.00", "-50.00", "-100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"0.00", "50.00", "-50.00", "-100.0%"}},
        {"October", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"November", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"December", {"100.00", "50.00", "50.00", "+100.0%"}, {"0.00", "0.00", "0.00", "-"},
         {"100.00", "50.00", "50.00", "+100.0%"}},
        {"Year", {"6,000.00", "550.00", "5,450.00", "+990.9%"}, {"1,340.50", "80.00", "1,260.50", "+1575.6%"},
         {"5,559.50", "470.00", "5,089.50", "+1082.9%"}},
    };

    // The text: a block of the thirteen rows for each of receipts, expenses and profit.
    auto line = [](const std::string& label, const std::array<const char*, 4>& cells) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%-10s%14s%14s%14s%10s\n", label.c_str(), cells[0], cells[1], cells[2], cells[3]);
        return std::string(buf);
    };
    std::string want = "Account year 1991 beside 1990 (YEAR1990), months from January\n";
    // Pointers to members let one loop serve all three groups. Their order here is the order of
    // the text blocks and also of the CSV columns, so both checks depend on it.
    const std::pair<const char*, std::array<const char*, 4> Compare_Row::*> blocks[] = {
        {"Receipts", &Compare_Row::Receipts}, {"Expenses", &Compare_Row::Expenses}, {"Profit", &Compare_Row::Profit}};
    for (const auto& [title, member] : blocks) {
        want += "\n" + line(title, {"1991", "1990", "Change", "%"});
        for (const Compare_Row& m : months) want += line(m.Month, m.*member);
    }
    Cli_Result text = Cli({"report", "compare"});
    ASSERT_EQ(text.Code, 0) << text.Err;
    EXPECT_EQ(text.Out, want);

    // The CSV: a row a month with the same figures.
    Cli_Result csv = Cli({"report", "compare", "--format", "csv", "--with", "books/YEAR1990"});
    ASSERT_EQ(csv.Code, 0) << csv.Err;
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(Parse_Csv(csv.Out, rows)) << csv.Out;
    // A header, twelve months and the Year row.
    ASSERT_EQ(rows.size(), 14u);
    const std::vector<std::string> header = {
        "month",         "receipts_1991", "receipts_1990", "receipts_change", "receipts_change_percent",
        "expenses_1991", "expenses_1990", "expenses_change", "expenses_change_percent", "profit_1991",
        "profit_1990",   "profit_change", "profit_change_percent"};
    EXPECT_EQ(rows[0], header);
    for (size_t i = 0; i < std::size(months); ++i) {
        std::vector<std::string> row = {months[i].Month};
        for (const auto& [title, member] : blocks)
            for (const std::string& cell : Csv_Cells(months[i].*member)) row.push_back(cell);
        EXPECT_EQ(rows[i + 1], row);
    }
}

TEST_F(Year_Report, CompareStartsWithTheFinancialYearAndPassesOverDamagedArchives)
{
    // 15 March comes before 1 April, so the current account year is now 1990 and the heading names
    // 1990 on both sides.
    Company.Year_Start = "0401";
    Write_Company_File();
    Write_Year("books/YEAR1991", Year_Books{});
    // YEAR1991 is spoiled by one file of the wrong size. The comparison notes it on standard
    // error, goes on to YEAR1990 and still ends with status 0.
    Write_Bytes("books/YEAR1991/Expnse04.Dat", std::string(7, '\0'));
    Cli_Result r = Cli({"report", "compare"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "ledgerly: YEAR1991 skipped: Expnse04.Dat is 7 bytes, not 600\n");
    std::vector<std::string> lines = Split_Lines(r.Out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Account year 1990 beside 1990 (YEAR1990), months from April");
    EXPECT_EQ(lines[3].substr(0, 10), "April     ");
}

TEST_F(Year_Report, BadOptionsAndUnreadableYearsSayWhatIsWrong)
{
    Write_Year("books/YEAR1989", Year_Books{});
    Write_Bytes("books/YEAR1989/RecTotal.Dat", std::string(50, '\0'));
    Make_Dirs("empty");
    struct Case {
        std::vector<std::string> Args;
        int Code;
        const char* Says;
    };
    // Status 2 means the options are wrong, 3 that the data is missing or damaged: 19 is not a
    // year at all, 1970 is one that was not kept. A damaged year named outright is an error,
    // unlike one met while the program chooses for itself.
    const Case cases[] = {
        {{"report", "year-chart", "--year", "1970"}, 3, "no account year 1970 is kept in"},
        {{"report", "year-chart", "--year", "19"}, 2, "--year 19 is not a year"},
        {{"report", "year-chart", "--year", "1989"}, 3, "RecTotal.Dat: is 50 bytes, not 78"},
        {{"report", "year-chart", "--with", "books"}, 2, "report year-chart takes no --with"},
        {{"report", "year-chart", "--from", "01/01/91"}, 2, "report year-chart takes no --from"},
        {{"report", "compare", "--format", "xml"}, 2, "--format xml is not text or csv"},
        {{"report", "compare", "--ascii"}, 2, "report compare takes no --ascii"},
        {{"report", "compare", "--with", "nowhere"}, 3, "nowhere/: no such folder"},
        {{"report", "compare", "--with", "books/YEAR1989"}, 3, "RecTotal.Dat: is 50 bytes, not 78"},
        {{"report", "compare", "--with", "empty"}, 3, "empty/: no data files"},
        {{"report", "expense-summary", "--year", "1990"}, 2, "report expense-summary takes no --year"},
        {{"report", "receipt-summary", "--ascii"}, 2, "report receipt-summary takes no --ascii"},
    };
    for (const Case& c : cases) {
        Cli_Result r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code) << c.Args[1] << " " << c.Args.back() << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }

    // Without an archived year there is nothing to compare with; a damaged year of its own is named.
    ASSERT_EQ(std::system("rm -rf books/YEAR1990 books/YEAR1989"), 0);
    Cli_Result none = Cli({"report", "compare"});
    EXPECT_EQ(none.Code, 3);
    EXPECT_NE(none.Err.find("no archived year to compare with"), std::string::npos) << none.Err;
    // An empty totals file is reported as a wrong size, not read as totals of zero.
    Write_Bytes("books/ExpTotal.Dat", "");
    Cli_Result own = Cli({"report", "year-chart"});
    EXPECT_EQ(own.Code, 3);
    EXPECT_NE(own.Err.find("ExpTotal.Dat: is 0 bytes, not 600"), std::string::npos) << own.Err;
}

// The chart and the comparison read what the summaries read: their totals agree to the cent, for
// the year and for each month, on books saved as the entry screens save them.
class Year_Agreement : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        Clock_Set(2000, 12, 31, 10, 0, 0);
        Make_Books();
    }
};

TEST_F(Year_Agreement, ChartAndComparisonTotalsAgreeWithTheSummaries)
{
    // The books are compared with themselves, so no archive is needed; the checks below use just
    // the first column of each group: 1 for receipts, 5 for expenses, 9 for profit.
    Cli_Result csv = Cli({"report", "compare", "--format", "csv", "--with", "books"});
    ASSERT_EQ(csv.Code, 0) << csv.Err;
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(Parse_Csv(csv.Out, rows)) << csv.Out;
    ASSERT_EQ(rows.size(), 14u);
    const std::vector<std::string>& year = rows[13];
    ASSERT_EQ(year[0], "Year");

    Cli_Result receipts = Cli({"report", "receipt-summary"});
    Cli_Result expenses = Cli({"report", "expense-summary"});
    ASSERT_EQ(receipts.Code, 0) << receipts.Err;
    ASSERT_EQ(expenses.Code, 0) << expenses.Err;
    EXPECT_EQ(year[1], Amount_After(receipts.Out, "Year to Date totals -  $"));
    EXPECT_EQ(year[5], Amount_After(expenses.Out, "Total of all Expenses : $"));
    // Profit is rebuilt from receipts less deductible expenses, so the total of all expenses would
    // not do here. The small tolerance covers decimal amounts held as doubles.
    double profit = std::stod(year[1]) - std::stod(Amount_After(expenses.Out, "Total of all deductible expenses : $"));
    EXPECT_NEAR(std::stod(year[9]), profit, 0.001);

    const char* names[] = {"January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
                           "July      ", "August    ", "September ", "October   ", "November  ", "December  "};
    for (int m = 1; m <= 12; ++m) {
        // Row 0 is the header, so row m is month m as long as the books' year starts in January.
        const std::vector<std::string>& row = rows[static_cast<size_t>(m)];
        std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
        Cli_Result month = Cli({"report", "expense-summary-month", "--month", mm});
        ASSERT_EQ(month.Code, 0) << month.Err;
        EXPECT_EQ(row[5], Amount_After(month.Out, "Total of all Expenses : $")) << mm;
        // January's line has a dollar sign where the other months have a fourth dash. The label
        // must run past the last dash, or Amount_After would take it for a minus sign.
        std::string label = std::string(names[m - 1]) + (m == 1 ? "  - - -  $" : "  - - - - ");
        EXPECT_EQ(row[1], Amount_After(receipts.Out, label)) << mm;
    }

    // The chart's line of totals says the same.
    Cli_Result chart = Cli({"report", "year-chart"});
    ASSERT_EQ(chart.Code, 0) << chart.Err;
    // The four blanks matter: the chart's legend also says "Receipts", followed by two blanks and
    // a "#", and would match first.
    EXPECT_EQ(Amount_After(chart.Out, "Receipts    "), year[1]) << chart.Out;
    EXPECT_EQ(Amount_After(chart.Out, "Expenses    "), year[5]) << chart.Out;
}


TEST_F(Year_Report, TotalsOfNoiseGiveOutputOrOneLineNeverAStop)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // The noise has the length each file should have, so it gets past the size checks and
        // reaches the arithmetic and the formatting as amounts. The offsets give each file a
        // different seed.
        Write_Bytes("books/RecTotal.Dat", Random_Bytes(78, seed));
        Write_Bytes("books/YEAR1990/ExpTotal.Dat", Random_Bytes(600, seed + 50));
        Write_Bytes("books/Expnse03.Dat", Random_Bytes(600, seed + 90));
        for (const auto& args : std::vector<std::vector<std::string>>{{"report", "year-chart"},
                                                                     {"report", "compare"},
                                                                     {"report", "compare", "--format", "csv"}}) {
            Cli_Result r = Cli(args);
            EXPECT_TRUE(r.Code == 0 || r.Code == 3) << seed << " " << args.back() << ": " << r.Code << " " << r.Err;
            if (r.Code == 0) {
                EXPECT_FALSE(r.Out.empty());
            } else {
                // A refusal must be exactly one line on standard error; counting newlines also
                // catches a message that lacks its own.
                EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
            }
        }
    }
}
