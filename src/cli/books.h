// The books as the command line reads them: each data file read whole, with every way it can be
// missing or damaged turned into one line that names the file, and the text, date and money forms
// the exports share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/bank_files.h"
#include "data/records.h"
#include "core/dates.h"
#include "core/money.h"

// How a command ends; the number is the process exit code.
enum class Cli_Status : int {
    Ok = 0,
    Disagree = 1,       // check: some totals disagree with the records
    Usage = 2,          // unknown command, report or option, a missing option value
    Bad_Data = 3,       // a missing or damaged data file
    Output_Failed = 4,  // the output (or a repaired file) could not be written
    Refused = 5,        // undo: nothing that may be taken back
    Books_Busy = 6,     // another running Ledgerly holds the books (a writer refused, a save met)
};

// What ends a command early: its status and the one line that says what is wrong.
struct Cli_Failure {
    Cli_Status Status;
    std::string Message;
};

// The name of a file as the user finds it on this machine (the host path of a DOS-style name).
std::string Shown_Name(const std::string& file);
// "access denied", "disk full", ... for a runtime error number.
std::string Error_Text(int code);

// A file larger than any data file the format holds (Max_Data_File) throws Cli_Failure with
// Bad_Data, its size named; size is -1 for a file that is not there.
void Refuse_Oversized(const std::string& file, int64_t size);
// The same for both transaction files, before a command reads either.
void Refuse_Oversized_Transactions();

// Whole files of the data directory. A missing file, one that cannot be read, or one whose size
// does not fit its records throws Cli_Failure with Bad_Data.
std::vector<ExpenseRec> Load_Expenses();
std::vector<ReceiptRec> Load_Receipts();
// The same records visited in file order (record_no from 0), read a block at a time: a file of any
// size the format holds takes little memory. Failures throw as the loads do.
void Each_Expense_Record(const std::function<void(long record_no, const ExpenseRec&)>& visit);
void Each_Receipt_Record(const std::function<void(long record_no, const ReceiptRec&)>& visit);
// The stored bytes of the same records, a block of whole records at a time (first: the number of
// the first, from 0), for passes that read only a few fields. The same checks and failures.
void Each_Stored_Block(const std::string& file, long rec_size,
                       const std::function<void(long first, const uint8_t* bytes, long count)>& visit);
// A transaction file opened for reading records where they lie, after the checks a whole read
// makes (missing, unreadable, too large, not whole records: Cli_Failure with Bad_Data).
struct RecFile;
void Open_Record_File(RecFile& f, const std::string& file, long rec_size);
// Its records in file order: the number of records, then the bytes of `count` records from record
// `first` (from 0); a failed read throws as above.
long Record_Count(RecFile& f);
void Read_Records_At(RecFile& f, const std::string& file, long first, long count, uint8_t* bytes);
std::vector<std::string> Load_List(const std::string& file);
// The bank files (links, seen and waiting lines); a damaged one throws Cli_Failure with Bad_Data.
Bank_State Load_Bank_State();
// The bytes of a totals or index file that must hold exactly `records` records of `rec_size`.
std::string Load_Fixed_File(const std::string& file, long rec_size, int records);
Real48 Total_At(const std::string& bytes, int record);
int16_t Index_At(const std::string& bytes, int record);

// The date of record `record_no` (from 1) of `file`; a date that names no day throws Cli_Failure.
Calendar_Date Record_Date(const std::string& stored, const std::string& file, long record_no);

// The cents of a record's amount; an amount beyond any the books can hold throws Cli_Failure.
int64_t Record_Cents(Real48 value, const std::string& file, long record_no);
// The same check without the cents, for passes that only stop at a damaged amount.
void Need_Sound_Amount(Real48 value, const std::string& file, long record_no);

// The first line of the account list whose first two characters, read as a number, equal the
// account number (as the reports find an account's line); empty when the account is not listed.
std::string Account_Line(const std::vector<std::string>& accounts, int account);
// Account_Line of every account number 0..99, found once for a pass over many records.
std::vector<std::string> Account_Lines_By_Number(const std::vector<std::string>& accounts);
// A record's deleted mark.
bool Is_Deleted(const std::string& name);
