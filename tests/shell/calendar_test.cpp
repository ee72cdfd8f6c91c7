// The calendar: months against the real calendar, paging keys, windows and ornaments.
#include <string>

#include "harness.h"
#include "platform/keyboard.h"
#include "shell/calendar.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace {

// The cell of day d of the month shown, given the weekday of its first day.
void Day_Cell(int d, int first, int& col, int& row)
{
    // Cells run from 0 at the top left, four columns apart and seven to a row. With first = 5 and
    // d = 15, n is 19, which gives column 28 + 4 * 5 = 48 and row 8 + 2 = 10.
    int n = first + d - 1;
    col = 28 + 4 * (n % 7);
    row = 8 + n / 7;
}

// Day numbers are right-aligned in their two columns, so 5 is compared as " 5".
std::string Two(int d) { return d < 10 ? " " + std::to_string(d) : std::to_string(d); }

void Expect_Month(const std::string& title, int first, int days)
{
    EXPECT_EQ(Screen_Text(34, 5, static_cast<int>(title.size())), title) << Screen_Dump();
    EXPECT_EQ(Screen_Text(28, 7, 26), "Su  Mo  Tu  We  Th  Fr  Sa");
    for (int d = 1; d <= days; ++d) {
        int col, row;
        Day_Cell(d, first, col, row);
        EXPECT_EQ(Screen_Text(col, row, 2), Two(d)) << title << " day " << d << Screen_Dump();
    }
    int col, row;
    // The cell after the last day must be blank, which catches a month drawn too long or days left
    // over from a longer one.
    Day_Cell(days + 1, first, col, row);
    EXPECT_EQ(Screen_Text(col, row, 2), "  ") << title << ": no day " << days + 1;
}

}  // namespace

// Test bodies call ::Run because a plain Run would find the private member of gtest's own Test
// class.
class Calendar : public Headless {};

TEST_F(Calendar, MonthsAgreeWithTheRealCalendar)
{
    struct Case {
        int Month, Year;
        const char* Title;
        int First, Days;   // weekday of the 1st (0 = Sunday), length
    };
    // 1900 and 2100 are common years and 2000 is a leap year, by the century rule. September 1752
    // has its full 30 days: the Gregorian rules are carried back without the days Britain dropped
    // that month.
    const Case cases[] = {
        {2, 1900, "February  1900", 4, 28}, {2, 2000, "February  2000", 2, 29}, {2, 2100, "February  2100", 1, 28},
        {2, 1996, "February  1996", 4, 29}, {3, 1997, "March  1997", 6, 31},    {12, 1993, "December  1993", 3, 31},
        {1, 1994, "January  1994", 6, 31},  {9, 1752, "September  1752", 5, 30}, {4, 2000, "April  2000", 6, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Weekday_Of(1, c.Month, c.Year), c.First) << c.Title;
        EXPECT_EQ(Days_In_Month(c.Month, c.Year), c.Days) << c.Title;
        ::Run([&] { Set_Calendar(c.Month, c.Year); });
        Expect_Month(c.Title, c.First, c.Days);
    }
    // Only February may differ between a leap year and a common one.
    for (int m = 1; m <= 12; ++m) {
        if (m != 2) {
            EXPECT_EQ(Days_In_Month(m, 2000), Days_In_Month(m, 1991));
        }
    }
}

TEST_F(Calendar, OpensOnTodaysMonthWithTodayMarked)
{
    // The harness clock: Friday March 15, 1991.
    RunResult r = ::Run(Show_Calendar);
    EXPECT_TRUE(r.Script_Ran_Out);
    Expect_Month("March  1991", 5, 31);
    int col, row;
    Day_Cell(15, 5, col, row);
    EXPECT_EQ(Attr_At(col, row), Make_Attr(0, 7));
    // The cell four columns to the left is the 14th, so the mark must cover the 15th alone.
    EXPECT_EQ(Attr_At(col - 4, row), Make_Attr(15, 1));
    EXPECT_EQ(Attr_At(34, 5), Make_Attr(15, 1));

    EXPECT_EQ(Screen_Text(26, 18, 30), " Press Up Arrow for next month");
    EXPECT_EQ(Screen_Text(26, 19, 30), " Press Dn Arrow for last month");
    EXPECT_EQ(Screen_Text(26, 20, 25), "      Press <ESC> to exit");
    EXPECT_EQ(Screen_Text(26, 21, 28), "   Press Pg Up for next year");
    EXPECT_EQ(Screen_Text(26, 22, 28), "   Press Pg Dn for last year");
    EXPECT_EQ(Attr_At(25, 17), Make_Attr(7, 1));

    // Ornaments on the cyan screen.
    struct Ornament {
        int Col, Row, Fg;
    };
    // The ornaments come in pairs that mirror each other through the middle: in each pair the
    // columns add up to 81 and the rows to 28.
    for (Ornament o : {Ornament{69, 12, 10}, {12, 16, 10}, {68, 13, 14}, {13, 15, 14}, {67, 14, 12}, {14, 14, 12}}) {
        EXPECT_EQ(Char_At(o.Col, o.Row), 4);
        EXPECT_EQ(Attr_At(o.Col, o.Row), Make_Attr(o.Fg, 3));
    }
    EXPECT_EQ(Bg_At(1, 1), 3);
}

