// A small set of books for the command-line tests: expenses and receipts of 1998 to 2001 saved as
// the entry screens save them (record, month index, totals), with a deleted record, an unlisted
// account, names with a comma and a quote, and characters beyond ASCII.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

// The suite of every command-line test: a fresh working folder each.
class Command_Line : public Headless {};

// The books in "BOOKS\" (the folder "books"), and Company.NFO naming it.
void Make_Books();
// The data directory's files as the program names them.
std::string Books_File(const std::string& name);

struct Cli_Result {
    int Code = 0;
    std::string Out, Err;
};
// Runs the command line in-process.
Cli_Result Cli(const std::vector<std::string>& args);

// The fixture's records, for the tests' expectations.
struct Fixture_Expense {
    std::string Date, PaidTo, Account, CheckNo;
    double Amount;
    std::string Description;
};
struct Fixture_Receipt {
    std::string Date, From, Invoice, CheckNo;
    double State, City, Other, Amount;
    std::string For;
};
const std::vector<Fixture_Expense>& Fixture_Expenses();
const std::vector<Fixture_Receipt>& Fixture_Receipts();

// RFC 4180 rows (fields unquoted, doubled quotes undone); false when the text breaks the format.
bool Parse_Csv(const std::string& text, std::vector<std::vector<std::string>>& rows);

// Runs a shell command; its exit code, standard output and standard error.
Cli_Result Shell(const std::string& command);
bool Have_Tool(const std::string& name);
