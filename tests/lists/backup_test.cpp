// Backup and restore of the data files: the folder screen, a round trip byte for byte, and
// failures of the file layer that leave the live data as it was and say so.
#include "harness.h"

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

#include "books/books.h"
#include "core/money.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "lists/new_year.h"
#include "lists/backup.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "shell/spine.h"
#include "ui/screen.h"

namespace {
// The data set's files hold bytes of no record layout: every restore of them is of a set that
// fails the check, and is answered yes twice.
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
    // Letters keep their case: a folder typed in small letters is not made in capitals.
    Type("b:\\Usb");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says("] Backup Data Files [")) << Screen_Dump();
    EXPECT_EQ(Screen_Text(7, 9, 21), "Folder for the copies");
    EXPECT_EQ(Screen_Text(33, 9, 6), "b:\\Usb");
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
    Type("books91{F10}yy");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified ")) << Screen_Dump();
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(Changed(before, Live()), "");
    EXPECT_FALSE(Exists("DATA/Expenses.Dat.cpy$"));
}

// A backup made before any bank statement was imported: its restore takes the live links and seen
// lines away, since they name records of the books it replaces.
TEST_F(Backup, ARestoreWithoutBankFilesTakesTheLiveOnesAway)
{
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    for (const char* bank : {"BankLink.Dat", "BankSeen.Dat", "BankWait.Dat"}) Delete_File(std::string("BOOKS91/") + bank);
    Keys_Clear();
    Type("books91{F10}yy");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 23 files copied and verified ")) << Screen_Dump();
    for (const char* bank : {"DATA/BankLink.Dat", "DATA/BankSeen.Dat", "DATA/BankWait.Dat"}) EXPECT_FALSE(Exists(bank)) << bank;
    EXPECT_TRUE(Exists("DATA/Expenses.Dat"));
}

// The printer choice goes with the colours: into the backup and back.
TEST_F(Backup, ThePrinterChoiceGoesAndComesBack)
{
    Write_Bytes("Tallix.Prn", "lp:Office\n");
    Make_Dir("BOOKS91");
    Type("books91{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 27 files copied and verified to ")) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("BOOKS91/Tallix.Prn"), "lp:Office\n");
    Write_Bytes("Tallix.Prn", "pdf:elsewhere\n");
    Keys_Clear();
    Type("books91{F10}yy");   // the fixture's files are no sound set: copied back all the same
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 27 files copied and verified ")) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Tallix.Prn"), "lp:Office\n");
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
    Type("books91{F10}yy");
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
    Type("copy{F10}yy");
    ::Run(Restore_Data_Files);
    std::string expected = other;
    expected.replace(151, 41, live, 151, 41);
    EXPECT_EQ(Read_Bytes("Company.NFO"), expected);
}

TEST_F(Backup, MissingFoldersGetAClearMessage)
{
    Type("nowhere{F10}");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" The folder nowhere\\ does not exist. ")) << Screen_Dump();
    EXPECT_TRUE(Says(" Nothing was copied. "));

    Keys_Clear();
    Type("new{F10}n");
    ASSERT_TRUE(::Run(Backup_Data_Files).Returned);
    EXPECT_FALSE(Exists("new"));
    Keys_Clear();
    Type("new/sub{F10}y");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
    // Made as typed, small letters and all.
    EXPECT_EQ(Read_Bytes("new/sub/Accounts.Dat"), Read_Bytes("DATA/Accounts.Dat"));
    EXPECT_FALSE(Exists("NEW"));

    // A name that is a file is said to be one, for either way of copying.
    Write_Bytes("afile", "not a folder");
    for (void (*copy)() : {Backup_Data_Files, Restore_Data_Files}) {
        const Files_Map before = Snapshot(true);
        Keys_Clear();
        Type("afile{F10}");
        ::Run(copy);
        EXPECT_TRUE(Says(" afile is a file, not a folder. ")) << Screen_Dump();
        EXPECT_TRUE(Says(" Nothing was copied. "));
        EXPECT_EQ(Changed(before, Snapshot(true)), "");
    }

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

