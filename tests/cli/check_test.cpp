// check and repair: the totals files recomputed from the records, per file and record, to the cent;
// repair rewrites only the files that disagree, each through a new file, and touches no other.
#include "books_fixture.h"
#include "data/change_log.h"

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "books/books.h"
#include "cli/books.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "transactions/expense.h"
#include "core/money.h"
#include "record_bytes.h"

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
    // The repair is logged (an event that undo does not go past).
    EXPECT_EQ(Changed(damaged, repaired), "books/ExpTotal.Dat books/Expnse01.Dat books/RecTotal.Dat books/Changes.Log ");
    EXPECT_EQ(repaired["books/ExpTotal.Dat"], good["books/ExpTotal.Dat"]);
    EXPECT_EQ(repaired["books/Expnse01.Dat"], good["books/Expnse01.Dat"]);
    EXPECT_EQ(repaired["books/RecTotal.Dat"].substr(0, 72), good["books/RecTotal.Dat"].substr(0, 72));
    EXPECT_EQ(repaired["books/RecTotal.Dat"].substr(72), damaged["books/RecTotal.Dat"].substr(72));
    Expect_Agrees();
}

TEST_F(Command_Line, EntryWhoseTotalsUpdateFailedIsRepaired)
{
    // The record is written, then the year total's write fails (the change log's entry first,
    // then the record; March's index comes last). Books whose log went (an older set) need repair;
    // with the log the next command finishes the save itself.
    for (bool with_log : {false, true}) {
        SCOPED_TRACE(with_log ? "with the change log" : "without the change log");
        std::filesystem::remove_all("books");
        Make_Books();
        Use_Company_Data_Dir();
        Fault_Set(Fault_Op::Write, 3, false, 101);
        Keys_Clear();
        Type("OFFICE DEPOT{Enter}03{Enter}031599{Enter}108{Enter}500{Enter}Stamps{F10}{Enter}");
        RunResult run = Run_Headless([] { Enter_Expense(); });
        Fault_Clear();
        ASSERT_TRUE(run.Halted) << Screen_Dump();
        ASSERT_EQ(run.Exit_Code, 101);
        ASSERT_EQ(Read_Bytes("books/Expenses.Dat").size(), 9u * 80u);
        DataDir = "";
        Build_File_Names();
        if (with_log) {
            Cli_Result r = Cli({"check"});
            EXPECT_EQ(r.Code, 0) << r.Out;
            EXPECT_EQ(r.Err, "ledgerly: Finished an interrupted change: expense 9 OFFICE DEPOT 5.00 entered\n");
            EXPECT_EQ(r.Out, "All totals agree with the records.\n");
            Expect_Agrees({"--indexes"});
            continue;
        }
        std::filesystem::remove("books/Changes.Log");

        Cli_Result r = Cli({"check"});
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Out,
                  "ExpTotal.Dat record 3 (account 03): holds 19.75, the records give 24.75 (5.00 short)\n"
                  "Expnse03.Dat record 3 (account 03): holds 0.00, the records give 5.00 (5.00 short)\n"
                  "2 records in 2 files disagree with the records (ledgerly repair rewrites them).\n");
        Files_Map before = Snapshot();
        r = Cli({"repair"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(Changed(before, Snapshot()), "books/ExpTotal.Dat books/Expnse03.Dat books/Changes.Log ");
        Expect_Agrees({"--indexes"});
    }
}

TEST_F(Command_Line, MonthIndexesOnlyWithTheirOption)
{
    Make_Books();
    std::string idx = Read_Bytes("books/Expenses.Idx");
    const long records = static_cast<long>(Read_Bytes("books/Expenses.Dat").size() / 80);
    std::string wrong = idx;
    wrong.replace(0, 2, "\x0F\x27");       // January forgot its first record
    wrong.replace(22, 2, "\xF4\x01", 2);   // December names record 500, past the end of the file
    // March names a later record than its first, as after a sort: an index once set stays, and
    // any record inside the file is what the format allows.
    wrong.replace(4, 2, "\x04\x00", 2);
    Write_Bytes("books/Expenses.Idx", wrong);
    Expect_Agrees();
    Cli_Result r = Cli({"repair"});
    EXPECT_EQ(r.Out, "Nothing to repair: the files agree with the records.\n");
    EXPECT_EQ(Read_Bytes("books/Expenses.Idx"), wrong);

    r = Cli({"check", "--indexes"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out,
              "Expenses.Idx record 0 (January): holds 9999, but January has expenses; should hold 1 (the first "
              "January expense in file order)\n"
              "Expenses.Idx record 11 (December): holds 500, which is no record of the file (it holds " +
                  std::to_string(records) + "); should hold 0 (the first December expense in file order)\n"
              "2 records in 1 file disagree with the records (ledgerly repair rewrites them).\n");
    Files_Map before = Snapshot();
    r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Changed(before, Snapshot()), "books/Expenses.Idx books/Changes.Log ");
    std::string mended = idx;
    mended.replace(4, 2, "\x04\x00", 2);   // only what broke the promise changed
    EXPECT_EQ(To_Hex(Read_Bytes("books/Expenses.Idx")), To_Hex(mended));
    Expect_Agrees({"--indexes"});
}

// Record numbers past 32,767 follow the one month index rule in check and repair as in a save:
// a cell never holds a number that would wrap (35,000 as -30,536); its month keeps 9999.
TEST_F(Command_Line, MonthIndexPastTheSixteenBitRangeKeepsTheMarker)
{
    Make_Books();
    std::string expenses;
    const std::string january = Expense_Bytes("910105", "OFFICE DEPOT", "03", "0", 0.0, "");
    for (int i = 0; i < 35000; ++i) expenses += january;
    expenses += Expense_Bytes("910305", "OFFICE DEPOT", "03", "0", 1.0, "");   // record 35,000
    Write_Bytes("books/Expenses.Dat", expenses);
    Real48 one = Real48_From_Double(1.0);
    std::string cell(reinterpret_cast<const char*>(one.B), 6);
    std::string totals(600, '\0');
    totals.replace(3 * 6, 6, cell);
    Write_Bytes("books/ExpTotal.Dat", totals);
    for (int m = 1; m <= 12; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "books/Expnse%02d.Dat", m);
        Write_Bytes(name, m == 3 ? totals : std::string(600, '\0'));
    }
    std::string index;
    for (int m = 1; m <= 12; ++m) index += m == 1 ? std::string("\0\0", 2) : std::string("\x0F\x27");
    Write_Bytes("books/Expenses.Idx", index);
    Write_Bytes("books/Receipts.Dat", "");
    Write_Bytes("books/RecTotal.Dat", std::string(78, '\0'));
    std::string none;
    for (int m = 1; m <= 12; ++m) none += "\x0F\x27";
    Write_Bytes("books/Receipts.Idx", none);

    Expect_Agrees({"--indexes"});
    Files_Map before = Snapshot();
    Cli_Result r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Out, "Nothing to repair: the files agree with the records.\n");
    EXPECT_EQ(Changed(before, Snapshot()), "");

    // The wrapped number a 16-bit cast would give is a difference, and repair puts the marker back.
    std::string wrapped = index;
    wrapped.replace(4, 2, "\xB8\x88");
    Write_Bytes("books/Expenses.Idx", wrapped);
    r = Cli({"check", "--indexes"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out,
              "Expenses.Idx record 2 (March): holds -30536, which is no record of the file (it holds 35001); should "
              "hold 9999 (the first March expense, record 35000, is past what the index holds)\n"
              "1 record in 1 file disagrees with the records (ledgerly repair rewrites them).\n");
    r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Read_Bytes("books/Expenses.Idx"), index);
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
    EXPECT_EQ(r.Err, "ledgerly: cannot rewrite books/ExpTotal.Dat: access denied; nothing was rewritten\n");
    // The log holds the attempt, marked as not made.
    EXPECT_EQ(Changed(before, Snapshot()), "books/Changes.Log ");
    EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, Change_End::Rolled_Back);
    // Damaged totals are named by check, not guessed at (repair rebuilds them: see below).
    Write_Bytes("books/Expnse07.Dat", std::string(594, '\0'));
    r = Cli({"check"});
    EXPECT_EQ(r.Code, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "ledgerly: books/Expnse07.Dat: damaged data file: 594 bytes where 100 records make 600\n");
    r = Cli({"check", "--dry-run"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "ledgerly: unknown option \"--dry-run\" for check (ledgerly --help lists the commands)\n");
}

