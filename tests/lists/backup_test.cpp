// Backup and restore of the data files: the folder screen, a round trip byte for byte, and
// failures of the file layer that leave the live data as it was and say so.
#include "harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "lists/new_year.h"
#include "lists/backup.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "ui/screen.h"

namespace {
class Backup : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "DATA\\";
        Build_File_Names();
        Make_Dir("DATA");
        int i = 0;
        for (const std::string& name : Data_Set_Names()) Write_Bytes("DATA/" + name, "bytes of " + name + std::string(static_cast<size_t>(i++) * 7, '\x1A'));
        std::string company(Company_Size, 'c');
        company.replace(151, 6, std::string("\x05" "DATA\\", 6));
        Write_Bytes("Company.NFO", company);
        Write_Bytes("Tallix.Cfg", std::string(37, '\x07'));
    }
    // The live files: the data set and the two files of the current directory.
    static Files_Map Live()
    {
        Files_Map m;
        for (const std::string& name : Data_Set_Names()) m["DATA/" + name] = Read_Bytes("DATA/" + name);
        m["Company.NFO"] = Read_Bytes("Company.NFO");
        m["Tallix.Cfg"] = Read_Bytes("Tallix.Cfg");
        return m;
    }
    static bool Says(const std::string& text)
    {
        for (int row = 1; row <= 25; ++row)
            if (Row_Text(row).find(text) != std::string::npos) return true;
        return false;
    }
};
}  // namespace

TEST_F(Backup, TheFolderScreen)
{
    Type("b:\\");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says("] Backup Data Files [")) << Screen_Dump();
    EXPECT_EQ(Screen_Text(7, 9, 21), "Folder for the copies");
    EXPECT_EQ(Screen_Text(33, 9, 3), "B:\\");
    Keys_Clear();
    Type("x{Esc}");
    ASSERT_TRUE(::Run(Restore_Data_Files).Returned);
    EXPECT_TRUE(Says("] Copy Data Files Back [")) << Screen_Dump();
}

TEST_F(Backup, ARoundTripRestoresEveryByte)
{
    const Files_Map before = Live();
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
    for (const auto& [path, bytes] : before) {
        std::string name = path.substr(path.find('/') + 1);
        EXPECT_EQ(Read_Bytes("BOOKS91/" + name), bytes) << name;
    }

    // Damage and lose live files, then copy them back.
    Write_Bytes("DATA/Expenses.Dat", "changed");
    Delete_File("DATA/Expnse07.Dat");
    Write_Bytes("Tallix.Cfg", "x");
    Keys_Clear();
    Type("{Enter}books91{F10}");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 26 files will be copied back from ")) << Screen_Dump();
    EXPECT_TRUE(Says(" These 25 files here will be replaced: "));
    EXPECT_TRUE(Says("Expenses.Dat"));
    Keys_Clear();
    Type("books91{F10}y");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified ")) << Screen_Dump();
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(Changed(before, Live()), "");
    EXPECT_FALSE(Exists("DATA/Expenses.Dat.cpy$"));
}

