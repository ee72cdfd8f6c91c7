// Readers beside a save: check, export, report and repair --dry-run wait for a save another copy
// of the program has in progress, read again when one begins while they read, and otherwise say
// so with exit status 6; what they report is never the half of a save.
#include "books_fixture.h"

#include <functional>

#include "books/books.h"
#include "books/change_log_hooks.h"
#include "cli/save_watch.h"
#include "data/change_log.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "core/money.h"

namespace {
// Each reader, as a user runs it.
const std::vector<std::vector<std::string>>& Readers()
{
    static const std::vector<std::vector<std::string>> readers = {
        {"check"},
        {"export", "csv", "expenses"},
        {"export", "journal"},
        {"report", "expense-details"},
        {"report", "expense-summary"},
        {"repair", "--dry-run"},
    };
    return readers;
}

std::string Joined_Args(const std::vector<std::string>& args)
{
    std::string all;
    for (const std::string& a : args) all += (all.empty() ? "" : " ") + a;
    return all;
}

// The save of the tests: expense 1's amount 12.50 made 13.00 (its record, account total and month
// total), logged as the books log it. Plain functions reach it: the clock's and the file seam's
// hooks carry no context.
Change_Entry The_Save;
constexpr const char* Books_Dir = "BOOKS\\";

// Fresh books, and the save planned on them (the books asked, and refused before any write).
void Fresh_Books()
{
    ASSERT_EQ(std::system("rm -rf books Company.NFO"), 0);
    Make_Books();
    Use_Company_Data_Dir();
    Books_Context books = Current_Books();
    Books_Change planned;
    books.Hooks.Before_First_Write = [&planned](const Books_Change& c) {
        planned = c;
        return 5;
    };
    std::string bytes = Read_Bytes("books/Expenses.Dat").substr(0, Expense_Size);
    ExpenseRec edited = Expense_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()));
    edited.Amount = Real48_From_Double(13.00);
    ASSERT_EQ(Amend(books, 0, edited).Status, Books_Status::Refused);
    The_Save = Change_Log_Entry(Books_Dir, planned);
    ASSERT_EQ(The_Save.Images.size(), 3u) << "the record and its two totals";
    DataDir.clear();
    Build_File_Names();
}

// The save begun (logged, its record written, its totals not yet), and ended.
void Begin_Save()
{
    ASSERT_EQ(Log_Begin(Books_Dir, The_Save), 0);
    ASSERT_EQ(Write_Images(Books_Dir, {The_Save.Images.front()}, true), 0);
}
void End_Save()
{
    EXPECT_EQ(Write_Images(Books_Dir, The_Save.Images, true), 0);
    EXPECT_EQ(Log_Complete(Books_Dir, The_Save.Id), 0);
}
void Whole_Save()
{
    Change_Entry e = The_Save;
    EXPECT_EQ(Log_Change(Books_Dir, e), 0);
}

// A clock hook: the save ends while the reader waits, at its third look.
int Waits = 0;
void End_Save_At_Third_Wait(long)
{
    if (++Waits == 3) End_Save();
}

// A clock hook: the copy that was saving is stopped while the reader waits, its save unfinished.
Other_Copy* Dying_Saver = nullptr;
void Stop_Saver_At_Third_Wait(long)
{
    if (++Waits == 3 && Dying_Saver) Dying_Saver->End();
}

// A file seam hook: a whole save made at the Nth read of the command (every read from the Nth on
// with Every), and the reads counted.
int Reads = 0, Save_At_Read = 0;
bool Save_Every_Read = false, Saving = false;
void Save_During_Read(Fault_Op op)
{
    if (op != Fault_Op::Read || Saving) return;
    ++Reads;
    if (Save_At_Read == 0 || Reads < Save_At_Read || (Reads > Save_At_Read && !Save_Every_Read)) return;
    Saving = true;
    Whole_Save();
    Saving = false;
}
void Clear_Hooks()
{
    Clock_Set_Sleep_Hook(nullptr);
    Fault_Set_Hook(nullptr);
    Dying_Saver = nullptr;
    Reads = Save_At_Read = Waits = 0;
    Save_Every_Read = false;
}

