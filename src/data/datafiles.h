// The data directory and its files: the full name of every data file, the totals and month index
// files, and the text list files (accounts, suppliers, customers).
// Owns DataDir and Data_File_Names; the company record sets DataDir (Use_Company_Data_Dir, data/company.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/posting.h"

// The data directory as stored in the company information: upper case, ends with "\".
extern std::string DataDir;

struct FileNamesRec {
    std::string Expenses;        // DataDir + "Expenses.Dat"
    std::string Accounts;        // "Accounts.Dat"
    std::string Suppliers;       // "Creditor.Dat"
    std::string Receipts;        // "Receipts.Dat"
    std::string Customers;       // "Customer.Dat"
    std::string Expense_Totals;  // "ExpTotal.Dat"
    std::string Receipt_Totals;  // "RecTotal.Dat"
    std::string Receipt_Index;   // "Receipts.Idx"
    std::string Expense_Index;   // "Expenses.Idx"
};
extern FileNamesRec Data_File_Names;

// Fills Data_File_Names from DataDir.
void Build_File_Names();
// The same names in another data directory (an archived year's folder), which ends with "\".
FileNamesRec File_Names_In(const std::string& dir);
// DataDir + "Expnse" + MM + ".Dat" for month 1..12; Month_File_In for another directory.
std::string Month_File_Name(int month);
std::string Month_File_In(const std::string& dir, int month);

// One totals cell as the file holds it (the books write them: books/books.h).
Real48 Read_Total(const std::string& file, long record);

// List files: lines ended by CR LF; a Ctrl-Z ends the text wherever it stands.
constexpr char List_End = '\x1A';
// All lines from the start to the end of the text; false when the file cannot be read.
bool Read_List_File(const std::string& file, std::vector<std::string>& lines);
// The lines of list file bytes (what Read_List_File reads from).
std::vector<std::string> List_Lines(const std::string& bytes);
// Appends one line directly after the last line of the text (never after a Ctrl-Z).
void Append_List_Line(const std::string& file, const std::string& line);
// The bytes of a list with lines added as Append_List_Line adds one (a list that was not there is
// begun by them); a line break or Ctrl-Z inside a line is dropped.
std::string List_With_Lines(const std::string& bytes, bool exists, const std::vector<std::string>& lines);
