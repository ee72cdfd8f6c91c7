// Do-nothing stand-ins for the menu picks whose operations are not written yet.
#include "shell/pending.h"

// Gives the names declared in the header empty bodies, so that a pick calling one returns at once
// to the menu loop, which draws the menu again.
void Edit_Expense() {}
void Delete_Expense() {}
void Edit_Receipt() {}
void Delete_Receipt() {}
void Find_Our_Check_No() {}
void Find_Invoice_No() {}
void Find_Customer_Check_No() {}

void Enter_Account_Line() {}
void Enter_Customer_Name() {}
void Enter_Supplier_Name() {}
void Edit_Account_List() {}
void Edit_Customer_List() {}
void Edit_Supplier_List() {}
// Zero is the code for a finished print, so a caller sees no failure to report.
int Print_Account_List() { return 0; }
int Print_Customer_List() { return 0; }
int Print_Supplier_List() { return 0; }

void Expense_Summary_Year(Destination) {}
void Expense_Summary_Month(Destination) {}
void Expense_Details_All(Destination) {}
void Expense_Details_Account(Destination) {}
void Payments_By_Supplier(Destination) {}
void Receipt_Summary(Destination) {}
void Receipt_Details_All(Destination) {}
void Receipt_Details_Customer(Destination) {}
void Profit_And_Loss(Destination) {}

void Backup_To_Floppy() {}
void Copy_From_Floppy() {}