// What a reader says of the books with the save whole: the only right answer beside it.
Cli_Result After_Save(const std::vector<std::string>& args)
{
    Fresh_Books();
    Whole_Save();
    return Cli(args);
}

// The command run on fresh books with a whole save made at its read number at (at every read from
// there on with every; none with 0); Reads counts what it read.
Cli_Result Run_Saving_At(const std::vector<std::string>& args, int at, bool every = false,
                         const std::function<void()>& fresh = Fresh_Books)
{
    fresh();
    Reads = 0;
    Save_At_Read = at;
    Save_Every_Read = every;
    Fault_Set_Hook(Save_During_Read);
    Cli_Result r = Cli(args);
    Fault_Set_Hook(nullptr);
    Save_Every_Read = false;
    return r;
}

// How many reads the command makes of the fresh books, none of them disturbed.
int Reads_Of(const std::vector<std::string>& args, const std::function<void()>& fresh = Fresh_Books)
{
    Run_Saving_At(args, 0, false, fresh);
    return Reads;
}

// A file seam hook: at every file operation, whether a writer could take the books lock now.
int Writer_Kept_Out = 0;
void Try_Writer_Lock(Fault_Op)
{
    DirLock writer;
    long holder = 0;
    if (Dir_Try_Lock(writer, Books_Dir, holder) == Lock_Result::Taken) ++Writer_Kept_Out;
}

class Save_Beside : public Command_Line {
protected:
    void TearDown() override
    {
        Clear_Hooks();
        Command_Line::TearDown();
    }
};
}  // namespace

// A save in progress when the reader starts: it waits, and then reads what the save left, which
// is what it reads once the save is whole. The half of the save (a record without its totals) is
// never what it reports.
TEST_F(Save_Beside, ReadersWaitForASaveInProgressAndReadWhatItLeft)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        const Cli_Result want = After_Save(args);
        EXPECT_EQ(want.Code, 0) << want.Err;

        Fresh_Books();
        Other_Copy other;
        other.Hold_Lock("books");
        Begin_Save();
        Waits = 0;
        Clock_Set_Sleep_Hook(End_Save_At_Third_Wait);
        const long long before = Clock_Ms();
        Cli_Result r = Cli(args);
        Clock_Set_Sleep_Hook(nullptr);
        EXPECT_EQ(r.Code, want.Code) << r.Err;
        EXPECT_EQ(r.Out, want.Out);
        EXPECT_EQ(r.Err, want.Err);
        EXPECT_EQ(Waits, 3) << "it looked until the save had ended, and no longer";
        EXPECT_EQ(Clock_Ms() - before, 3 * Save_Poll_Ms);
        other.End();
    }
}

// The copy that was saving stops while the reader waits: the change it left is finished, as at
// any start, said on standard error, and read whole.
TEST_F(Save_Beside, ASaveLeftUnfinishedByAStopIsMendedAndRead)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        const Cli_Result want = After_Save(args);
        Fresh_Books();
        Other_Copy other;
        other.Hold_Lock("books");
        Begin_Save();
        Waits = 0;
        Dying_Saver = &other;
        Clock_Set_Sleep_Hook(Stop_Saver_At_Third_Wait);
        Cli_Result r = Cli(args);
        Clear_Hooks();
        EXPECT_EQ(r.Code, want.Code) << r.Err;
        EXPECT_EQ(r.Out, want.Out);
        EXPECT_EQ(r.Err.rfind("ledgerly: Finished an interrupted change: ", 0), 0u) << r.Err;
        EXPECT_FALSE(Log_Ends_Open(Books_Dir));
    }
}

// Books merely open in another copy (its lock held, no save going) are read at once.
TEST_F(Save_Beside, BooksOpenElsewhereAreReadWithoutWaiting)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        Fresh_Books();
        const Cli_Result alone = Cli(args);
        Other_Copy other;
        other.Hold_Lock("books");
        const long long before = Clock_Ms();
        Cli_Result r = Cli(args);
        EXPECT_EQ(Clock_Ms(), before);
        EXPECT_EQ(r.Code, alone.Code) << r.Err;
        EXPECT_EQ(r.Out, alone.Out);
        other.End();
    }
}

