// Today and the clock: today's date text and day count, the clock text and its place on the
// screen. The calendar itself is core's (core/dates.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/dates.h"

// Today's date as "MM/DD/YY", set at start-up and by the company screen.
extern std::string Today_Text;

uint16_t Today_Number();
std::string Clock_Text();
std::string Long_Date();

extern int Clock_Col, Clock_Row, Clock_Fg, Clock_Bg;
void Clock_Defaults();
void Show_Clock();
