// The one date codec of the books: day counts (1 January 1900 = 0), the date texts of the
// screens, the typed (MMDDYY), stored (YYMMDD), shown (MM/DD/YYYY) and ISO (YYYY-MM-DD) forms,
// and the two-digit year rule they all share. Pure: no clock, no files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The one rule for two-digit years: 00..77 are 2000..2077, 78..99 are 1978..1999.
int Expand_Year(int two_digit_year);
// Gregorian calendar rules.
bool Is_Leap_Year(int year);
int Days_In_Month(int month, int year);          // 0 outside 1..12
int Weekday_Of(int day, int month, int year);    // 0 = Sunday .. 6 = Saturday
std::string Month_Name(int month);   // "January" .. "December"; empty outside 1..12
std::string Weekday_Name(int weekday);   // "Sunday" .. "Saturday" for 0..6; empty otherwise

// Date texts in a numbered format: 1 MM/DD/YY, 2 MM/DD/YYYY, 3 MM/YY, 4 MM/YYYY, 5 DD/MM/YY,
// 6 DD/MM/YYYY. Separators in a text read are ignored; two-digit years follow Expand_Year.
uint16_t Day_Number(const std::string& date, int format);
std::string Day_Number_Text(uint16_t day_count, int format);
std::string Date_Text(int day, int month, int year, int format);
bool Date_Is_Valid(const std::string& date, int format);

// A record's date: typed MMDDYY on an entry screen, stored YYMMDD, shown MM/DD/YYYY with the
// century of the two-digit year rule (a damaged year is shown as it stands). A typed date shorter
// than six characters has no year.
std::string Stored_Date(const std::string& typed);
std::string Typed_Date(const std::string& stored);
std::string Shown_Date(const std::string& stored);
// A stored date as the reports show it, MM/DD/YY (characters 3-4, 5-6 and 1-2 of the stored form,
// as far as it has them); the second form appends it to a line being built.
std::string Report_Date(const std::string& stored);
void Append_Report_Date(std::string& line, const std::string& stored);
// The month (1..12) of a stored date: the value of its characters 3-4; 0 when not a number.
int Month_Of_Stored(const std::string& stored);
// Stored dates ordered by their expanded year, so that 000101 comes after 991231; dates of one
// century compare as their texts do. Negative, zero or positive like a text comparison.
int Compare_Stored_Dates(const std::string& a, const std::string& b);

// A stored date as a calendar date, the year by the two-digit year rule.
struct Calendar_Date {
    int Year = 0, Month = 0, Day = 0;
};
// False when the text is not six digits naming a real day.
bool Parse_Stored_Date(std::string_view stored, Calendar_Date& date);
std::string Iso_Date(const Calendar_Date& date);   // YYYY-MM-DD
// Orders dates across the century boundary (000101 after 991231).
int Date_Key(const Calendar_Date& date);

// A real day of the years the books and bank statements name: 1900..2099, the month 1..12, the
// day inside its month.
bool Real_Day(int year, int month, int day);
// Days from 1 January 1900 (the count Day_Number gives) of a real day; a distance between two
// dates is the difference of their counts.
int Day_Count(int year, int month, int day);
// The day count of a stored YYMMDD date; false when it is not six digits naming a real day.
bool Stored_Day_Count(const std::string& stored, int& day);
// A date given as MM/DD/YY, the slashes optional (as a command line takes it); false when it is
// not six digits naming a real day.
bool Parse_Typed_Date(const std::string& text, Calendar_Date& date);

// The parts of a typed entry date (MMDDYY split in two-digit texts), each checked as the entry
// screens and the report date windows check them: the month 01..12; the day inside its month (29
// February in leap years only); the year, two digits standing for First_Entry_Year or later.
constexpr int First_Entry_Year = 1989;
bool Entry_Month_Valid(const std::string& month);
bool Entry_Day_Valid(const std::string& month, const std::string& day, const std::string& year);
bool Entry_Year_Valid(const std::string& year);