// A save that does not end within the wait: one line, exit status 6, nothing written to standard
// output or to the -o file, and no file of the books touched.
TEST_F(Save_Beside, ASaveThatDoesNotEndIsSaidAndNothingIsWritten)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        Fresh_Books();
        Other_Copy other;
        other.Hold_Lock("books");
        Begin_Save();
        const Files_Map before = Snapshot();
        const long long start = Clock_Ms();
        const std::string said = "ledgerly: a save to the books in books/ by another copy of Ledgerly did not end "
                                 "within 2 seconds; nothing was read (try again)\n";
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, 6);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, said);
        EXPECT_GE(Clock_Ms() - start, 2000);
        EXPECT_LT(Clock_Ms() - start, 2100) << "a bounded wait";
        std::vector<std::string> to_file = args;
        to_file.insert(to_file.end(), {"-o", "out.txt"});
        r = Cli(to_file);
        EXPECT_EQ(r.Code, 6);
        EXPECT_EQ(r.Err, said);
        EXPECT_FALSE(Exists("out.txt"));
        EXPECT_EQ(Changed(before, Snapshot()), "");
        other.End();
    }
}

// A save that begins while the reader reads (a record written after the reader went past it):
// the reading is thrown away and made again, once, and what it says is the books after the save.
// Saves that go on while it reads a second time are said, and nothing is written.
TEST_F(Save_Beside, ASaveBegunWhileReadingIsReadAgainOnce)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        const Cli_Result want = After_Save(args);
        std::vector<std::string> to_file = args;
        to_file.insert(to_file.end(), {"-o", "out.txt"});
        // The save lands at the command's last read: after it began to read the books. (A reading
        // for standard output checks every record first, so it reads more.)
        int reads = Reads_Of(to_file);
        ASSERT_GT(reads, 0);
        std::remove("out.txt");
        Cli_Result r = Run_Saving_At(to_file, reads);
        EXPECT_EQ(r.Code, want.Code) << r.Err;
        EXPECT_EQ(Read_Bytes("out.txt"), want.Out);
        EXPECT_GT(Reads, reads) << "it read again";

        reads = Reads_Of(args);
        r = Run_Saving_At(args, reads);
        EXPECT_EQ(r.Code, want.Code) << r.Err;
        EXPECT_EQ(r.Out, want.Out);
        EXPECT_GT(Reads, reads) << "it read again";

        // A save at every read: the second reading meets one too.
        std::remove("out.txt");
        r = Run_Saving_At(to_file, 1, true);
        EXPECT_EQ(r.Code, 6);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "ledgerly: the books in books/ changed while they were read, twice (saves by another copy "
                         "of Ledgerly); nothing was written (try again)\n");
        EXPECT_FALSE(Exists("out.txt"));
    }
}

// An export to standard output larger than one piece: once a piece has gone out it cannot be
// taken back, so a save that begins after that is said (exit status 6) rather than hidden; to a
// file, the reading is simply made again.
TEST_F(Save_Beside, ASaveAfterOutputHasGoneIsSaid)
{
    Fresh_Books();
    // Some 3 MB of CSV: 40,000 copies of the first expense after the books' own.
    std::string one = Read_Bytes("books/Expenses.Dat").substr(0, Expense_Size), many;
    for (int i = 0; i < 40000; ++i) many += one;
    const std::string grown = Read_Bytes("books/Expenses.Dat") + many;
    const std::vector<std::string> args = {"export", "csv", "expenses"};
    auto fresh_big_books = [&] {
        Fresh_Books();
        Write_Bytes("books/Expenses.Dat", grown);
    };
    const Cli_Result undisturbed = Run_Saving_At(args, 0, false, fresh_big_books);
    const int reads = Reads;
    ASSERT_GT(undisturbed.Out.size(), size_t{2} << 20);

    Cli_Result r = Run_Saving_At(args, reads, false, fresh_big_books);
    EXPECT_EQ(r.Code, 6);
    EXPECT_EQ(r.Err, "ledgerly: the books in books/ changed while they were read (a save by another copy of "
                     "Ledgerly); what was written may mix the books before and after it (try again)\n");
    EXPECT_FALSE(r.Out.empty());
    EXPECT_LT(r.Out.size(), undisturbed.Out.size()) << "what was held back is not written";
    EXPECT_EQ(undisturbed.Out.compare(0, r.Out.size(), r.Out), 0);

    const std::vector<std::string> to_file = {"export", "csv", "expenses", "-o", "big.csv"};
    r = Run_Saving_At(to_file, Reads_Of(to_file, fresh_big_books), false, fresh_big_books);
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string written = Read_Bytes("big.csv");
    EXPECT_EQ(written.size(), undisturbed.Out.size());
    EXPECT_NE(written.find(",13.00,"), std::string::npos) << "read again after the save";
}