// Copied back, a live file keeps its mode and owner, and a live file that is a symbolic link stays
// a link: the file it points to gets the copy.
TEST_F(Backup, ARestoreKeepsModesOwnersAndLinks)
{
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    const std::string saved = Read_Bytes("DATA/Expenses.Dat");
    Make_Dir("ELSEWHERE");
    Write_Bytes("ELSEWHERE/Receipts.Dat", "moved on");
    chmod("ELSEWHERE/Receipts.Dat", 0640);
    Delete_File("DATA/Receipts.Dat");
    ASSERT_EQ(symlink("../ELSEWHERE/Receipts.Dat", "DATA/Receipts.Dat"), 0);
    Write_Bytes("DATA/Expenses.Dat", "moved on");
    chmod("DATA/Expenses.Dat", 0600);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("DATA/Expenses.Dat", 65534, 65534), 0);
    }
    Keys_Clear();
    Type("books91{F10}y");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified ")) << Screen_Dump();
    struct stat st;
    ASSERT_EQ(lstat("DATA/Receipts.Dat", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read_Bytes("ELSEWHERE/Receipts.Dat"), Read_Bytes("BOOKS91/Receipts.Dat"));
    ASSERT_EQ(stat("ELSEWHERE/Receipts.Dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Read_Bytes("DATA/Expenses.Dat"), saved);
    ASSERT_EQ(stat("DATA/Expenses.Dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (geteuid() == 0) {
        EXPECT_EQ(st.st_uid, 65534u);
    }
    for (const auto& [path, bytes] : Snapshot(true)) EXPECT_EQ(path.find('$'), std::string::npos) << path;
}

TEST_F(Backup, RestoreAskedNoChangesNothing)
{
    Make_Dir("COPY");
    Write_Bytes("COPY/Accounts.Dat", "01 Rent\r\n");
    const Files_Map before = Live();
    Type("copy{F10}n");
    ASSERT_TRUE(::Run(Restore_Data_Files).Returned);
    EXPECT_EQ(Live(), before);
}

TEST_F(Backup, RestoreKeepsTheDataDirectoryInForce)
{
    Make_Dir("COPY");
    std::string other(Company_Size, 'o');
    other.replace(151, 7, std::string("\x06" "OTHER\\", 7));
    Write_Bytes("COPY/Company.NFO", other);
    std::string live = Read_Bytes("Company.NFO");
    Type("copy{F10}y");
    ::Run(Restore_Data_Files);
    std::string expected = other;
    expected.replace(151, 41, live, 151, 41);
    EXPECT_EQ(Read_Bytes("Company.NFO"), expected);
}

TEST_F(Backup, MissingFoldersGetAClearMessage)
{
    Type("nowhere{F10}");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" The folder NOWHERE\\ does not exist. ")) << Screen_Dump();
    EXPECT_TRUE(Says(" Nothing was copied. "));

    Keys_Clear();
    Type("new{F10}n");
    ASSERT_TRUE(::Run(Backup_Data_Files).Returned);
    EXPECT_FALSE(Exists("NEW"));
    Keys_Clear();
    Type("new{F10}y");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("NEW/Accounts.Dat"), Read_Bytes("DATA/Accounts.Dat"));

    Make_Dir("EMPTY");
    Keys_Clear();
    Type("empty{F10}");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" holds no data files. ")) << Screen_Dump();

    Keys_Clear();
    Type("data{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" That folder holds the files themselves. ")) << Screen_Dump();
    Keys_Clear();
    Type("data{F10}");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" That folder holds the files themselves. ")) << Screen_Dump();
}

