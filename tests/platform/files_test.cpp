// The file layer: DOS-style names on the host, record files, safe whole-file writes, the fault seam.
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

// Runs the file layer against real files in the current directory: each test lays down files with
// Write_Bytes, calls the layer under DOS-style or differently cased names, then checks bytes,
// listings, return values and error codes. Calls that may end the program go through ::Run, whose
// result tells whether the code halted and with which exit code. Failures are armed with Fault_Set
// just before the call that should meet them and removed with Fault_Clear, so the order of arming
// and acting matters. Several tests compare the whole listing of ".", so they need a directory
// that starts out empty.
class Files : public Headless {
protected:
    // A failed ASSERT here leaves only this helper; the calling test goes on and fails later for
    // lack of the folder.
    static void Make(const std::string& dir) { ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir; }
    static std::vector<std::string> Listing(const std::string& dir)
    {
        std::vector<std::string> names;
        // A folder that cannot be opened gives an empty list, the same answer as an empty folder.
        if (DIR* d = opendir(dir.c_str())) {
            // readdir returns names in no fixed order. The callers expect exactly one entry, so
            // nothing is sorted; a test expecting more would have to sort first.
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
};

TEST_F(Files, HostPathFindsNamesRegardlessOfCase)
{
    Make("books");
    Write_Bytes("books/Expenses.Dat", "x");
    Write_Bytes("Tallix.Cfg", "c");
    const std::string Start = Current_Dir();
    struct Case {
        std::string Dos;
        std::string Host;
    };
    // A drive prefix is replaced by the start directory, and each part found on disk takes the
    // disk's spelling. From the first missing part on, the text stays as given: in
    // C:\BOOKS\NEW\X.DAT, BOOKS becomes books, while NEW\X.DAT only has its separators changed.
    // That is why BOOKS under MISSING stays in capitals although a books folder exists at the
    // start. A closing separator is kept, except that a bare drive gives the start directory
    // without one.
    const Case cases[] = {
        {"C:\\BOOKS\\", Start + "/books/"},
        {"C:\\BOOKS\\EXPENSES.DAT", Start + "/books/Expenses.Dat"},
        {"c:/books/expenses.dat", Start + "/books/Expenses.Dat"},
        {"C:\\BOOKS\\Receipts.Dat", Start + "/books/Receipts.Dat"},        // missing: spelled as given
        {"C:\\BOOKS\\NEW\\X.DAT", Start + "/books/NEW/X.DAT"},
        {"C:\\MISSING\\BOOKS\\EXPENSES.DAT", Start + "/MISSING/BOOKS/EXPENSES.DAT"},
        {"B:", Start},
        {"D:\\", Start},
        {"TALLIX.CFG", "Tallix.Cfg"},
        {"Books\\Expenses.Dat", "books/Expenses.Dat"},
        {Start + "/BOOKS/expenses.dat", Start + "/books/Expenses.Dat"},
        {Start + "\\BOOKS\\", Start + "/books/"},
        {"/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(Host_Path(c.Dos), c.Host) << c.Dos;
}

// Of names that differ only in letter case, the exact one is taken; a name that matches two of
// them only regardless of case picks neither, and both are named.
TEST_F(Files, ANameMatchingTwoFoldersByCaseAloneChoosesNeither)
{
    // Both folders can only exist together on a file system that tells letter case apart;
    // elsewhere the second Make fails.
    Make("w8b");
    Make("w8B");
    Make("Solo");
    Write_Bytes("w8b/Expenses.Dat", "lower");
    Write_Bytes("w8B/Expenses.Dat", "upper");
    struct Case {
        std::string Dos, Host;
        std::vector<std::string> Clashes;
    };
    const std::vector<Case> cases = {
        {"w8B\\EXPENSES.DAT", "w8B/Expenses.Dat", {}},
        {"w8b\\expenses.dat", "w8b/Expenses.Dat", {}},
        {"W8B\\EXPENSES.DAT", "W8B/EXPENSES.DAT", {"w8B", "w8b"}},
        {"w8b\\W8B\\", "w8b/W8B/", {}},
        {"SOLO\\", "Solo/", {}},
        {"NONE\\", "NONE/", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Host_Path(c.Dos), c.Host) << c.Dos;
        // Vectors compare in order, so the clashing names must come out as w8B, then w8b, whatever
        // order the directory yields.
        EXPECT_EQ(Case_Clashes(c.Dos), c.Clashes) << c.Dos;
    }
    EXPECT_FALSE(File_Exists("W8B\EXPENSES.DAT"));
}

// Two names for one place, whether or not the file is there yet: letter case of the last part,
// links and the way the folder is written do not matter; another folder or another name does.
TEST_F(Files, SamePlaceHoldsForFilesNotThereYet)
{
    Make("books");
    Make("other");
    Write_Bytes("books/Expenses.Dat", "x");
    ASSERT_EQ(symlink("books/Expenses.Dat", "link"), 0);
    // The target is never created, so the comparison has to work from where the link points, with
    // no file to look up.
    ASSERT_EQ(symlink("books/Expnse05.Dat", "dangling"), 0);
    const std::string here = Current_Dir();
    struct Case {
        std::string A, B;
        bool Same;
    };
    // With the file absent, the folder has to exist for two names to share a place: the last row
    // compares a name with itself and still expects false, because its folder is missing.
    const Case cases[] = {
        {"books/Expenses.Dat", "BOOKS\\EXPENSES.DAT", true},
        {"link", "books/Expenses.Dat", true},
        {"books/expnse05.dat", "books/Expnse05.Dat", true},
        {"dangling", "BOOKS\\EXPNSE05.DAT", true},
        {here + "/books/./Expnse05.Dat", "books/Expnse05.Dat", true},
        {"other/Expnse05.Dat", "books/Expnse05.Dat", false},
        {"books/Expnse06.Dat", "books/Expnse05.Dat", false},
        {"missing/Expnse05.Dat", "missing/Expnse05.Dat", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Same_Place(c.A, c.B), c.Same) << c.A << " / " << c.B;
}

TEST_F(Files, ADriveLetterStandsForTheStartDirectory)
{
    Make("books");
    Make("sub");
    // Taken before chdir, since afterwards the current directory is sub and no longer the one a
    // drive letter stands for.
    const std::string Start = Current_Dir();
    ASSERT_EQ(chdir("sub"), 0);
    EXPECT_EQ(Host_Path("C:\\BOOKS"), Start + "/books");
    EXPECT_EQ(Host_Path("BOOKS"), "BOOKS");   // relative names follow the current directory
    EXPECT_TRUE(File_Exists("C:\\Books"));
    EXPECT_FALSE(File_Exists("Books"));
}

TEST_F(Files, FileExistsAndDirExists)
{
    Write_Bytes("Company.NFO", "n");
    Make("data");
    EXPECT_TRUE(File_Exists("COMPANY.NFO"));
    EXPECT_TRUE(File_Exists("company.nfo"));
    EXPECT_FALSE(File_Exists("Tallix.Cfg"));
    EXPECT_FALSE(File_Exists(""));
    EXPECT_TRUE(Dir_Exists("DATA"));
    // The name exists but is a regular file, which does not count as a folder.
    EXPECT_FALSE(Dir_Exists("Company.NFO"));
}

TEST_F(Files, RecordFilesWriteAndReadRecordsAtANumber)
{
    RecFile f;
    Rec_Create(f, "RECS.DAT", 4);
    Rec_Write(f, "AAAA");
    Rec_Write(f, "BBBB");
    // Two writes filled records 0 and 1. Skipping to 3 leaves record 2, bytes 8 to 11, unwritten,
    // and it reads back as zeros.
    Rec_Seek(f, 3);
    Rec_Write(f, "DDDD");
    Rec_Close(f);
    EXPECT_FALSE(Rec_Is_Open(f));
    EXPECT_EQ(Read_Bytes("RECS.DAT"), std::string("AAAABBBB") + std::string(4, '\0') + "DDDD");

    Rec_Open(f, "recs.dat", 4);
    EXPECT_EQ(Rec_Count(f), 4);
    // One byte more than a record: the fifth stays zero and ends the string compared below.
    char buf[5] = {};
    Rec_Seek(f, 1);
    Rec_Read(f, buf);
    EXPECT_EQ(std::string(buf), "BBBB");
    // Reading moves the position on by one record, from 1 to 2.
    EXPECT_EQ(f.Pos, 2);
    Rec_Seek(f, 0);
    Rec_Write(f, "aaaa");
    // Keeps records 0 and 1, so 2 * 4 = 8 bytes remain of 16.
    Rec_Truncate(f, 2);
    Rec_Close(f);
    EXPECT_EQ(Read_Bytes("RECS.DAT"), "aaaaBBBB");
}

TEST_F(Files, OpeningAMissingFile)
{
    Make("books");
    RecFile f;
    EXPECT_NE(Rec_Try_Open(f, "Expenses.Dat", 80), 0);
    EXPECT_FALSE(Rec_Is_Open(f));
    EXPECT_FALSE(Exists("Expenses.Dat"));   // the existence test creates nothing

    struct Case {
        const char* Name;
        int Code;
    };
    // Code 2 is a missing file in an existing folder, 3 a missing folder on the way, and 5 a name
    // that is itself a folder.
    const Case cases[] = {{"Expenses.Dat", 2}, {"C:\\BOOKS\\Expenses.Dat", 2}, {"C:\\NOWHERE\\Expenses.Dat", 3}, {"books", 5}};
    for (const auto& c : cases) {
        // Cleared so that a message left by the previous case cannot satisfy the checks below.
        Last_Runtime_Error.clear();
        // The leading :: is needed because the test base class has a Run member of its own, which
        // would hide the global function.
        RunResult r = ::Run([&] {
            RecFile g;
            Rec_Open(g, c.Name, 80);
        });
        EXPECT_TRUE(r.Halted) << c.Name;
        EXPECT_EQ(r.Exit_Code, c.Code) << c.Name;
        char number[8];
        std::snprintf(number, sizeof number, "%03d", c.Code);   // as the help screen names them
        // rfind from position 0 can only match at the very start, so this tests the prefix; code 2
        // must appear as "Runtime error 002: ".
        EXPECT_EQ(Last_Runtime_Error.rfind(std::string("Runtime error ") + number + ": ", 0), 0u) << Last_Runtime_Error;
        EXPECT_NE(Last_Runtime_Error.find(c.Name), std::string::npos) << Last_Runtime_Error;
    }
    EXPECT_EQ(Rec_Try_Create(f, "C:\\NOWHERE\\X.DAT", 80), 3);
    RunResult r = ::Run([] {
        RecFile g;
        Rec_Create(g, "C:\\NOWHERE\\X.DAT", 80);
    });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 3);
}

TEST_F(Files, AShortReadIsError100)
{
    // Six bytes are one whole record of four and two bytes over. The count rounds down to 1, the
    // first read succeeds and the second finds only half a record.
    Write_Bytes("Short.Dat", "123456");
    RecFile f;
    Rec_Open(f, "Short.Dat", 4);
    EXPECT_EQ(Rec_Count(f), 1);
    char buf[4];
    Rec_Read(f, buf);
    RunResult r = ::Run([&] { Rec_Read(f, buf); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 100);
    EXPECT_NE(Last_Runtime_Error.find("Short.Dat"), std::string::npos);
    // Record 9 would start at byte 36, past the end of the file; this gives the same code as a
    // partial record.
    r = ::Run([&] {
        Rec_Seek(f, 9);
        Rec_Read(f, buf);
    });
    EXPECT_EQ(r.Exit_Code, 100);
}

TEST_F(Files, WriteFileSafelyKeepsTheOldFileWhenAnyStepFails)
{
    // The explicit length 4 keeps the zero byte, at which a plain literal would end. The total of
    // 4 + 33 = 37 bytes equals the new content's length, so only the bytes can show which version
    // is on disk.
    const std::string old_bytes = std::string("\x0E\x00\x0B\x04", 4) + std::string(33, '\x07');
    struct Case {
        Fault_Op Op;
        int Code;
    };
    // Write appears with two codes to show that the code given to Fault_Set is the one that comes
    // out.
    const Case cases[] = {{Fault_Op::Create, 101}, {Fault_Op::Write, 101}, {Fault_Op::Rename, 5}, {Fault_Op::Write, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Op));
        Write_Bytes("Tallix.Cfg", old_bytes);
        Fault_Set(c.Op, 1, false, c.Code);
        RunResult r = ::Run([] { Write_File_Safely("TALLIX.CFG", std::string(37, '\x01')); });
        EXPECT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, c.Code);
        EXPECT_EQ(Read_Bytes("Tallix.Cfg"), old_bytes);
        EXPECT_EQ(Listing("."), std::vector<std::string>{"Tallix.Cfg"});   // no temporary left behind

        // The fault was set for one failure and the run above used it up, so it is armed again for
        // the variant that returns a code.
        Fault_Set(c.Op, 1, false, c.Code);
        EXPECT_NE(Try_Write_File_Safely("Tallix.Cfg", std::string(37, '\x01')), 0);
        EXPECT_EQ(Read_Bytes("Tallix.Cfg"), old_bytes);
        EXPECT_EQ(Listing("."), std::vector<std::string>{"Tallix.Cfg"});
        Fault_Clear();
    }
    // With no fault set, the lower-case name must replace Tallix.Cfg itself and not add a second
    // file beside it.
    EXPECT_EQ(Try_Write_File_Safely("tallix.cfg", std::string(37, '\x01')), 0);
    EXPECT_EQ(Read_Bytes("Tallix.Cfg"), std::string(37, '\x01'));
    EXPECT_EQ(Listing("."), std::vector<std::string>{"Tallix.Cfg"});
}

TEST_F(Files, WriteFileSafelyCreatesAMissingFileOrFailsInAMissingFolder)
{
    EXPECT_EQ(Try_Write_File_Safely("Company.NFO", "abc"), 0);
    EXPECT_EQ(Read_Bytes("Company.NFO"), "abc");
    RunResult r = ::Run([] { Write_File_Safely("C:\\NOWHERE\\Company.NFO", "abc"); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 3);
}

TEST_F(Files, FaultsCountFromTheirSettingAndCanPersist)
{
    RecFile f;
    Rec_Create(f, "W.Dat", 2);
    // Counting starts here: the first write passes, the second fails, and the last argument keeps
    // later ones failing until Fault_Clear.
    Fault_Set(Fault_Op::Write, 2, true);
    Rec_Write(f, "ab");
    EXPECT_EQ(::Run([&] { Rec_Write(f, "cd"); }).Exit_Code, 101);
    EXPECT_EQ(::Run([&] { Rec_Write(f, "ef"); }).Exit_Code, 101);
    Fault_Clear();
    // The position is still record 1 after both failures, so these bytes land at offset 2, right
    // behind "ab".
    Rec_Write(f, "gh");
    Rec_Close(f);
    EXPECT_EQ(Read_Bytes("W.Dat"), "abgh");   // a failed write does not move on

    Fault_Set(Fault_Op::Read, 1);   // once only
    Rec_Open(f, "W.Dat", 2);
    char buf[2];
    EXPECT_EQ(::Run([&] { Rec_Read(f, buf); }).Exit_Code, 101);
    EXPECT_TRUE(::Run([&] { Rec_Read(f, buf); }).Returned);
}

TEST_F(Files, ReadFileWholeOrReportMissing)
{
    std::string bytes = "old";
    EXPECT_EQ(Try_Read_File("Missing.Txt", bytes), 2);
    EXPECT_EQ(::Run([&] { Read_File("Missing.Txt", bytes); }).Exit_Code, 2);
    std::string big(200000, 'q');
    // A read that stopped at a zero byte would return 123456 bytes instead of 200000.
    big[123456] = '\0';
    Write_Bytes("Big.Txt", big);
    EXPECT_EQ(Try_Read_File("BIG.TXT", bytes), 0);
    EXPECT_EQ(bytes, big);
}

TEST_F(Files, AppendFileAddsAtTheEnd)
{
    Append_File("Log.Txt", "one\r\n");
    Append_File("LOG.TXT", "two\r\n");
    EXPECT_EQ(Read_Bytes("Log.Txt"), "one\r\ntwo\r\n");
    Fault_Set(Fault_Op::Write, 1);
    EXPECT_EQ(::Run([] { Append_File("Log.Txt", "three"); }).Exit_Code, 101);
    EXPECT_EQ(Read_Bytes("Log.Txt"), "one\r\ntwo\r\n");
}

TEST_F(Files, MakeDirsCreatesEveryMissingLevel)
{
    // Fails because the parent A does not exist yet; the same call form succeeds further down,
    // once A\B is there.
    EXPECT_FALSE(Make_Dir("A\\B"));   // one level only
    EXPECT_TRUE(Make_Dirs("C:\\A\\B\\C\\"));
    EXPECT_TRUE(Dir_Exists("a/b/c") || Dir_Exists("A/B/C"));
    EXPECT_TRUE(Make_Dirs("a\\b"));   // already there, found in any case
    // A single entry proves that the lower-case call reused A instead of making a second folder a.
    EXPECT_EQ(Listing("."), std::vector<std::string>{"A"});
    EXPECT_TRUE(Make_Dir("A\\B\\D"));
    EXPECT_TRUE(Dir_Exists("A/B/D"));
    // A regular file blocks the path both as a parent and as the last level.
    Write_Bytes("plain", "x");
    EXPECT_FALSE(Make_Dirs("plain\\sub"));
    EXPECT_FALSE(Make_Dirs("plain"));
}

TEST_F(Files, DeleteAndRename)
{
    Write_Bytes("Old.Dat", "x");
    EXPECT_TRUE(Rename_File("OLD.DAT", "New.Dat"));
    EXPECT_TRUE(Exists("New.Dat"));
    EXPECT_FALSE(Exists("Old.Dat"));
    // An injected rename failure comes back as false without halting, and the source keeps its
    // name.
    Fault_Set(Fault_Op::Rename, 1);
    EXPECT_FALSE(Rename_File("New.Dat", "Other.Dat"));
    EXPECT_TRUE(Exists("New.Dat"));
    EXPECT_TRUE(Delete_File("NEW.DAT"));
    EXPECT_FALSE(Exists("New.Dat"));
    EXPECT_FALSE(Delete_File("New.Dat"));
}

}  // namespace

// A zero byte inside a name (a damaged record) must not name the shorter file before it.
TEST_F(Headless, NameWithAZeroByteNamesNoFile)
{
    Write_Bytes("NOTES", "keep");
    // The zero is appended as a char, because a literal holding it would be cut there when turned
    // into a string.
    const std::string bad = std::string("NOTES") + '\0' + "\\Expenses.Dat";
    RecFile f;
    EXPECT_FALSE(File_Exists(bad));
    EXPECT_EQ(Rec_Try_Open(f, bad, 80), 3);
    EXPECT_EQ(Rec_Try_Create(f, bad, 80), 3);
    std::string bytes;
    EXPECT_EQ(Try_Read_File(bad, bytes), 3);
    EXPECT_EQ(Try_Write_File_Safely(bad, "x"), 3);
    EXPECT_FALSE(Make_Dirs(bad));
    RunResult r = ::Run([&] { Append_File(bad, "line\r\n"); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 3);
    // Unchanged content shows that none of the create, write and append calls above reached the
    // shorter name.
    EXPECT_EQ(Read_Bytes("NOTES"), "keep");
}
