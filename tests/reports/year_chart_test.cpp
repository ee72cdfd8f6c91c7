// The year at a glance: the chart's cells for a small year, stepping to archived years, the year
// beside the one before, and what a damaged or empty year shows.
#include <functional>
#include <map>

#include "data/company.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "report_fixture.h"
#include "year_books.h"
#include "reports/year_chart.h"
#include "ui/bar_chart.h"
#include "ui/colors.h"
#include "ui/dates.h"

namespace {
// Draws the year chart from books written to disk and reads the screen back. Write_Year puts a set
// of books in the data directory or in a year's folder, Show runs the screen on a string of keys,
// and the checks look at bars cell by cell and at rows of text. SetUp fixes the date at 03/15/91,
// so the books in the data directory count as 1991 and the folders as kept years. DataDir is set
// before Build_File_Names, so the names are built for the working directory.
class Year_Chart_Test : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        DataDir = "";
        Build_File_Names();
        Default_Colors();
        Today_Text = "03/15/91";
    }

    // Runs the chart screen on the keys, which end without Esc so that the screen stays.
    void Show(const std::string& keys)
    {
        // Keys still queued from an earlier call are not cleared here, so tests that show the
        // chart again call Keys_Clear first.
        Type(keys);
        RunResult r = Run_Headless(Year_Chart_Screen);
        // A failed ASSERT in a helper ends the helper alone; the test that called it goes on with
        // its own checks.
        ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    }
};

