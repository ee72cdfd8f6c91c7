// The system clock, through one place that tests can set and advance.
#pragma once

struct ClockRec {
    int Year, Month, Day, Weekday;   // weekday 0 = Sunday
    int Hour, Minute, Second;
};

ClockRec Clock_Now();
// Headless: fix the clock at a moment (weekday computed) and move it on.
void Clock_Set(int year, int month, int day, int hour, int minute, int second);
void Clock_Advance_Ms(long ms);
bool Clock_Is_Fake();

// Milliseconds on a clock that only goes forward (the fake clock's own when it is set), for
// measuring waits and how long work has run.
long long Clock_Ms();
// Waits ms milliseconds; on the fake clock it moves the clock on instead and calls the sleep hook
// (tests change the world there: a save that ends during a wait), so no test blocks.
void Clock_Sleep_Ms(long ms);
using Clock_Sleep_Hook = void (*)(long ms);
void Clock_Set_Sleep_Hook(Clock_Sleep_Hook hook);   // nullptr for none