TEST_F(Calendar, TodayIsNotMarkedInAnotherYear)
{
    Type("{PgUp}");
    ::Run(Show_Calendar);
    Expect_Month("March  1992", 0, 31);
    int col, row;
    // March 1992 begins on a Sunday, so the 15th is at column 28, row 10, and keeps the plain
    // colours although day and month match today.
    Day_Cell(15, 0, col, row);
    EXPECT_EQ(Attr_At(col, row), Make_Attr(15, 1));
}

TEST_F(Calendar, PagingKeys)
{
    struct Case {
        const char* Keys;
        const char* Title;
    };
    const Case cases[] = {
        {"{Up}", "April  1991"},
        {"{Down}{Down}{Down}", "December  1990"},
        {"{PgUp}{PgUp}{PgUp}{Down}{Down}{Down}", "December  1993"},
        {"{PgUp}{PgUp}{PgUp}{Down}{Down}{Down}{Up}", "January  1994"},
        {"{PgDn}", "March  1990"},
        {"{Up}{Down}", "March  1991"},
        {"x{Left}{F1}", "March  1991"},
    };
    for (const Case& c : cases) {
        Keys_Clear();
        Type(c.Keys);
        ::Run(Show_Calendar);
        EXPECT_EQ(Screen_Text(34, 5, static_cast<int>(std::string(c.Title).size())), c.Title) << c.Keys;
        EXPECT_EQ(Popups_Open(), 2) << c.Keys << ": one month window beside the key window";
        EXPECT_EQ(Calendar_Shown().Month >= 1 && Calendar_Shown().Month <= 12, true);
        // The script runs out with both windows still open, so the window state is reset before
        // the next case counts them.
        Window_Kit_Init();
    }
}

TEST_F(Calendar, ThirtyOneDaysFromASaturdayUseSixRows)
{
    Type("{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}");   // March 1997
    ::Run(Show_Calendar);
    Expect_Month("March  1997", 6, 31);
    // The 31st is cell 6 + 30 = 36, which is column 28 + 4 * 1 = 32 and row 8 + 5 = 13, the sixth
    // week row.
    EXPECT_EQ(Screen_Text(32, 13, 2), "31");
}

TEST_F(Calendar, EscClosesBothWindowsAndTheClockStaysStopped)
{
    Set_Idle_Hook(Show_Clock);
    // This row starts with background 0, so finding background 3 there afterwards shows that the
    // old screen was not put back.
    Put_Text(1, 10, 7, 0, std::string(80, 'x'));
    Type("{Up}{Wait 2}{Esc}");
    EXPECT_TRUE(::Run(Show_Calendar).Returned);
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_EQ(Bg_At(40, 10), 3) << "the cyan screen is left for the menu to redraw";
    EXPECT_EQ(Idle_Hook, Show_Clock) << "the clock runs again afterwards";
}

TEST_F(Calendar, MonthsOutOfRangeAreNormalised)
{
    struct Case {
        int Month, Year, Want_Month, Want_Year;
    };
    // Month 0 is December of the year before, and every twelve months further moves one year: 25
    // of 1990 is 24 months after January 1990, and -12 of 1991 is twelve months before December
    // 1990.
    for (Case c : {Case{0, 1994, 12, 1993}, {13, 1993, 1, 1994}, {25, 1990, 1, 1992}, {-12, 1991, 12, 1989}}) {
        ::Run([&] { Set_Calendar(c.Month, c.Year); });
        EXPECT_EQ(Calendar_Shown().Month, c.Want_Month);
        EXPECT_EQ(Calendar_Shown().Year, c.Want_Year);
    }
}

TEST_F(Calendar, FarYearsDrawWithoutHarm)
{
    for (int year : {1, 0, -1, 32767}) {
        ::Run([&] { Set_Calendar(1, year); });
        // The % operator keeps the sign of its left operand, so years at or below zero could give
        // a negative weekday if it were used carelessly.
        EXPECT_GE(Weekday_Of(1, 1, year), 0);
        EXPECT_LE(Weekday_Of(1, 1, year), 6);
    }
    EXPECT_EQ(Weekday_Of(1, 1, 1), 1) << "1 January of year 1 was a Monday (proleptic)";
}