TEST_F(Backup, ABackupOverAnOlderOneAsksAndLeavesExactlyTheSetBackedUp)
{
    // An older backup holds a customer list the books no longer have.
    Make_Dir("bk");
    Write_Bytes("bk/Expenses.Dat", "an older backup");
    Write_Bytes("bk/Customer.Dat", "01 gone\r\n");
    Write_Bytes("bk/notes.txt", "the user's own file");
    Delete_File("DATA/Customer.Dat");
    const Files_Map before = Snapshot(true);
    Type("bk{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 25 files will be copied to bk\\ ")) << Screen_Dump();
    EXPECT_TRUE(Says(" These 2 files there will be replaced: "));
    EXPECT_TRUE(Says("Customer.Dat"));
    EXPECT_TRUE(Says(" Do you wish to replace them? (Y/N) "));

    Keys_Clear();
    Type("bk{F10}n");
    ASSERT_TRUE(::Run(Backup_Data_Files).Returned);
    EXPECT_EQ(Changed(before, Snapshot(true)), "");

    Keys_Clear();
    Type("bk{F10}y");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 25 files copied and verified to ")) << Screen_Dump();
    EXPECT_FALSE(Exists("bk/Customer.Dat"));
    EXPECT_EQ(Read_Bytes("bk/Expenses.Dat"), Read_Bytes("DATA/Expenses.Dat"));
    EXPECT_EQ(Read_Bytes("bk/notes.txt"), "the user's own file");

    // Restored, the list that was gone stays gone.
    Keys_Clear();
    Type("bk{F10}yy");
    ::Run(Restore_Data_Files);
    EXPECT_TRUE(Says(" 25 files copied and verified ")) << Screen_Dump();
    EXPECT_FALSE(Exists("DATA/Customer.Dat"));
}

TEST_F(Backup, TheYearsKeptInTheDataDirectoryAreNoBackupFolders)
{
    Make_Dir("DATA/YEAR1991");
    Write_Bytes("DATA/YEAR1991/Expenses.Dat", "the year 1991");
    Make_Dir("DATA/YEAR1991-2");
    Make_Dir("YEAR1991");   // not in the data directory: an ordinary folder
    const Files_Map before = Snapshot(true);
    for (const char* typed : {"data\\YEAR1991", "data/year1991", "data\\Year1991-2\\"}) {
        SCOPED_TRACE(typed);
        Keys_Clear();
        Type(std::string(typed) + "{F10}");
        ::Run(Backup_Data_Files);
        EXPECT_TRUE(Says(" That folder keeps an old account year of the data directory. ")) << Screen_Dump();
        EXPECT_TRUE(Says(" Choose another folder. Nothing was copied. "));
        EXPECT_EQ(Changed(before, Snapshot(true)), "");
    }
    Keys_Clear();
    Type("YEAR1991{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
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
            Type("books91{F10}yy");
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
        Type("usb{F10}y");
        Fault_Set(op, 12);
        ::Run(Backup_Data_Files);
        Fault_Clear();
        EXPECT_TRUE(Says(" The copying failed and was stopped. ")) << Screen_Dump();
        EXPECT_TRUE(Says(" No file in usb\\ was changed. "));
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
    Type("data\\year1991{F10}yy");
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
    Type("books91{F10}yy");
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
    other.Hold_Lock("OPEN");
    const Files_Map before = Snapshot(true);
    Type("open{F10}");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" copy of Ledgerly has open (process " + std::to_string(other.Pid) + "). ")) << Screen_Dump();
    EXPECT_TRUE(Says(" Nothing was copied. "));
    EXPECT_EQ(Changed(before, Snapshot(true)), "");

    other.End();
    Keys_Clear();
    Type("open{F10}y");
    ::Run(Backup_Data_Files);
    EXPECT_TRUE(Says(" 26 files copied and verified to ")) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("OPEN/Expenses.Dat"), Read_Bytes("DATA/Expenses.Dat"));
}

// Folders that differ only in letter case: the exact name wins, one found regardless of case is
// taken when it is the only one, and a name that fits two is refused with both shown.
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
        {"W8b", " W8b\\ could be w8B and w8b. ", nullptr},
        {"w8x", " 1 files will be copied back from w8x\\ ", "w8x"},
        {"W8X", " 1 files will be copied back from W8X\\ ", "W8X"},
        {"ONLY", " 1 files will be copied back from ONLY\\ ", "only"},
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

