// Check and repair of the totals files: every account total, month total and receipt month total
// recomputed from the transaction records and compared to the cent; optionally the month indexes.
#pragma once
#include <string>
#include <vector>

// One totals or index file that disagrees with the records.
struct File_Check {
    std::string File;                 // as the program names it
    std::string Name;                 // its name in the data directory, for messages
    std::string Old_Bytes, New_Bytes; // New: every disagreeing record replaced, the rest as it was
    std::vector<std::string> Differences;   // "record 3 (account 03): holds ..., ..."
};

// The files that disagree, in a fixed order (ExpTotal.Dat, the month files, RecTotal.Dat, then
// with indexes Expenses.Idx and Receipts.Idx). A missing or damaged file throws Cli_Failure.
std::vector<File_Check> Check_Books(bool indexes);
// The lines that say where the files disagree, one per record.
std::string Differences_Text(const std::vector<File_Check>& files);
// Every link of a bank line to a record that is no longer there: past the end of its file,
// deleted, or holding another amount than the line. One line each; a damaged bank file throws.
std::vector<std::string> Check_Bank_Links();
