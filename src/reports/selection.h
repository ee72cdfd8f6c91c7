// The report selection screens: the date range window, the month, account, supplier and customer
// screens with their pick keys, and an account's line in the account list.
#pragma once
#include <string>

#include "data/query.h"
#include "reports/report_frame.h"

// The default range: from the start of the financial year to today. A financial year that does
// not start on 1 January began in the previous calendar year (worked out in four digits).
Date_Range Default_Date_Range();
// The date window (defaults as above, F10 ends it): the range in the stored form. A date that
// is no date gets the entry screens' message and is typed again; false when Esc left the window.
bool Enter_Date_Range(Date_Range& range);

// Each returns false (after its message window) when its list file is missing or empty, or when
// Esc left the screen; the report then ends. The month screen has no list.
bool Select_Month(Destination d, std::string& month);
bool Select_Account(Destination d, std::string& account);
bool Select_Supplier(Destination d, std::string& name);
bool Select_Customer(Destination d, std::string& name);

// The month name of "01".."12"; empty for anything else.
std::string Selected_Month_Name(const std::string& month);
// The first line of the account list that begins with the number (at most 25 characters); the
// number alone when no line does or the list cannot be read.
std::string Find_Account_Line(const std::string& number);
