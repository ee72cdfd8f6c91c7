// Dates, time and devices: day counts (1 January 1900 = 0), date texts, the clock text, the printer
// status and the error beep.
#pragma once
#include <cstdint>
#include <string>

// Today's date as "MM/DD/YY", set at start-up and by the company screen.
extern std::string Today_Text;

// The one rule for two-digit years: 00..77 are 2000..2077, 78..99 are 1978..1999.
int Expand_Year(int two_digit_year);
// Gregorian calendar rules.
bool Is_Leap_Year(int year);
int Days_In_Month(int month, int year);          // 0 outside 1..12
int Weekday_Of(int day, int month, int year);    // 0 = Sunday .. 6 = Saturday

uint16_t Day_Number(const std::string& date, int format);
std::string Day_Number_Text(uint16_t day_count, int format);
std::string Date_Text(int day, int month, int year, int format);
bool Date_Is_Valid(const std::string& date, int format);
uint16_t Today_Number();
std::string Clock_Text();
std::string Long_Date();
std::string Month_Name(int month);   // "January" .. "December"; empty outside 1..12

extern int Clock_Col, Clock_Row, Clock_Fg, Clock_Bg, Printer_Port;
void Clock_Defaults();
void Show_Clock();

int Printer_Status();
bool Printer_Ready();
void Error_Beep();