TEST_F(Backup, AnUnwritableFolderIsSaidAndLeavesNothing)
{
    Make_Dir("LOCKED");
    chmod("LOCKED", 0555);
    if (access("LOCKED", W_OK) == 0) GTEST_SKIP() << "running as a user that writes anywhere";
    Type("locked{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" The copying failed and was stopped. ")) << Screen_Dump();
    EXPECT_TRUE(Says(" No file in LOCKED\\ was changed. "));
}

TEST_F(Backup, AFailureInTheMiddleLeavesTheLiveDataAndSaysSo)
{
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    const Files_Map backup_before = Snapshot(true);
    for (const auto& [path, bytes] : Live()) Write_Bytes(path, bytes + "new");   // the live set moves on
    const Files_Map live_before = Live();

    // A restore creates and writes 26 copies, reads the live company file, 26 sources and 26
    // copies back, renames 26 finished copies, then moves 26 old files aside and puts 26 copies
    // in place: each fails once in its turn, and one run past the last has none left to fail.
    const std::pair<Fault_Op, int> sweeps[] = {
        {Fault_Op::Create, 27}, {Fault_Op::Write, 27}, {Fault_Op::Short_Write, 27}, {Fault_Op::Read, 54},
        {Fault_Op::Rename, 79}, {Fault_Op::Not_Regular, 81}};
    for (const auto& [op, runs] : sweeps) {
        for (int n = 1; n <= runs; ++n) {
            SCOPED_TRACE(std::string(Op_Name(op)) + " " + std::to_string(n));
            Keys_Clear();
            Type("books91{F10}y");
            Fault_Set(op, n);
            ::Run(Restore_Data_Files);
            Fault_Clear();
            for (const auto& [path, bytes] : Snapshot(true))
                EXPECT_EQ(path.find("$"), std::string::npos) << path << " left behind";
            if (Says(" 26 files copied and verified ")) {   // no operation of the kind was left to fail
                EXPECT_NE(Changed(live_before, Live()), "");
                for (const auto& [path, bytes] : live_before) Write_Bytes(path, bytes);
                continue;
            }
            EXPECT_TRUE(Says(" The copying failed and was stopped. ")) << Screen_Dump();
            // Nothing of the live data changes, even when the failure came while the copies were
            // put in place: the files replaced by then are put back.
            EXPECT_EQ(Changed(live_before, Live()), "");
            EXPECT_TRUE(Says(" No file of the data directory was changed. ")) << Screen_Dump();
            for (const auto& [path, bytes] : live_before) Write_Bytes(path, bytes);
        }
    }
    // The backup folder itself was only read.
    Files_Map now = Snapshot(true);
    for (const auto& [path, bytes] : backup_before)
        if (path.rfind("BOOKS91/", 0) == 0) {
            EXPECT_EQ(now[path], bytes) << path;
        }
}

TEST_F(Backup, ABackupThatFailsLeavesTheFolderAsItWasAndSaysSo)
{
    const Files_Map live = Live();
    Make_Dir("USB");
    Write_Bytes("USB/Expenses.Dat", "an older backup");
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Read, Fault_Op::Not_Regular}) {
        SCOPED_TRACE(Op_Name(op));
        Keys_Clear();
        Type("usb{F10}");
        Fault_Set(op, 12);
        ::Run(Backup_Data_Files);
        Fault_Clear();
        EXPECT_TRUE(Says(" The copying failed and was stopped. ")) << Screen_Dump();
        EXPECT_TRUE(Says(" No file in USB\\ was changed. "));
        Files_Map now = Snapshot(true);
        for (const auto& [path, bytes] : now)
            if (path.rfind("USB/", 0) == 0) {
                EXPECT_EQ(path, "USB/Expenses.Dat");
            }
        EXPECT_EQ(Read_Bytes("USB/Expenses.Dat"), "an older backup");
        EXPECT_EQ(Live(), live);
    }
}

TEST_F(Backup, AYearKeptByANewYearComesBackThroughTheRestoreScreen)
{
    const Files_Map last_year = Live();
    Type("Y{Enter}Y{Enter}{Enter}{Enter}{Enter}x");
    ASSERT_TRUE(::Run(Start_New_Year).Returned) << Screen_Dump();
    ASSERT_EQ(Read_Bytes("DATA/Accounts.Dat"), "");
    // The links and seen lines went with the old year's records.
    for (const char* bank : {"DATA/BankLink.Dat", "DATA/BankSeen.Dat", "DATA/BankWait.Dat"}) EXPECT_FALSE(Exists(bank)) << bank;
    Type("data\\year1991{F10}y");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 25 files copied and verified ")) << Screen_Dump();
    EXPECT_EQ(Changed(last_year, Live()), "");
}

