// check and repair: the totals files recomputed from the records, per file and record, to the cent;
// repair rewrites only the files that disagree, each through a new file, and touches no other.
#include "books_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "transactions/expense.h"
#include "ui/real48.h"

namespace {
void Set_Total(const std::string& path, int record, double value)
{
    std::string b = Read_Bytes(path);
    Real48 r = Real48_From_Double(value);
    b.replace(static_cast<size_t>(record) * 6, 6, std::string(reinterpret_cast<char*>(r.B), 6));
    Write_Bytes(path, b);
}

void Expect_Agrees(const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), extra.begin(), extra.end());
    Cli_Result r = Cli(args);
    EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
    EXPECT_EQ(r.Err, "");
}
}  // namespace

TEST_F(Command_Line, CheckAgreesWithBooksKeptByTheEntryScreens)
{
    Make_Books();
    Cli_Result r = Cli({"check"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "All totals agree with the records.\n");
    r = Cli({"check", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "All totals and month indexes agree with the records.\n");
    Files_Map before = Snapshot();
    r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Nothing to repair: the files agree with the records.\n");
    EXPECT_EQ(Changed(before, Snapshot()), "");
}

TEST_F(Command_Line, TotalsChangedByHandAreNamedAndRepaired)
{
    Make_Books();
    Files_Map good = Snapshot();
    Set_Total("books/ExpTotal.Dat", 3, 20.00);      // 12.50 + 7.25 belong there
    Set_Total("books/Expnse01.Dat", 42, 0.0);      // 99.99 belongs there
    Set_Total("books/RecTotal.Dat", 0, 5.00);      // record 0 stays 0
    Set_Total("books/RecTotal.Dat", 12, 107.004);  // agrees to the cent: not a difference
    Files_Map damaged = Snapshot();

    Cli_Result r = Cli({"check"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out,
              "ExpTotal.Dat record 3 (account 03): holds 20.00, the records give 19.75 (0.25 over)\n"
              "Expnse01.Dat record 42 (account 42): holds 0.00, the records give 99.99 (99.99 short)\n"
              "RecTotal.Dat record 0 (no month, stays 0): holds 5.00, the records give 0.00 (5.00 over)\n"
              "3 records in 3 files disagree with the records (ledgerly repair rewrites them).\n");

    r = Cli({"repair", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("ExpTotal.Dat record 3 (account 03): holds 20.00"), std::string::npos);
    EXPECT_NE(r.Out.find("Would rewrite ExpTotal.Dat (1 record).\nWould rewrite Expnse01.Dat (1 record).\n"
                         "Would rewrite RecTotal.Dat (1 record).\n"),
              std::string::npos)
        << r.Out;
    EXPECT_EQ(Changed(damaged, Snapshot()), "");

    r = Cli({"repair"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("Rewrote ExpTotal.Dat (1 record).\nRewrote Expnse01.Dat (1 record).\n"
                         "Rewrote RecTotal.Dat (1 record).\n"),
              std::string::npos)
        << r.Out;
    // The repaired records are the bytes the entry screens had written; the cell that agreed to
    // the cent keeps its own, and no other file is touched.
    Files_Map repaired = Snapshot();
    EXPECT_EQ(Changed(damaged, repaired), "books/ExpTotal.Dat books/Expnse01.Dat books/RecTotal.Dat ");
    EXPECT_EQ(repaired["books/ExpTotal.Dat"], good["books/ExpTotal.Dat"]);
    EXPECT_EQ(repaired["books/Expnse01.Dat"], good["books/Expnse01.Dat"]);
    EXPECT_EQ(repaired["books/RecTotal.Dat"].substr(0, 72), good["books/RecTotal.Dat"].substr(0, 72));
    EXPECT_EQ(repaired["books/RecTotal.Dat"].substr(72), damaged["books/RecTotal.Dat"].substr(72));
    Expect_Agrees();
}

TEST_F(Command_Line, EntryWhoseTotalsUpdateFailedIsRepaired)
{
    Make_Books();
    Use_Company_Data_Dir();
    // The record is written, then the year total's write fails (March's index is set already).
    Fault_Set(Fault_Op::Write, 2, false, 101);
    Type("OFFICE DEPOT{Enter}03{Enter}031599{Enter}108{Enter}500{Enter}Stamps{F10}{Enter}");
    RunResult run = Run_Headless([] { Enter_Expense(); });
    Fault_Clear();
    ASSERT_TRUE(run.Halted) << Screen_Dump();
    ASSERT_EQ(run.Exit_Code, 101);
    ASSERT_EQ(Read_Bytes("books/Expenses.Dat").size(), 9u * 80u);
    DataDir = "";
    Build_File_Names();

    Cli_Result r = Cli({"check"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out,
              "ExpTotal.Dat record 3 (account 03): holds 19.75, the records give 24.75 (5.00 short)\n"
              "Expnse03.Dat record 3 (account 03): holds 0.00, the records give 5.00 (5.00 short)\n"
              "2 records in 2 files disagree with the records (ledgerly repair rewrites them).\n");
    Files_Map before = Snapshot();
    r = Cli({"repair"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Changed(before, Snapshot()), "books/ExpTotal.Dat books/Expnse03.Dat ");
    Expect_Agrees({"--indexes"});
}

TEST_F(Command_Line, MonthIndexesOnlyWithTheirOption)
{
    Make_Books();
    std::string idx = Read_Bytes("books/Expenses.Idx");
    std::string wrong = idx;
    wrong.replace(0, 2, "\x0F\x27");    // January forgot its first record
    wrong.replace(22, 2, "\x05\x00", 2); // December names record 5
    Write_Bytes("books/Expenses.Idx", wrong);
    Expect_Agrees();
    Cli_Result r = Cli({"repair"});
    EXPECT_EQ(r.Out, "Nothing to repair: the files agree with the records.\n");
    EXPECT_EQ(Read_Bytes("books/Expenses.Idx"), wrong);

    r = Cli({"check", "--indexes"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out,
              "Expenses.Idx record 0 (January): holds 9999, should hold 1 (the first January expense in file order)\n"
              "Expenses.Idx record 11 (December): holds 5, should hold 0 (the first December expense in file order)\n"
              "2 records in 1 file disagrees with the records (ledgerly repair rewrites them).\n");
    Files_Map before = Snapshot();
    r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Changed(before, Snapshot()), "books/Expenses.Idx ");
    EXPECT_EQ(Read_Bytes("books/Expenses.Idx"), idx);
}

TEST_F(Command_Line, RepairThatCannotWriteLeavesTheFileAsItWas)
{
    Make_Books();
    Set_Total("books/ExpTotal.Dat", 5, 1.00);
    Files_Map before = Snapshot();
    Fault_Set(Fault_Op::Rename, 1, false, 5);
    Cli_Result r = Cli({"repair"});
    Fault_Clear();
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Err, "ledgerly: cannot rewrite books/ExpTotal.Dat: access denied; it is as it was\n");
    EXPECT_EQ(Changed(before, Snapshot()), "");
    // Damaged totals are named, not guessed at.
    Write_Bytes("books/Expnse07.Dat", std::string(594, '\0'));
    for (const char* command : {"check", "repair"}) {
        r = Cli({command});
        EXPECT_EQ(r.Code, 3) << command;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "ledgerly: books/Expnse07.Dat: damaged data file: 594 bytes where 100 records make 600\n");
    }
    r = Cli({"check", "--dry-run"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "ledgerly: unknown option \"--dry-run\" for check (ledgerly --help lists the commands)\n");
}

// A repair while another copy of the program has the books open changes nothing and says who has
// them; a dry run only reads and goes ahead.
TEST_F(Command_Line, RepairChangesNothingWhileTheBooksAreOpen)
{
    Make_Books();
    Set_Total("books/ExpTotal.Dat", 3, 20.00);
    const Files_Map damaged = Snapshot();
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t other = fork();
    if (other == 0) {
        close(ready[0]);
        close(go[1]);
        DirLock lock;
        long holder = 0;
        char c = Dir_Try_Lock(lock, "books", holder) == Lock_Result::Held ? 1 : 0;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) < 0) _exit(2);
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    Cli_Result r = Cli({"repair"});
    EXPECT_EQ(r.Code, 5) << "the exit status of books held by another running Ledgerly";
    EXPECT_NE(r.Err.find("are open in another copy of Ledgerly (process " + std::to_string(other) + "); nothing was changed"),
              std::string::npos) << r.Err;
    EXPECT_EQ(Changed(damaged, Snapshot()), "");
    r = Cli({"repair", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    close(go[1]);
    waitpid(other, nullptr, 0);
    r = Cli({"repair"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(Changed(damaged, Snapshot()), "");
}
