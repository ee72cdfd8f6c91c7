// Expense entry: the expense screen table and what an expense counts in.
#include "transactions/expense.h"

#include "data/entry_state.h"
#include "lists/lists.h"

namespace {
// An unlisted account may be added or give the expense up; an unlisted supplier only be added.
bool Check_Expense_Lists(ExpenseRec& rec, Books_Context& books)
{
    // Pads in place, so "7" is looked up and saved as "07"; an empty account becomes "0".
    if (rec.Account.size() < 2) rec.Account = "0" + rec.Account;
    ListAddMode = List_Add_Mode::Ask;
    Ensure_Account_Listed(rec.Account, &books);   // leaves ListAddMode Neutral
    // Run_New_Entry sets EntryStatus to Date_Valid before this check, so a Give_Up here comes from
    // the account step, and the supplier is then not asked about.
    if (EntryStatus != Entry_Status::Give_Up) Ensure_Name_Listed(rec.PaidTo, Name_List_Kind::Suppliers, &books);
    return EntryStatus != Entry_Status::Give_Up;
}

using F = Screen_Field<ExpenseRec>;
// Table order gives the form's field numbers, while Row sets the arrow links: from the date (field
// 1, row 11), up goes to the account on row 10 and down to the check number on row 12; down from
// row 14 wraps to row 9.
constexpr F Expense_Fields[] = {
    {"Date Paid", 11, "##/##/##", Date_Options, " Enter the date you paid by check or cash. (MM/DD/YY) ", &ExpenseRec::Date},
    {"To Whom Paid", 9, "!!!!!!!!!!!!!!!!!!!!!!!!!", Default_Options, " Press F1 for a list of regular suppliers. ",
     &ExpenseRec::PaidTo, nullptr, Pick_Source::Suppliers},
    {"Account Number", 10, "##", Number_Options, " Press  F2  for a list of account numbers. ", &ExpenseRec::Account,
     nullptr, Pick_Source::Accounts},
    {"Check Number ( 0 if Cash )", 12, "******", Number_Options, " Enter your check number ( 0 if cash ) ", &ExpenseRec::CheckNo},
    {"Amount of Check or Cash", 13, "######.##", Money_Options, " Enter the amount you paid by check or cash. ", nullptr,
     &ExpenseRec::Amount},
    {"Description of purchase", 14, "******************************", Default_Options,
     " Press F10 to save your expense entry to disk. ", &ExpenseRec::Description},
};
}  // namespace

// The closing flags let a list missing at a pick end the entry unsaved, and draw the status line
// before the file is opened.
const Transaction_Kind<ExpenseRec> Expense_Kind{
    "Expenses", &FileNamesRec::Expenses, Expense_Size, Read_Expense, Books_Kind::Expense, &FileNamesRec::Expense_Index,
    Check_Expense_Lists,
    true, true,
};

const Entry_Screen<ExpenseRec> Expense_Screen{Expense_Kind, "] Expense Entry Screen [", Expense_Fields};

void Enter_Expense() { Enter_Transaction(Expense_Screen); }
