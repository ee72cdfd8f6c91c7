// The calendar: one month at a time, paged by month and by year. Owns the month shown.
#pragma once
#include <cstdint>

extern int16_t Calendar_Month, Calendar_Year;

// The whole calendar screen, starting at today's month; returns on Esc.
void Show_Calendar();
// Shows the given month, normalising a month of 0 or above 12 into the year before or after.
void Set_Calendar(int month, int year);
