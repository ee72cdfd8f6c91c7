// Creating the data files of a new account year.
#include "data/newyear.h"

#include <cstdint>
#include <string>

#include "data/datafiles.h"
#include "data/records.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {
// The first character of a line read at (col, row); a carriage return for an empty line.
char Answer_At(int col, int row)
{
    Console_Goto(col, row);
    std::string line = Console_Read_Line();
    return line.empty() ? '\r' : line[0];
}

bool Yes(char answer) { return answer == 'Y' || answer == 'y'; }

void Write_At(int col, int row, const std::string& text)
{
    Console_Goto(col, row);
    Console_Write(text);
}

void Create_Empty(const std::string& name, long rec_size)
{
    RecFile f;
    Rec_Create(f, name, rec_size);
    Rec_Close(f);
}

void Create_Filled(const std::string& name, long rec_size, int records, const uint8_t* value)
{
    RecFile f;
    Rec_Create(f, name, rec_size);
    for (int i = 0; i < records; ++i) Rec_Write(f, value);
    Rec_Close(f);
}
}  // namespace

void Start_New_Year()
{
    Console_Clear();
    Text_Color(Colors[Role::Message_Fg]);
    Text_Background(Colors[Role::Message_Bg]);
    Write_At(20, 10, " WARNING - All previously entered Ledgerly    ");
    Write_At(20, 11, " data files will be lost if you have not made ");
    Write_At(20, 12, " a backup.  Do you wish to continue? (Y/N)    ");
    char answer = Answer_At(64, 12);
    if (Yes(answer)) {
        Write_At(20, 13, "            ARE YOU SURE ?  ( Y/N )           ");
        answer = Answer_At(57, 13);
    }
    if (Yes(answer)) Create_Data_Files();
}

void Create_Data_Files()
{
    Console_Clear();
    Open_Popup(10, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    static const char* const questions[3] = {
        " account numbers file?      Y/N   ",
        " frequent supplier file?    Y/N   ",
        " frequent customer file?    Y/N   ",
    };
    bool keep[3];
    Write_At(23, 12, " Do you wish to keep your existing");
    for (int i = 0; i < 3; ++i) {
        Write_At(23, 13, questions[i]);
        Write_At(58, 13, "  ");
        keep[i] = Yes(Answer_At(58, 13));
    }
    Close_Popup();

    const FileNamesRec& n = Data_File_Names;
    RecFile f;
    if (Rec_Try_Create(f, n.Expenses, Expense_Size) != 0) {
        // No data directory yet: make it, with any missing parent folders.
        std::string dir = DataDir;
        if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
        if (!Make_Dirs(dir)) Runtime_Error(5, dir);
    }
    Rec_Close(f);

    Open_Popup(10, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Stand by... Creating data files... ");
    Create_Empty(n.Expenses, Expense_Size);
    Create_Empty(n.Receipts, Receipt_Size);
    if (!keep[0]) Create_Empty(n.Accounts, 1);
    if (!keep[1]) Create_Empty(n.Suppliers, 1);
    if (!keep[2]) Create_Empty(n.Customers, 1);

    const uint8_t no_index[Index_Size] = {static_cast<uint8_t>(No_Index & 0xFF), static_cast<uint8_t>(No_Index >> 8)};
    const uint8_t zero[Total_Size] = {};
    Create_Filled(n.Receipt_Index, Index_Size, Index_Records, no_index);
    Create_Filled(n.Expense_Index, Index_Size, Index_Records, no_index);
    Create_Filled(n.Expense_Totals, Total_Size, Account_Total_Records, zero);
    Create_Filled(n.Receipt_Totals, Total_Size, Receipt_Total_Records, zero);
    for (int month = 1; month <= 12; ++month) Create_Filled(Month_File_Name(month), Total_Size, Account_Total_Records, zero);
    Close_Popup();
}