TEST_F(Backup, OldFilesThatCannotBePutBackAreKeptAndNamed)
{
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    const Files_Map backup = Snapshot(true);
    for (const auto& [path, bytes] : Live()) Write_Bytes(path, bytes + "new");
    const Files_Map live_before = Live();
    // From the 33rd rename on (the fourth old file moved aside) nothing can be renamed any more.
    Keys_Clear();
    Type("books91{F10}y");
    Fault_Set(Fault_Op::Rename, 33, true);
    ::Run(Restore_Data_Files);
    Fault_Clear();
    EXPECT_TRUE(Says(" 3 of 26 files are new copies; the old ones")) << Screen_Dump();
    EXPECT_TRUE(Says(" that could not be put back end in .old$ in the data directory. "));
    // Every live file is either as it was, or a new copy with its old bytes beside it.
    for (const auto& [path, bytes] : live_before) {
        std::string now = Read_Bytes(path);
        if (now == bytes) continue;
        EXPECT_EQ(Read_Bytes(path + ".old$"), bytes) << path;
        EXPECT_EQ(now + "new", bytes) << path;
    }
}

// A backup onto the folder of books another running copy holds changes none of its files and says
// which process holds them; once that copy has ended, the backup goes ahead.
TEST_F(Backup, ABackupOntoBooksInUseIsRefusedWithTheHoldersProcess)
{
    Make_Dir("OPEN");
    Write_Bytes("OPEN/Expenses.Dat", "books in use");
    Other_Copy other;
    other.Start([] {
        static DirLock lock;
        long holder = 0;
        if (Dir_Try_Lock(lock, "OPEN", holder) != Lock_Result::Held) _exit(4);
    });
    const Files_Map before = Snapshot(true);
    Type("open{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" copy of Ledgerly has open (process " + std::to_string(other.Pid) + "). ")) << Screen_Dump();
    EXPECT_TRUE(Says(" Nothing was copied. "));
    EXPECT_EQ(Changed(before, Snapshot(true)), "");

    other.End();
    Keys_Clear();
    Type("open{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("OPEN/Expenses.Dat"), Read_Bytes("DATA/Expenses.Dat"));
}

// Folders that differ only in letter case: the exact name wins, one found regardless of case is
// taken when it is the only one, and a name that fits two is refused with both shown. The folder
// field takes capitals, so "w8b" is typed as W8B.
TEST_F(Backup, AFolderIsChosenByLetterCaseOnlyWhenTheChoiceIsClear)
{
    for (const char* folder : {"w8b", "w8B", "W8X", "w8x"}) {
        ASSERT_EQ(mkdir(folder, 0755), 0);   // by its exact name: Make_Dir would find the other
        Write_Bytes(std::string(folder) + "/Accounts.Dat", std::string("01 from ") + folder + "\r\n");
    }
    Make_Dir("only");
    Write_Bytes("only/Accounts.Dat", "01 from only\r\n");
    struct Case {
        const char* Typed;
        const char* Said;
        const char* Restored;   // the folder restored from, or nullptr
    };
    const Case cases[] = {
        {"w8b", " W8B\\ could be w8B and w8b. ", nullptr},
        {"w8x", " 1 files will be copied back from W8X\\ ", "W8X"},
        {"only", " 1 files will be copied back from ONLY\\ ", "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const Files_Map before = Snapshot(true);
        Keys_Clear();
        Type(std::string(c.Typed) + (c.Restored ? "{F10}yy" : "{F10}"));
        ::Run(Restore_Data_Files);
        if (!c.Restored) {
            EXPECT_TRUE(Says(c.Said)) << Screen_Dump();
            EXPECT_TRUE(Says(" Nothing was copied. "));
            EXPECT_EQ(Changed(before, Snapshot(true)), "");
            Keys_Clear();
            Type(std::string(c.Typed) + "{F10}");
            ::Run(Backup_Data_Files);
            EXPECT_TRUE(Says(c.Said)) << Screen_Dump();
            EXPECT_EQ(Changed(before, Snapshot(true)), "");
            continue;
        }
        EXPECT_EQ(Read_Bytes("DATA/Accounts.Dat"), Read_Bytes(std::string(c.Restored) + "/Accounts.Dat"));
    }
}
