// The kill campaign: each operation that changes the books (a save, an edit, a restore, a backup,
// a new year, a repair, an import) is run in a child process and killed outright (SIGKILL) at a
// random moment while it works; then the program starts again, as a user would, and the files are
// compared with the books before and after a run that was left alone. The set must be the old one
// or the new one, never a mixture.
//
// A kill before the first write or after the last proves nothing, so each kill is timed from the
// child's own first file write, at a moment drawn from the writing window of a run left alone
// (its first write to its last), and every file write is slowed a little (LEDGERLY_KILL_SLOW_US,
// 1000 by default) so that the window is long beside the jitter of the machine. The figures say
// how many kills landed between the first and the last write of their own run.
//
// In the suite it runs a few kills of each kind; tools/kill-campaign.sh runs it by hand with
// LEDGERLY_KILL_RUNS=100 and prints the figures (LEDGERLY_KILL_SEED picks the moments).
#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "books/books.h"
#include "books_fixture.h"
#include "cli/cli.h"
#include "core/money.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "lists/backup.h"
#include "lists/new_year.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "shell/spine.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"

namespace {
// Names a stop may leave for the next start to clear or that record the run itself.
bool Leftover(const std::string& name)
{
    auto ends = [&name](const char* tail) {
        std::string t = tail;
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".new$") || ends(".cpy$") || ends(".old$");
}

bool Ignored(const std::string& name)
{
    auto ends = [&name](const char* tail) {
        std::string t = tail;
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return Leftover(name) || ends("SOWRK.$$$") || ends("Changes.Log") || name.find("$/") != std::string::npos;
}

Files_Map Books_State()
{
    Files_Map kept;
    for (const auto& [name, bytes] : Snapshot(true))
        if (!Ignored(name)) kept[name] = bytes;
    return kept;
}

// One kind of run: what it needs beyond the fixture's books, and the operation itself.
struct Campaign_Run {
    const char* Kind;
    std::function<void()> Setup;       // files and keys, in the parent before each run
    std::function<void()> Operation;   // in the child
};

int Cli_Quiet(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    return Run_Command_Line(args, out, err);
}

// The books as the program finds them at a start: company read, data directory in force.
void Open_Fixture_Books()
{
    Reset_Program_State();
    Read_Company_File();
    Use_Company_Data_Dir();
}

// The program started again after the run, and left at its main menu.
void Next_Start()
{
    pid_t pid = fork();
    if (pid == 0) {
        Reset_Program_State();
        Keys_Clear();
        Run(Start_Up);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Outcome {
    int Old = 0, New = 0, Mixed = 0;
    int Inside = 0;            // kills that came after the run's first file write and before its last
    int Gone = 0;              // mixed sets in which a file of both states was missing
    int Torn = 0;              // kills after which a file held bytes of neither state
    std::string First_Torn;
    std::string First_Mixed;   // the files of the first mixture, for the report
};

double Now_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What a child's file writes tell the parent, in memory both share: how many writes (creates,
// writes, renames) the run began, and when its first and its last began.
struct Write_Trace {
    long Writes = 0;
    double First = 0, Last = 0;
    long Kill_Before = 0;   // the sweep: the write before which the child is killed (from 1), 0 for none
};
Write_Trace* Trace = nullptr;
long Slow_Us = 0;
int First_Write_Fd = -1;   // the child tells the parent of its first write here

void Trace_Write(Fault_Op op)
{
    if (op == Fault_Op::Read) return;
    if (Trace->Kill_Before > 0 && Trace->Writes + 1 == Trace->Kill_Before) raise(SIGKILL);
    if (Slow_Us > 0) {
        timespec pause{0, Slow_Us * 1000};
        nanosleep(&pause, nullptr);
    }
    const double now = Now_Seconds();
    if (Trace->Writes++ == 0) {
        Trace->First = now;
        const char c = 1;
        if (First_Write_Fd >= 0 && write(First_Write_Fd, &c, 1) != 1) _exit(2);
    }
    Trace->Last = now;
}

class Kill_Campaign : public Command_Line {
protected:
    void Prepare(const Campaign_Run& run)
    {
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/* '" + Dir + "'/.??*").c_str()), 0);
        Make_Books();
        Open_Fixture_Books();
        Keys_Clear();   // the keys typed for the run before are still waiting here
        run.Setup();
    }

    // The operation in a child; killed after delay seconds from its first write when delay >= 0
    // (from its start if it writes nothing). Returns how long it ran (to its end or to the kill);
    // its writes are in *Trace, their times from its start.
    static double Run_Child(const Campaign_Run& run, double delay, bool& killed, long kill_before = 0)
    {
        if (!Trace) {
            void* shared = mmap(nullptr, sizeof(Write_Trace), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (shared == MAP_FAILED) return 0;
            Trace = new (shared) Write_Trace;
        }
        *Trace = Write_Trace{};
        Trace->Kill_Before = kill_before;
        int started[2], first_write[2];
        if (pipe(started) != 0) return 0;
        if (pipe(first_write) != 0) return 0;
        pid_t pid = fork();
        if (pid == 0) {
            close(started[0]);
            close(first_write[0]);
            First_Write_Fd = first_write[1];
            Fault_Set_Hook(Trace_Write);
            char c = 1;
            if (write(started[1], &c, 1) != 1) _exit(2);
            ::Run(run.Operation);
            _exit(0);
        }
        close(started[1]);
        char c = 0;
        if (read(started[0], &c, 1) != 1) c = 0;
        close(started[0]);
        close(first_write[1]);
        const double from = Now_Seconds();
        if (delay >= 0) {
            // Timed from the first write, so that how long the child takes to get there does not
            // move the moment out of the window; an end without writes closes the pipe.
            if (read(first_write[0], &c, 1) != 1) c = 0;
            timespec pause{static_cast<time_t>(delay), static_cast<long>((delay - static_cast<double>(static_cast<time_t>(delay))) * 1e9)};
            nanosleep(&pause, nullptr);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        close(first_write[0]);
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (Trace->Writes > 0) {
            Trace->First -= from;
            Trace->Last -= from;
        }
        return Now_Seconds() - from;
    }

    Outcome Campaign(const Campaign_Run& run, int kills, unsigned seed)
    {
        SCOPED_TRACE(run.Kind);
        const char* slow = std::getenv("LEDGERLY_KILL_SLOW_US");
        Slow_Us = slow ? std::atol(slow) : 1000;
        Outcome o;
        Prepare(run);
        const Files_Map before = Books_State();
        bool killed = false;
        const double length = Run_Child(run, -1, killed);
        const Write_Trace clean = *Trace;
        Next_Start();
        const Files_Map after_clean = Books_State();
        EXPECT_NE(Changed(before, after_clean), "") << "the run changed nothing";
        std::mt19937 random(seed);
        // Within the writing window of the run left alone, from its first write to its last.
        std::uniform_real_distribution<double> moment(0.0, clean.Writes > 1 ? clean.Last - clean.First : length);
        for (int k = 0; k < kills; ++k) {
            Prepare(run);
            Run_Child(run, moment(random), killed);
            o.Inside += killed && Trace->Writes > 0 && Trace->Writes < clean.Writes;
            Next_Start();
            const Files_Map now = Books_State();
            // Each file whole: its bytes before or its bytes after the run.
            std::string torn;
            for (const auto& [name, bytes] : now) {
                bool old_bytes = before.count(name) && before.at(name) == bytes;
                bool new_bytes = after_clean.count(name) && after_clean.at(name) == bytes;
                if (!old_bytes && !new_bytes) torn += name + " ";
            }
            if (!torn.empty() && o.Torn++ == 0) o.First_Torn = torn;
            bool gone = false;
            for (const auto& [name, bytes] : after_clean)
                if (before.count(name) && !now.count(name)) gone = true;
            o.Gone += gone;
            if (now == before) {
                ++o.Old;
            } else if (now == after_clean) {
                ++o.New;
            } else {
                ++o.Mixed;
                if (o.First_Mixed.empty()) o.First_Mixed = Changed(now, after_clean) + "/ not as before: " + Changed(now, before);
            }
        }
        std::printf("kill campaign %-8s %3d kills: %3d old, %3d new, %3d mixed, %d of them with a file gone; %3d "
                    "between the first and the last of %ld writes (a run takes %.1f ms, its writes %.1f ms to %.1f "
                    "ms)%s%s\n",
                    run.Kind, kills, o.Old, o.New, o.Mixed, o.Gone, o.Inside, clean.Writes, length * 1000,
                    clean.First * 1000, clean.Last * 1000,
                    o.First_Mixed.empty() ? "" : "; first mixed, not as after the run: ", o.First_Mixed.c_str());
        if (o.Torn) std::printf("kill campaign %-8s %d kills left a file neither old nor new, first: %s\n", run.Kind, o.Torn,
                                o.First_Torn.c_str());
        EXPECT_EQ(o.Torn, 0) << run.Kind << ": " << o.First_Torn;
        RecordProperty(std::string(run.Kind) + "_mixed", o.Mixed);
        RecordProperty(std::string(run.Kind) + "_inside", o.Inside);
        return o;
    }

    static int Kills()
    {
        const char* n = std::getenv("LEDGERLY_KILL_RUNS");
        return n && std::atoi(n) > 0 ? std::atoi(n) : 3;
    }
    static unsigned Seed()
    {
        const char* s = std::getenv("LEDGERLY_KILL_SEED");
        return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 1991u;
    }
};

// One more expense in the live books, so that a backup or a restore has something to carry.
void Post_One_More()
{
    Books_Context books = Current_Books();
    ExpenseRec e;
    e.Date = "011215";
    e.PaidTo = "OFFICE DEPOT";
    e.Account = "03";
    e.Amount = Real48_From_Double(42.50);
    Post(books, e);
}

const std::vector<Campaign_Run>& Runs()
{
    static const std::vector<Campaign_Run> runs = {
        {"save", [] { Type("NEW CO{Enter}7{Enter}121501{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y07 Rent{Enter}Y"); },
         [] { Enter_Expense(); }},
        {"edit", [] { Type("1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1500{F10}{Enter}"); }, [] { Edit_Expense(); }},
        {"restore", [] {
             ASSERT_EQ(std::system("cp -r books OLD"), 0);
             Post_One_More();
             Type("OLD{F10}yy");
         }, [] { Restore_Data_Files(); }},
        {"backup", [] {
             ASSERT_EQ(std::system("cp -r books BK"), 0);
             Post_One_More();
             Type("BK{F10}yy");
         }, [] { Backup_Data_Files(); }},
        {"new year", [] { Type("Y{Enter}Y{Enter}{Enter}{Enter}{Enter}x"); }, [] { Start_New_Year(); }},
        {"repair", [] {
             std::string totals = Read_Bytes("books/ExpTotal.Dat");
             for (size_t i = 0; i < totals.size(); ++i) totals[i] = static_cast<char>(totals[i] ^ 0x01);
             Write_Bytes("books/ExpTotal.Dat", totals);
             Write_Bytes("books/Expnse03.Dat", std::string(600, '\0'));
         }, [] { Cli_Quiet({"repair", "--indexes"}); }},
        {"import", [] {
             Write_Bytes("dec.csv", "Date,Description,Amount,Check\r\n"
                                    "2001-12-02,CHECK 107,-250.00,107\r\n"
                                    "2001-12-05,POS OFFICE DEPOT #4411 SPRINGFIELD IL,-23.40,\r\n"
                                    "2001-12-10,\"ACME, INC. DEPOSIT 5512\",300.00,\r\n"
                                    "2001-12-11,Office Depot,-3.00,\r\n");
         }, [] { Cli_Quiet({"import", "dec.csv"}); }},
        // Into books with a bank history: the bank files are appended to in place.
        {"import again", [] {
             Write_Bytes("nov.csv", "Date,Description,Amount,Check\r\n"
                                    "2001-11-20,OFFICE DEPOT 77,-7.00,\r\n"
                                    "2001-11-21,ZORBA'S GRILL,-18.00,\r\n");
             Cli_Quiet({"import", "nov.csv"});
             Write_Bytes("dec.csv", "Date,Description,Amount,Check\r\n"
                                    "2001-12-05,POS OFFICE DEPOT #4411 SPRINGFIELD IL,-23.40,\r\n"
                                    "2001-12-07,ZORBA'S GRILL,-19.00,\r\n"
                                    "2001-12-10,\"ACME, INC. DEPOSIT 5512\",300.00,\r\n");
         }, [] { Cli_Quiet({"import", "dec.csv"}); }},
    };
    return runs;
}
}  // namespace

// Every kind, a few kills each in the suite (a hundred by hand): no file is ever torn, and the
// figures of mixed sets are printed.
TEST_F(Kill_Campaign, EveryKindKilledAtRandomMoments)
{
    const int kills = Kills();
    int mixed = 0;
    for (const Campaign_Run& run : Runs()) {
        Outcome o = Campaign(run, kills, Seed());
        mixed += o.Mixed;
    }
    RecordProperty("mixed", mixed);
    if (std::getenv("LEDGERLY_KILL_STRICT")) {
        EXPECT_EQ(mixed, 0);
    }
}

// The changes that are one group of the books (a save adding its supplier and account, a repair
// of two totals files, an import with its new names and bank files), killed before each of their
// writes in turn: after the next start the books are wholly as before or wholly as after a run
// left alone, with nothing left behind.
TEST_F(Kill_Campaign, AGroupedChangeKilledBeforeEachWriteIsOldOrNewAfterTheNextStart)
{
    Slow_Us = 0;
    for (const Campaign_Run& run : Runs()) {
        const std::string kind = run.Kind;
        if (kind != "save" && kind != "repair" && kind != "import" && kind != "import again") continue;
        SCOPED_TRACE(run.Kind);
        Prepare(run);
        const Files_Map before = Books_State();
        bool killed = false;
        Run_Child(run, -1, killed);
        const long writes = Trace->Writes;
        Next_Start();
        const Files_Map after = Books_State();
        ASSERT_NE(Changed(before, after), "");
        int old_sets = 0, new_sets = 0;
        for (long at = 1; at <= writes; ++at) {
            SCOPED_TRACE(testing::Message() << "killed before write " << at << " of " << writes);
            Prepare(run);
            Run_Child(run, -1, killed, at);
            EXPECT_TRUE(killed);
            // A file the change writes several records of (an import's) may be part way here:
            // the next start finishes it or takes it back.
            Next_Start();
            const Files_Map now = Books_State();
            EXPECT_TRUE(now == before || now == after)
                << "not as before: " << Changed(now, before) << "/ not as after: " << Changed(now, after);
            old_sets += now == before;
            new_sets += now == after;
            for (const auto& [name, bytes] : Snapshot(true)) EXPECT_FALSE(Leftover(name)) << name << " left behind";
            if (HasFailure()) return;
        }
        // Stops before the change reached the files and after: both ends of the window were hit.
        EXPECT_GT(old_sets, 0);
        EXPECT_GT(new_sets, 0);
    }
}
