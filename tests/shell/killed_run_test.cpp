// A run killed outright (kill -9, a pulled plug) at every file operation of a save and of a sort:
// each file is then its old bytes or its new bytes, never anything between; what the killed run
// could not clear away (a sort's work file, an unfinished new copy) is cleared by the next start,
// which leaves nothing behind.
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "../transactions/entry_fixture.h"
#include "record_bytes.h"
#include "data/bank_files.h"
#include "data/records.h"
#include "platform/files.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"
#include "transactions/bank_review.h"
#include "transactions/expense.h"
#include "lists/backup.h"
#include "lists/new_year.h"

namespace {
int Kill_At = 0, Operations = 0;
void Kill_Here(Fault_Op)
{
    if (++Operations == Kill_At) raise(SIGKILL);
}
void Count_Here(Fault_Op) { ++Operations; }

bool Leftover(const std::string& name)
{
    auto ends = [&name](const char* tail) { return name.size() > 5 && name.substr(name.size() - 5) == tail; };
    return name == "SOWRK.$$$" || ends(".new$") || ends(".cpy$") || ends(".old$");
}

// The change log grows with every change and is read as a log, not as one of the set's files.
bool Is_Log(const std::string& name)
{
    return name.size() >= 11 && name.substr(name.size() - 11) == "Changes.Log";
}

struct Killed_Run {
    const char* Title;
    std::function<void()> Setup;   // files and keys
    std::function<void()> Operation;
    // A set swapped whole (a restore, a new year): between its steps files are moved aside, and the
    // next start makes the whole set old or new again, never some of each.
    bool Whole_After_Start = false;
    // Past the first and before the last Edge operations, a kill only every Stride-th: for long
    // runs of writes that are all alike (a new year filling its totals files record by record).
    int Stride = 1, Edge = 120;
    // One change of the books (a save with its new list lines): each file old or new at every
    // stop, and the whole set old or new after the next start.
    bool One_Change = false;
};

class KilledRun : public Entry {
protected:
    void SetUp() override
    {
        Entry::SetUp();
        Write_Bytes("Company.NFO", Company_Bytes());
    }

    static std::string Company_Bytes()
    {
        CompanyRec c;
        c.Name = "Ann Books";
        c.Year_Start = "0101";
        std::string bytes(Company_Size, '\0');
        Company_To_Bytes(c, reinterpret_cast<uint8_t*>(bytes.data()));
        return bytes;
    }

    void Prepare(const Killed_Run& k)
    {
        Make_Data_Set();
        Fresh_Run();
        Reset_Program_State();
        k.Setup();
    }

    // Kills a child running the operation before its 1st, 2nd, ... file operation until one runs
    // to its end. Returns how many kills were made; Leftovers_Seen counts those that left a
    // leftover for the next start to clear.
    int Leftovers_Seen = 0;
    int Mixed_Sets = 0;   // kills after which some files were new and others still old

