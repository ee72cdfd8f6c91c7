// Start-up on books that another copy has open, that a killed run left leftovers in, or whose
// company information cannot be read.
#include <csignal>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "data/company.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/books_lock.h"
#include "shell/spine.h"

namespace {
std::string Company_Bytes(const std::string& data_dir)
{
    CompanyRec c;
    c.Name = "Ann Books";
    c.Year_Start = "0101";
    c.Data_Dir = data_dir;
    std::string bytes(Company_Size, '\0');
    Company_To_Bytes(c, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

class Books : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        std::filesystem::create_directory("books");
        Write_Bytes("Company.NFO", Company_Bytes("C:\\BOOKS\\"));
        Write_Bytes("books/Expenses.Dat", std::string(80, 'e'));
    }
};
}  // namespace

// A second copy on the same books says which process has them, ends with exit code 1 and changes
// nothing; once the other copy has ended, the books open.
TEST_F(Books, ASecondCopyOnTheSameBooksEndsAndChangesNothing)
{
    Write_Bytes("SOWRK.$$$", "a work file the other copy may be using");
    Other_Copy other;
    other.Hold_Lock("books");
    const Files_Map before = Snapshot(true);
    testing::internal::CaptureStderr();
    RunResult r = Run_Headless(Start_Up);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 1);
    EXPECT_NE(said.find("are open in another copy of Ledgerly (process " + std::to_string(other.Pid) + ")"),
              std::string::npos) << said;
    EXPECT_EQ(Changed(before, Snapshot(true)), "");

    other.End();
    Reset_Program_State();
    Type("{Esc}");
    r = Run_Headless(Start_Up);
    EXPECT_TRUE(r.Returned) << Screen_Dump();
}

// The copy that holds the books keeps them while it runs: a second one is refused for as long.
TEST_F(Books, TheRunningCopyHoldsTheLockAndGivesItUpAtTheEnd)
{
    EXPECT_TRUE(Run_Headless(Start_Up).Returned);
    pid_t child = fork();
    if (child == 0) {
        DirLock lock;
        long holder = 0;
        Lock_Result r = Dir_Try_Lock(lock, "books", holder);
        _exit(r == Lock_Result::Taken && holder == getppid() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock was not held by this copy";
    Release_Books_Lock();
    DirLock lock;
    long holder = 0;
    EXPECT_EQ(Dir_Try_Lock(lock, "books", holder), Lock_Result::Held);
}

// What a killed sort or rewrite left is cleared at start-up; a file a running copy still holds
// open is not a leftover and stays.
TEST_F(Books, StartUpClearsWhatAKilledRunLeft)
{
    std::filesystem::create_directory("elsewhere");
    Write_Bytes("elsewhere/Customer.Dat", "A\r\n");
    ASSERT_EQ(symlink("../elsewhere/Customer.Dat", "books/Customer.Dat"), 0);
    const char* leftovers[] = {"SOWRK.$$$", "books/Expenses.Dat.new$", "books/Receipts.Dat.new$",
                               "books/Accounts.Dat.new$", "books/Creditor.Dat.new$", "elsewhere/Customer.Dat.new$",
                               "Tallix.Cfg.new$", "Company.NFO.new$", "books/ExpTotal.Dat.cpy$",
                               "books/Expenses.Idx.cpy$", "books/Expnse07.Dat.new$"};
    for (const char* f : leftovers) Write_Bytes(f, "partial");
    EXPECT_TRUE(Run_Headless(Start_Up).Returned);
    for (const char* f : leftovers) EXPECT_FALSE(Exists(f)) << f;
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), std::string(80, 'e'));
    EXPECT_EQ(Read_Bytes("elsewhere/Customer.Dat"), "A\r\n");

    // Another copy's sort in progress (its own data directory, the same working folder).
    Reset_Program_State();
    Write_Bytes("SOWRK.$$$", "in use");
    Other_Copy other;
    other.Start([] {
        int fd = open("SOWRK.$$$", O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(4);
    });
    EXPECT_TRUE(Run_Headless(Start_Up).Returned);
    EXPECT_EQ(Read_Bytes("SOWRK.$$$"), "in use");
}

// A "Company.NFO" that is there but cannot be read stops with its runtime error, as an unreadable
// colour table does; it is not taken for a missing one and overwritten by a blank record.
TEST_F(Books, AnUnreadableCompanyFileStopsItIsNotMissing)
{
    std::filesystem::remove("Company.NFO");
    ASSERT_EQ(mkdir("Company.NFO", 0755), 0);
    RunResult r = Run_Headless(Start_Up);
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 5);
    EXPECT_TRUE(std::filesystem::is_directory("Company.NFO"));
    std::filesystem::remove("Company.NFO");

    const std::string kept = Company_Bytes("C:\\BOOKS\\");
    Write_Bytes("Company.NFO", kept);
    chmod("Company.NFO", 0);
    ASSERT_EQ(chmod(".", 0777), 0);
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(99);
        Reset_Program_State();
        RunResult in_child = Run_Headless(Start_Up);
        _exit(in_child.Halted ? in_child.Exit_Code : 98);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    chmod("Company.NFO", 0644);
    EXPECT_EQ(Read_Bytes("Company.NFO"), kept);
}
