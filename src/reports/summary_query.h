// The totals the summaries read, as queries of their own: the receipts of each month from the
// receipt month totals, and the expense accounts' totals of a year or month totals file. The
// summaries print what these return and the year chart draws it, so the two agree to the cent.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/query.h"
#include "core/money.h"

// The months of a receipt totals file: Month[m] for m = 1..Last (Last at most 12; a shorter file
// holds fewer months), and Year, their sum in month order.
struct Receipt_Months {
    Real48 Month[13];
    long Last = 0;
    Real48 Year;
};
// Empty when the file holds no month record.
Query_Result Read_Receipt_Months(const std::string& file, Receipt_Months& months);

// The highest account number of the lines of an account list (a line whose number is not one
// counts as 0).
int Highest_Account(const std::vector<std::string>& lines);

// The account totals of a totals file as the summaries take them: records 1 up to the highest
// account number (or the file's end); only positive totals count, accounts from
// First_Non_Deductible on apart.
struct Expense_Sums {
    Real48 All, Deductible, Non_Deductible;
};
// visit, when given, is told each counted account and its total, in account order.
using Account_Total_Visit = std::function<void(int account, Real48 total)>;
Query_Result Sum_Account_Totals(const std::string& file, int highest, Expense_Sums& sums,
                                const Account_Total_Visit& visit = {});
