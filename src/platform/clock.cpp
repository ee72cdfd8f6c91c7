#include "platform/clock.h"

#include <ctime>

namespace {
bool Fake = false;
// Fake clock: milliseconds since the epoch of the moment set.
long long Fake_Ms = 0;
}  // namespace

ClockRec Clock_Now()
{
    std::tm tm{};
    if (Fake) {
        std::time_t t = static_cast<std::time_t>(Fake_Ms / 1000);
        gmtime_r(&t, &tm);
    } else {
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &tm);
    }
    ClockRec c;
    c.Year = tm.tm_year + 1900;
    c.Month = tm.tm_mon + 1;
    c.Day = tm.tm_mday;
    c.Weekday = tm.tm_wday;
    c.Hour = tm.tm_hour;
    c.Minute = tm.tm_min;
    c.Second = tm.tm_sec;
    return c;
}

void Clock_Set(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    Fake = true;
    Fake_Ms = static_cast<long long>(timegm(&tm)) * 1000;
}

void Clock_Advance_Ms(long ms)
{
    if (Fake) Fake_Ms += ms;
}

bool Clock_Is_Fake() { return Fake; }

long long Clock_Fake_Ms() { return Fake_Ms; }