// Readers of books in order never take the lock (a copy of the program starting meanwhile is
// never refused) and never write: a log with damage in its middle is left for a writer to mend,
// and check still names it.
TEST_F(Save_Beside, ReadersOfBooksInOrderNeitherLockNorWrite)
{
    for (const std::vector<std::string>& args : Readers()) {
        SCOPED_TRACE(Joined_Args(args));
        Fresh_Books();
        Whole_Save();
        Change_Entry more = The_Save;
        ASSERT_EQ(Log_Change(Books_Dir, more), 0);
        std::string log = Read_Bytes("books/Changes.Log");
        log[20] ^= 0x55;   // inside the first entry
        Write_Bytes("books/Changes.Log", log);
        const Files_Map before = Snapshot();
        Writer_Kept_Out = 0;
        Fault_Set_Hook(Try_Writer_Lock);
        Cli_Result r = Cli(args);
        Fault_Set_Hook(nullptr);
        EXPECT_EQ(Writer_Kept_Out, 0);
        EXPECT_EQ(Changed(before, Snapshot()), "");
        if (args[0] == "check") {
            EXPECT_NE(r.Out.find("Changes.Log: "), std::string::npos) << r.Out;
        }
    }
}

// A printout cannot be taken back either: a save during the reading is met before anything is
// printed, so the printer gets one printout, of the books after the save.
TEST_F(Save_Beside, APrintoutIsMadeOnceOfTheBooksAfterASave)
{
    const std::vector<std::string> args = {"report", "expense-summary", "--printer", "LPT1"};
    // The printer file is appended to: what each run printed is what it added.
    Cli_Result want = After_Save(args);
    ASSERT_EQ(want.Code, 0) << want.Err;
    const std::string printed = Read_Bytes("LPT1");
    ASSERT_FALSE(printed.empty());
    const int reads = Reads_Of(args);
    const std::string before = Read_Bytes("LPT1");
    Cli_Result r = Run_Saving_At(args, reads);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, want.Out);
    EXPECT_EQ(Read_Bytes("LPT1").substr(before.size()), printed);
}

// What a reader says on standard error is said once, though a save made it read twice.
TEST_F(Save_Beside, ANoteIsSaidOnceThoughTheBooksAreReadTwice)
{
    const std::vector<std::string> args = {"report", "profit-loss", "--from", "01/01/98", "--to", "12/31/01"};
    auto books_without_receipts = [] {
        Fresh_Books();
        ASSERT_EQ(std::remove("books/Receipts.Dat"), 0);
    };
    const Cli_Result alone = Run_Saving_At(args, 0, false, books_without_receipts);
    ASSERT_EQ(alone.Code, 0) << alone.Err;
    ASSERT_NE(alone.Err, "");
    const Cli_Result twice = Run_Saving_At(args, Reads, false, books_without_receipts);
    EXPECT_EQ(twice.Code, 0) << twice.Err;
    EXPECT_GT(Reads, 0);
    EXPECT_EQ(twice.Err, alone.Err);
    EXPECT_NE(twice.Out, alone.Out) << "read again after the save";
}
