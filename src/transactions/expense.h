// Expense entry: the expense kind (Expenses.Dat with its index, year and month totals) and the
// expense screen, which the editing and finding of expenses run too.
#pragma once
#include "data/records.h"
#include "transactions/entry_screen.h"

extern const Transaction_Kind<ExpenseRec> Expense_Kind;
extern const Entry_Screen<ExpenseRec> Expense_Screen;

// The expense choice of the transactions menu: one expense entered and saved, or given up.
void Enter_Expense();
