// Day counts, date texts and checks, the clock text, the long date and the beep.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "ui/dates.h"
#include "ui/frames.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace {

// Checks the conversions between date texts, 16-bit day counts and the clock, and what the clock
// and date band draw. Day 0 is January 1, 1900, and the format number selects the layout: 1 and 2
// put the month first, 3 and 4 leave the day out, 5 and 6 put the day first, the even ones with a
// four-digit year. The tests share a settable clock that starts at 10:00 on March 15, 1991, and
// sounds are logged with their times instead of being judged by ear.
class Dates : public Headless {};

struct Count_Case {
    const char* Text;
    int Format;
    int Count;
};

TEST_F(Dates, DayNumberCountsFromFirstOfJanuary1900)
{
    // 34027 is 93 * 365 + 23 leap days + 59 days up to March 1, 1993. 1900 has no February 29, so
    // 02/28 is 58 and 03/01 is 59. Two-digit years from 78 mean 19xx and up to 77 mean 20xx.
    // Formats without a day count from the first of the month, and 65535 is the last count that 16
    // bits hold.
    const Count_Case cases[] = {
        {"01/01/00", 1, 36524},   {"03/01/93", 1, 34027},   {"030193", 1, 34027},
        {"01/01/1900", 2, 0},     {"01/31/1900", 2, 30},    {"02/01/1900", 2, 31},
        {"02/28/1900", 2, 58},    {"03/01/1900", 2, 59},    {"12/31/1999", 2, 36523},
        {"01/01/78", 1, 28489},   {"12/31/77", 1, 65013},   {"03/15/91", 1, 33310},
        {"03/93", 3, 34027},      {"03/1993", 4, 34027},    {"01/03/93", 5, 34027},
        {"01/03/1993", 6, 34027}, {"06/06/2079", 2, 65535},
    };
    for (const auto& c : cases) EXPECT_EQ(Day_Number(c.Text, c.Format), c.Count) << c.Text << " format " << c.Format;
}

struct Text_Case {
    int Count;
    int Format;
    const char* Text;
};

