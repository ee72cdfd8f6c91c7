// The date codec: typed, stored, shown and ISO forms, the two-digit year rule and the calendar.
#include <gtest/gtest.h>

#include <string>

#include "core/dates.h"

TEST(Date_Codec, FormsOfARecordDate)
{
    struct Case {
        const char* Typed;
        const char* Stored;
        const char* Shown;
        const char* Iso;   // empty: names no day
    };
    const Case cases[] = {
        {"010591", "910105", "01/05/1991", "1991-01-05"},
        {"122426", "261224", "12/24/2026", "2026-12-24"},
        {"022900", "000229", "02/29/2000", "2000-02-29"},
        {"123177", "771231", "12/31/2077", "2077-12-31"},
        {"010178", "780101", "01/01/1978", "1978-01-01"},
        {"022999", "990229", "02/29/1999", ""},   // 1999 has no 29 February
        {"133191", "911331", "13/31/1991", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(Stored_Date(c.Typed), c.Stored);
        EXPECT_EQ(Typed_Date(c.Stored), c.Typed);
        EXPECT_EQ(Shown_Date(c.Stored), c.Shown);
        EXPECT_EQ(Report_Date(c.Stored), std::string(c.Shown).substr(0, 6) + std::string(c.Stored).substr(0, 2));
        Calendar_Date d;
        bool names_a_day = Parse_Stored_Date(c.Stored, d);
        EXPECT_EQ(names_a_day ? Iso_Date(d) : "", c.Iso);
    }
    // A damaged year has no century; a short typed date has no year.
    EXPECT_EQ(Shown_Date("A10105"), "01/05/A1");
    EXPECT_EQ(Stored_Date("0105"), "0105");
    EXPECT_EQ(Report_Date("9101"), "01//91") << "as far as the stored form goes";
    Calendar_Date d;
    EXPECT_FALSE(Parse_Stored_Date("91010", d));
    EXPECT_FALSE(Parse_Stored_Date("9101x5", d));
}

TEST(Date_Codec, StoredDatesOrderAcrossTheCentury)
{
    EXPECT_LT(Compare_Stored_Dates("991231", "000101"), 0);
    EXPECT_GT(Compare_Stored_Dates("770101", "780101"), 0) << "77 is 2077, after 1978";
    EXPECT_EQ(Compare_Stored_Dates("910105", "910105"), 0);
    EXPECT_LT(Compare_Stored_Dates("910105", "911231"), 0);
    Calendar_Date a, b;
    ASSERT_TRUE(Parse_Stored_Date("991231", a));
    ASSERT_TRUE(Parse_Stored_Date("000101", b));
    EXPECT_LT(Date_Key(a), Date_Key(b));
}

TEST(Calendar, LeapYearsMonthLengthsAndWeekdays)
{
    EXPECT_TRUE(Is_Leap_Year(2000));
    EXPECT_FALSE(Is_Leap_Year(1900));
    EXPECT_TRUE(Is_Leap_Year(2024));
    EXPECT_FALSE(Is_Leap_Year(2026));
    EXPECT_EQ(Days_In_Month(2, 2000), 29);
    EXPECT_EQ(Days_In_Month(2, 1900), 28);
    EXPECT_EQ(Days_In_Month(4, 2026), 30);
    EXPECT_EQ(Days_In_Month(0, 2026), 0);
    EXPECT_EQ(Days_In_Month(13, 2026), 0);
    EXPECT_EQ(Weekday_Of(1, 1, 1900), 1);     // a Monday
    EXPECT_EQ(Weekday_Of(25, 12, 2026), 5);   // a Friday
    EXPECT_EQ(Weekday_Of(29, 2, 2000), 2);    // a Tuesday
    EXPECT_EQ(Weekday_Of(31, 4, 2026), Weekday_Of(1, 5, 2026)) << "a day past the month's end runs on";
    EXPECT_EQ(Weekday_Name(5), "Friday");
    EXPECT_EQ(Weekday_Name(7), "");
    EXPECT_EQ(Month_Name(12), "December");
    EXPECT_EQ(Month_Name(0), "");
}

// The day a statement line or a record names, and the distance between two such days that the
// import's matching measures: real days of 1900..2099 only, counted as Day_Number counts them.
TEST(Calendar, RealDaysAndTheirCounts)
{
    struct Case {
        int Year, Month, Day;
        bool Real;
    };
    const Case cases[] = {
        {2000, 2, 29, true},  {1999, 2, 29, false}, {1900, 2, 29, false}, {2026, 4, 31, false},
        {2026, 12, 31, true}, {1900, 1, 1, true},   {2099, 12, 31, true}, {1899, 12, 31, false},
        {2100, 1, 1, false},  {2026, 13, 1, false}, {2026, 0, 10, false}, {2026, 5, 0, false},
        {2026, 5, 32, false}, {-5, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" + std::to_string(c.Day));
        EXPECT_EQ(Real_Day(c.Year, c.Month, c.Day), c.Real);
        if (c.Real && c.Year < 2079) {   // beyond 2078 the count is past what a day number holds
            EXPECT_EQ(Day_Count(c.Year, c.Month, c.Day), Day_Number(Date_Text(c.Day, c.Month, c.Year, 2), 2));
        }
    }
    EXPECT_EQ(Day_Count(1900, 1, 1), 0);
    EXPECT_EQ(Day_Count(2000, 3, 1) - Day_Count(2000, 2, 28), 2) << "2000 is a leap year";
    EXPECT_EQ(Day_Count(2100, 3, 1) - Day_Count(2100, 2, 28), 1);
    EXPECT_EQ(Day_Count(2000, 1, 1) - Day_Count(1999, 12, 25), 7) << "across the century";
}

TEST(Date_Codec, StoredAndTypedDatesAsDays)
{
    struct Case {
        const char* Text;
        const char* Iso;   // empty: names no day
    };
    // Stored YYMMDD, the two-digit year rule deciding the century.
    const Case stored[] = {{"000229", "2000-02-29"}, {"991231", "1999-12-31"}, {"771231", "2077-12-31"},
                           {"990229", ""},           {"001301", ""},           {"00010", ""},
                           {"0001011", ""},          {"00 101", ""},           {"-00101", ""}};
    for (const Case& c : stored) {
        SCOPED_TRACE(c.Text);
        int day = -1;
        bool real = Stored_Day_Count(c.Text, day);
        EXPECT_EQ(real, *c.Iso != 0);
        Calendar_Date d;
        if (real && Parse_Stored_Date(c.Text, d)) {
            EXPECT_EQ(Iso_Date(d), c.Iso);
            EXPECT_EQ(day, Day_Count(d.Year, d.Month, d.Day));
        }
    }
    int a = 0, b = 0;
    ASSERT_TRUE(Stored_Day_Count("000103", a));
    ASSERT_TRUE(Stored_Day_Count("991229", b));
    EXPECT_EQ(a - b, 5);

    // Typed MM/DD/YY, as --since takes it: the slashes may be left out, nothing else may.
    const Case typed[] = {{"12/24/26", "2026-12-24"}, {"122426", "2026-12-24"}, {"02/29/00", "2000-02-29"},
                          {"01/01/78", "1978-01-01"}, {"02/29/99", ""},         {"12/24/2026", ""},
                          {"12-24-26", ""},           {"1224", ""},             {"", ""},
                          {"13/01/26", ""},           {"ab/cd/ef", ""}};
    for (const Case& c : typed) {
        SCOPED_TRACE(c.Text);
        Calendar_Date d;
        bool real = Parse_Typed_Date(c.Text, d);
        EXPECT_EQ(real ? Iso_Date(d) : "", c.Iso);
    }
}
