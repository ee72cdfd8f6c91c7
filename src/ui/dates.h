// Dates, time and devices: day counts (1 January 1900 = 0), date texts, the clock text, the printer
// status and the error beep.
#pragma once
#include <cstdint>
#include <string>

// Today's date as "MM/DD/YY", set at start-up and by the company screen.
extern std::string Today_Text;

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
