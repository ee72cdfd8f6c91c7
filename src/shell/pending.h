// Menu picks whose operations are not written yet: each does nothing and returns to its menu.
// When an operation is built, its stub leaves this file and the header that declares it is
// included here instead.
#pragma once
#include <cstdint>
#include <string>

#include "data/newyear.h"
#include "reports/report_frame.h"
#include "sort/file_sort.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "shell/company.h"

// Transactions.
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
