// A run killed outright (kill -9, a pulled plug) at every file operation of a save and of a sort:
// each file is then its old bytes or its new bytes, never anything between; what the killed run
// could not clear away (a sort's work file, an unfinished new copy) is cleared by the next start,
// which leaves nothing behind.
#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "../transactions/entry_fixture.h"
#include "record_bytes.h"
#include "data/records.h"
#include "platform/files.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"
#include "transactions/expense.h"

namespace {
int Kill_At = 0, Operations = 0;
void Kill_Here(Fault_Op)
{
    if (++Operations == Kill_At) raise(SIGKILL);
}

bool Leftover(const std::string& name)
{
    return name == "SOWRK.$$$" || (name.size() > 5 && name.substr(name.size() - 5) == ".new$");
}

struct Killed_Run {
    const char* Title;
    std::function<void()> Setup;   // files and keys
    std::function<void()> Operation;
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
    int Sweep(const Killed_Run& k)
    {
        SCOPED_TRACE(k.Title);
        Prepare(k);
        const Files_Map before = Snapshot(true);
        RunResult clean_run = Run_Headless(k.Operation);
        EXPECT_TRUE(clean_run.Returned) << Screen_Dump();
        const Files_Map clean = Snapshot(true);
        EXPECT_NE(Changed(before, clean), "");
        int kills = 0;
        for (int at = 1;; ++at) {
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
                bool old_bytes = before.count(name) && before.at(name) == bytes;
                bool new_bytes = clean.count(name) && clean.at(name) == bytes;
                EXPECT_TRUE(old_bytes || new_bytes) << name << " is neither old nor new";
            }
            for (const auto& [name, bytes] : before)
                EXPECT_TRUE(after.count(name)) << name << " is gone";
            Leftovers_Seen += left;
            int now_new = 0, still_old = 0;
            for (const auto& [name, bytes] : clean) {
                if (before.count(name) && before.at(name) == bytes) continue;   // not changed by the operation
                bool is_new = after.count(name) && after.at(name) == bytes;
                (is_new ? now_new : still_old) += 1;
            }
            Mixed_Sets += now_new > 0 && still_old > 0;
            // The next start clears what the killed run left.
            Reset_Program_State();
            Keys_Clear();
            EXPECT_TRUE(Run_Headless(Start_Up).Returned) << Screen_Dump();
            for (const auto& [name, bytes] : Snapshot(true))
                EXPECT_TRUE(before.count(name) || clean.count(name)) << name << " left behind";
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

TEST_F(KilledRun, ASaveKilledAnywhereLeavesEachFileOldOrNew)
{
    const Killed_Run save{"expense save adding an account and a supplier",
                          [] {
                              Write_Bytes("Accounts.Dat", "03 Advertising\r\n\x1A");
                              Type("NEW CO{Enter}7{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y07 Rent{Enter}Y");
                          },
                          [] { Enter_Expense(); }};
    int kills = Sweep(save);
    RecordProperty("kills", kills);
    // A save is several files written one after another: a kill between two leaves some saved and
    // some not (each file whole; `ledgerly repair` recomputes the totals from the records).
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