// A repair is one change: a file that cannot be written takes back those written before it, and
// a repair that can write them all is one entry of the log, undone as a whole or not at all.
TEST_F(Command_Line, RepairIsOneChangeWrittenWholeOrNotAtAll)
{
    Make_Books();
    Set_Total("books/ExpTotal.Dat", 5, 1.00);
    Set_Total("books/Expnse03.Dat", 5, 1.00);
    const Files_Map before = Snapshot();
    // The second rename is the month file's, after the year file is in place.
    Fault_Set(Fault_Op::Rename, 2, false, 5);
    Cli_Result r = Cli({"repair"});
    Fault_Clear();
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Err, "ledgerly: cannot rewrite books/Expnse03.Dat: access denied; nothing was rewritten\n");
    EXPECT_EQ(r.Out.find("Rewrote"), std::string::npos) << r.Out;
    EXPECT_EQ(Changed(before, Snapshot()), "books/Changes.Log ");
    EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, Change_End::Rolled_Back);

    r = Cli({"repair"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("Rewrote ExpTotal.Dat (1 record).\nRewrote Expnse03.Dat (1 record).\n"), std::string::npos) << r.Out;
    const Change_Entry last = Read_Change_Log("BOOKS\\").Entries.back();
    EXPECT_EQ(last.Kind, Change_Kind::Repair);
    EXPECT_EQ(last.What, "repair: ExpTotal.Dat, Expnse03.Dat rewritten from the records");
    EXPECT_EQ(last.Images.size(), 2u);
    EXPECT_EQ(last.End, Change_End::Done);
    EXPECT_EQ(Cli({"check"}).Code, 0);
}

