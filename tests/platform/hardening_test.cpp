// What damaged, special or protected files, a full disk and signals must never do to the file layer:
// rewrites keep the old file's mode, owner and links; only regular files are read or written; whole-file
// reads are bounded; a write cut short is undone; a hang-up or termination ends long work and a child.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "platform/child.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

mode_t Mode_Of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

long Size_Of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool Is_Link(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs body in a child process as an ordinary user (when the tests run as root, who may write
// anything) and returns its exit code.
int As_Ordinary_User(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class Hardening : public Headless {};

// A rewrite keeps the mode (a private file stays private), the owner when running as root, and a
// symbolic link: the link's target gets the new bytes.
TEST_F(Hardening, RewritesKeepModeOwnerAndLinks)
{
    Write_Bytes("Private.Cfg", "old");
    chmod("Private.Cfg", 0600);
    ASSERT_EQ(Try_Write_File_Safely("Private.Cfg", "new"), 0);
    EXPECT_EQ(Read_Bytes("Private.Cfg"), "new");
    EXPECT_EQ(Mode_Of("Private.Cfg"), 0600u);

    ASSERT_EQ(mkdir("real", 0755), 0);
    Write_Bytes("real/Accounts.Dat", "old list\r\n");
    chmod("real/Accounts.Dat", 0640);
    ASSERT_EQ(symlink("real/Accounts.Dat", "Accounts.Dat"), 0);
    ASSERT_EQ(Try_Write_File_Safely("Accounts.Dat", "new list\r\n"), 0);
    EXPECT_TRUE(Is_Link("Accounts.Dat"));
    EXPECT_EQ(Read_Bytes("real/Accounts.Dat"), "new list\r\n");
    EXPECT_EQ(Mode_Of("real/Accounts.Dat"), 0640u);
    EXPECT_FALSE(Exists("Accounts.Dat.new$"));
    EXPECT_FALSE(Exists("real/Accounts.Dat.new$"));

    // A link to a file not there yet: the file is made where the link points.
    ASSERT_EQ(symlink("real/Later.Dat", "Later.Dat"), 0);
    ASSERT_EQ(Try_Write_File_Safely("Later.Dat", "x"), 0);
    EXPECT_TRUE(Is_Link("Later.Dat"));
    EXPECT_EQ(Read_Bytes("real/Later.Dat"), "x");

    if (geteuid() == 0) {
        Write_Bytes("Theirs.Dat", "old");
        ASSERT_EQ(chown("Theirs.Dat", 65534, 65534), 0);
        ASSERT_EQ(Try_Write_File_Safely("Theirs.Dat", "new"), 0);
        struct stat st;
        ASSERT_EQ(stat("Theirs.Dat", &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

// The sorted copy of a record file takes the old file's place the same way.
TEST_F(Hardening, RecordReplacementKeepsModeAndLinksAndGoesWhenDropped)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    Write_Bytes("real/Expenses.Dat", std::string(80, 'o'));
    chmod("real/Expenses.Dat", 0600);
    ASSERT_EQ(symlink("real/Expenses.Dat", "Expenses.Dat"), 0);
    {
        RecReplacement r;
        ASSERT_EQ(Rec_Try_Begin_Replace(r, "Expenses.Dat", 80), 0);
        EXPECT_TRUE(Exists("real/Expenses.Dat.new$"));
        // dropped without Finish: an ended sort
    }
    EXPECT_FALSE(Exists("real/Expenses.Dat.new$"));
    EXPECT_EQ(Read_Bytes("real/Expenses.Dat"), std::string(80, 'o'));
    {
        RecReplacement r;
        ASSERT_EQ(Rec_Try_Begin_Replace(r, "Expenses.Dat", 80), 0);
        std::string rec(80, 'n');
        Rec_Write(r.File, rec.data());
        ASSERT_EQ(Rec_Try_Finish_Replace(r), 0);
    }
    EXPECT_TRUE(Is_Link("Expenses.Dat"));
    EXPECT_EQ(Read_Bytes("real/Expenses.Dat"), std::string(80, 'n'));
    EXPECT_EQ(Mode_Of("real/Expenses.Dat"), 0600u);
    EXPECT_FALSE(Exists("real/Expenses.Dat.new$"));
}

// A finished copy put in a file's place (a restore) takes it as a rewrite does: mode, owner and
// link kept, the link's target replaced.
TEST_F(Hardening, PuttingACopyInPlaceKeepsModeOwnerAndLinks)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    Write_Bytes("real/Receipts.Dat", "old");
    chmod("real/Receipts.Dat", 0600);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("real/Receipts.Dat", 65534, 65534), 0);
    }
    ASSERT_EQ(symlink("real/Receipts.Dat", "Receipts.Dat"), 0);
    Write_Bytes("Receipts.Dat.cpy$", "restored");
    ASSERT_TRUE(Rename_File("Receipts.Dat.cpy$", "Receipts.Dat"));
    EXPECT_TRUE(Is_Link("Receipts.Dat"));
    EXPECT_EQ(Read_Bytes("real/Receipts.Dat"), "restored");
    EXPECT_EQ(Mode_Of("real/Receipts.Dat"), 0600u);
    EXPECT_FALSE(Exists("Receipts.Dat.cpy$"));
    struct stat st;
    ASSERT_EQ(stat("real/Receipts.Dat", &st), 0);
    if (geteuid() == 0) {
        EXPECT_EQ(st.st_uid, 65534u);
    }
}

// A file the user may not write is refused with the error a plain rewrite gives (5), and stays.
TEST_F(Hardening, AFileTheUserMayNotWriteIsRefused)
{
    ASSERT_EQ(chmod(".", 0777), 0);
    Write_Bytes("Creditor.Dat", "kept\r\n");
    chmod("Creditor.Dat", 0444);
    int code = As_Ordinary_User([] {
        int safe = Try_Write_File_Safely("Creditor.Dat", "replaced\r\n");
        RecReplacement r;
        int rec = Rec_Try_Begin_Replace(r, "Creditor.Dat", 1);
        bool temp_left = access("Creditor.Dat.new$", F_OK) == 0;
        return safe == 5 && rec == 5 && !temp_left ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "kept\r\n");
    EXPECT_EQ(Mode_Of("Creditor.Dat"), 0444u);
}

// A pipe, a device or a folder in a file's place is refused at once with error 5: nothing blocks,
// nothing reads for ever, nothing is written into it.
TEST_F(Hardening, OnlyRegularFilesAreOpened)
{
    ASSERT_EQ(mkfifo("Pipe.Dat", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "Zero.Dat"), 0);
    ASSERT_EQ(mkdir("Folder.Dat", 0755), 0);
    for (const char* name : {"Pipe.Dat", "Zero.Dat", "Folder.Dat"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        EXPECT_EQ(Try_Read_File(name, bytes), 5);
        RecFile f;
        EXPECT_EQ(Rec_Try_Open(f, name, 80), 5);
        EXPECT_EQ(Rec_Try_Create(f, name, 80), 5);
        EXPECT_EQ(Try_Write_File_Safely(name, "x"), 5);
        RecReplacement r;
        EXPECT_EQ(Rec_Try_Begin_Replace(r, name, 80), 5);
        RunResult run = ::Run([&] { Append_File(name, "NEW SUPPLIER\r\n"); });
        EXPECT_TRUE(run.Halted);
        EXPECT_EQ(run.Exit_Code, 5);
    }
    EXPECT_TRUE(Is_Link("Zero.Dat"));
    struct stat st;
    ASSERT_EQ(stat("Pipe.Dat", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The fault seam's own non-regular file: the Nth open meets one.
TEST_F(Hardening, TheFaultSeamMakesAFileNotRegular)
{
    Write_Bytes("Accounts.Dat", "01 Rent\r\n");
    std::string bytes;
    Fault_Set(Fault_Op::Not_Regular, 2, false, 5);
    EXPECT_EQ(Try_Read_File("Accounts.Dat", bytes), 0);
    EXPECT_EQ(Try_Read_File("Accounts.Dat", bytes), 5);
    EXPECT_EQ(Try_Read_File("Accounts.Dat", bytes), 0);
    Fault_Clear();
}

// A list as large as a damaged disk can make it stops cleanly with error 100 before any memory is
// taken for it; one of the bound's own size still reads.
TEST_F(Hardening, WholeFileReadsAreBounded)
{
    {
        std::ofstream("Accounts.Dat");
    }
    ASSERT_EQ(truncate("Accounts.Dat", 64LL << 30), 0);
    std::string bytes;
    EXPECT_EQ(Try_Read_File("Accounts.Dat", bytes), 100);
    EXPECT_TRUE(bytes.empty());
    RecFile f;
    ASSERT_EQ(Rec_Try_Open(f, "Accounts.Dat", 1), 0);
    RunResult run = ::Run([&] { Rec_Read_All(f, bytes); });
    EXPECT_TRUE(run.Halted);
    EXPECT_EQ(run.Exit_Code, 100);
    Rec_Close(f);

    ASSERT_EQ(truncate("Accounts.Dat", Max_Whole_File), 0);
    EXPECT_EQ(Try_Read_File("Accounts.Dat", bytes), 0);
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), Max_Whole_File);
}

// An exception nobody expected leaves through the same way out as a runtime error: the terminal
// restored, one line naming it, an exit code.
TEST_F(Hardening, UnexpectedExceptionsLeaveThroughTheOneWayOut)
{
    RunResult oom = ::Run([] { throw std::bad_alloc(); });
    EXPECT_TRUE(oom.Halted);
    EXPECT_EQ(oom.Exit_Code, 203);
    EXPECT_EQ(Last_Runtime_Error, "Runtime error 203: not enough memory");
    RunResult other = ::Run([] { throw std::runtime_error("odd"); });
    EXPECT_TRUE(other.Halted);
    EXPECT_EQ(other.Exit_Code, 255);
    EXPECT_EQ(Last_Runtime_Error, "Runtime error 255: odd");
}

// A write cut short (a full disk) is undone before the stop: an append leaves the old length,
// a record written over another leaves the old record.
TEST_F(Hardening, AShortWriteIsUndone)
{
    const std::string old_records = std::string(80, 'a') + std::string(80, 'b');
    const std::string rec(80, 'n');
    struct Case {
        const char* What;
        long At;   // record number written
    };
    for (const Case c : {Case{"appended", 2}, Case{"written over", 1}, Case{"past the end", 5}}) {
        SCOPED_TRACE(c.What);
        Write_Bytes("Expenses.Dat", old_records);
        RecFile f;
        ASSERT_EQ(Rec_Try_Open(f, "Expenses.Dat", 80), 0);
        Fault_Set(Fault_Op::Short_Write, 1, false, 101);
        RunResult run = ::Run([&] {
            Rec_Seek(f, c.At);
            Rec_Write(f, rec.data());
        });
        Fault_Clear();
        Rec_Close(f);
        EXPECT_TRUE(run.Halted);
        EXPECT_EQ(run.Exit_Code, 101);
        EXPECT_EQ(Read_Bytes("Expenses.Dat"), old_records);
    }

    Write_Bytes("Creditor.Dat", "ACME\r\n");
    Fault_Set(Fault_Op::Short_Write, 1, false, 101);
    RunResult run = ::Run([] { Append_File("Creditor.Dat", "NEW SUPPLIER\r\n"); });
    Fault_Clear();
    EXPECT_EQ(run.Exit_Code, 101);
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "ACME\r\n");

    Fault_Set(Fault_Op::Short_Write, 1, false, 101);
    EXPECT_EQ(Try_Write_File_Safely("Creditor.Dat", "NEW LIST\r\n"), 101);
    Fault_Clear();
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "ACME\r\n");
    EXPECT_FALSE(Exists("Creditor.Dat.new$"));
    EXPECT_EQ(Size_Of("Creditor.Dat"), 6);
}

// A hang-up or termination noted during a whole-file read ends the program through Halt.
TEST_F(Hardening, ASignalEndsAWholeFileRead)
{
    Host_Watch_Signals();
    Write_Bytes("Accounts.Dat", std::string(200000, 'x'));
    raise(SIGTERM);
    EXPECT_EQ(Host_Pending_Signal(), SIGTERM);
    std::string bytes;
    RunResult run = ::Run([&] { Try_Read_File("Accounts.Dat", bytes); });
    EXPECT_TRUE(run.Halted);
    EXPECT_EQ(run.Exit_Code, 128 + SIGTERM);
    EXPECT_EQ(Host_Pending_Signal(), 0);
}

// A hang-up while a child program runs ends both: a child that goes when told, and one that ignores
// hang-up and termination (killed after a grace period). Nothing is left running, nothing spins.
TEST_F(Hardening, AHangUpDuringAChildProgramEndsBoth)
{
    Host_Watch_Signals();
    struct Case {
        const char* What;
        const char* Script;
    };
    const Case cases[] = {
        {"obedient child", "echo $$ > child.pid; kill -HUP $PPID; exec sleep 30"},
        {"child that ignores it", "trap '' HUP TERM; echo $$ > child.pid; kill -HUP $PPID; exec sleep 30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::remove("child.pid");
        auto start = std::chrono::steady_clock::now();
        RunResult run = ::Run([&] { Run_Child("/bin/sh", {"-c", c.Script}); });
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(run.Halted);
        EXPECT_EQ(run.Exit_Code, 128 + SIGHUP);
        EXPECT_LT(seconds, 10.0);
        std::string pid_text = Read_Bytes("child.pid");
        ASSERT_FALSE(pid_text.empty());
        pid_t child = static_cast<pid_t>(std::stol(pid_text));
        EXPECT_NE(kill(child, 0), 0) << "the child is still there";
    }
}

}  // namespace
