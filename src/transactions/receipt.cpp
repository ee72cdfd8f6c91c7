// Receipt entry: the screen, the form and its key hook, and the save with the month total upkeep.
#include "transactions/receipt.h"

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
const LabelRec Receipt_Labels[] = {
    {7, "Received from"},
    {8, "Date received"},
    {9, "For invoice number"},
    {10, "Check Number ( 0 if Cash )"},
    {11, "State sales tax collected"},
    {12, "City sales tax collected"},
    {13, "Other tax collected"},
    {14, "Amount received"},
    {15, "Received for"},
};

constexpr int Field_Col = 42;
constexpr int Received_From_Row = 7;

ReceiptRec* Form_Record = nullptr;
ReceiptRec Working;
}  // namespace

void Draw_Receipt_Screen()
{
    Draw_Entry_Screen("] Receipt Entry Screen [", Receipt_Labels, static_cast<int>(std::size(Receipt_Labels)));
}

void Build_Receipt_Form(ReceiptRec& rec)
{
    std::string date = EntryStatus == Entry_Status::Editing_Receipt ? Typed_Date(rec.Date) : Default_Entry_Date();
    rec.Date = Left_Part(date, 6);
    Form_Record = &rec;

    const CharSet any = Unrestricted_Set();
    Begin_Entry_Form(9);

    Add_Field(1, 2, 3, 2, 3, Field_Col, 8);
    Bind_Text_Field(1, rec.Date, "##/##/19##");
    Set_Field_Options(1, 8, any, any);
    Add_Message(1, 0, 20, " Enter date payment was received. ");

    Add_Field(2, 9, 1, 9, 1, Field_Col, Received_From_Row);
    Bind_Text_Field(2, rec.ReceivedFrom, std::string(25, '!'));
    Add_Message(2, 0, 20, " Press F3 for a list of regular customers. ");

    Add_Field(3, 1, 4, 1, 4, Field_Col, 9);
    Bind_Text_Field(3, rec.InvoiceNo, "******");
    Set_Field_Options(3, 5, any, any);
    Add_Message(3, 0, 20, " Enter the invoice # for payment received. ");

    Add_Field(4, 3, 5, 3, 5, Field_Col, 10);
    Bind_Text_Field(4, rec.CheckNo, "******");
    Set_Field_Options(4, 5, any, any);
    Add_Message(4, 0, 20, " Enter their check number ( 0 if cash ) ");

    struct MoneyRec {
        int Field, Up, Down, Row;
        Real48* Var;
        const char* Picture;
        const char* Message;
    };
    const MoneyRec money[] = {
        {5, 4, 6, 11, &rec.StateTax, "####.##", " Enter the amount of State tax collected. "},
        {6, 5, 7, 12, &rec.CityTax, "####.##", " Enter the amount of City tax collected. "},
        {7, 6, 8, 13, &rec.OtherTax, "####.##", " Enter the amount of Other tax collected. "},
        {8, 7, 9, 14, &rec.Amount, "######.##", " Enter the amount of the payment received. "},
    };
    for (const MoneyRec& m : money) {
        Add_Field(m.Field, m.Up, m.Down, m.Up, m.Down, Field_Col, m.Row);
        Bind_Decimal_Field(m.Field, *m.Var, m.Picture, Real48{}, Real48{});
        Set_Field_Options(m.Field, 7, any, any);
        Add_Message(m.Field, 0, 20, m.Message);
    }

    Add_Field(9, 8, 2, 8, 2, Field_Col, 15);
    Bind_Text_Field(9, rec.ReceivedFor, std::string(30, '*'));
    Add_Message(9, 0, 20, " Press F10 to save receipt entry to disk. ");
}

void Receipt_Key_Hook(KeyCode& key, int& /*field*/, int& refresh)
{
    if (key != Key::F3) return;
    int col, row, top, bottom;
    Read_Cursor(col, row, top, bottom);
    if (!Load_Name_List(Data_File_Names.Customers)) {
        EntryStatus = Entry_Status::Give_Up;
        return;
    }
    std::string choice = Pick_Name();
    if (choice.empty()) {
        refresh = Refresh_None;
        return;
    }
    if (row == Received_From_Row && col >= Field_Col && col <= 69 && Form_Record) {
        Form_Record->ReceivedFrom = Left_Part(choice, 25);
        Put_Text(Field_Col, Received_From_Row, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], Repeat_Char(23, ' '));
        refresh = Refresh_Field;
        key = Key::Enter;
    }
}

// The record first, made to reach the disk, then the month index and the month total.
static void Write_Receipt_Entry(RecFile& f, long n, ReceiptRec& rec)
{
    Entry_Saved = true;
    Last_Entry_Date = rec.Date;
    rec.Date = Stored_Date(rec.Date);
    Rec_Seek(f, n);
    Write_Receipt(f, rec);
    Rec_Sync(f);
    int month = Month_Of_Stored(rec.Date);
    Set_Month_Index(Data_File_Names.Receipt_Index, month, n);
    // Only the amount received: the taxes collected are not takings.
    Add_To_Total(Data_File_Names.Receipt_Totals, month, rec.Amount);
}

void Enter_Receipt()
{
    EntryStatus = Entry_Status::None;
    RecFile f;
    if (!Open_Entry_File(f, Data_File_Names.Receipts, Receipt_Size, "Receipts")) return;
    long n = Rec_Count(f);

    Working = ReceiptRec{};
    Draw_Receipt_Screen();
    Build_Receipt_Form(Working);
    Draw_Status_Line();
    Set_Message_Row(21);
    Set_Key_Hook(Receipt_Key_Hook);
    Put_Centred(18, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Press <esc> to exit without saving ");

    Run_Form(2);
    // A customer list missing at F3 does not give a receipt up.
    Check_Date_Until_Valid(Working.Date);
    if (Confirm_Save()) {
        Ensure_Name_Listed(Working.ReceivedFrom, Name_List_Kind::Customers);
        Write_Receipt_Entry(f, n, Working);
    }
    Rec_Close(f);
    // A missing list at F3 leaves "NO" behind, which must not reach the next screen.
    EntryStatus = Entry_Status::None;
}
