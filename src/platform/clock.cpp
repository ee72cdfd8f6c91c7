/*
 * Tells the time and pauses, either by the system clock or by a fake one that moves only when
 * told. Clock_Set switches to the fake one, and nothing here switches back. From then on
 * Clock_Sleep_Ms adds the pause to it instead of waiting.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
bool Fake = false;
// Fake clock: milliseconds since the epoch of the moment set.
long long Fake_Ms = 0;
Clock_Sleep_Hook Sleep_Hook = nullptr;
}  // namespace

ClockRec Clock_Now()
{
    std::tm tm{};
    if (Fake) {
        // Clock_Set builds the moment with timegm, so gmtime_r gives a valid date back unchanged
        // whatever the local time zone.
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

long long Clock_Ms()
{
    if (Fake) return Fake_Ms;
    // The steady clock has no fixed starting date: only the difference between two readings means
    // something, and not across a Clock_Set.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Clock_Sleep_Ms(long ms)
{
    if (ms <= 0) return;
    if (Fake) {
        Fake_Ms += ms;
        // The time has already moved when the hook runs, so it sees the end of the pause.
        if (Sleep_Hook) Sleep_Hook(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Clock_Set_Sleep_Hook(Clock_Sleep_Hook hook) { Sleep_Hook = hook; }
