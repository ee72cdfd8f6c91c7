// The bank files of the data directory: the links between statement lines and records, the
// identities of the lines imported before, and the lines waiting for review. Each is plain text,
// one entry a line, read whole and written whole (a new copy put in place) under the books lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Record_Kind { Expense, Receipt };

// A statement line tied to the record it stands for (record numbers from 0, as in the file).
struct Bank_Link {
    Record_Kind Kind = Record_Kind::Expense;
    long Record = 0;
    int64_t Cents = 0;          // the line's amount, money out negative: a record moved or changed since is told
    std::string Identity;
};

// A line kept for the review screen, with what the import proposed for it.
struct Waiting_Line {
    std::string Identity;
    std::string Date;            // YYYY-MM-DD
    int64_t Cents = 0;           // money out negative
    std::string Check;
    std::string Description;
    std::string Name;            // proposed; may be empty
    std::string Account;         // proposed; may be empty
};

struct Bank_State {
    std::vector<Bank_Link> Links;
    std::vector<std::string> Seen;       // identities of every line dealt with, in order
    std::vector<Waiting_Line> Waiting;
};

// The plain names in the data directory.
extern const char* const Bank_Link_Name;    // "BankLink.Dat"
extern const char* const Bank_Seen_Name;    // "BankSeen.Dat"
extern const char* const Bank_Wait_Name;    // "BankWait.Dat"
std::vector<std::string> Bank_File_Names();

// A bank file that cannot be read or holds a line it cannot mean.
struct Bank_File_Error {
    std::string File;   // full name
    int Line = 0;
    std::string What;
};

// The three files of DataDir; a missing file is an empty one. Throws Bank_File_Error.
Bank_State Read_Bank_State();
// The files' texts (what Read parses; the books write them, Write_Bank_Files).
std::string Links_Text(const std::vector<Bank_Link>& links);
std::string Seen_Text(const std::vector<std::string>& seen);
std::string Waiting_Text(const std::vector<Waiting_Line>& waiting);
// Links to records past the end of their file (a change taken back by undo cuts the file) are let
// go, and their lines are no longer seen, so that the next import weighs them again. The number
// of links let go.
size_t Drop_Links_Past_End(Bank_State& state, long expenses, long receipts);
// A new account year starts without them (the old year's copies go with its archive).
void Delete_Bank_Files();

// Links kept across a sort of a transaction file, which moves records and drops deleted ones:
// the bytes of every linked record are read before the sort and found again after it, each link
// then naming its record's new number (a link to a record the sort dropped goes).
struct Bank_Relink {
    bool Active = false;          // links of this kind exist and the files could be read
    Record_Kind Kind = Record_Kind::Expense;
    std::string File;
    long Rec_Size = 0;
    Bank_State State;
    std::vector<std::string> Linked;   // per link: its record's bytes, empty for another kind
};
Bank_Relink Begin_Bank_Relink(Record_Kind kind, const std::string& file, long rec_size);
// After the sort put the file in place: 0, or the runtime error number of the bank file write.
int Finish_Bank_Relink(Bank_Relink& relink);