    // 1 when some of the files the operation changes are new and others still old (a file the
    // operation makes counts as old while it is missing); the log is left out.
    static int Mixed(const Files_Map& before, const Files_Map& clean, const Files_Map& now)
    {
        int now_new = 0, still_old = 0;
        for (const auto& [name, bytes] : clean) {
            if (Is_Log(name) || (before.count(name) && before.at(name) == bytes)) continue;
            bool is_new = now.count(name) && now.at(name) == bytes;
            (is_new ? now_new : still_old) += 1;
        }
        for (const auto& [name, bytes] : before)   // files the operation removes
            if (!clean.count(name) && !Is_Log(name)) (now.count(name) ? still_old : now_new) += 1;
        return now_new > 0 && still_old > 0;
    }
    int Sweep(const Killed_Run& k)
    {
        SCOPED_TRACE(k.Title);
        Prepare(k);
        const Files_Map before = Snapshot(true);
        Operations = 0;
        Fault_Set_Hook(Count_Here);
        RunResult clean_run = Run_Headless(k.Operation);
        Fault_Set_Hook(nullptr);
        const int total = Operations;
        EXPECT_TRUE(clean_run.Returned) << Screen_Dump();
        const Files_Map clean = Snapshot(true);
        EXPECT_NE(Changed(before, clean), "");
        int kills = 0;
        for (int at = 1;; at += at > k.Edge && at < total - k.Edge ? k.Stride : 1) {
            SCOPED_TRACE(testing::Message() << "killed before file operation " << at);
            Prepare(k);
            pid_t pid = fork();
            if (pid == 0) {
                Kill_At = at;
                Operations = 0;
                Fault_Set_Hook(Kill_Here);
                Run_Headless(k.Operation);
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status)) break;   // no operation left to be killed at
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ++kills;
            const Files_Map after = Snapshot(true);
            bool left = false;
            for (const auto& [name, bytes] : after) {
                if (Leftover(name)) {
                    left = true;
                    continue;
                }
                if (k.Whole_After_Start || Is_Log(name)) continue;
                bool old_bytes = before.count(name) && before.at(name) == bytes;
                bool new_bytes = clean.count(name) && clean.at(name) == bytes;
                EXPECT_TRUE(old_bytes || new_bytes) << name << " is neither old nor new";
            }
            if (!k.Whole_After_Start) {
                for (const auto& [name, bytes] : before)
                    EXPECT_TRUE(after.count(name)) << name << " is gone";
            }
            Leftovers_Seen += left;
            Mixed_Sets += Mixed(before, clean, after);
            // The next start clears what the killed run left.
            Reset_Program_State();
            Keys_Clear();
            Type("x");   // the word on what the start mended, when it has one
            RunResult start = Run_Headless(Start_Up);
            EXPECT_TRUE(start.Returned || start.Script_Ran_Out) << Screen_Dump();
            const Files_Map started = Snapshot(true);
            for (const auto& [name, bytes] : started)
                EXPECT_TRUE(before.count(name) || clean.count(name)) << name << " left behind";
            if (k.Whole_After_Start || k.One_Change) {
                for (const auto& [name, bytes] : started) {
                    if (Is_Log(name)) continue;
                    bool old_bytes = before.count(name) && before.at(name) == bytes;
                    bool new_bytes = clean.count(name) && clean.at(name) == bytes;
                    EXPECT_TRUE(old_bytes || new_bytes) << name << " is neither old nor new after the next start";
                }
                EXPECT_EQ(Mixed(before, clean, started), 0)
                    << "some files old, some new after the next start: " << Changed(before, started) << "/ "
                    << Changed(clean, started);
            }
            if (testing::Test::HasFailure()) break;
        }
        return kills;
    }
};

std::string Expense(const std::string& date, int n)
{
    return Expense_Bytes(date, n % 9 ? "ACME SUPPLY" : "DELETED RECORD", "03", std::to_string(n), 0, "");
}
}  // namespace

TEST_F(KilledRun, ASaveKilledAnywhereLeavesEachFileOldOrNewAndIsWholeAfterTheNextStart)
{
    Killed_Run save{"expense save adding an account and a supplier",
                    [] {
                        Write_Bytes("Accounts.Dat", "03 Advertising\r\n\x1A");
                        Type("NEW CO{Enter}7{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y07 Rent{Enter}Y");
                    },
                    [] { Enter_Expense(); }};
    save.One_Change = true;
    int kills = Sweep(save);
    RecordProperty("kills", kills);
    // A save is several files written one after another: a kill between two leaves some saved and
    // some not, each file whole, until the next start finishes the change or takes it back.
    RecordProperty("mixed_sets", Mixed_Sets);
    EXPECT_GT(kills, 5);
}

TEST_F(KilledRun, ASortKilledAnywhereLeavesTheFileOldOrSortedAndTheNextStartClearsItsLeftovers)
{
    const Killed_Run expense_sort{"expense sort through the work file",
                                  [] {
                                      std::string all;
                                      for (int i = 0; i < 600; ++i)
                                          all += Expense(std::to_string(910101 + (i * 37) % 1100), i);
                                      Write_Bytes("Expenses.Dat", all);
                                      Sort_Memory = 20000;   // pages go through SOWRK.$$$
                                      Type("{Wait 1}{Enter}");
                                  },
                                  [] { Sort_Expense_File(); }};
    int kills = Sweep(expense_sort);
    RecordProperty("expense_sort_kills", kills);
    RecordProperty("expense_sort_leftovers", Leftovers_Seen);
    EXPECT_GT(kills, 20);
    EXPECT_GT(Leftovers_Seen, 10);
    Sort_Memory = Sort_Default_Memory;
    const Killed_Run list_sort{"supplier list sort",
                               [] {
                                   Write_Bytes("Creditor.Dat", "ZETA\r\nACME\r\nMIDDLE\r\n\x1A");
                                   Type("{Wait 1}{Enter}");
                               },
                               [] { Sort_List_File("Creditor.Dat", 1); }};
    kills = Sweep(list_sort);
    RecordProperty("list_sort_kills", kills);
    EXPECT_GT(kills, 2);
}

