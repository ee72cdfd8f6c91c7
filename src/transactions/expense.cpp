// Expense entry: the screen, the form and its key hook, and the save with the totals upkeep.
#include "transactions/expense.h"

#include <iterator>

#include "data/datafiles.h"
#include "platform/files.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "transactions/entry_checks.h"
#include "data/entry_state.h"
#include "ui/form.h"
#include "lists/lists.h"
#include "ui/frames.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace {
const LabelRec Expense_Labels[] = {
    {9, "To Whom Paid"},
    {10, "Account Number"},
    {11, "Date Paid"},
    {12, "Check Number ( 0 if Cash )"},
    {13, "Amount of Check or Cash"},
    {14, "Description of purchase"},
};

constexpr int Field_Col = 42;
constexpr int Paid_To_Row = 9, Account_Row = 10;

// The record the form of the last Build_Expense_Form is bound to (the hook fills it).
ExpenseRec* Form_Record = nullptr;
// The record of a new entry.
ExpenseRec Working;
}  // namespace

void Draw_Expense_Screen()
{
    Draw_Entry_Screen("] Expense Entry Screen [", Expense_Labels, static_cast<int>(std::size(Expense_Labels)));
}

void Build_Expense_Form(ExpenseRec& rec)
{
    std::string date = EntryStatus == Entry_Status::Editing_Expense ? Typed_Date(rec.Date) : Default_Entry_Date();
    rec.Date = Left_Part(date, 6);
    Form_Record = &rec;

    const CharSet any = Unrestricted_Set();
    Begin_Entry_Form(6);

    Add_Field(1, 3, 4, 3, 4, Field_Col, 11);
    Bind_Text_Field(1, rec.Date, "##/##/19##");
    Set_Field_Options(1, 8, any, any);
    Add_Message(1, 0, 20, " Enter the date you paid by check or cash. (MM/DD/YY) ");

    Add_Field(2, 6, 3, 6, 3, Field_Col, Paid_To_Row);
    Bind_Text_Field(2, rec.PaidTo, std::string(25, '!'));
    Add_Message(2, 0, 20, " Press F1 for a list of regular suppliers. ");

    Add_Field(3, 2, 1, 2, 1, Field_Col, Account_Row);
    Bind_Text_Field(3, rec.Account, "##");
    Set_Field_Options(3, 5, any, any);
    Add_Message(3, 0, 20, " Press  F2  for a list of account numbers. ");

    Add_Field(4, 1, 5, 1, 5, Field_Col, 12);
    Bind_Text_Field(4, rec.CheckNo, "******");
    Set_Field_Options(4, 5, any, any);
    Add_Message(4, 0, 20, " Enter your check number ( 0 if cash ) ");

    Add_Field(5, 4, 6, 4, 6, Field_Col, 13);
    Bind_Decimal_Field(5, rec.Amount, "######.##", Real48{}, Real48{});
    Set_Field_Options(5, 7, any, any);
    Add_Message(5, 0, 20, " Enter the amount you paid by check or cash. ");

    Add_Field(6, 5, 2, 5, 2, Field_Col, 14);
    Bind_Text_Field(6, rec.Description, std::string(30, '*'));
    Add_Message(6, 0, 20, " Press F10 to save your expense entry to disk. ");
}

void Expense_Key_Hook(KeyCode& key, int& /*field*/, int& refresh)
{
    if (key != Key::F1 && key != Key::F2) return;
    // The field is told by where the cursor stands before the pick list covers the screen.
    int col, row, top, bottom;
    Read_Cursor(col, row, top, bottom);

    if (key == Key::F1) {
        if (!Load_Name_List(Data_File_Names.Suppliers)) {
            EntryStatus = Entry_Status::Give_Up;
            return;
        }
        std::string choice = Pick_Name();
        if (choice.empty()) {
            refresh = Refresh_None;
            return;
        }
        if (row == Paid_To_Row && col >= Field_Col && col <= 69 && Form_Record) {
            Form_Record->PaidTo = Left_Part(choice, 25);
            Put_Text(Field_Col, Paid_To_Row, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], Repeat_Char(25, ' '));
            refresh = Refresh_Field;
            key = Key::Enter;
        }
        return;
    }

    if (!Load_Account_List()) {
        EntryStatus = Entry_Status::Give_Up;
        return;
    }
    std::string choice = Pick_Account();
    if (choice.empty()) {
        refresh = Refresh_None;
        return;
    }
    if (row == Account_Row && col >= Field_Col && col <= 44 && Form_Record) {
        Form_Record->Account = Left_Part(choice, 2);
        Put_Text(Field_Col, Account_Row, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], Repeat_Char(25, ' '));
        refresh = Refresh_Field;
        std::string shown = choice.size() > 23 ? Right_Part(choice, 23) : choice;
        Put_Text(Field_Col, Account_Row, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], shown);
        key = Key::Enter;
    }
}

// Steps of a save after the list checks: the record first, made to reach the disk, then the
// month index and the two totals, so that a stop between steps loses only the later updates.
static void Write_Expense_Entry(RecFile& f, long n, ExpenseRec& rec)
{
    Entry_Saved = true;
    Last_Entry_Date = rec.Date;
    rec.Date = Stored_Date(rec.Date);
    Rec_Seek(f, n);
    Write_Expense(f, rec);
    Rec_Sync(f);
    int month = Month_Of_Stored(rec.Date);
    Set_Month_Index(Data_File_Names.Expense_Index, month, n);
    int account = Account_Record_No(rec.Account);
    Add_To_Total(Data_File_Names.Expense_Totals, account, rec.Amount);
    Add_To_Total(Month_File_Name(month), account, rec.Amount);
}

void Enter_Expense()
{
    EntryStatus = Entry_Status::None;
    Draw_Status_Line();
    RecFile f;
    if (!Open_Entry_File(f, Data_File_Names.Expenses, Expense_Size, "Expenses")) return;
    long n = Rec_Count(f);

    Working = ExpenseRec{};
    Draw_Expense_Screen();
    Build_Expense_Form(Working);
    Draw_Status_Line();
    Set_Message_Row(21);
    Set_Key_Hook(Expense_Key_Hook);
    Put_Centred(18, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Press <esc> to exit without saving ");

    Run_Form(2);
    if (EntryStatus == Entry_Status::Give_Up) {
        Rec_Close(f);
        EntryStatus = Entry_Status::None;
        return;
    }
    Check_Date_Until_Valid(Working.Date);

    if (Confirm_Save()) {
        if (Working.Account.size() < 2) Working.Account = "0" + Working.Account;
        EntryStatus = Entry_Status::Date_Valid;
        ListAddMode = List_Add_Mode::Ask;
        Ensure_Account_Listed(Working.Account);
        ListAddMode = List_Add_Mode::Neutral;
        if (EntryStatus != Entry_Status::Give_Up) Ensure_Name_Listed(Working.PaidTo, Name_List_Kind::Suppliers);
        if (EntryStatus != Entry_Status::Give_Up) Write_Expense_Entry(f, n, Working);
    }
    Rec_Close(f);
    EntryStatus = Entry_Status::None;
}
