// The books in the forms other tools read: CSV tables (RFC 4180, UTF-8) and a plain-text
// accounting journal that hledger and ledger both read.
#pragma once
#include <string>

enum class Csv_Table { Expenses, Receipts, Accounts, Suppliers, Customers };

// The table from the data directory's files; Cli_Failure when a file is missing or damaged.
std::string Export_Csv(Csv_Table table);
// One transaction per live record, in date order.
std::string Export_Journal();

// One CSV field: quoted when it holds a comma, a quote or a line break, quotes doubled.
std::string Csv_Field(const std::string& utf8);
