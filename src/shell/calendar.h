// The calendar: one month at a time, paged by month and by year. Owns the month shown.
#pragma once
#include <cstdint>

// The month on the screen (month 1..12 and year).
struct Calendar_Page {
    int Month = 1, Year = 1900;
};
Calendar_Page Calendar_Shown();

// The whole calendar screen, starting at today's month; returns on Esc.
void Show_Calendar();
// Shows the given month, normalising a month of 0 or above 12 into the year before or after.
void Set_Calendar(int month, int year);
