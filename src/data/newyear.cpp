// Creating the data files of a new account year.
#include "data/newyear.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {
// The first character of a line read at (col, row); Enter for an empty line.
KeyCode Answer_At(int col, int row)
{
    Console_Goto(col, row);
    std::string line = Console_Read_Line();
    return line.empty() ? Key::Enter : static_cast<KeyCode>(line[0]);
}

void Write_At(int col, int row, const std::string& text)
{
    Console_Goto(col, row);
    Console_Write(text);
}

const uint8_t No_Index_Bytes[Index_Size] = {static_cast<uint8_t>(No_Index & 0xFF), static_cast<uint8_t>(No_Index >> 8)};
const uint8_t Zero_Total[Total_Size] = {};

// One file of a year's set as a new year makes it: empty, or filled with records of one value.
struct Set_File {
    std::string Name;
    long Rec_Size;
    int Records;
    const uint8_t* Fill;   // each record's bytes; nullptr when there are none
    int List;              // 0..2: a list the user may keep; -1: never kept
    int Derived_From;      // 0: Expenses.Dat, 1: Receipts.Dat (totals and indexes); -1: neither
};

// The whole set, in the order a new year creates it.
std::vector<Set_File> Data_Set()
{
    const FileNamesRec& n = Data_File_Names;
    std::vector<Set_File> set = {
        {n.Expenses, Expense_Size, 0, nullptr, -1, -1},
        {n.Receipts, Receipt_Size, 0, nullptr, -1, -1},
        {n.Accounts, 1, 0, nullptr, 0, -1},
        {n.Suppliers, 1, 0, nullptr, 1, -1},
        {n.Customers, 1, 0, nullptr, 2, -1},
        {n.Receipt_Index, Index_Size, Index_Records, No_Index_Bytes, -1, 1},
        {n.Expense_Index, Index_Size, Index_Records, No_Index_Bytes, -1, 0},
        {n.Expense_Totals, Total_Size, Account_Total_Records, Zero_Total, -1, 0},
        {n.Receipt_Totals, Total_Size, Receipt_Total_Records, Zero_Total, -1, 1},
    };
    for (int month = 1; month <= 12; ++month)
        set.push_back({Month_File_Name(month), Total_Size, Account_Total_Records, Zero_Total, -1, 0});
    return set;
}

void Create_Set_File(const Set_File& file)
{
    RecFile f;
    Rec_Create(f, file.Name, file.Rec_Size);
    for (int i = 0; i < file.Records; ++i) Rec_Write(f, file.Fill);
    Rec_Close(f);
}

std::string Data_Dir_Path()
{
    std::string dir = DataDir;
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    return dir;
}

constexpr const char* New_Year_Done_Line = " Data files created.  Press any key to continue. ";

void Stand_By_Popup()
{
    Open_Popup(10, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Stand by... Creating data files... ");
}

// Where the old year went, in one line of the stand-by window (59 columns inside).
std::string Kept_Line(const std::string& folder)
{
    std::string line = " The old year is kept in " + folder + " ";
    if (line.size() > 59) line = " The old year is kept in " + folder.substr(DataDir.size()) + " of the data directory ";
    return line;
}

void Old_Year_Not_Kept(const Archive_Result& kept)
{
    std::string why = kept.Folder_Code ? " The folder " + kept.Folder.substr(DataDir.size()) + " could not be made: " +
                                             Runtime_Error_Name(kept.Folder_Code) + " "
                                       : Copy_Failure_Text(kept.Report);
    Message_Box(6, 9, 74, 15,
                {{0, 10, " The old year could not be kept: the new year was not started. "},
                 {0, 11, why},
                 {0, 12, " No file of the data directory was changed. "},
                 {0, 14, " Press any key to continue "}},
                Message_Wait::Any_Key);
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
    KeyCode answer = Answer_At(64, 12);
    if (Is_Yes(answer)) {
        Write_At(20, 13, "            ARE YOU SURE ?  ( Y/N )           ");
        answer = Answer_At(57, 13);
    }
    if (!Is_Yes(answer)) return;
    // The old year is copied away whole before any file of it is touched.
    Archive_Result kept = Archive_Data_Set();
    if (kept.Failed) {
        Old_Year_Not_Kept(kept);
        return;
    }
    Create_Data_Files(kept.Archived ? Kept_Line(kept.Folder) : std::string());
}

void Create_Data_Files(const std::string& old_year_line)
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
        keep[i] = Is_Yes(Answer_At(58, 13));
    }
    Close_Popup();

    RecFile f;
    if (Rec_Try_Create(f, Data_File_Names.Expenses, Expense_Size) != 0) {
        // No data directory yet: make it, with any missing parent folders.
        std::string dir = Data_Dir_Path();
        if (!Make_Dirs(dir)) Runtime_Error(Runtime_Code::Access_Denied, dir);
    }
    Rec_Close(f);

    Stand_By_Popup();
    for (const Set_File& file : Data_Set())
        if (file.List < 0 || !keep[file.List]) Create_Set_File(file);
    if (!old_year_line.empty()) {
        // The window stays until a key: it says so in place of the stand-by line.
        Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], New_Year_Done_Line);
        Put_Centred(14, Colors[Role::Message_Fg], Colors[Role::Message_Bg], old_year_line);
        Next_Key();
    }
    Close_Popup();
}

void Create_Missing_Data_Files()
{
    std::string dir = Data_Dir_Path();
    if (!dir.empty() && !Dir_Exists(dir) && !Make_Dirs(dir)) Runtime_Error(Runtime_Code::Access_Denied, dir);
    // A missing transaction file takes its totals and month index with it: they described its
    // records, which are gone. The other kind and the lists stay as they are.
    const bool gone[2] = {!File_Exists(Data_File_Names.Expenses), !File_Exists(Data_File_Names.Receipts)};
    Stand_By_Popup();
    // Anything in a file's place (a folder, a link) counts as there and is left to fail on use.
    for (const Set_File& file : Data_Set())
        if (!File_Exists(file.Name) || (file.Derived_From >= 0 && gone[file.Derived_From])) Create_Set_File(file);
    Close_Popup();
}
