// Every write of the colour table, the company information, a new account year and a list line,
// made to fail at each create, write (whole or cut short) and rename it reaches, and to meet a pipe
// or device at each file it opens: the program stops with the error
// number, files it did not mean to replace keep their bytes, and what it promises still holds.
#include "harness.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "books/change_log_hooks.h"
#include "data/change_log.h"
#include "data/datafiles.h"
#include "lists/new_year.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/company.h"
#include "shell/spine.h"
#include "ui/frames.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {
struct SweepRec {
    std::function<void()> Setup;       // the files (and keys) before the operation
    std::function<void()> Operation;
    // Called after every failing run with its result and the files before and after.
    std::function<void(int nth, const RunResult&, const Files_Map& before, const Files_Map& after)> Check;
    // Past the first 30, every Stride-th operation: for an operation of thousands of writes
    // that are all alike (a totals file filled record by record).
    int Stride = 1;
};

// Makes the Nth operation of a kind fail (once, or from then on) for N = 1, 2, ... until two runs
// in a row end as a run without a fault does (a failure the operation absorbs itself shows as one
// clean run among failing ones, a fault beyond its last operation as clean runs from there on).
void Sweep(const SweepRec& s, Fault_Op op, int code, bool persistent)
{
    s.Setup();
    RunResult clean_run = ::Run(s.Operation);
    ASSERT_TRUE(clean_run.Returned) << Screen_Dump();
    const Files_Map clean = Snapshot();
    int clean_in_a_row = 0;
    for (int nth = 1; clean_in_a_row < 2; nth += nth < 30 ? 1 : s.Stride) {
        ASSERT_LT(nth, 5000) << Op_Name(op);
        SCOPED_TRACE(testing::Message() << Op_Name(op) << " " << nth << (persistent ? " and on" : ""));
        s.Setup();
        const Files_Map before = Snapshot();
        Last_Runtime_Error.clear();
        Fault_Set(op, nth, persistent, code);
        RunResult r = ::Run(s.Operation);
        Fault_Clear();
        const Files_Map after = Snapshot();
        ASSERT_TRUE(r.Returned || r.Halted) << "waited for a key the script did not hold\n" << Screen_Dump();
        if (r.Returned && after == clean) {
            ++clean_in_a_row;
            continue;
        }
        clean_in_a_row = 0;
        if (r.Halted) {
            EXPECT_EQ(r.Exit_Code, code);
            EXPECT_NE(Last_Runtime_Error.find(std::to_string(code)), std::string::npos) << Last_Runtime_Error;
        }
        s.Check(nth, r, before, after);
        if (testing::Test::HasFailure()) return;   // one broken step is enough to show
    }
}

void Sweep(const SweepRec& s, Fault_Op op, int code)
{
    for (bool persistent : {false, true}) Sweep(s, op, code, persistent);
}

// A run of its own in the same test: no keys, pop-ups or form left from the one before, in the
// same data directory.
void Fresh_Run(const std::string& keys = "")
{
    Keys_Clear();
    std::string dir = DataDir;
    Reset_Program_State();
    DataDir = dir;
    Build_File_Names();
    Type(keys);
}

class Faults : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
    }
};

std::string Table_Bytes()
{
    return std::string(reinterpret_cast<const char*>(Colors), Color_Slots);
}
}  // namespace

// A failed colour save leaves the table that was on disk, or none: never an empty or short file,
// which would stop every later start with a read error.
TEST_F(Faults, ColourSaveLeavesTheOldTableOrNone)
{
    const std::string old_table(Color_Slots, '\x03');
    for (bool had_file : {true, false}) {
        SCOPED_TRACE(had_file ? "with a table on disk" : "without a table");
        SweepRec s;
        s.Setup = [&] {
            Fresh_Run();
            std::filesystem::remove("Tallix.Cfg");
            if (had_file) Write_Bytes("Tallix.Cfg", old_table);
            Write_Bytes("Company.NFO", std::string(204, '\0'));
            std::fill(std::begin(Colors), std::end(Colors), 9);
        };
        s.Operation = [] { Save_Colors(); };
        s.Check = [&](int, const RunResult& r, const Files_Map& before, const Files_Map& after) {
            EXPECT_TRUE(r.Halted);
            EXPECT_EQ(Changed(before, after), "");
            // The next start reads what is there.
            Default_Colors();
            EXPECT_TRUE(::Run(Load_Colors).Returned);
            EXPECT_EQ(Colors[Role::Screen_Fg], had_file ? 3 : 14);
        };
        for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename}) Sweep(s, op, 101);
        Sweep(s, Fault_Op::Not_Regular, 5);   // a pipe or device met in a file's place
        // And the save itself, once nothing fails.
        s.Setup();
        ASSERT_TRUE(::Run(s.Operation).Returned);
        EXPECT_EQ(To_Hex(Read_Bytes("Tallix.Cfg")), To_Hex(Table_Bytes()));
    }
}

