// The books: the one set of operations that writes transaction and totals files. Post, Amend and
// Void each write the transaction record first, then the totals cells it counts in, then the month
// index, every write on the disk before the next; Recompute derives every totals and index file
// from the records. Screens and commands ask these; nothing else adds to a total.
//
// Every operation plans its writes first (the before and after bytes of each record it touches)
// and then applies them through one write path, where the context's hooks see the whole change
// before the first write and after the last. A group applies several operations as one change.
// Nothing here draws; a write that fails stops the program with its runtime error number, as
// every other data file write does.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/company.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"

enum class Books_Kind { Expense, Receipt };

// One write of a change: bytes of one record of a data file, before and after. Record -1: the
// whole file (Before its old bytes, After its new ones; Existed: whether it was there before).
// Appends: new bytes of a whole file that only add to its end. After holds just the added bytes,
// which go at At (the size the file had), and Before is empty: the change neither holds nor logs
// the file's old bytes, and taking it back cuts the file at At.
struct Books_Write {
    std::string File;     // as the program names it (data directory and name)
    long Rec_Size = 0;
    long Record = 0;      // from 0
    std::string Before;   // empty: the record lay past the end (an append)
    std::string After;
    bool Existed = true;
    bool Appends = false;
    int64_t At = 0;
    bool operator==(const Books_Write&) const = default;
};

// A change to the books: the writes of one operation or of a group, in the order they are made
// (transaction records, then totals, then month indexes); one write per record touched.
struct Books_Change {
    std::string What;     // in words: "expense 12 OFFICE DEPOT 12.50 entered"
    std::vector<Books_Write> Writes;
};

// Before_First_Write sees a change before anything of it is written: a nonzero answer (a runtime
// error number) refuses it, and nothing is written. After_Last_Write sees it once every write is
// on the disk. After_Failed_Write sees it when a whole-file write failed part way (the files
// before it written, the failed one as it was): it takes the change back. Any may be empty.
struct Books_Hooks {
    std::function<int(const Books_Change&)> Before_First_Write;
    std::function<void(const Books_Change&)> After_Last_Write;
    std::function<void(const Books_Change&)> After_Failed_Write;
};

// An open set of books: where its files are, whose they are, the lock held on them, the hooks of
// its write path, and the change of an open group.
struct Books_Context {
    std::string Data_Dir;             // DOS-style, ending with "\" (empty: the working folder)
    FileNamesRec Files;               // every data file's full name
    const CompanyRec* Company = nullptr;
    const DirLock* Lock = nullptr;    // the books lock, when the caller holds it
    Books_Hooks Hooks;
    std::optional<Books_Change> Group;   // Begin_Books_Group .. End_Books_Group
    // Where each planned write of the open group lies, and how many records each file will hold,
    // so that a group of many operations (an import) plans in time linear in its size.
    std::unordered_map<std::string, std::unordered_map<long, size_t>> Group_Places;
    std::unordered_map<std::string, long> Group_Ends;
};

// The books of the open data directory (DataDir, Data_File_Names, Company).
Books_Context Current_Books();
// A month's totals file of the books: data directory + "Expnse" + MM + ".Dat".
std::string Books_Month_File(const Books_Context& books, int month);

enum class Books_Status {
    Done,             // written (in a group: planned, written at End_Books_Group)
    Refused,          // the Before_First_Write hook refused the change, or a whole file could not be
                      // written (File): taken back by After_Failed_Write
    No_Such_Record,   // Amend or Void of a record number the file does not hold: nothing planned
};

struct Books_Result {
    Books_Status Status = Books_Status::Done;
    int Code = 0;          // Refused: the hook's or the failed write's error number
    long Record = -1;      // the record posted, amended or voided (from 0)
    Books_Change Change;   // what the operation wrote (in a group: empty; End_Books_Group has it all)
    std::string File;      // Refused: the file whose write failed; empty when the hook refused
};

// A new record appended at the end (its date stored, YYMMDD): record, totals, month index.
Books_Result Post(Books_Context& books, const ExpenseRec& rec);
Books_Result Post(Books_Context& books, const ReceiptRec& rec);
// Record `record` rewritten as rec: the old amount out of the totals it counted in, the new one
// into those it counts in. The month index is left as it is.
Books_Result Amend(Books_Context& books, long record, const ExpenseRec& rec);
Books_Result Amend(Books_Context& books, long record, const ReceiptRec& rec);
// Record `record` marked deleted (Deleted_Record_Name, its amounts zero) and its amount taken out
// of the totals. The record stays in the file, so record numbers and month indexes hold.
Books_Result Void(Books_Context& books, Books_Kind kind, long record);