// Totals and indexes are derived from the records: repair makes a missing, emptied or cut one
// whole again, byte for byte what the entry screens had written.
TEST_F(Command_Line, RepairRebuildsDamagedTotalsAndIndexesWhole)
{
    Make_Books();
    const Files_Map good = Snapshot();
    struct Case {
        const char* File;
        std::function<void()> Damage;
        const char* Said;
    };
    const Case cases[] = {
        {"books/ExpTotal.Dat", [] { Delete_File("books/ExpTotal.Dat"); }, "ExpTotal.Dat is missing: made whole from the records\n"},
        {"books/Expnse07.Dat", [] { Write_Bytes("books/Expnse07.Dat", std::string(594, '\0')); },
         "Expnse07.Dat is damaged (594 bytes where its 100 records make 600): made whole from the records\n"},
        {"books/RecTotal.Dat", [] { Write_Bytes("books/RecTotal.Dat", ""); },
         "RecTotal.Dat is damaged (0 bytes where its 13 records make 78): made whole from the records\n"},
        {"books/Expenses.Idx", [] { Write_Bytes("books/Expenses.Idx", "\x01"); },
         "Expenses.Idx is damaged (1 bytes where its 12 records make 24): made whole from the records\n"},
        {"books/Receipts.Idx", [] { Delete_File("books/Receipts.Idx"); }, "Receipts.Idx is missing: made whole from the records\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        c.Damage();
        Cli_Result r = Cli({"repair", "--dry-run"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_NE(r.Out.find(c.Said), std::string::npos) << r.Out;
        r = Cli({"repair"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out.rfind(c.Said, 0), 0u) << r.Out;
        EXPECT_NE(r.Out.find(" whole.\n"), std::string::npos) << r.Out;
        EXPECT_EQ(To_Hex(Read_Bytes(c.File)), To_Hex(good.at(c.File)));
        Expect_Agrees({"--indexes"});
    }
}

// A record cut short by a pulled plug is shown with its bytes and never cut away unasked; with
// --truncate-partial it goes into a file beside its own, and the totals are mended after it.
TEST_F(Command_Line, RepairCutsAPartialRecordOnlyWhenAskedAndKeepsIt)
{
    Make_Books();
    const std::string whole = Read_Bytes("books/Expenses.Dat");
    Write_Bytes("books/Expenses.Dat", whole + "\x06" "910");
    const Files_Map before = Snapshot();
    Cli_Result r = Cli({"repair"});
    EXPECT_EQ(r.Code, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "ledgerly: books/Expenses.Dat: ends in part of a record, 4 bytes (06 39 31 30); ledgerly repair "
                     "--truncate-partial cuts it away and keeps it in books/Expenses.Dat.partial\n");
    EXPECT_EQ(Changed(before, Snapshot()), "");

    r = Cli({"repair", "--truncate-partial", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Would cut 4 bytes (06 39 31 30) from the end of books/Expenses.Dat.\n");
    EXPECT_EQ(Changed(before, Snapshot()), "");

    r = Cli({"repair", "--truncate-partial"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Cut 4 bytes (06 39 31 30) from the end of books/Expenses.Dat (kept in books/Expenses.Dat.partial).\n");
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), whole);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat.partial"), "\x06" "910");
    Expect_Agrees({"--indexes"});
}

// A repair while another copy of the program has the books open changes nothing and says who has
// them; a dry run only reads and goes ahead.
TEST_F(Command_Line, RepairChangesNothingWhileTheBooksAreOpen)
{
    Make_Books();
    Set_Total("books/ExpTotal.Dat", 3, 20.00);
    const Files_Map damaged = Snapshot();
    Other_Copy other;
    other.Hold_Lock("books");
    Cli_Result r = Cli({"repair"});
    EXPECT_EQ(r.Code, 6) << "the exit status of books held by another running Ledgerly";
    EXPECT_NE(r.Err.find("are open in another copy of Ledgerly (process " + std::to_string(other.Pid) + "); nothing was changed"),
              std::string::npos) << r.Err;
    EXPECT_EQ(Changed(damaged, Snapshot()), "");
    r = Cli({"repair", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    other.End();
    r = Cli({"repair"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(Changed(damaged, Snapshot()), "");
}

// Records are summed a block at a time: thousands of them, across block boundaries, count once each.
TEST_F(Command_Line, CheckSumsFilesOfManyThousandRecords)
{
    Make_Books();
    const std::string before = Read_Bytes("books/ExpTotal.Dat");
    ExpenseRec r;
    r.Date = "010312";
    r.PaidTo = "OFFICE DEPOT";
    r.Account = "07";
    r.Amount = Real48_From_Double(1.25);
    std::string rec(Expense_Size, '\0');
    Fields_To_Bytes(r, reinterpret_cast<uint8_t*>(rec.data()));
    std::string many;
    for (int i = 0; i < 9000; ++i) many += rec;
    Append_File("books/Expenses.Dat", many);
    Cli_Result c = Cli({"check"});
    EXPECT_EQ(c.Code, 1);
    EXPECT_NE(c.Out.find("ExpTotal.Dat record 7 (account 07): holds "), std::string::npos) << c.Out;
    EXPECT_NE(c.Out.find("(11250.00 short)"), std::string::npos) << c.Out;
    ASSERT_EQ(Cli({"repair"}).Code, 0);
    Expect_Agrees();
}

// A data file larger than the format holds is refused by its size, before anything reads it.
TEST_F(Command_Line, AFileLargerThanTheFormatHoldsIsRefusedBySize)
{
    const std::string size = std::to_string(Max_Data_File + Expense_Size);
    const std::vector<std::vector<std::string>> commands = {
        {"check"}, {"repair"}, {"export", "csv", "expenses"}, {"export", "journal"}, {"report", "expense-details"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/*").c_str()), 0);
        Make_Books();
        ASSERT_EQ(truncate("books/Expenses.Dat", Max_Data_File + Expense_Size), 0);   // sparse: no disk taken
        const Files_Map before = Snapshot();
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, 3);
        EXPECT_EQ(r.Err, "ledgerly: books/Expenses.Dat: damaged data file: " + size + " bytes, more than the " +
                             std::to_string(Max_Data_File) + " a data file can hold\n");
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}

namespace {
std::string Expense_Bytes(const std::string& date, const std::string& account, Real48 amount)
{
    ExpenseRec r;
    r.Date = date;
    r.PaidTo = "BLOCK SUPPLY";
    r.Account = account;
    r.Amount = amount;
    std::string rec(Expense_Size, '\0');
    Fields_To_Bytes(r, reinterpret_cast<uint8_t*>(rec.data()));
    return rec;
}

std::string Receipt_Bytes(const std::string& date, Real48 amount)
{
    ReceiptRec r;
    r.Date = date;
    r.ReceivedFrom = "BLOCK CUSTOMER";
    r.Amount = amount;
    std::string rec(Receipt_Size, '\0');
    Fields_To_Bytes(r, reinterpret_cast<uint8_t*>(rec.data()));
    return rec;
}
}  // namespace

// check and repair read the records a block of 512 at a time: a damaged amount is named by its
// record number wherever it falls (first or last of a block, the file's last), and stops both
// commands with nothing written.
TEST_F(Command_Line, ADamagedAmountIsNamedWhereverItFallsInTheBlocks)
{
    Real48 damaged;
    damaged.B[0] = 0xFF;   // about 2^126: no amount of the books
    struct Case {
        const char* File;
        long At;   // the damaged record, from 1, of 1030
    };
    for (const Case& c : {Case{"Expenses.Dat", 1}, Case{"Expenses.Dat", 512}, Case{"Expenses.Dat", 513},
                          Case{"Expenses.Dat", 1024}, Case{"Expenses.Dat", 1030}, Case{"Receipts.Dat", 513},
                          Case{"Receipts.Dat", 1030}}) {
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.At));
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/*").c_str()), 0);
        Make_Books();
        const bool expenses = std::string(c.File) == "Expenses.Dat";
        std::string bytes;
        for (long n = 1; n <= 1030; ++n) {
            const Real48 amount = n == c.At ? damaged : Real48_From_Double(1.0);
            bytes += expenses ? Expense_Bytes("010312", "07", amount) : Receipt_Bytes("010312", amount);
        }
        Write_Bytes(std::string("books/") + c.File, bytes);
        const Files_Map before = Snapshot();
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"check"}, {"check", "--indexes"}, {"repair", "--dry-run"}, {"repair"}}) {
            Cli_Result r = Cli(args);
            EXPECT_EQ(r.Code, 3) << args.back();
            EXPECT_EQ(r.Err, std::string("ledgerly: books/") + c.File + ": record " + std::to_string(c.At) +
                                 ": an amount out of any range the books hold\n")
                << args.back();
        }
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}

// Sums and month indexes come out the same whichever block a record is read in: a month whose
// first record is the first of the second block, and sums carried across the boundary.
TEST_F(Command_Line, SumsAndMonthIndexesCarryAcrossTheBlocks)
{
    Make_Books();
    std::string bytes;
    for (long n = 0; n < 1100; ++n)   // record 512 (from 0) the only one of November
        bytes += Expense_Bytes(n == 512 ? "011105" : "010312", "07", Real48_From_Double(n == 512 ? 2.5 : 0.1));
    Write_Bytes("books/Expenses.Dat", bytes);
    std::string idx = Read_Bytes("books/Expenses.Idx");
    idx.replace(20, 2, "\x0F\x27");   // November: none yet
    Write_Bytes("books/Expenses.Idx", idx);
    Cli_Result r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    for (const char* line : {"Expenses.Idx record 10 (November): holds 9999, but November has expenses; should hold 512 "
                             "(the first November expense in file order)\n",
                             "Expnse11.Dat record 7 (account 07): holds 0.00, the records give 2.50 (2.50 short)\n",
                             "Expnse03.Dat record 7 (account 07): holds ", "the records give 109.90 (",
                             "ExpTotal.Dat record 7 (account 07): holds ", "the records give 112.40 ("})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
    Expect_Agrees({"--indexes"});
}

// Books without a record: the pass reads nothing and every total and index is as new.
TEST_F(Command_Line, EmptyRecordFilesAgreeWithEmptyTotals)
{
    Make_Books();
    Write_Bytes("books/Expenses.Dat", "");
    Write_Bytes("books/Receipts.Dat", "");
    Cli_Result r = Cli({"repair", "--indexes"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    for (const char* name : {"ExpTotal.Dat", "Expnse01.Dat", "Expnse12.Dat"})
        EXPECT_EQ(Read_Bytes(std::string("books/") + name), std::string(600, '\0')) << name;
    EXPECT_EQ(Read_Bytes("books/RecTotal.Dat"), std::string(78, '\0'));
    std::string none;
    for (int m = 0; m < 12; ++m) none += "\x0F\x27";
    EXPECT_EQ(Read_Bytes("books/Expenses.Idx"), none);
    EXPECT_EQ(Read_Bytes("books/Receipts.Idx"), none);
    Expect_Agrees({"--indexes"});
}

// A receipt whose stored month is damaged (none of 1..12) counts in no month of the receipt
// totals, and record 0 of RecTotal.Dat (no month) stays 0: the books post it so, check and repair
// recompute it so, and the receipt summary sums it so.
TEST_F(Command_Line, AReceiptOfADamagedMonthCountsInNoMonth)
{
    Make_Books();
    const Files_Map sound = Snapshot();
    const Cli_Result summary = Cli({"report", "receipt-summary"});
    ASSERT_EQ(summary.Code, 0) << summary.Err;
    const Real48 amount = Real48_From_Double(250.00);
    for (const char* month : {"00", "13", "99", "AB", "1/", "-1"}) {
        SCOPED_TRACE(month);
        for (const auto& [path, bytes] : Snapshot())
            if (!sound.count(path)) std::filesystem::remove(path);   // the last round's change log
        for (const auto& [path, bytes] : sound) Write_Bytes(path, bytes);
        const std::string date = std::string("00") + month + "15";

        // Posted as an entry is: the record goes in, no total and no month index changes.
        Read_Company_File();
        Use_Company_Data_Dir();
        Books_Context books = Current_Books();
        books.Hooks = {};
        Books_Result posted = Post(books, Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(Receipt_Bytes(date, amount).data())));
        EXPECT_EQ(posted.Status, Books_Status::Done);
        DataDir = "";
        Build_File_Names();
        Files_Map after = Snapshot();
        EXPECT_EQ(Changed(sound, after), "books/Receipts.Dat ");
        EXPECT_EQ(after["books/Receipts.Dat"], sound.at("books/Receipts.Dat") + Receipt_Bytes(date, amount));

        // Recomputed from the records, the totals agree as they are; the summary is unchanged.
        Expect_Agrees({"--indexes"});
        Cli_Result r = Cli({"report", "receipt-summary"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, summary.Out);

        // Counted in a month, or in record 0, it is named as over there and repair takes it out.
        for (int record : {0, 1, 12}) {
            Set_Total("books/RecTotal.Dat", record,
                      Real48_To_Double(Total_At(sound.at("books/RecTotal.Dat"), record)) + 250.00);
            r = Cli({"check"});
            EXPECT_EQ(r.Code, 1) << record << ": " << r.Out << r.Err;
            EXPECT_NE(r.Out.find("RecTotal.Dat record " + std::to_string(record) + " "), std::string::npos) << r.Out;
            EXPECT_NE(r.Out.find("(250.00 over)"), std::string::npos) << r.Out;
            r = Cli({"repair"});
            EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
            EXPECT_EQ(Read_Bytes("books/RecTotal.Dat"), sound.at("books/RecTotal.Dat")) << record;
        }
    }
}