TEST_F(Faults, ColourSaveKeepsBytesBeyondTheTable)
{
    Write_Bytes("Tallix.Cfg", std::string(Color_Slots, '\x03') + "tail");
    Default_Colors();
    ASSERT_TRUE(::Run(Save_Colors).Returned);
    EXPECT_EQ(Read_Bytes("Tallix.Cfg"), Table_Bytes() + "tail");
}

// The company record is written whole or not at all; a missing file stays missing, so the next
// start shows the entry screen again instead of stopping on an empty file.
TEST_F(Faults, CompanySaveLeavesTheOldRecordOrNone)
{
    std::string old_record(204, '\0');
    old_record.replace(0, 9, "\x08OLD NAME");
    old_record.replace(151, 3, "\x02X\\");
    for (bool had_file : {true, false}) {
        SCOPED_TRACE(had_file ? "with a record on disk" : "without a record");
        SweepRec s;
        s.Setup = [&] {
            Fresh_Run("NEW NAME{F10}");
            std::filesystem::remove("Company.NFO");
            if (had_file) Write_Bytes("Company.NFO", old_record);
            Write_Bytes("Tallix.Cfg", std::string(Color_Slots, '\x03'));
        };
        s.Operation = [] { Edit_Company(); };
        s.Check = [&](int, const RunResult& r, const Files_Map& before, const Files_Map& after) {
            EXPECT_TRUE(r.Halted);
            EXPECT_EQ(Changed(before, after), "");
            EXPECT_EQ(Exists("Company.NFO"), had_file);
        };
        for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename}) Sweep(s, op, 101);
        Sweep(s, Fault_Op::Not_Regular, 5);   // a pipe or device met in a file's place
        s.Setup();
        ASSERT_TRUE(::Run(s.Operation).Returned);
        EXPECT_EQ(Read_Bytes("Company.NFO").substr(0, 9), "\x08NEW NAME");
    }
}

namespace {
const char* const Fresh_Names[] = {"Expenses.Dat", "Receipts.Dat", "Receipts.Idx", "Expenses.Idx", "ExpTotal.Dat",
                                   "RecTotal.Dat", "Expnse01.Dat", "Expnse02.Dat", "Expnse03.Dat", "Expnse04.Dat",
                                   "Expnse05.Dat", "Expnse06.Dat", "Expnse07.Dat", "Expnse08.Dat", "Expnse09.Dat",
                                   "Expnse10.Dat", "Expnse11.Dat", "Expnse12.Dat"};

std::string Fresh_Bytes(const std::string& name)
{
    if (name == "ExpTotal.Dat" || name.rfind("Expnse", 0) == 0) return std::string(600, '\0');
    if (name == "RecTotal.Dat") return std::string(78, '\0');
    if (name.size() > 4 && name.substr(name.size() - 4) == ".Idx") {
        std::string idx;
        for (int i = 0; i < 12; ++i) idx += "\x0F\x27";
        return idx;
    }
    return "";
}

// Last year's files in DATA: every one of them different from a fresh year's.
void Last_Year()
{
    std::filesystem::create_directory("DATA");
    for (const char* name : Fresh_Names) Write_Bytes(std::string("DATA/") + name, std::string(90, 'o'));
    Write_Bytes("DATA/Accounts.Dat", "03 Advertising\r\n");
    Write_Bytes("DATA/Creditor.Dat", "ACME SUPPLY\r\n\x1A");
    Write_Bytes("DATA/Customer.Dat", "SMITH CO");
    Write_Bytes("DATA/Notes.Txt", "not a data file");
    Write_Bytes("Company.NFO", std::string(204, '\0'));
    Write_Bytes("Tallix.Cfg", std::string(Color_Slots, '\x03'));
}
}  // namespace