namespace {
// A sound set of books in DATA\: three expenses and two receipts posted as the entry screens post
// them, with their totals and month indexes.
void Make_Sound_Books()
{
    for (const std::string& name : Data_Set_Names()) Write_Bytes("DATA/" + name, "");
    Write_Bytes("DATA/ExpTotal.Dat", std::string(600, '\0'));
    for (int m = 1; m <= 12; ++m) Write_Bytes(Host_Path(Month_File_Name(m)), std::string(600, '\0'));
    Write_Bytes("DATA/RecTotal.Dat", std::string(78, '\0'));
    std::string none;
    for (int m = 1; m <= 12; ++m) none += "\x0F\x27";
    Write_Bytes("DATA/Expenses.Idx", none);
    Write_Bytes("DATA/Receipts.Idx", none);
    Write_Bytes("DATA/Accounts.Dat", "01 RENT\r\n07 OFFICE\r\n");
    Books_Context books = Current_Books();
    for (auto [date, account, amount] : {std::tuple{"910105", "01", 500.0}, {"910212", "07", 12.5}, {"910303", "07", 7.25}}) {
        ExpenseRec e;
        e.Date = date;
        e.PaidTo = "OFFICE DEPOT";
        e.Account = account;
        e.Amount = Real48_From_Double(amount);
        Post(books, e);
    }
    for (auto [date, amount] : {std::pair{"910110", 100.0}, {"910301", 40.0}}) {
        ReceiptRec r;
        r.Date = date;
        r.ReceivedFrom = "ACME";
        r.Amount = Real48_From_Double(amount);
        Post(books, r);
    }
}
}  // namespace

