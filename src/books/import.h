// Posting a weighed statement: every new line posted as an expense or receipt, every matched line
// linked, the new names listed and the bank files brought up to date, as one change of the books
// (one group).
#pragma once
#include <string>
#include <vector>

#include "books/books.h"
#include "data/bank_files.h"
#include "data/bank_match.h"
#include "data/statement_file.h"

// A statement line's year the two-digit dates of the records can hold as itself.
bool Year_Fits_Books(int year);

// The record a new line becomes: its date stored, the proposed name and account, the cheque
// number (or "0" for none), the amount, and the bank's description cut to the field.
ExpenseRec Imported_Expense(const Statement_Line& line, const Line_Plan& plan);
ReceiptRec Imported_Receipt(const Statement_Line& line, const Line_Plan& plan);

// New expense lines whose account the account list lacks become review lines: adding an account
// is the user's to do, on the entry screen.
void Hold_Unlisted_Accounts(const Books_Context& books, std::vector<Line_Plan>& plans);

struct Import_Outcome {
    int Code = 0;           // the runtime error number of what failed; 0 when done
    std::string File;       // the file that failed
    long Posted = 0;        // records posted (none when it failed: the change is taken back)
};

// Posts the New lines (setting each plan's Record) and links the Matched ones; the Review lines
// not yet waiting are kept for the review screen, and every line dealt with becomes seen. A name
// the supplier or customer list lacks is added to it. The records, the new names and the bank
// files are one change (one group); when it fails nothing of it stays and state is as it was.
// The books lock must be held.
Import_Outcome Apply_Import(Books_Context& books, const Statement& statement, std::vector<Line_Plan>& plans,
                            Bank_State& state);

// The three bank files written whole through the books: into the open group, or as one change of
// their own (what: its words). Returns the runtime error number, 0 when done; failed, when given,
// is set to the file that could not be planned.
int Write_Bank_Files(Books_Context& books, const Bank_State& state, const std::string& what,
                     std::string* failed = nullptr);

// One waiting line taken: posted through the entry screen (its record linked) or skipped for good.
void Take_Waiting_Line(Bank_State& state, size_t waiting, Record_Kind kind, long record, int64_t cents);
void Skip_Waiting_Line(Bank_State& state, size_t waiting);
