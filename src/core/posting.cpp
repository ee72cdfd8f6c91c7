// The posting rules.
#include "core/posting.h"

#include "core/dates.h"
#include "core/text.h"

namespace {
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int Account_Record_No(const std::string& account)
{
    // Two digits, as nearly every record holds: the number without the general reading.
    if (account.size() == 2 && Is_Digit(account[0]) && Is_Digit(account[1])) return (account[0] - '0') * 10 + (account[1] - '0');
    // Other lengths come here: "7" and " 7" both give 7, while "7 " and "x1" are no whole numbers
    // and give 0, so their amounts count in record 0.
    int n = Text_To_Int(account);
    // A negative or oversized number would address a record outside the totals file.
    return n >= 0 && n < Account_Total_Records ? n : 0;
}

namespace {
bool Is_Month(int month) { return month >= 1 && month <= 12; }
}  // namespace

int Expense_Posting_Cells(const std::string& account, const std::string& stored_date,
                          Posting_Cell (&cells)[Most_Posting_Cells])
{
    const int n = Account_Record_No(account);
    const int month = Month_Of_Stored(stored_date);
    // The year cell goes first and needs no month, so it is there even when the date is damaged.
    cells[0] = {Totals_Book::Expense_Year, 0, n};
    // cells[1] is left unset here; callers may read only as many cells as the returned number.
    if (!Is_Month(month)) return 1;
    cells[1] = {Totals_Book::Expense_Month, month, n};
    return 2;
}

int Receipt_Posting_Cells(const std::string& stored_date, Posting_Cell (&cells)[Most_Posting_Cells])
{
    const int month = Month_Of_Stored(stored_date);
    if (!Is_Month(month)) return 0;
    // The month is the record number here, and Month stays 0 because one file holds the whole
    // year.
    cells[0] = {Totals_Book::Receipt_Year, 0, month};
    return 1;
}

std::vector<Posting_Cell> Expense_Postings(const std::string& account, const std::string& stored_date)
{
    Posting_Cell cells[Most_Posting_Cells];
    const int n = Expense_Posting_Cells(account, stored_date, cells);
    return {cells, cells + n};
}

std::vector<Posting_Cell> Receipt_Postings(const std::string& stored_date)
{
    Posting_Cell cells[Most_Posting_Cells];
    const int n = Receipt_Posting_Cells(stored_date, cells);
    return {cells, cells + n};
}

bool Index_Can_Hold(long record_no) { return record_no >= 0 && record_no <= Index_Limit && record_no != No_Index; }

int16_t Index_After_Save(int16_t held, long record_no)
{
    // The first number that fits stays; later saves leave it alone. From No_Index, records 9999,
    // 10002 and 10005 in turn leave 10002.
    if (held != No_Index || !Index_Can_Hold(record_no)) return held;
    return static_cast<int16_t>(record_no);
}

int16_t Index_For_Month(const std::vector<long>& month_records)
{
    int16_t cell = No_Index;
    // The order of the list decides the result: the first number that fits wins, not the smallest.
    for (long n : month_records) cell = Index_After_Save(cell, n);
    return cell;
}
