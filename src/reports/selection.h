// The report selection screens: the date range window, the month, account, supplier and customer
// screens with their pick keys, and an account's line in the account list.
#pragma once
#include <string>

#include "data/query.h"
#include "reports/report_frame.h"

// The default range: from the start of the financial year to today. A financial year that does
// not start on 1 January began in the previous calendar year (worked out in four digits).
Date_Range Default_Date_Range();
// The date window (defaults as above, F10 ends it); the range in the stored form.
Date_Range Enter_Date_Range();

// Each returns false (after its message window) when its list file is missing or empty; the
// report then ends. The month screen has no list and always gives its two-character entry.
bool Select_Month(Destination d, std::string& month);
bool Select_Account(Destination d, std::string& account);
bool Select_Supplier(Destination d, std::string& name);
bool Select_Customer(Destination d, std::string& name);

// The month name of "01".."12"; empty for anything else.
std::string Selected_Month_Name(const std::string& month);
// The first line of the account list that begins with the number (at most 25 characters); the
// number alone when no line does or the list cannot be read.
std::string Find_Account_Line(const std::string& number);
