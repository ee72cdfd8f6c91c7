// The books in the forms other tools read: CSV tables (RFC 4180, UTF-8) and a plain-text
// accounting journal that hledger and ledger both read.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum class Csv_Table { Expenses, Receipts, Accounts, Suppliers, Customers };

// Where an export's text goes, a piece at a time (the callback carries its context). Check_First:
// every record is checked before the first piece goes, for a place that cannot take back what it
// was given (standard output); a file put in place only when complete needs no such pass.
struct Text_Out {
    void (*Put)(void* context, const std::string& text);
    void* Context;
    bool Check_First = false;
};

// The table from the data directory's files; Cli_Failure when a file is missing or damaged. The
// records are read a block at a time and the text passed on as it is made, so memory does not
// grow with the books.
void Export_Csv(Csv_Table table, Text_Out& out);
// One transaction per live record, in date order. The records are read again in windows of days
// that fit window_bytes (the memory they take).
constexpr size_t Journal_Window_Bytes = size_t(4) << 20;
void Export_Journal(Text_Out& out, size_t window_bytes = Journal_Window_Bytes);
// The same, as one text (for tests and small books).
std::string Export_Csv(Csv_Table table);
std::string Export_Journal();

// One CSV field: quoted when it holds a comma, a quote or a line break, quotes doubled.
std::string Csv_Field(const std::string& utf8);

