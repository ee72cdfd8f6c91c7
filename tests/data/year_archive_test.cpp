// A new account year keeps the old one: the whole data set copied into a folder of the data
// directory named after its year, before any file is touched; a failing copy changes nothing.
#include "harness.h"

#include <filesystem>

#include "data/change_log.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "lists/new_year.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "ui/dates.h"
#include "ui/screen.h"

namespace {
// Through the warning, keeping the account and customer lists, emptying the suppliers.
const char* const Two_Yes_And_Lists = "Y{Enter}Y{Enter}Y{Enter}{Enter}y{Enter}";

class YearArchive : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "C:\\DATA\\";
        Build_File_Names();
    }
    static std::string Expense(const std::string& yymmdd)
    {
        std::string rec(80, '\0');
        rec[0] = 6;
        rec.replace(1, 6, yymmdd);
        rec.replace(7, 6, "\x05" "SEARS");
        return rec;
    }
    static std::string Receipt(const std::string& yymmdd)
    {
        std::string rec(102, '\0');
        rec[0] = 6;
        rec.replace(1, 6, yymmdd);
        return rec;
    }
    // A year of entries: every file of the set with bytes of its own, and the company file.
    static void A_Year_Of_Entries()
    {
        std::filesystem::create_directory("DATA");
        for (const std::string& name : Data_Set_Names()) Write_Bytes("DATA/" + name, std::string(600, 'o') + name);
        Write_Bytes("DATA/Expenses.Dat", Expense("910105") + Expense("910312") + Expense("911230"));
        Write_Bytes("DATA/Receipts.Dat", Receipt("910220"));
        Write_Bytes("DATA/Accounts.Dat", "03 Advertising\r\n");
        Write_Bytes("DATA/Creditor.Dat", "SEARS\r\n");
        Write_Bytes("DATA/Customer.Dat", "SMITH CO\r\n\x1A");
        Write_Bytes("Company.NFO", std::string(204, 'c'));
    }
    static Files_Map Data_Files()
    {
        Files_Map m;
        for (const std::string& name : Data_Set_Names())
            if (Exists("DATA/" + name)) m[name] = Read_Bytes("DATA/" + name);
        m["Company.NFO"] = Read_Bytes("Company.NFO");
        return m;
    }
    // The files of a folder but its change log, which the tests read as a log.
    static Files_Map Folder(const std::string& dir)
    {
        Files_Map m;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != Change_Log_Name) m[e.path().filename().string()] = Read_Bytes(e.path().string());
        return m;
    }
    static Files_Map Live_Files()
    {
        Files_Map m = Snapshot(true);
        m.erase(std::string("DATA/") + Change_Log_Name);
        return m;
    }
    static bool Has_Year_Folder()
    {
        for (const auto& e : std::filesystem::directory_iterator("DATA"))
            if (e.path().filename().string().rfind("YEAR", 0) == 0) return true;
        return false;
    }
};

std::string Fresh_Total() { return std::string(600, '\0'); }
}  // namespace

TEST_F(YearArchive, TheOldYearIsKeptByteForByteAndTheNewYearIsFresh)
{
    A_Year_Of_Entries();
    const Files_Map old_year = Data_Files();
    Type(Two_Yes_And_Lists);
    ::Run(Start_New_Year);
    // The stand-by window says where the old year went, and that it waits for a key.
    EXPECT_NE(Row_Text(14).find(" The old year is kept in C:\\DATA\\YEAR1991\\ "), std::string::npos) << Screen_Dump();
    EXPECT_NE(Row_Text(12).find(" Data files created.  Press any key to continue. "), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Row_Text(12).find("Stand by"), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Popups_Open(), 1);

    // The same again, with the key that closes the window.
    Keys_Clear();
    std::filesystem::remove_all("DATA");
    A_Year_Of_Entries();
    Type(std::string(Two_Yes_And_Lists) + "x");
    ASSERT_TRUE(::Run(Start_New_Year).Returned) << Screen_Dump();
    EXPECT_EQ(Folder("DATA/YEAR1991"), old_year);
    // The old year's log goes with it, its last entry complete there; the new year starts a log
    // of its own.
    Change_Log kept = Read_Change_Log("C:\\DATA\\YEAR1991\\");
    ASSERT_FALSE(kept.Entries.empty());
    EXPECT_EQ(kept.Entries.back().End, Change_End::Done);
    EXPECT_EQ(kept.Entries.back().What, "new year: the old year kept in YEAR1991\\");
    Change_Log fresh = Read_Change_Log("C:\\DATA\\");
    ASSERT_EQ(fresh.Entries.size(), 1u);
    EXPECT_EQ(fresh.Entries[0].End, Change_End::Done);
    EXPECT_EQ(fresh.Entries[0].What, "new year: the old year kept in YEAR1991\\");

    EXPECT_EQ(Read_Bytes("DATA/Expenses.Dat"), "");
    EXPECT_EQ(Read_Bytes("DATA/Receipts.Dat"), "");
    EXPECT_EQ(Read_Bytes("DATA/ExpTotal.Dat"), Fresh_Total());
    EXPECT_EQ(Read_Bytes("DATA/Expnse07.Dat"), Fresh_Total());
    EXPECT_EQ(Read_Bytes("DATA/Accounts.Dat"), "03 Advertising\r\n");
    EXPECT_EQ(Read_Bytes("DATA/Creditor.Dat"), "");
    EXPECT_EQ(Read_Bytes("DATA/Customer.Dat"), "SMITH CO\r\n\x1A");
    EXPECT_EQ(Read_Bytes("Company.NFO"), std::string(204, 'c'));
}