// Before anything is replaced the copies are checked as the books are: a sound set goes back at
// the first yes; one that is incomplete or fails is shown with what is wrong, and goes back only
// after a second yes.
TEST_F(Backup, ARestoreChecksTheCopiesAndAsksAgainForAnUnsoundSet)
{
    Make_Sound_Books();
    Make_Dir("GOOD");
    Type("good{F10}");
    ::Run(Backup_Data_Files);
    ASSERT_TRUE(Says(" files copied and verified to ")) << Screen_Dump();
    struct Case {
        const char* Name;
        std::function<void()> Damage;   // done to a copy of GOOD in COPY
        std::vector<std::string> Said;  // on the second question; none: no second question
    };
    auto cut = [](const char* file, size_t size) {
        return [file, size] { Write_Bytes(std::string("COPY/") + file, Read_Bytes(std::string("COPY/") + file).substr(0, size)); };
    };
    const std::vector<Case> cases = {
        {"a sound set", [] {}, {}},
        {"only the expenses of another set", [] {
             ASSERT_EQ(std::system("find COPY -type f ! -name Expenses.Dat -delete"), 0);
         }, {"Accounts.Dat: missing", "ExpTotal.Dat: missing", "... and "}},
        {"short expenses and totals", [&cut] {
             cut("Expenses.Dat", 200)();
             cut("ExpTotal.Dat", 300)();
         }, {"Expenses.Dat: 200 bytes is not a whole number of 80-byte records",
             "ExpTotal.Dat: 300 bytes where its records make 600"}},
        {"totals that disagree", [] {
             std::string b = Read_Bytes("COPY/Expnse02.Dat");
             b[7 * 6] = '\x01';
             Write_Bytes("COPY/Expnse02.Dat", b);
         }, {"Expnse02.Dat: 1 record disagrees with the records"}},
        {"a damaged amount", [] {
             std::string b = Read_Bytes("COPY/Receipts.Dat");
             const auto& amount = Receipt_Layout::Amount;   // of the second receipt
             for (size_t i = 0; i < 6; ++i) b[static_cast<size_t>(Receipt_Size + amount.Offset) + i] = '\xFF';
             Write_Bytes("COPY/Receipts.Dat", b);
         }, {"Receipts.Dat: record 2: an amount no books can hold (damaged)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(std::system("rm -rf COPY && cp -r GOOD COPY"), 0);
        c.Damage();
        for (const auto& [path, bytes] : Live()) Write_Bytes(path, bytes + "x");   // the live set moves on
        const Files_Map live = Live();
        Keys_Clear();
        Type("COPY{F10}y");
        ::Run(Restore_Data_Files);
        if (c.Said.empty()) {
            EXPECT_TRUE(Says(" files copied and verified ")) << Screen_Dump();
            EXPECT_EQ(Read_Bytes("DATA/Expenses.Dat"), Read_Bytes("COPY/Expenses.Dat"));
            continue;
        }
        EXPECT_TRUE(Says(" The copies in COPY\\ are not a whole, sound set: ")) << Screen_Dump();
        for (const std::string& said : c.Said) EXPECT_TRUE(Says(said)) << said << "\n" << Screen_Dump();
        EXPECT_TRUE(Says(" Copy them back all the same? (Y/N) "));
        EXPECT_EQ(Changed(live, Live()), "");
        Keys_Clear();
        Type("COPY{F10}yn");
        ::Run(Restore_Data_Files);
        EXPECT_EQ(Changed(live, Live()), "");
        Keys_Clear();
        Type("COPY{F10}yy");
        ::Run(Restore_Data_Files);
        EXPECT_TRUE(Says(" files copied and verified ")) << Screen_Dump();
        EXPECT_EQ(Read_Bytes("DATA/Expenses.Dat"), Read_Bytes("COPY/Expenses.Dat"));
    }
}

namespace {
int Kill_At = 0, Operations = 0;
void Kill_Here(Fault_Op)
{
    if (++Operations == Kill_At) raise(SIGKILL);
}
}  // namespace

// A backup stopped outright before any one of its file operations, then the program started
// again: the folder holds the older backup or the new one, every file of it. Copies a stop left
// unfinished (named with a "$") are cleared by the next backup there.
TEST_F(Backup, ABackupKilledBetweenAnyTwoStepsIsTheOlderOrTheNewCopyAfterTheNextStart)
{
    auto folder_state = [] {
        Files_Map m;
        for (const auto& [path, bytes] : Snapshot(true))
            if (path.rfind("BK/", 0) == 0 && path.find('$') == std::string::npos) m[path] = bytes;
        return m;
    };
    auto older_backup = [] {
        ASSERT_EQ(std::system("rm -rf BK DATA/Changes.Log"), 0);
        Make_Dir("BK");
        for (const std::string& name : Data_Set_Names()) Write_Bytes("BK/" + name, "older " + name);
        Keys_Clear();
        Type("BK{F10}y");
    };
    auto next_start = [] {
        pid_t pid = fork();
        if (pid == 0) {
            Reset_Program_State();
            Keys_Clear();
            ::Run(Start_Up);
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
    };
    older_backup();
    const Files_Map old_copy = folder_state();
    ::Run(Backup_Data_Files);
    ASSERT_TRUE(Says(" files copied and verified to ")) << Screen_Dump();
    const Files_Map new_copy = folder_state();
    int kills = 0, finished = 0, taken_back = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(testing::Message() << "killed before file operation " << at);
        older_backup();
        pid_t pid = fork();
        if (pid == 0) {
            Kill_At = at;
            Operations = 0;
            Fault_Set_Hook(Kill_Here);
            ::Run(Backup_Data_Files);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) break;   // no operation left to be killed at
        ++kills;
        next_start();
        const Files_Map now = folder_state();
        EXPECT_TRUE(now == old_copy || now == new_copy) << "not as before: " << Changed(now, old_copy)
                                                        << "\nnot as after: " << Changed(now, new_copy);
        finished += now == new_copy;
        taken_back += now == old_copy;
        if (HasFailure()) break;
    }
    EXPECT_GT(kills, 40);
    EXPECT_GT(finished, 0);
    EXPECT_GT(taken_back, 0);
    // Killed while the copies were written, then backed up again: nothing unfinished stays.
    older_backup();
    Write_Bytes("BK/Expenses.Dat.cpy$", "half a copy");
    Write_Bytes("BK/Expenses.Dat.cpy$.new$", "half of half a copy");
    ::Run(Backup_Data_Files);
    for (const auto& [path, bytes] : Snapshot(true)) EXPECT_EQ(path.find('$'), std::string::npos) << path;
}
