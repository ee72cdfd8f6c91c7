// The posting rules: which totals cells a record's amount counts in, and what a month index cell
// holds. Every writer and checker of the totals and index files follows these and nothing else.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Record sizes and counts of the totals and index files.
constexpr long Total_Size = 6;          // one Real48
constexpr long Index_Size = 2;          // one 16-bit integer
constexpr int Account_Total_Records = 100;  // ExpTotal.Dat and each month file
constexpr int Receipt_Total_Records = 13;   // RecTotal.Dat (record 0 stays 0)
constexpr int Index_Records = 12;
constexpr int16_t No_Index = 9999;      // a month index with no record yet

// The totals files a record's amount is added to.
enum class Totals_Book {
    Expense_Year,    // ExpTotal.Dat, one cell per account
    Expense_Month,   // the month's Expnse<MM>.Dat, one cell per account
    Receipt_Year,    // RecTotal.Dat, one cell per month (1..12)
};

// One cell a record counts in: the file (with the month for the month files) and its record.
struct Posting_Cell {
    Totals_Book Book;
    int Month;    // 1..12 for Expense_Month, else 0
    int Record;
    bool operator==(const Posting_Cell&) const = default;
};

// The totals record of an account number: its value, 0 when it is not a number from 0 to 99.
int Account_Record_No(const std::string& account);
// An expense's amount counts in its account's year total, and in the account's total of its month
// when its stored date names a month (1..12); a damaged month counts in the year total only.
std::vector<Posting_Cell> Expense_Postings(const std::string& account, const std::string& stored_date);
// A receipt's amount (the taxes collected are not takings) counts in its month's cell of the
// receipt totals; a damaged month counts nowhere, since record 0 stays 0.
std::vector<Posting_Cell> Receipt_Postings(const std::string& stored_date);
// The same cells written to an array (the passes over every record make no vector a record):
// their number is returned.
constexpr int Most_Posting_Cells = 2;
int Expense_Posting_Cells(const std::string& account, const std::string& stored_date,
                          Posting_Cell (&cells)[Most_Posting_Cells]);
int Receipt_Posting_Cells(const std::string& stored_date, Posting_Cell (&cells)[Most_Posting_Cells]);

// The month index: cell month - 1 holds the number (from 0) of the first record of that month in
// file order, or No_Index. A cell holds only a number it reads back as itself: 0..32767 but 9999
// (a larger one would wrap to a negative number, 9999 would read as "none yet"). A month whose
// first record has a number past that keeps No_Index until a record whose number fits.
constexpr long Index_Limit = INT16_MAX;
bool Index_Can_Hold(long record_no);
// The cell after a record of its month with this number is saved.
int16_t Index_After_Save(int16_t held, long record_no);
// The cell for a month from the record numbers of its records in file order.
int16_t Index_For_Month(const std::vector<long>& month_records);
