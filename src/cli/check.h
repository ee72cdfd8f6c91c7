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
    bool Whole = false;               // missing or damaged: made whole from the records
};

// The files that disagree, in a fixed order (ExpTotal.Dat, the month files, RecTotal.Dat, then
// with indexes Expenses.Idx and Receipts.Idx). A missing or damaged file throws Cli_Failure, or
// with rebuild (repair: they are derived data) is made whole from the records. A month index is
// checked for what the format promises: 9999 or a record number inside the file, and not 9999
// for a month that has records; an index once set may name any record of the file.
std::vector<File_Check> Check_Books(bool indexes, bool rebuild = false);
// A transaction file that ends in part of a record: nothing when it ends whole.
struct Partial_Record {
    std::string File;
    long Whole_Bytes = 0;      // the size of its whole records
    std::string Tail;          // the bytes after them
};
std::vector<Partial_Record> Partial_Records();
// The tail's bytes as the user is shown them: "5 bytes (41 43 4D 45 20)", the first 16 of a longer one.
std::string Tail_Text(const std::string& tail);
// The lines that say where the files disagree, one per record.
std::string Differences_Text(const std::vector<File_Check>& files);
// Every link of a bank line to a record that is no longer there: past the end of its file,
// deleted, or holding another amount than the line. One line each; a damaged bank file throws.
std::vector<std::string> Check_Bank_Links();
