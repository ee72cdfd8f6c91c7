// The change log in words: what a change to a transaction or a list line is called, and the bytes
// of an image as a person reads them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/change_log.h"
#include "data/records.h"

// "expense 12 ACME SUPPLY 12.50 entered", "receipt 4 edited: amount 100.00 -> 110.00",
// "expense 7 voided: BOLT HARDWARE 45.00". record_no counts from 1.
std::string Expense_Change_Words(Change_Kind kind, long record_no, const ExpenseRec& before, const ExpenseRec& after);
std::string Receipt_Change_Words(Change_Kind kind, long record_no, const ReceiptRec& before, const ReceiptRec& after);
// "account 03 Advertising added", "supplier ACME SUPPLY changed to ACME SUPPLIES", ...: what (the
// list's kind of line) and the line before and after (empty when there was none).
std::string List_Change_Words(Change_Kind kind, const std::string& what, const std::string& before, const std::string& after);

// What a list file's change did, from its bytes before and after: its kind, and its words in
// `words` ("supplier ACME SUPPLY added"). plain: the list's name in the data directory.
Change_Kind List_Change_Text(const std::string& plain, const std::string& before, const std::string& after, std::string& words);

// One side of an image as text: a transaction record's fields, a totals cell's amount, an index
// cell's number, a list's lines; "" for nothing there.
std::string Image_Side_Text(const Change_Image& image, bool after);

// A list file written whole (`write`, returning its runtime error number) as a change of the books:
// logged before with the list's bytes before and after, its words from the lines that differ
// ("supplier ACME SUPPLY added", "account 07 Rent changed to 07 Rent and rates"), marked
// complete after, or as not made when the write fails. The log lies beside the list. A log that
// cannot be written is returned as the write's failure, before the list is touched.
int Log_List_Change(const std::string& file, bool existed, const std::string& before, const std::string& after,
                    const std::function<int()>& write);