TEST_F(YearArchive, TwoNewYearsInARowKeepTwoFolders)
{
    A_Year_Of_Entries();
    Type(std::string(Two_Yes_And_Lists) + "x");
    ASSERT_TRUE(::Run(Start_New_Year).Returned);
    const Files_Map fresh = Data_Files();
    // The second year holds no records: it is kept too, under the year of today (1991), taken.
    Type(std::string(Two_Yes_And_Lists) + "x");
    ASSERT_TRUE(::Run(Start_New_Year).Returned) << Screen_Dump();
    EXPECT_TRUE(Exists("DATA/YEAR1991/Expenses.Dat"));
    EXPECT_EQ(Folder("DATA/YEAR1991-2"), fresh);
    EXPECT_EQ(Read_Bytes("DATA/YEAR1991-2/Expenses.Dat"), "");
}

TEST_F(YearArchive, AFirstNewYearArchivesNothing)
{
    std::filesystem::create_directory("DATA");
    Write_Bytes("DATA/Accounts.Dat", "03 Advertising\r\n");   // a list made before the first year
    Type(Two_Yes_And_Lists);
    ASSERT_TRUE(::Run(Start_New_Year).Returned) << "no key is waited for";
    EXPECT_FALSE(Has_Year_Folder());
    EXPECT_EQ(Read_Bytes("DATA/ExpTotal.Dat"), Fresh_Total());
}

TEST_F(YearArchive, TheFolderIsNamedAfterTheAccountYearOfItsRecords)
{
    struct Case {
        const char* Year_Start;
        std::vector<std::string> Dates;
        int Year;
    };
    const Case cases[] = {
        {"", {"910105", "910312", "920101"}, 1991},
        {"0101", {"910105", "920312", "920101"}, 1992},   // most records
        {"0701", {"910815", "920110", "920310"}, 1991},   // a financial year from July 1991
        {"0701", {"910630"}, 1990},
        {"", {"050101", "050202"}, 2005},                  // the two-digit year rule
        {"", {"xx0101", "9913"}, 1991},                    // no valid date: today's year
        {"", {"991231", "000101"}, 1999},                  // a tie goes to the earlier year
    };
    std::filesystem::create_directory("DATA");
    for (const Case& c : cases) {
        std::string bytes;
        for (const std::string& d : c.Dates) bytes += Expense(d);
        Write_Bytes("DATA/Expenses.Dat", bytes);
        Company.Year_Start = c.Year_Start;
        EXPECT_EQ(Data_Set_Year(Today_Text), c.Year) << c.Year_Start << " " << c.Dates[0];
    }
}

TEST_F(YearArchive, AFailingCopyChangesNothingLiveAndLeavesNoHalfArchive)
{
    // The archive reads the two transaction files for the year's name, then copies 22 files:
    // 22 creates and writes, 22 reads of the sources and 22 of the copies, 44 renames. Every
    // operation of each kind fails in its turn; a run past the last of its kind keeps the year
    // whole and goes on to the questions of the new year.
    const std::pair<Fault_Op, int> sweeps[] = {{Fault_Op::Create, 23},      {Fault_Op::Write, 23},
                                               {Fault_Op::Short_Write, 23}, {Fault_Op::Read, 47},
                                               {Fault_Op::Rename, 45},      {Fault_Op::Not_Regular, 47}};
    for (const auto& [op, runs] : sweeps) {
        int failed = 0;
        for (int n = 1; n <= runs; ++n) {
            SCOPED_TRACE(std::string(Op_Name(op)) + " " + std::to_string(n));
            std::filesystem::remove_all("DATA");
            A_Year_Of_Entries();
            const Files_Map before = Live_Files();
            const Files_Map old_year = Data_Files();
            Keys_Clear();
            Type("Y{Enter}Y{Enter}");   // the message, or the first keep question, then waits
            Fault_Set(op, n);
            RunResult r = ::Run(Start_New_Year);
            Fault_Clear();
            ASSERT_TRUE(r.Script_Ran_Out);
            if (Has_Year_Folder()) {
                EXPECT_EQ(Folder("DATA/YEAR1991"), old_year);
                EXPECT_EQ(Data_Files(), old_year) << "the questions come before any file is touched";
                continue;
            }
            EXPECT_NE(Row_Text(10).find(" The old year could not be kept: the new year was not started. "),
                      std::string::npos)
                << Screen_Dump();
            EXPECT_EQ(Changed(before, Live_Files()), "");
            // The log says the year was given up, or (its own write failing) holds nothing of it.
            Change_Log log = Read_Change_Log("C:\\DATA\\");
            if (!log.Entries.empty()) {
                EXPECT_EQ(log.Entries.back().End, Change_End::Rolled_Back);
            }
            ++failed;
        }
        EXPECT_GT(failed, 0) << Op_Name(op);
    }
}
