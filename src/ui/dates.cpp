// Day counts from 1 January 1900, date texts, the clock text, the printer status and the beep.
#include "ui/dates.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "ui/screen.h"
#include "ui/text.h"

std::string Today_Text;
int Clock_Col = 67, Clock_Row = 1, Clock_Fg = 15, Clock_Bg = 0, Printer_Port = 0;

void Clock_Defaults()
{
    Clock_Col = 67;
    Clock_Row = 1;
    Clock_Fg = 15;
    Clock_Bg = 0;
    Printer_Port = 0;
}

int Expand_Year(int two_digit_year) { return two_digit_year < 78 ? two_digit_year + 2000 : two_digit_year + 1900; }

bool Is_Leap_Year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Days_In_Month(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && Is_Leap_Year(year) ? 29 : days[month - 1];
}

int Weekday_Of(int day, int month, int year)
{
    // Days since 1 March of year 0 of the proleptic Gregorian calendar, so leap days fall last.
    long long y = month <= 2 ? year - 1LL : year;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long mp = (month + 9) % 12;
    long long doy = (153 * mp + 2) / 5 + day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long long days = era * 146097 + doe - 719468;   // 0 = 1 January 1970, a Thursday
    long long w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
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
}  // namespace

uint16_t Day_Number(const std::string& date, int format)
{
    int d, m, y;
    Split_Date(date, format, d, m, y);
    y = Full_Year(y);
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
    int d, m, y;
    if (n > 58) {
        int32_t c = 4 * static_cast<int32_t>(n) - 233;
        y = c / 1461 + 1900;
        int32_t dd = (c % 1461) / 4;
        int32_t t = 5 * dd + 2;
        m = t / 153;
        d = (t % 153) / 5 + 1;
        if (m > 9) {
            m -= 9;
            y += 1;
        } else {
            m += 3;
        }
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
    if (d < 1 || d > 31 || m < 1 || m > 12) return false;
    if (!(y <= 99 || y >= 1900) || y > 2078) return false;
    if (m == 4 || m == 6 || m == 9 || m == 11) return d <= 30;
    if (m == 2) return d <= 28 || (d == 29 && Is_Leap_Year(y));
    return true;
}

uint16_t Today_Number()
{
    ClockRec c = Clock_Now();
    return Day_Number(Date_Text(c.Day, c.Month, c.Year, 1), 1);
}

std::string Clock_Text()
{
    ClockRec c = Clock_Now();
    std::string tail = Joined(":", Two(c.Minute), ":", Two(c.Second));
    if (c.Hour > 12) {
        int h = c.Hour - 12;
        return Joined(h < 10 ? " " : "", std::to_string(h), tail, " p.m.");
    }
    if (c.Hour == 12) return "12" + tail + " p.m.";
    return std::to_string(c.Hour) + tail + " a.m.";
}

std::string Month_Name(int month)
{
    static const char* months[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? months[month - 1] : "";
}

std::string Long_Date()
{
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    ClockRec c = Clock_Now();
    return std::string(days[c.Weekday]) + " " + Month_Name(c.Month) + " " + std::to_string(c.Day) + ", " +
           std::to_string(c.Year);
}

// Always the same cells: padded to the longest time ("12:00:00 p.m."), so a shorter one after
// midnight leaves no character of the longer one behind.
void Show_Clock() { Put_Text(Clock_Col, Clock_Row, Clock_Fg, Clock_Bg, Pad_Right(Clock_Text(), 13, ' ')); }

int Printer_Status() { return Host_Printer_Status(); }
bool Printer_Ready() { return Printer_Status() == 0; }

void Error_Beep()
{
    Sound_Tone(800);
    Sound_Delay(150);
    Sound_Tone(600);
    Sound_Delay(100);
    Sound_Silence();
}
