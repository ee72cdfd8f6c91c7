// `ledgerly import STATEMENT`: a bank statement read whole and checked, each line weighed (seen,
// matched, new, review), the new lines posted and the matched ones linked as one change of the
// books, and one line per statement line said in text or CSV.
#pragma once
#include <string>

#include "cli/export.h"

struct Import_Options {
    std::string Statement;
    std::string Rules;        // empty: STATEMENT.rules when it is there
    bool Dry_Run = false;     // say what would be done, change nothing
    bool Csv = false;
};

// DataDir must be set. Throws Cli_Failure: a statement or rules file that cannot be read or
// checked is Usage (exit 2) and posts nothing; damaged books are Bad_Data; books open in another
// copy, or a write that failed, are Output_Failed.
// The text goes to out a line at a time once the books are written.
void Run_Import(const Import_Options& options, Text_Out& out);
