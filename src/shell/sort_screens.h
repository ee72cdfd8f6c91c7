// The sort screens: the stand-by lines and counts while a data file is sorted, and how it ended.
#pragma once
#include <string>

void Sort_Expense_File();
void Sort_Receipt_File();
// A list file (full name) by its lines from key_col on.
void Sort_List_File(const std::string& file, int key_col);

// The line that tells the user how a sort ended (none for code 0); lists word code 9 apart.
std::string Sort_Result_Text(int code, bool list);
