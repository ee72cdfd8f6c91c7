// Transaction maintenance: editing and deleting an expense or a receipt chosen by its record
// number (counted from 1 in file order), and the three searches by number that end in an edit.
// Each opens its transaction file, runs the entry screen of its kind in edit, delete or find mode
// and closes the file.
#pragma once

void Edit_Expense();
void Delete_Expense();
void Edit_Receipt();
void Delete_Receipt();
void Find_Our_Check_No();        // our cheque number in the expenses
void Find_Invoice_No();          // our invoice number in the receipts
void Find_Customer_Check_No();   // the customer's cheque number in the receipts
// Shows the newest change of the books that may be taken back, in words, and asks Y/N; on Y it
// is taken back (and logged as an undo). Where undo stops, the box says why.
void Undo_Last_Change();
