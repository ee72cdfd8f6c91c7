// Expense entry: the expense screen and its six-field form, the F1/F2 key hook, and the entry of
// one expense with the upkeep of its totals and month index. The form and the hook are shared
// with the editing of expenses.
#pragma once
#include "data/records.h"
#include "ui/keys.h"

// Draws the expense screen on the entry frame: titles and labels.
void Draw_Expense_Screen();
// Sets up the form on rec's fields (rec must outlive the form) and puts the default date into
// rec.Date: the stored date turned back when EntryStatus is "3", else the default entry date.
void Build_Expense_Form(ExpenseRec& rec);
// F1 supplier list, F2 account list, for the record of the last Build_Expense_Form.
void Expense_Key_Hook(KeyCode& key, int& field, int& refresh);
// The expense choice of the transactions menu: one expense entered and saved, or given up.
void Enter_Expense();
