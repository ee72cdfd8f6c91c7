// The printed reports and lists by name: each written as the bytes it sends to the printer, its
// selections given on the command line instead of asked for.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "reports/report_sink.h"

struct Report_Options {
    std::optional<std::string> From, To;          // MM/DD/YY
    std::optional<std::string> Month;             // MM
    std::optional<std::string> Account;           // NN
    std::optional<std::string> Supplier, Customer;
};

// "NAME  what it is" per line, in the menus' order, then the three lists.
std::string Report_Names_Text();
// The report's printer bytes. DataDir and Company must be set. Cli_Failure for an unknown
// report, a selection it does not take or cannot read, and a missing, empty or damaged file;
// but profit and loss, as on the screen, goes on past a missing Expenses.Dat or Receipts.Dat with
// 0 for it, and says so in a line added to notes.
std::string Printed_Report(const std::string& name, const Report_Options& options, std::vector<std::string>& notes);
// The same bytes handed to `writer` a large piece at a time as the report is made.
void Printed_Report(const std::string& name, const Report_Options& options, const Byte_Writer& writer,
                    std::vector<std::string>& notes);
