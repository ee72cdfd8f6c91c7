// Menu picks whose operations are not written yet: each does nothing and returns to its menu.
// When an operation is built, its stub leaves this file and the header that declares it is
// included here instead.
#pragma once
#include <cstdint>
#include <string>

#include "reports/report_frame.h"

// Transactions.
void Enter_Receipt();
void Enter_Expense();
void Edit_Expense();
void Delete_Expense();
void Edit_Receipt();
void Delete_Receipt();
void Find_Our_Check_No();
void Find_Invoice_No();
void Find_Customer_Check_No();

// Reference lists: entry, editing in place and printing (the print operations return 0 when
// they printed, else the open failure code).
void Enter_Account_Line();
void Enter_Customer_Name();
void Enter_Supplier_Name();
void Edit_Account_List();
void Edit_Customer_List();
void Edit_Supplier_List();
int Print_Account_List();
int Print_Customer_List();
int Print_Supplier_List();

// Set-up.
void Start_New_Year();
void Edit_Company();

// Sorting; the list sort takes the file's full name and its key column.
void Sort_Expense_File();
void Sort_Receipt_File();
void Sort_List_File(const std::string& file, int key_col);

// Reports, each for the screen or the printer.
void Expense_Summary_Year(Destination dest);
void Expense_Summary_Month(Destination dest);
void Expense_Details_All(Destination dest);
void Expense_Details_Account(Destination dest);
void Payments_By_Supplier(Destination dest);
void Receipt_Summary(Destination dest);
void Receipt_Details_All(Destination dest);
void Receipt_Details_Customer(Destination dest);
void Profit_And_Loss(Destination dest);

// Floppy disk copies of the data files.
void Backup_To_Floppy();
void Copy_From_Floppy();