// The totals cells a record counts in (file and record), as the check before a save wants them.
struct Books_Cell {
    std::string File;
    long Record = 0;
};
std::vector<Books_Cell> Totals_Cells(const Books_Context& books, const ExpenseRec& rec);
std::vector<Books_Cell> Totals_Cells(const Books_Context& books, const ReceiptRec& rec);

// Operations between Begin and End are planned against the group's writes and applied at End as
// one change (one pair of hook calls). Groups do not nest: Begin in a group keeps the open one.
void Begin_Books_Group(Books_Context& books, const std::string& what);
Books_Result End_Books_Group(Books_Context& books);
// Drops an open group's planned writes; nothing of it is written.
void Drop_Books_Group(Books_Context& books);

// Every totals and index file as the records give it, in a fixed order: ExpTotal.Dat, the twelve
// month files, RecTotal.Dat, Expenses.Idx, Receipts.Idx. The sums are formed value by value in
// file order, as the entry screens form them; the index cells by Index_For_Month.
struct Recomputed_File {
    std::string File;
    long Rec_Size = 0;
    int Records = 0;
    std::string Bytes;
};
struct Recomputed_Books {
    std::vector<Recomputed_File> Totals;    // the 14 totals files
    std::vector<Recomputed_File> Indexes;   // Expenses.Idx, Receipts.Idx
    // The record numbers of each month (1..12) in file order: [month][k].
    std::vector<std::vector<long>> Expense_Months, Receipt_Months;
};
Recomputed_Books Recompute(const Books_Context& books, const std::vector<ExpenseRec>& expenses,
                           const std::vector<ReceiptRec>& receipts);
// The same, record by record, for callers that visit records without holding them: each record
// counted in file order (record numbers from 0), then the files made. Of a month's record numbers
// only its first and those an index cell can hold are kept: no later one changes the cell. The
// sums run as doubles rounded as a Real48 after each addition (Real48_Add_Into): the bytes
// Real48_Add would give, made once when the files are.
struct Books_Sums {
    std::vector<double> Year = std::vector<double>(Account_Total_Records);
    std::vector<std::vector<double>> Month = std::vector<std::vector<double>>(13, std::vector<double>(Account_Total_Records));
    std::vector<double> Received = std::vector<double>(Receipt_Total_Records);
    std::vector<std::vector<long>> Expense_Months = std::vector<std::vector<long>>(13);
    std::vector<std::vector<long>> Receipt_Months = std::vector<std::vector<long>>(13);
};
void Count_Record(Books_Sums& sums, long record, const ExpenseRec& rec);
void Count_Record(Books_Sums& sums, long record, const ReceiptRec& rec);
// The same from a record's stored bytes, of which only what the sums read is decoded: the date,
// the account and the amount.
void Count_Expense_Bytes(Books_Sums& sums, long record, const uint8_t* bytes);
void Count_Receipt_Bytes(Books_Sums& sums, long record, const uint8_t* bytes);
Recomputed_Books Recomputed(const Books_Context& books, const Books_Sums& sums);
// The records of the transaction files, for Recompute; false (and nothing read) when a file is
// missing or cannot be read.
bool Read_Books_Records(const Books_Context& books, std::vector<ExpenseRec>& expenses,
                        std::vector<ReceiptRec>& receipts);

// A totals or index file put in place whole (a temporary file, synced, renamed over it) as its
// own change through the write path. Returns the runtime error number (the file as it was), 0
// when done.
int Replace_Books_File(Books_Context& books, const Recomputed_File& file);

// A whole file of the data directory (a totals file, a list, a bank file) given new bytes through
// the write path: planned into the open group, or else written at once as a change of its own
// (what: its words). A file that is not there is made, and taking the change back removes it
// again. Returns the runtime error number (the file as it was), 0 when done or planned.
int Write_Books_File(Books_Context& books, const std::string& file, std::string bytes, const std::string& what);
// The bytes of a whole file as the open group will leave it (as the disk holds it outside a
// group); exists false when it is not there. Returns the runtime error number of a failed read.
int Books_File_Bytes(const Books_Context& books, const std::string& file, std::string& bytes, bool& exists);
// Lines added to a list (accounts, suppliers, customers) as Append_List_Line adds one, through
// Write_Books_File: inside a group, with the records they were added for. Returns the error number.
int Add_Books_List_Lines(Books_Context& books, const std::string& file, const std::vector<std::string>& lines);
