// The calendar: one month at a time, paged by month and by year. Owns the month shown.
#pragma once
#include <cstdint>

extern int16_t Calendar_Month, Calendar_Year;

// The whole calendar screen, starting at today's month; returns on Esc.
void Show_Calendar();
// Shows the given month, normalising a month of 0 or above 12 into the year before or after.
void Set_Calendar(int month, int year);

// Gregorian rules: 0 = Sunday .. 6 = Saturday; the length of a month of a year.
int Calendar_Weekday(int day, int month, int year);
int Calendar_Month_Days(int month, int year);