// A new account year stops at the first failing step: each data file is then last year's, the fresh
// one, or (the one that failed) a beginning of the fresh one; kept lists and every other file keep
// their bytes; and running it again without a failure gives a whole fresh year.
TEST_F(Faults, NewYearStopsAtTheFailingStepAndCanBeRunAgain)
{
    struct Case {
        const char* Keys;
        bool Keep_Lists;
    } cases[] = {
        // Keeping the lists. (The menu's way in first keeps the old year: its own sweep is in
        // year_archive_test.cpp.)
        {"Y{Enter}y{Enter}Y{Enter}", true},
        {"{Enter}{Enter}{Enter}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        SweepRec s;
        s.Setup = [&] {
            std::filesystem::remove_all("DATA");
            Last_Year();
            Fresh_Run(c.Keys);
            DataDir = "C:\\DATA\\";
            Build_File_Names();
        };
        s.Operation = [] { Create_Data_Files(); };
        Fault_Op op_now = Fault_Op::Create;
        s.Check = [&](int nth, const RunResult& r, const Files_Map& before, const Files_Map& after) {
            EXPECT_TRUE(r.Halted);
            int partial = 0;
            for (const auto& [name, bytes] : before) {
                std::string base = std::filesystem::path(name).filename().string();
                bool data = std::find(std::begin(Fresh_Names), std::end(Fresh_Names), base) != std::end(Fresh_Names) ||
                            (!c.Keep_Lists && (base == "Accounts.Dat" || base == "Creditor.Dat" || base == "Customer.Dat"));
                ASSERT_TRUE(after.count(name)) << name;
                const std::string& now = after.at(name);
                if (!data) {
                    EXPECT_EQ(now, bytes) << name;
                } else if (now != bytes && now != Fresh_Bytes(base)) {
                    ++partial;
                    EXPECT_EQ(now, Fresh_Bytes(base).substr(0, now.size())) << name;
                }
            }
            EXPECT_LE(partial, 1);
            // The change log is the one file the failed year may add: it holds the year's entry.
            Files_Map files = after;
            files.erase("DATA/Changes.Log");
            EXPECT_EQ(files.size(), before.size()) << Changed(before, after);
            // The next start, or running it again, mends the year (after each failed create, and
            // now and then a failed write: the states a failed write leaves differ only in how far
            // one file got).
            if (op_now == Fault_Op::Write && nth % 10 != 1) return;
            // The next start finishes a year whose first file was touched: then every file of the
            // set is the new year's, else each is as it was.
            Heal_The_Books("C:\\DATA\\");
            bool all_new = true, all_old = true;
            for (const char* name : Fresh_Names) {
                std::string path = std::string("DATA/") + name, now = Exists(path) ? Read_Bytes(path) : "";
                all_new = all_new && now == Fresh_Bytes(name);
                all_old = all_old && before.count(path) && before.at(path) == now;
            }
            EXPECT_TRUE(all_new || all_old) << "after the next start the year is neither old nor new";
            Fresh_Run(c.Keys);
            ASSERT_TRUE(::Run([] { Create_Data_Files(); }).Returned);
            for (const char* name : Fresh_Names)
                EXPECT_EQ(Read_Bytes(std::string("DATA/") + name), Fresh_Bytes(name)) << name;
        };
        Sweep(s, Fault_Op::Create, 5);
        // The writes are the same whichever lists are kept.
        if (!c.Keep_Lists) continue;
        op_now = Fault_Op::Write;
        s.Stride = 7;   // meets every file, and in each of them records at many places
        Sweep(s, Fault_Op::Write, 101, false);   // the first failing write stops it either way
        Sweep(s, Fault_Op::Short_Write, 101, false);
        s.Stride = 1;
        Sweep(s, Fault_Op::Not_Regular, 5);
    }
}

// Adding a list line: directly appended, or the text rewritten whole when a Ctrl-Z or a missing
// line end has to be taken away first. A failure leaves the list exactly as it was.
TEST_F(Faults, ListLineThatCannotBeAddedLeavesTheList)
{
    const std::string lists[] = {"03 Advertising\r\n", "03 Advertising\r\n\x1A", "03 Advertising", ""};
    for (const std::string& list : lists) {
        SCOPED_TRACE(To_Hex(list));
        SweepRec s;
        s.Setup = [&] {
            Write_Bytes("Accounts.Dat", list);
            Write_Bytes("Creditor.Dat", "ACME SUPPLY\r\n");
            Delete_File(Change_Log_Name);
        };
        s.Operation = [] { Append_List_Line("Accounts.Dat", "07 Rent"); };
        s.Check = [&](int, const RunResult& r, const Files_Map& before, const Files_Map& after) {
            EXPECT_TRUE(r.Halted);
            // The list as it was, or (the log's mark of it failing after the write) with the line,
            // as the log's entry says it is to be; the next start leaves it one of the two, whole.
            Files_Map now = after;
            now.erase(Change_Log_Name);
            Change_Log log = Read_Change_Log("");
            const std::string added = log.Entries.empty() ? list : log.Entries.back().Images.at(0).After;
            if (now.at("Accounts.Dat") == added) now["Accounts.Dat"] = list;
            EXPECT_EQ(Changed(before, now), "");
            Heal_The_Books("");
            const std::string healed = Read_Bytes("Accounts.Dat");
            EXPECT_TRUE(healed == list || healed == added) << To_Hex(healed);
            EXPECT_TRUE(Heal_The_Books("").Lines.empty());
        };
        for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename}) Sweep(s, op, 101);
        Sweep(s, Fault_Op::Not_Regular, 5);   // a pipe or device met in a file's place
        s.Setup();
        ASSERT_TRUE(::Run(s.Operation).Returned);
        std::vector<std::string> lines;
        ASSERT_TRUE(Read_List_File("Accounts.Dat", lines));
        EXPECT_EQ(lines.back(), "07 Rent");
        EXPECT_EQ(Read_Bytes("Accounts.Dat").find('\x1A'), std::string::npos);
    }
}