// A restore and a new year killed before any file operation: the next start finishes or takes
// back the swap, so the set is wholly the old one or wholly the new one, and no copy or old file
// stays behind.
TEST_F(KilledRun, ARestoreKilledAnywhereIsWholeAfterTheNextStart)
{
    const Killed_Run restore{"restore from a backup folder",
                             [] {
                                 std::filesystem::remove("Changes.Log");
                                 std::filesystem::create_directory("BACK");
                                 for (const char* name : {"Expenses.Dat", "ExpTotal.Dat", "Expnse01.Dat", "Accounts.Dat"})
                                     Write_Bytes(std::string("BACK/") + name, Read_Bytes(name));
                                 Write_Bytes("BACK/Expenses.Dat", Expense("910105", 1));
                                 Write_Bytes("BACK/ExpTotal.Dat", std::string(18, '\0') + "AMOUNT" + std::string(576, '\0'));
                                 Write_Bytes("BACK/Expnse01.Dat", std::string(18, '\0') + "AMOUNT" + std::string(576, '\0'));
                                 Write_Bytes("BACK/Accounts.Dat", "03 Advertising\r\n05 Rent\r\n");
                                 Type("BACK{F10}YYx");   // the set is not whole: copied back all the same
                             },
                             [] { Restore_Data_Files(); },
                             true};
    int kills = Sweep(restore);
    RecordProperty("restore_kills", kills);
    EXPECT_GT(kills, 10);
}

TEST_F(KilledRun, ANewYearKilledAnywhereIsWholeAfterTheNextStart)
{
    const Killed_Run new_year{"a new year keeping the old one",
                              [] {
                                  std::filesystem::remove("Changes.Log");
                                  std::filesystem::remove_all("YEAR1991");
                                  Write_Bytes("Expenses.Dat", Expense("910105", 1) + Expense("910210", 2));
                                  Type("Y{Enter}Y{Enter}Y{Enter}N{Enter}Y{Enter}x");
                              },
                              [] { Start_New_Year(); },
                              true, 40};
    int kills = Sweep(new_year);
    RecordProperty("new_year_kills", kills);
    EXPECT_GT(kills, 20);
}

// A waiting bank line entered from the review screen with a new supplier: the record, its totals,
// the supplier line and the bank files that take the line are one change, so that no stop leaves
// the record posted and the line waiting to be entered a second time.
TEST_F(KilledRun, AReviewedBankLineKilledAnywhereIsPostedAndTakenOrNeither)
{
    Killed_Run review{"bank line entered from the review",
                      [] {
                          DataDir = "";
                          Build_File_Names();
                          Write_Bytes("stmt.csv", "Date,Description,Amount\n1991-03-11,NEW SHOP 0042,-12.50\n");
                          Type("stmt.csv{F10}{Esc}");
                          ASSERT_TRUE(Run_Headless(Import_Bank_Statement).Returned) << Screen_Dump();
                          ASSERT_EQ(Read_Bank_State().Waiting.size(), 1u);
                          Fresh_Run();
                          Type("stmt.csv{F10}{Enter}NEW SHOP{Enter}03{F10}{Enter}y{Esc}");
                      },
                      [] { Import_Bank_Statement(); }};
    review.One_Change = true;
    int kills = Sweep(review);
    EXPECT_GT(kills, 5);
    RecordProperty("kills", kills);
    // Left alone, the run posted the record and took the line.
    Prepare(review);
    ASSERT_TRUE(Run_Headless(Import_Bank_Statement).Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 80u);
    EXPECT_TRUE(Read_Bank_State().Waiting.empty());
}