TEST_F(Dates, DayNumberTextTurnsCountsBackIntoDates)
{
    // Count 0 gives blanks between the slashes, although the text 01/01/1900 counts as 0. An
    // unknown format gives blanks for 0 and an empty text otherwise.
    const Text_Case cases[] = {
        {34027, 1, "03/01/93"}, {34027, 2, "03/01/1993"}, {34027, 3, "03/93"},     {34027, 4, "03/1993"},
        {34027, 5, "01/03/93"}, {34027, 6, "01/03/1993"}, {36524, 1, "01/01/00"},  {36524, 2, "01/01/2000"},
        {59, 2, "03/01/1900"},  {58, 2, "02/28/1900"},    {31, 2, "02/01/1900"},   {30, 2, "01/31/1900"},
        {1, 2, "01/02/1900"},   {65535, 2, "06/06/2079"}, {0, 1, "  /  /  "},      {0, 2, "  /  /    "},
        {0, 3, "  /  "},        {0, 4, "  /    "},        {0, 5, "  /  /  "},      {0, 6, "  /  /    "},
        {0, 7, "  /  "},        {34027, 7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Day_Number_Text(static_cast<uint16_t>(c.Count), c.Format), c.Text) << c.Count << " format " << c.Format;
}

TEST_F(Dates, EveryDayCountSurvivesTheRoundTrip)
{
    // Starts at 1 because 0 turns into a blank date. The counter is an int: a 16-bit one would
    // wrap at 65535 and the loop would not end.
    for (int n = 1; n <= 65535; ++n) {
        std::string text = Day_Number_Text(static_cast<uint16_t>(n), 2);
        ASSERT_EQ(Day_Number(text, 2), n) << text;
        // 65378 is 12/31/2078, the last date accepted as valid, while day counts run on to June 6,
        // 2079.
        ASSERT_TRUE(Date_Is_Valid(text, 2) || n > 65378) << text;
    }
    // Two-digit years cover 1978 to 2077.
    for (int n = 28489; n <= 65013; ++n)
        ASSERT_EQ(Day_Number(Day_Number_Text(static_cast<uint16_t>(n), 1), 1), n) << n;
}

TEST_F(Dates, DateTextExpandsOrShortensTheYear)
{
    // The arguments are day, month, year, so 5, 3 is March 5. A full year loses its century in the
    // short formats; a two-digit one gains it by the same split at 78, so 77 becomes 2077.
    EXPECT_EQ(Date_Text(5, 3, 1993, 1), "03/05/93");
    EXPECT_EQ(Date_Text(5, 3, 2005, 1), "03/05/05");
    EXPECT_EQ(Date_Text(5, 3, 93, 2), "03/05/1993");
    EXPECT_EQ(Date_Text(5, 3, 78, 2), "03/05/1978");
    EXPECT_EQ(Date_Text(5, 3, 77, 4), "03/2077");
    EXPECT_EQ(Date_Text(5, 3, 5, 6), "05/03/2005");
    EXPECT_EQ(Date_Text(5, 3, 1993, 3), "03/93");
    EXPECT_EQ(Date_Text(5, 3, 1993, 5), "05/03/93");
    EXPECT_EQ(Date_Text(5, 3, 1993, 9), "");
}

TEST_F(Dates, DateIsValidChecksDaysMonthsAndYears)
{
    struct Case {
        const char* Text;
        int Format;
        bool Valid;
    };
    // Leap years follow the century rule: February 29 is refused for 1900 and accepted for 2000,
    // which is also what year 00 means. Blank, empty and non-numeric texts are refused like
    // impossible days.
    const Case cases[] = {
        {"02/29/00", 1, true},     {"02/29/93", 1, false},   {"04/31/93", 1, false},   {"13/01/93", 1, false},
        {"04/30/93", 1, true},     {"02/28/93", 1, true},    {"02/29/92", 1, true},    {"12/31/93", 1, true},
        {"00/10/93", 1, false},    {"01/00/93", 1, false},   {"01/32/93", 1, false},   {"  /  /  ", 1, false},
        {"", 1, false},            {"ab/cd/ef", 1, false},   {"02/29/1900", 2, false}, {"02/29/2000", 2, true},
        {"12/31/2078", 2, true},   {"01/01/2079", 2, false}, {"12/31/1899", 2, false}, {"29/02/00", 5, true},
        {"31/04/93", 5, false},    {"02/93", 3, true},       {"13/1993", 4, false},    {"06/31/1993", 2, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Date_Is_Valid(c.Text, c.Format), c.Valid) << c.Text << " format " << c.Format;
}

TEST_F(Dates, ClockTextShowsTwelveHourTime)
{
    struct Case {
        int H, M, S;
        const char* Text;
    };
    // The hour after midnight is 0, not 12. Afternoon hours below 10 get a leading blank and
    // morning ones do not, so " 1:05:03 p.m." has 13 characters and "9:05:03 a.m." has 12.
    const Case cases[] = {
        {13, 7, 9, " 1:07:09 p.m."},  {12, 0, 0, "12:00:00 p.m."}, {0, 30, 0, "0:30:00 a.m."},
        {9, 5, 3, "9:05:03 a.m."},    {13, 5, 3, " 1:05:03 p.m."}, {22, 0, 0, "10:00:00 p.m."},
        {23, 59, 59, "11:59:59 p.m."}, {11, 59, 59, "11:59:59 a.m."},
    };
    for (const auto& c : cases) {
        Clock_Set(1993, 3, 8, c.H, c.M, c.S);
        EXPECT_EQ(Clock_Text(), c.Text);
    }
}

TEST_F(Dates, LongDateNamesWeekdayAndMonth)
{
    EXPECT_EQ(Long_Date(), "Friday March 15, 1991");
    Clock_Set(1993, 3, 8, 9, 0, 0);
    EXPECT_EQ(Long_Date(), "Monday March 8, 1993");
    Clock_Set(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(Long_Date(), "Saturday January 1, 2000");
    Clock_Set(1997, 12, 31, 23, 0, 0);
    EXPECT_EQ(Long_Date(), "Wednesday December 31, 1997");
}

TEST_F(Dates, TodayNumberFollowsTheClock)
{
    // 33310 is March 15, 1991, the preset date, the same count as in the table of the first test.
    EXPECT_EQ(Today_Number(), 33310);
    Clock_Set(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(Today_Number(), 36524);
}

TEST_F(Dates, ShowClockWritesAtTheClockSettings)
{
    Clock_Defaults();
    Show_Clock();
    EXPECT_EQ(Screen_Text(67, 1, 13), "10:00:00 a.m.");
    EXPECT_EQ(Attr_At(67, 1), 15);
    EXPECT_EQ(Attr_At(79, 1), 15);
    Clock_Col = 34;
    Clock_Row = 3;
    Clock_Fg = 15;
    Clock_Bg = 1;
    Clock_Set(1991, 3, 15, 13, 7, 9);
    Show_Clock();
    EXPECT_EQ(Screen_Text(34, 3, 13), " 1:07:09 p.m.");
    // An attribute is the foreground plus 16 times the background, here 15 on 1.
    EXPECT_EQ(Attr_At(34, 3), 15 + 16);
}

TEST_F(Dates, TheClockCoversTheSameCellsWhateverItsLength)
{
    Clock_Col = 34;
    Clock_Row = 3;
    Clock_Fg = 15;
    Clock_Bg = 1;
    Clock_Set(1993, 3, 8, 23, 59, 59);
    Show_Clock();
    EXPECT_EQ(Screen_Text(34, 3, 13), "11:59:59 p.m.");
    // Midnight shortens the text from 13 characters to 12, so the last character of the earlier
    // time has to be blanked.
    Clock_Set(1993, 3, 9, 0, 0, 0);
    Show_Clock();
    // One character shorter: the last cell is a blank in the clock's colours, not a stray ".".
    EXPECT_EQ(Screen_Text(34, 3, 13), "0:00:00 a.m. ");
    EXPECT_EQ(Attr_At(46, 3), 15 + 16);
}

TEST_F(Dates, TheDateBandFollowsTheDayWhileTheProgramWaits)
{
    Clock_Set(1993, 3, 8, 23, 59, 58);
    Draw_Status_Line();
    // The band is 29 cells wide with the date centred. The 20 characters here leave 4 blanks
    // before and 5 after; Tuesday's 21 leave 4 on both sides.
    EXPECT_EQ(Screen_Text(26, 2, 29), "    Monday March 8, 1993     ");
    // Three seconds from 23:59:58 lead to 0:00:01 of the next day while Next_Key is still waiting
    // for the x.
    Type("{Wait 3}x");
    // The :: is needed inside a fixture, because the gtest base class has a member named Run that
    // would be found first.
    ASSERT_TRUE(::Run([] { EXPECT_EQ(Next_Key(), 'x'); }).Returned);
    EXPECT_EQ(Screen_Text(26, 2, 29), "    Tuesday March 9, 1993    ") << Screen_Dump();
    // Column 26 is a margin blank and column 30 the first letter of the date, so the two have
    // different colours.
    EXPECT_EQ(Attr_At(26, 2), Make_Attr(15, 15));
    EXPECT_EQ(Attr_At(30, 2), Make_Attr(0, 7));
    EXPECT_EQ(Screen_Text(34, 3, 13), "0:00:01 a.m. ");
}

TEST_F(Dates, ErrorBeepSoundsTwoTonesThenSilence)
{
    Error_Beep();
    ASSERT_EQ(Sound_Log.size(), 3u);
    EXPECT_EQ(Sound_Log[0].Hertz, 800);
    EXPECT_EQ(Sound_Log[1].Hertz, 600);
    EXPECT_EQ(Sound_Log[2].Hertz, 0);
    // The first tone lasts 150 ms and the second 100 ms; the entry with 0 hertz ends the sound.
    // The whole sequence counts as one beep.
    EXPECT_EQ(Sound_Log[1].At_Ms - Sound_Log[0].At_Ms, 150);
    EXPECT_EQ(Sound_Log[2].At_Ms - Sound_Log[1].At_Ms, 100);
    EXPECT_EQ(Beep_Count(), 1);
}

TEST_F(Dates, PrinterIsReadyWhenItsStreamCanBeWritten)
{
    EXPECT_EQ(Printer_Status(), 0);
    EXPECT_TRUE(Printer_Ready());
}

}  // namespace
