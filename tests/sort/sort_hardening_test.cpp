// Sorting files that are links, private, read-only or special, and a sort ended by a signal.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "platform/files.h"
#include "record_bytes.h"
#include "sort_fixture.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"

namespace {
class SortHardening : public Sort_Books {};

std::string Expense(const std::string& date, const std::string& paid_to)
{
    return Expense_Bytes(date, paid_to, "03", "", 0, "");
}

mode_t Mode_Of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool Is_Link(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
}  // namespace

// Sorted files keep their mode, and a data file that is a link stays a link to the sorted data.
TEST_F(SortHardening, SortsKeepModeAndLinks)
{
    std::filesystem::create_directory("elsewhere");
    Write_Bytes("elsewhere/Expenses.Dat", Expense("910305", "Acme") + Expense("901231", "Brown"));
    chmod("elsewhere/Expenses.Dat", 0600);
    ASSERT_EQ(symlink("../elsewhere/Expenses.Dat", "books/Expenses.Dat"), 0);
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_TRUE(Is_Link("books/Expenses.Dat"));
    EXPECT_EQ(Read_Bytes("elsewhere/Expenses.Dat"), Expense("901231", "Brown") + Expense("910305", "Acme"));
    EXPECT_EQ(Mode_Of("elsewhere/Expenses.Dat"), 0600u);
    EXPECT_FALSE(Exists("elsewhere/Expenses.Dat.new$"));
    EXPECT_FALSE(Exists("books/Expenses.Dat.new$"));

    Write_Bytes("books/Accounts.Dat", "07 Rent\r\n03 Advertising\r\n");
    chmod("books/Accounts.Dat", 0640);
    EXPECT_TRUE(::Run([] { Sort_List_File(DataDir + "Accounts.Dat", 4); }).Returned);
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), "03 Advertising\r\n07 Rent\r\n\x1A");
    EXPECT_EQ(Mode_Of("books/Accounts.Dat"), 0640u);
}

// A list that is a pipe or a link to an endless device is refused at once, and left in place.
TEST_F(SortHardening, SpecialFilesAreNotSortedAndDoNotHang)
{
    ASSERT_EQ(mkfifo("books/Creditor.Dat", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "books/Accounts.Dat"), 0);
    for (const char* name : {"Creditor.Dat", "Accounts.Dat"}) {
        SCOPED_TRACE(name);
        Type("{Enter}");
        RunResult r = ::Run([&] { Sort_List_File(DataDir + name, 1); });
        EXPECT_TRUE(r.Returned || r.Script_Ran_Out) << Screen_Dump();
    }
    EXPECT_TRUE(Is_Link("books/Accounts.Dat"));
    struct stat st;
    ASSERT_EQ(stat("books/Creditor.Dat", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

namespace {
// The signal comes from inside the engine's work: the Nth comparison (while it sorts) or the Nth
// item handed back (while the caller writes).
int Raise_At_Compare = 0, Raise_At_Return = 0, Signal_To_Raise = 0, Compares = 0;
bool Counting_Less(const void* a, const void* b)
{
    if (++Compares == Raise_At_Compare) raise(Signal_To_Raise);
    return std::memcmp(a, b, 4) < 0;
}
void Release_Many()
{
    uint8_t item[64] = {};
    for (uint32_t k = 0; k < 20000; ++k) {
        uint32_t key = (k * 2654435761u) >> 8;
        std::memcpy(item, &key, 4);
        LSort::Sort_Release(item);
    }
}
void Return_All()
{
    uint8_t item[64];
    for (int n = 1; !LSort::Sort_End(); ++n) {
        if (n == Raise_At_Return) raise(Signal_To_Raise);
        if (!LSort::Sort_Return(item)) break;
    }
}
}  // namespace

// A termination or hang-up during a long sort ends the program through Halt, and the work file
// goes with it.
TEST_F(SortHardening, ASignalEndsALongSortWithNothingLeft)
{
    Host_Watch_Signals();
    Sort_Memory = 40000;   // the work file is needed
    struct Case {
        int Signal, At_Compare, At_Return;
    };
    for (Case c : {Case{SIGTERM, 5000, 0}, Case{SIGHUP, 0, 7000}}) {
        SCOPED_TRACE(c.Signal);
        Signal_To_Raise = c.Signal;
        Raise_At_Compare = c.At_Compare;
        Raise_At_Return = c.At_Return;
        Compares = 0;
        RunResult r = ::Run([] { LSort::Sort_Run(64, Release_Many, Counting_Less, Return_All); });
        EXPECT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, 128 + c.Signal);
        EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
        EXPECT_EQ(Host_Pending_Signal(), 0);
    }
}