std::string Trimmed_Row(int row)
{
    std::string t = Row_Text(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Default colours: receipts light green, expenses red, the year before cyan, text yellow.
constexpr int Receipts_Fg = 10, Expenses_Fg = 4, Before_Fg = 3, Text_Fg = 14;
constexpr uint8_t Full = 0xDB, Half = 0xDC;

// A column of a bar from the base upward: the cells it fills and what stands on them.
struct Bar_Case {
    const char* What;
    int Col;
    int Full_Cells;    // full blocks from row 16 up
    bool Half_On_Top;  // and a lower half above them
    int Fg;
};

void Expect_Bar(const Bar_Case& c)
{
    for (int k = 0; k < Chart_Plot_Rows; ++k) {
        int row = Chart_Axis_Row - 1 - k;
        // The loop covers the whole height of the plot, so a bar that is too high fails as well as
        // one too low. With Full_Cells 1 and a half on top, k = 0 (row 16) wants a full block, k =
        // 1 a half and the rest blanks.
        uint8_t want = k < c.Full_Cells ? Full : (k == c.Full_Cells && c.Half_On_Top) ? Half : ' ';
        EXPECT_EQ(Char_At(c.Col, row), want) << c.What << " row " << row << "\n" << Screen_Dump();
        if (want != ' ') {
            EXPECT_EQ(Fg_At(c.Col, row), c.Fg) << c.What << " row " << row;
        }
    }
}
}  // namespace

TEST_F(Year_Chart_Test, SmallYearDrawsBarsMonthNamesProfitsAndTotals)
{
    Write_Year("", Small_Year());
    Show("");
    EXPECT_EQ(Trimmed_Row(1), std::string(22, ' ') + "Year at a glance: account year 1991");
    EXPECT_EQ(Trimmed_Row(2), "        █ Receipts  █ Expenses");
    EXPECT_EQ(Fg_At(9, 2), Receipts_Fg);
    EXPECT_EQ(Fg_At(21, 2), Expenses_Fg);
    // The largest month (June's 5,000) fills the 14 rows; the others stand in half-cell steps.
    const Bar_Case bars[] = {
        {"June receipts, the largest month", 40, 14, false, Receipts_Fg},
        {"June receipts, second column", 41, 14, false, Receipts_Fg},
        {"June expenses of 1,000: 5.6 halves, 6", 42, 3, false, Expenses_Fg},
        {"January receipts of 100: 0.56 halves, 1", 10, 0, true, Receipts_Fg},
        {"January expenses of 40: less than a half, shown as one", 12, 0, true, Expenses_Fg},
        {"February expenses of 300.50: 1.68 halves, 2", 18, 1, false, Expenses_Fg},
        {"September receipts of 0", 58, 0, false, Receipts_Fg},
        {"March expenses of 0", 24, 0, false, Expenses_Fg},
        {"the gap between months", 39, 0, false, Text_Fg},
    };
    // The 14 rows hold 28 half cells, so with 5,000 at the top one half stands for about 178.57.
    // June's 1,000 gives 5.6, rounded to 6 halves or 3 full cells; January's 40 gives 0.22 and is
    // still drawn as one half. A month takes 6 columns: January's receipts start at 10, June's at
    // 10 + 5 * 6 = 40.
    for (const Bar_Case& c : bars) Expect_Bar(c);
    EXPECT_EQ(Screen_Text(1, 3, 8), "   5000│");
    EXPECT_EQ(Screen_Text(1, 17, 10), "      0└──");
    EXPECT_EQ(Trimmed_Row(18), "         Jan   Feb   Mar   Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec");
    // Receipts less deductible expenses: February's loss, June's 900 of meals left out.
    EXPECT_EQ(Trimmed_Row(19), "Profit     60  -201   100   100   100  4900   100   100     0   100   100   100");
    // Profit is 6,000.00 less the deductible 440.50, not less the whole 1,340.50 shown on the same
    // row.
    EXPECT_EQ(Trimmed_Row(21), "1991  Receipts    6,000.00  Expenses    1,340.50  Profit    5,559.50");
    EXPECT_EQ(Trimmed_Row(22), "      Deductible expenses      440.50  not deductible      900.00");
    EXPECT_TRUE(Row_Text(24).find("Tab: beside the year before") != std::string::npos) << Row_Text(24);
    EXPECT_EQ(Fg_At(40, 24), Colors[Role::Message_Fg]);
}

TEST_F(Year_Chart_Test, EscReturnsAndTheMonthsStartWithTheFinancialYear)
{
    // With a start of April 1 the account year that holds 03/15/91 began in 1990, so the title
    // goes back one year.
    Company.Year_Start = "0401";
    Write_Year("", Small_Year());
    Show("");
    EXPECT_EQ(Trimmed_Row(18), "         Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec   Jan   Feb   Mar");
    EXPECT_TRUE(Row_Text(1).find("account year 1990 from April") != std::string::npos) << Row_Text(1);
    Type("{Esc}");
    EXPECT_TRUE(Run_Headless(Year_Chart_Screen).Returned);
}

TEST_F(Year_Chart_Test, LeftAndRightStepThroughArchivedYearsPassingOverDamagedOnes)
{
    Write_Year("", Small_Year());
    Year_Books old;
    for (int m = 1; m <= 12; ++m) old.Receipts[m] = 50;
    Write_Year("YEAR1990", old);
    Write_Year("YEAR1988", old);
    Write_Year("YEAR1989", old);
    Write_Bytes("YEAR1989/RecTotal.Dat", std::string(50, '\0'));   // cut short
    Make_Dirs("YEARBOOK");                                           // not a year's folder
    struct Case {
        const char* Keys;
        const char* Title;
        const char* Note;   // on row 23; "" for none
    };
    // The screen starts again on 1991 for each row. Two steps left land on 1988, since the damaged
    // 1989 is passed over in both directions and named in the note. A step beyond the oldest or
    // newest year stays where it is and says so; a plain step leaves row 23 blank.
    const Case cases[] = {
        {"", "account year 1991", ""},
        {"{Left}", "account year 1990 (kept in YEAR1990)", ""},
        {"{PgUp}", "account year 1990 (kept in YEAR1990)", ""},
        {"{Left}{Left}", "account year 1988 (kept in YEAR1988)", "YEAR1989 skipped: RecTotal.Dat is 50 bytes, not 78"},
        {"{Left}{Left}{Left}", "account year 1988", "No earlier year is kept in the data directory"},
        {"{Left}{Left}{Right}", "account year 1990 (kept in YEAR1990)", "YEAR1989 skipped"},
        {"{Left}{Right}", "account year 1991", ""},
        {"{PgUp}{PgDn}", "account year 1991", ""},
        {"{Right}", "account year 1991", "This is the newest year"},
    };
    for (const Case& c : cases) {
        Keys_Clear();
        Show(c.Keys);
        EXPECT_TRUE(Row_Text(1).find(c.Title) != std::string::npos) << c.Keys << ": " << Row_Text(1);
        if (*c.Note) {
            EXPECT_TRUE(Row_Text(23).find(c.Note) != std::string::npos) << c.Keys << ": " << Row_Text(23);
        } else {
            EXPECT_EQ(Trimmed_Row(23), "") << c.Keys;
        }
    }
    // 1990's months of 50 are the largest there: every receipt bar fills the plot.
    Keys_Clear();
    // The scale belongs to the year shown: 50 fills the 14 rows here, though 1991 needs 5,000 for
    // that.
    Show("{Left}");
    Expect_Bar({"1990 January receipts", 10, 14, false, Receipts_Fg});
    EXPECT_EQ(Trimmed_Row(19), "Profit     50    50    50    50    50    50    50    50    50    50    50    50");
}

TEST_F(Year_Chart_Test, TabSetsTheYearBesideTheOneBeforeWithTheChangeInPercent)
{
    Write_Year("", Small_Year());
    Year_Books old;
    for (int m = 1; m <= 12; ++m) old.Receipts[m] = 50;
    old.Receipts[3] = 0;        // against nothing: a dash
    old.Receipts[6] = 10000;    // the largest month of either year sets the scale
    old.Expenses[1] = {{3, 80}};
    Write_Year("YEAR1990", old);
    Show("{Tab}");
    EXPECT_EQ(Trimmed_Row(1), std::string(23, ' ') + "Year at a glance: 1991 beside 1990");
    EXPECT_EQ(Trimmed_Row(2), "        █ Receipts 1990  █ Receipts 1991  █ Expenses 1990  █ Expenses 1991");
    // June: the year before, this year, a gap, then the expenses of both.
    const Bar_Case bars[] = {
        {"June receipts 1990 (10,000)", 39, 14, false, Before_Fg},
        {"June receipts 1991 (5,000)", 40, 7, false, Receipts_Fg},
        {"the gap between receipts and expenses", 41, 0, false, Text_Fg},
        {"June expenses 1990 (none)", 42, 0, false, Before_Fg},
        {"June expenses 1991 (1,000: 2.8 halves, 3)", 43, 1, true, Expenses_Fg},
        {"January expenses 1990 (80)", 12, 0, true, Before_Fg},
    };
    // Both years share one scale: 10,000 is 28 half cells, so 5,000 gives 14 halves, or 7 cells,
    // and 1,000 gives 2.8, drawn as one full cell and a half.
    for (const Bar_Case& c : bars) Expect_Bar(c);
    // June went from 10,000 to 5,000, so -50%; September from 50 to 0, so -100%. A month with
    // nothing the year before gets a dash even when this year has an amount, as February's
    // expenses of 300.50 do in the next row.
    EXPECT_EQ(Trimmed_Row(19), "Rec. %  +100% +100%     - +100% +100%  -50% +100% +100% -100% +100% +100% +100%");
    EXPECT_EQ(Trimmed_Row(20), "Exp. %   -50%     -     -     -     -     -     -     -     -     -     -     -");
    EXPECT_EQ(Trimmed_Row(21), "1991  Receipts    6,000.00  Expenses    1,340.50  Profit    5,559.50");
    EXPECT_EQ(Trimmed_Row(22), "1990  Receipts   10,500.00  Expenses       80.00  Profit   10,420.00");
    EXPECT_TRUE(Row_Text(24).find("Tab: this year alone") != std::string::npos) << Row_Text(24);

    // Tab again: the year alone; a step back sets 1990 beside nothing, so it stands alone.
    Keys_Clear();
    Show("{Tab}{Tab}");
    EXPECT_TRUE(Row_Text(1).find("account year 1991") != std::string::npos) << Row_Text(1);
    Keys_Clear();
    Show("{Tab}{Left}");
    EXPECT_TRUE(Row_Text(1).find("account year 1990") != std::string::npos) << Row_Text(1);
    EXPECT_TRUE(Row_Text(23).find("No earlier year is kept to set beside this one") != std::string::npos) << Row_Text(23);
}

TEST_F(Year_Chart_Test, EmptyMissingAndDamagedYearsShowANotice)
{
    struct Case {
        const char* What;
        std::function<void()> Books;
        // A year that can be read but is empty still gets its axis; the missing or damaged ones
        // get the notice without it.
        bool Axis;
        const char* Notice;
    };
    const Case cases[] = {
        {"a year without amounts", [] { Write_Year("", Year_Books{}); }, true, "No receipts or expenses in this year"},
        {"no books at all", [] {}, false, "The data files of this year do not exist yet"},
        {"a totals file cut short",
         [] {
             Write_Year("", Small_Year());
             Write_Bytes("ExpTotal.Dat", std::string(10, '\0'));
         },
         false, "This year cannot be shown: ExpTotal.Dat is 10 bytes, not 600"},
        {"a month file missing",
         [] {
             Write_Year("", Small_Year());
             Delete_File("Expnse07.Dat");
         },
         false, "This year cannot be shown: Expnse07.Dat is missing"},
        {"totals that cannot be read",
         [] {
             Write_Year("", Small_Year());
             // Set after the books are written, so the fault meets the reads the screen makes.
             Fault_Set(Fault_Op::Read, 1, true, 5);
         },
         false, "This year cannot be shown: RecTotal.Dat cannot be read"},
        {"no account list",
         [] {
             Write_Year("", Small_Year());
             Delete_File("Accounts.Dat");
         },
         false, "This year cannot be shown: Accounts.Dat is missing"},
    };
    for (const Case& c : cases) {
        // The cases share one directory. The case with no books does nothing itself and depends on
        // this clearing.
        for (const char* f : {"RecTotal.Dat", "ExpTotal.Dat", "Accounts.Dat", "Expenses.Dat", "Receipts.Dat"}) Delete_File(f);
        for (int m = 1; m <= 12; ++m) Delete_File(Month_File_Name(m));
        c.Books();
        Keys_Clear();
        Show("");
        Fault_Clear();
        EXPECT_TRUE(Row_Text(9).find(c.Notice) != std::string::npos) << c.What << "\n" << Screen_Dump();
        EXPECT_EQ(Char_At(Chart_Axis_Col, Chart_Axis_Row) == 0xC0, c.Axis) << c.What << "\n" << Screen_Dump();
        for (int col = 9; col <= 80; ++col)
            for (int row = Chart_Top_Row; row < Chart_Axis_Row; ++row)
                ASSERT_NE(Char_At(col, row), Full) << c.What << ": a bar at " << col << "," << row;
    }
}

TEST(Year_Chart_Figures, FiguresTakeOneUnitThatFitsAndPercentsNeedAMonthToCompareWith)
{
    struct Case {
        std::vector<double> Values;
        size_t Width;
        std::vector<std::string> Texts;
    };
    // The figures of a row share the smallest unit in which they all fit the width. 123456 needs 6
    // characters, so its row goes to thousands and 60 becomes 0. 999999.99 rounds to 1000000, too
    // long, but 1000k fits. 12345678 would be 12346k, still 6 characters, so millions are used.
    // When no unit fits, stars fill the width.
    const Case cases[] = {
        {{60, -200.5, 0, 99999}, 5, {"60", "-201", "0", "99999"}},
        {{60, -12345, 123456}, 5, {"0", "-12k", "123k"}},
        {{999999.99, 5}, 5, {"1000k", "0"}},
        {{12345678, -9999999}, 5, {"12M", "-10M"}},
        {{1e30}, 5, {"*****"}},
        {{5000}, 7, {"5000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Figure_Texts(c.Values, c.Width), c.Texts) << c.Values[0];
    double p = 0;
    EXPECT_FALSE(Change_Percent(100, 0, p));
    EXPECT_FALSE(Change_Percent(100, 0.004, p));   // nothing to the cent
    // The change is measured against the size of the earlier amount, its sign left off: (50 -
    // -100) / 100 is 150%. Dividing by -100 would turn the improvement into a fall.
    ASSERT_TRUE(Change_Percent(50, -100, p));      // a loss halved
    EXPECT_DOUBLE_EQ(p, 150);
    ASSERT_TRUE(Change_Percent(0, 80, p));
    EXPECT_DOUBLE_EQ(p, -100);
}

TEST_F(Year_Chart_Test, TotalsOfNoiseAreDrawnWithoutFailing)
{
    // Files of the right sizes holding any bytes at all: amounts beyond reason give stars and
    // full bars, never a stop.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (const std::string& dir : {std::string(""), std::string("YEAR1990/")}) {
            // Write_Year lays out a complete year first; the totals and months are then
            // overwritten with noise of the expected sizes, so the year is not skipped as damaged
            // and its amounts reach the drawing.
            Write_Year(dir.empty() ? "" : "YEAR1990", Year_Books{});
            Write_Bytes(dir + "RecTotal.Dat", Random_Bytes(78, seed));
            Write_Bytes(dir + "ExpTotal.Dat", Random_Bytes(600, seed + 100));
            // The factor 13 exceeds the number of months, so no two month files of different runs
            // share a seed: 1 * 13 + 12 = 25, and the next run begins at 2 * 13 + 1 = 27.
            for (int m = 1; m <= 12; ++m)
                Write_Bytes(dir + "Expnse" + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat",
                            Random_Bytes(600, seed * 13 + static_cast<unsigned>(m)));
            Write_Bytes(dir + "Accounts.Dat", "99 Everything\r\n");
        }
        Keys_Clear();
        // A step to 1990 and back draws both years; the title checked below shows that the
        // side-by-side view outlasts the steps.
        Type("{Tab}{Left}{Right}");
        RunResult r = Run_Headless(Year_Chart_Screen);
        EXPECT_TRUE(r.Script_Ran_Out) << "seed " << seed << "\n" << Screen_Dump();
        EXPECT_TRUE(Row_Text(1).find("1991 beside 1990") != std::string::npos) << seed << ": " << Row_Text(1);
    }
}

TEST_F(Year_Chart_Test, ArchivedYearsAreTheYearFoldersOldestFirstThenThisYear)
{
    struct Name_Case {
        const char* Name;
        bool Is_Year;
        int Year, Copy;
    };
    // A year's folder is YEAR in capitals or small letters and four digits, with an optional -n
    // for a further copy. The bare name counts as copy 1, so n starts at 2, and -1 or an empty
    // suffix is refused.
    const Name_Case names[] = {
        {"YEAR1990", true, 1990, 1}, {"year2026", true, 2026, 1}, {"YEAR1990-2", true, 1990, 2},
        {"YEAR1990-12", true, 1990, 12}, {"YEAR1990-1", false, 0, 0}, {"YEAR1990-", false, 0, 0},
        {"YEAR199", false, 0, 0}, {"YEAR19a0", false, 0, 0}, {"YEAR1990x", false, 0, 0}, {"YEARS", false, 0, 0},
    };
    for (const Name_Case& c : names) {
        int year = 0, copy = 0;
        EXPECT_EQ(Archive_Folder_Year(c.Name, year, copy), c.Is_Year) << c.Name;
        if (c.Is_Year) {
            EXPECT_EQ(year, c.Year) << c.Name;
            EXPECT_EQ(copy, c.Copy) << c.Name;
        }
    }
    for (const char* folder : {"YEAR1990-2", "YEAR1990", "YEAR1989", "OLD", "YEAR1990-10"}) Make_Dirs(folder);
    Write_Bytes("YEAR1988", "a file, not a folder");
    std::vector<std::string> labels;
    for (const Kept_Year& k : Kept_Years("")) labels.push_back(k.Label + "@" + k.Dir);
    // Copies sort by number, so 1990-2 comes before 1990-10, where plain text order would turn
    // them round. This year closes the list with an empty Dir, while OLD and the file YEAR1988 are
    // left out.
    EXPECT_EQ(labels, (std::vector<std::string>{"1989@YEAR1989\\", "1990@YEAR1990\\", "1990-2@YEAR1990-2\\",
                                                "1990-10@YEAR1990-10\\", "1991@"}));
}
