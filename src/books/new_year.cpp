// Creating the data files of a new account year.
#include "books/new_year.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/bank_files.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {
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
}  // namespace

void Make_Year_Dir()
{
    RecFile f;
    if (Rec_Try_Create(f, Data_File_Names.Expenses, Expense_Size) != 0) {
        // No data directory yet: make it, with any missing parent folders.
        std::string dir = Data_Dir_Path();
        if (!Make_Dirs(dir)) Runtime_Error(Runtime_Code::Access_Denied, dir);
    }
    Rec_Close(f);
}

void Create_Year_Files(const Kept_Lists& keep)
{
    for (const Set_File& file : Data_Set())
        if (file.List < 0 || !keep[static_cast<size_t>(file.List)]) Create_Set_File(file);
    // The links and seen lines belong to the records just emptied.
    Delete_Bank_Files();
}

void Make_Missing_Data_Dir()
{
    std::string dir = Data_Dir_Path();
    if (!dir.empty() && !Dir_Exists(dir) && !Make_Dirs(dir)) Runtime_Error(Runtime_Code::Access_Denied, dir);
}

void Create_Missing_Year_Files()
{
    // A missing transaction file takes its totals and month index with it: they described its
    // records, which are gone. The other kind and the lists stay as they are.
    const bool gone[2] = {!File_Exists(Data_File_Names.Expenses), !File_Exists(Data_File_Names.Receipts)};
    // Anything in a file's place (a folder, a link) counts as there and is left to fail on use.
    for (const Set_File& file : Data_Set())
        if (!File_Exists(file.Name) || (file.Derived_From >= 0 && gone[file.Derived_From])) Create_Set_File(file);
}

namespace {
constexpr const char* Create_Step = "new year: make the new set";
}  // namespace

std::vector<std::string> Year_Create_Notes(const std::string& folder, const Kept_Lists& keep)
{
    std::string kept;
    for (bool k : keep) kept += k ? 'Y' : 'N';
    return {Create_Step, folder, kept};
}

int Heal_New_Year(const std::string& dir, const Change_Entry& entry, bool& forward)
{
    const std::vector<std::string>& notes = entry.Notes;
    if (Heal_Year_Archive(entry, forward)) return 0;
    if (notes.size() < 3 || notes[0] != Create_Step || notes[2].size() != 3) return Runtime_Code::Read_Past_End;
    forward = true;
    Kept_Lists keep{};
    for (size_t i = 0; i < keep.size(); ++i) keep[i] = notes[2][i] == 'Y';
    // The set is made where the log lies.
    const std::string data_dir = DataDir;
    DataDir = dir;
    Build_File_Names();
    Make_Year_Dir();
    Create_Year_Files(keep);
    DataDir = data_dir;
    Build_File_Names();
    return Start_New_Log(dir, entry.What);
}
