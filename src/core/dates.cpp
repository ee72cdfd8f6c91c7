// Day counts from 1 January 1900, date texts and the record date forms.
#include "core/dates.h"

#include <chrono>
#include <cstdio>

#include "core/text.h"

namespace {
namespace chr = std::chrono;

chr::year_month_day Calendar_Day(int day, int month, int year)
{
    return chr::year_month_day{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                               chr::day{static_cast<unsigned>(day)}};
}
}  // namespace

int Expand_Year(int two_digit_year) { return two_digit_year < 78 ? two_digit_year + 2000 : two_digit_year + 1900; }

bool Is_Leap_Year(int year) { return chr::year{year}.is_leap(); }

int Days_In_Month(int month, int year)
{
    if (month < 1 || month > 12) return 0;
    chr::year_month_day_last last{chr::year{year}, chr::month_day_last{chr::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int Weekday_Of(int day, int month, int year)
{
    // Through the day count, so that a day past the month's end (31 April) runs on into the next.
    chr::sys_days first = chr::sys_days{Calendar_Day(1, month, year)};
    return static_cast<int>(chr::weekday{first + chr::days{day - 1}}.c_encoding());
}

std::string Month_Name(int month)
{
    static const char* months[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? months[month - 1] : "";
}

std::string Weekday_Name(int weekday)
{
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return weekday >= 0 && weekday <= 6 ? days[weekday] : "";
}

namespace {
// Years as typed: two digits by the rule above, three as years after 1900, four as they stand.
int Full_Year(int y)
{
    if (y < 100) return Expand_Year(y);
    if (y <= 999) return y + 1900;
    return y;
}

// Day, month and year from the digits of a date text in the given format (year not expanded).
void Split_Date(const std::string& date, int format, int& d, int& m, int& y)
{
    std::string dg = Digits_Only(date);
    auto num = [&](int start, int len) { return static_cast<int>(Text_To_Int(Mid_Part(dg, start, len))); };
    d = 1;
    m = 0;
    y = 0;
    switch (format) {
    case 1: m = num(1, 2); d = num(3, 2); y = num(5, 2); break;
    case 2: m = num(1, 2); d = num(3, 2); y = num(5, 4); break;
    case 3: m = num(1, 2); y = num(3, 2); break;
    case 4: m = num(1, 2); y = num(3, 4); break;
    case 5: d = num(1, 2); m = num(3, 2); y = num(5, 2); break;
    case 6: d = num(1, 2); m = num(3, 2); y = num(5, 4); break;
    default: break;
    }
}

std::string Two(int v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string Four(int v)
{
    std::string s = std::to_string(v);
    while (s.size() < 4) s = "0" + s;
    return s;
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The century of a stored date, from its two-digit year; 0 when the year is not two digits.
int Century_Of(const std::string& date)
{
    if (date.size() < 2 || !Is_Digit(date[0]) || !Is_Digit(date[1])) return 0;
    // Expand_Year's century, without the division: every range and detail list asks it twice a record.
    return (date[0] - '0') * 10 + (date[1] - '0') < 78 ? 20 : 19;
}
}  // namespace

uint16_t Day_Number(const std::string& date, int format)
{
    int d, m, y;
    Split_Date(date, format, d, m, y);
    y = Full_Year(y);
    // The count of the old day-number arithmetic, kept for texts that name no real day (a 31st of
    // a short month runs on into the next), which a calendar type would refuse.
    if (y == 1900 && m == 1) return static_cast<uint16_t>(d - 1);
    if (y == 1900 && m == 2) return static_cast<uint16_t>(d + 30);
    int mm, yy;
    if (m > 2) {
        mm = m - 3;
        yy = y;
    } else {
        mm = m + 9;
        yy = y - 1;
    }
    int32_t count = ((yy - 1900) * 1461) / 4 + (mm * 153 + 2) / 5 + d + 58;
    return static_cast<uint16_t>(count);
}

std::string Date_Text(int day, int month, int year, int format)
{
    switch (format) {
    case 1: case 3: case 5:
        if (year >= 100) year %= 100;
        break;
    case 2: case 4: case 6:
        if (year < 1900) year = year > 77 ? year + 1900 : year + 2000;
        break;
    default: return "";
    }
    switch (format) {
    case 1: return Two(month) + "/" + Two(day) + "/" + Two(year);
    case 2: return Two(month) + "/" + Two(day) + "/" + Four(year);
    case 3: return Two(month) + "/" + Two(year);
    case 4: return Two(month) + "/" + Four(year);
    case 5: return Two(day) + "/" + Two(month) + "/" + Two(year);
    case 6: return Two(day) + "/" + Two(month) + "/" + Four(year);
    }
    return "";
}

std::string Day_Number_Text(uint16_t n, int format)
{
    if (n == 0) {
        switch (format) {
        case 1: case 5: return "  /  /  ";
        case 2: case 6: return "  /  /    ";
        case 3: return "  /  ";
        case 4: return "  /    ";
        default: return "  /  ";
        }
    }
    // Day counts go through 28 February 1900 as the old arithmetic counted them and on the
    // calendar from 1 March 1900 (day 59), where the two agree.
    int d, m, y;
    if (n > 58) {
        chr::year_month_day ymd{chr::sys_days{Calendar_Day(1, 3, 1900)} + chr::days{n - 59}};
        y = static_cast<int>(ymd.year());
        m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    } else if (n >= 31) {
        y = 1900;
        m = 2;
        d = n - 30;
    } else {
        y = 1900;
        m = 1;
        d = n + 1;
    }
    return Date_Text(d, m, y, format);
}

bool Date_Is_Valid(const std::string& date, int format)
{
    int d, m, y;
    Split_Date(date, format, d, m, y);
    y = Full_Year(y);
    if (!(y <= 99 || y >= 1900) || y > 2078) return false;
    return m >= 1 && m <= 12 && d >= 1 && d <= Days_In_Month(m, y);
}

std::string Stored_Date(const std::string& typed) { return Mid_Part(typed, 5, 2) + Left_Part(typed, 4); }

std::string Typed_Date(const std::string& stored) { return Mid_Part(stored, 3, 4) + Mid_Part(stored, 1, 2); }

std::string Shown_Date(const std::string& stored)
{
    std::string year = Mid_Part(stored, 1, 2);
    // A damaged year has no century to give; it is shown as it stands.
    if (year.size() == 2 && Is_Digit(year[0]) && Is_Digit(year[1])) year = Int_Text(Expand_Year(Text_To_Int(year)));
    return Mid_Part(stored, 3, 2) + "/" + Mid_Part(stored, 5, 2) + "/" + year;
}

std::string Report_Date(const std::string& stored)
{
    std::string text;
    Append_Report_Date(text, stored);
    return text;
}

void Append_Report_Date(std::string& line, const std::string& stored)
{
    if (stored.size() >= 6) {   // the usual case, in one append
        const char text[8] = {stored[2], stored[3], '/', stored[4], stored[5], '/', stored[0], stored[1]};
        line.append(text, sizeof text);
        return;
    }
    auto part = [&](size_t at) {
        if (at < stored.size()) line.append(stored, at, 2);
    };
    part(2);
    line += '/';
    part(4);
    line += '/';
    part(0);
}

int Month_Of_Stored(const std::string& stored)
{
    // Two digits, as every sound date holds: the number without the general reading.
    if (stored.size() >= 4 && Is_Digit(stored[2]) && Is_Digit(stored[3])) return (stored[2] - '0') * 10 + (stored[3] - '0');
    return Text_To_Int(Mid_Part(stored, 3, 2));
}

int Compare_Stored_Dates(const std::string& a, const std::string& b)
{
    int ca = Century_Of(a), cb = Century_Of(b);
    if (ca && cb && ca != cb) return ca < cb ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool Parse_Stored_Date(std::string_view stored, Calendar_Date& date)
{
    if (stored.size() != 6) return false;
    for (char c : stored)
        if (!Is_Digit(c)) return false;
    auto two = [&](size_t at) { return (stored[at] - '0') * 10 + (stored[at + 1] - '0'); };
    date.Year = Expand_Year(two(0));
    date.Month = two(2);
    date.Day = two(4);
    return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= Days_In_Month(date.Month, date.Year);
}

std::string Iso_Date(const Calendar_Date& d)
{
    if (d.Year < 0 || d.Year > 9999 || d.Month < 0 || d.Month > 99 || d.Day < 0 || d.Day > 99) {
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
        return text;
    }
    // Written digit by digit: the exports write one for every record.
    char text[10] = {char('0' + d.Year / 1000), char('0' + d.Year / 100 % 10), char('0' + d.Year / 10 % 10),
                     char('0' + d.Year % 10), '-', char('0' + d.Month / 10), char('0' + d.Month % 10), '-',
                     char('0' + d.Day / 10), char('0' + d.Day % 10)};
    return std::string(text, sizeof text);
}

int Date_Key(const Calendar_Date& d) { return d.Year * 10000 + d.Month * 100 + d.Day; }

bool Real_Day(int year, int month, int day)
{
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return Calendar_Day(day, month, year).ok();
}

int Day_Count(int year, int month, int day)
{
    static const chr::sys_days first = Calendar_Day(1, 1, 1900);
    return static_cast<int>((chr::sys_days{Calendar_Day(day, month, year)} - first).count());
}

bool Stored_Day_Count(const std::string& stored, int& day)
{
    Calendar_Date d;
    if (!Parse_Stored_Date(stored, d)) return false;
    day = Day_Count(d.Year, d.Month, d.Day);
    return true;
}

bool Parse_Typed_Date(const std::string& text, Calendar_Date& date)
{
    std::string digits;
    for (char c : text)
        if (c != '/') digits += c;
    return digits.size() == 6 && Parse_Stored_Date(Stored_Date(digits), date);
}

namespace {
bool Two_Digits(const std::string& part)
{
    return part.size() == 2 && part[0] >= '0' && part[0] <= '9' && part[1] >= '0' && part[1] <= '9';
}
}  // namespace

bool Entry_Month_Valid(const std::string& month) { return Two_Digits(month) && month >= "01" && month <= "12"; }

bool Entry_Day_Valid(const std::string& month, const std::string& day, const std::string& year)
{
    bool short_month = month == "04" || month == "06" || month == "09" || month == "11";
    bool leap = Two_Digits(year) && Is_Leap_Year(Expand_Year(std::stoi(year)));
    return Two_Digits(day) && day >= "01" && day <= "31" && !(short_month && day > "30") && !(month == "02" && day > "29") &&
           !(month == "02" && day > "28" && !leap);
}

bool Entry_Year_Valid(const std::string& year) { return Two_Digits(year) && Expand_Year(std::stoi(year)) >= First_Entry_Year; }
