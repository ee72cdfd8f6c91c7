// The built program's progress line: an export that runs for seconds shows it on standard error
// when that is a terminal, and leaves standard error empty when it is a file or a pipe. The clock
// runs two hundred times as fast under libfaketime, so a fraction of a second of real work is a long
// export to the program.
#include "books_fixture.h"

#include <cerrno>
#include <cstdlib>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/records.h"

namespace {
// The clock library preloaded as such: the faketime wrapper names a semaphore after its process
// id, and one left behind by an earlier run of that number makes it refuse to start.
std::string Fast_Clock()
{
    Cli_Result found = Shell("ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 "
                             "/usr/local/lib/faketime/libfaketime.so.1 2>/dev/null | head -n 1");
    std::string lib = found.Out.substr(0, found.Out.find('\n'));
    return lib.empty() ? "" : "LD_PRELOAD=" + lib + " FAKETIME='+0 x200' ";
}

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
}  // namespace

TEST_F(Command_Line, ALongExportShowsProgressOnATerminalOnly)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin) GTEST_SKIP() << "LEDGERLY_BIN is not set";
    const std::string fast_clock = Fast_Clock();
    if (fast_clock.empty()) GTEST_SKIP() << "needs libfaketime";
    Big_Books();
    const std::string want = Cli({"export", "csv", "expenses"}).Out;
    const std::string run = fast_clock + bin + " export csv expenses";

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
