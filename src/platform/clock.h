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
