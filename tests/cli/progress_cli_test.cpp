// The built program's progress line: an export that runs for seconds shows it on standard error
// when that is a terminal, and leaves standard error empty when it is a file or a pipe. The clock
// runs two hundred times as fast under libfaketime, so a fraction of a second of real work is a long
// export to the program.
#include "books_fixture.h"
#include "terminal.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/records.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/progress.h"

namespace {
// The books with 60,000 more expenses: copies of the first one.
void Big_Books()
{
    Make_Books();
    const std::string books = Read_Bytes("books/Expenses.Dat");
    std::string many = books;
    many.reserve(books.size() + 60000 * static_cast<size_t>(Expense_Size));
    for (int i = 0; i < 60000; ++i) many.append(books, 0, static_cast<size_t>(Expense_Size));
    Write_Bytes("books/Expenses.Dat", many);
}

// Runs a shell command with a pseudo-terminal as its standard input, output and error: what the
// terminal received, and the exit code.
Cli_Result On_Terminal(const std::string& command)
{
    Cli_Result r;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        r.Code = -1;
        return r;
    }
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) {
            r.Out.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;   // EIO: the other side has closed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file seam hook: the clock moves on a third of a second at every file operation, so that a
// command run in the test takes seconds; at the read numbered Fail_At the disk fails.
int Ops = 0, Fail_At = 0;
void Slow_Disk(Fault_Op op)
{
    Clock_Advance_Ms(300);
    if (op == Fault_Op::Read && ++Ops == Fail_At) Runtime_Error(Runtime_Code::Hardware_Failure, "books/Expenses.Dat");
}

// A pseudo-terminal as the progress line's place, for the length of a test.
struct Progress_Terminal {
    int Master = -1, Slave = -1;
    Progress_Terminal()
    {
        if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0) return;
        fcntl(Master, F_SETFL, O_NONBLOCK);
        Progress_Use_Fd(Slave);
    }
    std::string Shown()
    {
        usleep(5000);   // the pseudo-terminal passes it on
        return Drain(Master);
    }
    ~Progress_Terminal()
    {
        Progress_Use_Fd(STDERR_FILENO);
        close(Slave);
        close(Master);
    }
};
}  // namespace

// Each long command shows what it goes through, record by record, rewritten on one line and
// wiped at the end; its output is what it is without a terminal.
TEST_F(Command_Line, LongCommandsShowTheirProgressOnATerminal)
{
    Big_Books();
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Shown;   // pieces of what the terminal shows
    } cases[] = {
        {{"export", "csv", "expenses"}, {"\rexport: Expenses.Dat ", " of 60,008 records"}},
        {{"export", "journal"}, {"\rexport: Expenses.Dat ", "\rexport: writing ", " of 60,011 records"}},
        {{"check"}, {"\rcheck: Expenses.Dat ", " of 60,008 records", "\rcheck: Receipts.Dat 5 of 5 records"}},
        {{"report", "expense-details", "--from", "01/01/98"}, {"\rreport: Expenses.Dat ", " of 60,008 records"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.front() + (c.Args.size() > 1 ? " " + c.Args[1] : ""));
        const Cli_Result quiet = Cli(c.Args);
        Progress_Terminal term;
        Ops = Fail_At = 0;
        Fault_Set_Hook(Slow_Disk);
        Cli_Result r = Cli(c.Args);
        Fault_Set_Hook(nullptr);
        EXPECT_EQ(r.Code, quiet.Code) << r.Err;
        EXPECT_EQ(r.Out, quiet.Out);
        EXPECT_EQ(r.Err, quiet.Err);
        const std::string shown = term.Shown();
        for (const std::string& piece : c.Shown) EXPECT_NE(shown.find(piece), std::string::npos) << piece;
        EXPECT_EQ(shown.find('\n'), std::string::npos) << "one line, rewritten";
        const size_t wipe = shown.rfind('\r', shown.size() - 2);
        ASSERT_NE(wipe, std::string::npos);
        EXPECT_EQ(shown.find_first_not_of(' ', wipe + 1), shown.size() - 1) << "wiped at the end";
    }
}

// A disk that fails part way: the program's last line stands on a line of its own, the progress
// line wiped before it.
TEST_F(Command_Line, AStopPartWayWipesTheProgressLineFirst)
{
    Big_Books();
    Progress_Terminal term;
    const int saved = dup(STDERR_FILENO);
    dup2(term.Slave, STDERR_FILENO);
    Progress_Use_Fd(STDERR_FILENO);
    Ops = 0;
    Fail_At = 40;
    Fault_Set_Hook(Slow_Disk);
    Cli_Result r = Cli({"export", "csv", "expenses", "-o", "out.csv"});
    Fault_Set_Hook(nullptr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(r.Code, Runtime_Code::Hardware_Failure);
    const std::string shown = term.Shown();
    const std::string said = "Runtime error 162: books/Expenses.Dat\r\n";
    ASSERT_GT(shown.size(), said.size()) << shown;
    EXPECT_EQ(shown.substr(shown.size() - said.size()), said) << shown;
    const std::string before = shown.substr(0, shown.size() - said.size());
    EXPECT_NE(before.find("\rexport: Expenses.Dat "), std::string::npos) << shown;
    const size_t wipe = before.rfind('\r', before.size() - 2);
    ASSERT_NE(wipe, std::string::npos);
    EXPECT_EQ(before.find_first_not_of(' ', wipe + 1), before.size() - 1) << shown;
    EXPECT_FALSE(Exists("out.csv"));
}

TEST_F(Command_Line, ALongExportShowsProgressOnATerminalOnly)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin) GTEST_SKIP() << "LEDGERLY_BIN is not set";
    const std::string fast_clock = Faketime_Preload("+0 x200");
    if (fast_clock.empty()) GTEST_SKIP() << "needs libfaketime";
    Big_Books();
    const std::string want = Cli({"export", "csv", "expenses"}).Out;
    const std::string run = fast_clock + " " + bin + " export csv expenses";

    Cli_Result term = On_Terminal(run + " -o term.csv");
    EXPECT_EQ(term.Code, 0) << term.Out;
    EXPECT_EQ(Read_Bytes("term.csv"), want);
    EXPECT_NE(term.Out.find("\rexport: Expenses.Dat "), std::string::npos) << term.Out;
    EXPECT_NE(term.Out.find(" of 60,008 records"), std::string::npos) << term.Out;
    // The line is cleared at the end: the terminal is left with nothing of it.
    const size_t last = term.Out.rfind('\r', term.Out.size() - 2);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(term.Out.back(), '\r');
    EXPECT_EQ(term.Out.find_first_not_of(' ', last + 1), term.Out.size() - 1) << term.Out.substr(last);
    EXPECT_EQ(term.Out.find('\n'), std::string::npos) << "one line, rewritten";

    // Standard error a file, or a pipe: not a byte more than without the progress.
    Cli_Result file = Shell(run + " -o file.csv");
    EXPECT_EQ(file.Code, 0);
    EXPECT_EQ(file.Err, "");
    EXPECT_EQ(Read_Bytes("file.csv"), want);
    Cli_Result piped = Shell(run + " 2>&1 >piped.csv | cat");
    EXPECT_EQ(piped.Code, 0);
    EXPECT_EQ(piped.Out, "");
    EXPECT_EQ(Read_Bytes("piped.csv"), want);
}
