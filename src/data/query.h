// Reading the transaction files for reports: every expense or receipt of a date range, in file
// order, deleted records included, one record at a time (memory does not grow with the file).
#pragma once
#include <functional>
#include <string>

#include "data/records.h"

// A range of stored dates, both ends included; a start after the end holds nothing.
struct Date_Range {
    std::string Start;   // YYMMDD
    std::string End;
};
bool In_Date_Range(const Date_Range& range, const std::string& stored_date);

// Expenses of accounts numbered from here on are not deductible.
constexpr int First_Non_Deductible = 85;

enum class Query_Status { Ok, Missing, Empty, Read_Failed };
struct Query_Result {
    Query_Status Status = Query_Status::Ok;
    int Error = 0;       // the runtime error number of a failed open or read
    long Records = 0;    // records in the file
};

// Opens a data file and counts its records: Missing, Empty (no record), Read_Failed for one larger
// than the format holds. The RecFile closes itself when it goes.
struct RecFile;
Query_Result Open_Data_File(RecFile& f, const std::string& file, long rec_size);
// Whether a file can be opened and holds at least one record of rec_size bytes.
Query_Result Probe_Data_File(const std::string& file, long rec_size);

// Calls visit for each record whose date lies in the range (every record when range is null), in
// file order, with its record number counted from 1. visit returns false to stop early.
using Expense_Visit = std::function<bool(long record_no, const ExpenseRec& rec)>;
using Receipt_Visit = std::function<bool(long record_no, const ReceiptRec& rec)>;
Query_Result Each_Expense(const std::string& file, const Date_Range* range, const Expense_Visit& visit);
Query_Result Each_Receipt(const std::string& file, const Date_Range* range, const Receipt_Visit& visit);

// Every record's stored bytes in file order, a block of whole records at a time, for the passes
// that read a few fields of each record: visit(record number of the first, counted from 1, its
// bytes, how many records) returns false to stop early.
using Block_Visit = std::function<bool(long first_record_no, const uint8_t* bytes, long count)>;
Query_Result Each_Record_Block(const std::string& file, long rec_size, const Block_Visit& visit);
