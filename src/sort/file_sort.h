// Sorting the data files on disk: the transaction files by date, without their deleted records,
// and the list files by name. Each is one run of the sort engine; the sorted file is written
// beside the old one and takes its place only when every record is written.
#pragma once
#include <string>

// Expenses.Dat and Receipts.Dat in the data directory, through LSort.
void Sort_Expense_File();
void Sort_Receipt_File();
// A list file (full name) by its lines from key_col on, through the 16-bit engine.
void Sort_List_File(const std::string& file, int key_col);

// The line that tells the user how a sort ended (none for code 0); lists word code 9 apart.
std::string Sort_Result_Text(int code, bool list);
