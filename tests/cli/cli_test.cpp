// The command line: help and version, the data directory, -o, and every way a command fails
// (one line on standard error, its exit code, nothing written).
#include <algorithm>
#include <cstdlib>

#include "books_fixture.h"
#include "cli/cli.h"
#include "data/company.h"

// Hands argument lists to Cli, or in the last test shell lines to Shell, and holds the returned
// Cli_Result against the expected exit code, standard output and standard error. Tests that need
// data call Make_Books first, and paths such as books/Expenses.Dat are relative to the test's
// working folder. The two tests built on a table of cases empty that folder for each case, build
// the books afresh, take a snapshot, run the command and compare a second snapshot with the first.
// A refused command line is expected to give 2, trouble with the books 3 and trouble with the
// output 4.
TEST_F(Command_Line, HelpAndVersionPrintAndSucceed)
{
    Cli_Result help = Cli({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: ledgerly"), std::string::npos);
    EXPECT_NE(help.Out.find("export csv expenses|receipts|accounts|suppliers|customers"), std::string::npos);
    EXPECT_EQ(help.Err, "");
    Cli_Result version = Cli({"--version"});
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, std::string("Ledgerly ") + Ledgerly_Version + "\n");
    // A command's own help, asked for either way, tells of its options and the exit statuses.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"report", "--help"},
                                                 std::vector<std::string>{"help", "report"},
                                                 std::vector<std::string>{"report", "expense-summary", "-h"}}) {
        Cli_Result asked = Cli(args);
        EXPECT_EQ(asked.Code, 0) << args[0] << " " << args[1];
        EXPECT_EQ(asked.Out.rfind("Usage: ledgerly report NAME", 0), 0u) << asked.Out;
        EXPECT_NE(asked.Out.find("  --month MM "), std::string::npos) << asked.Out;
        std::string one_line = asked.Out;
        std::replace(one_line.begin(), one_line.end(), '\n', ' ');
        EXPECT_NE(one_line.find("6 the books are held by another running Ledgerly"), std::string::npos);
        EXPECT_EQ(asked.Out.find("export journal"), std::string::npos) << "only the report's help";
        EXPECT_EQ(asked.Err, "");
    }
    EXPECT_EQ(Cli({"help"}).Out, help.Out);
    Cli_Result unknown = Cli({"help", "frobnicate"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_EQ(unknown.Err, "ledgerly: unknown command \"frobnicate\" (ledgerly --help lists the commands)\n");
    // Neither needs the books.
    EXPECT_FALSE(Exists("Company.NFO"));
}

TEST_F(Command_Line, DataDirectoryFromCompanyInformationOrOption)
{
    Make_Books();
    Cli_Result from_company = Cli({"export", "csv", "suppliers"});
    EXPECT_EQ(from_company.Code, 0) << from_company.Err;
    // The supplier SMITH, "BIG" JOHN holds a comma and quotes, so its field is quoted and each
    // inner quote doubled. The plain names stay bare.
    EXPECT_EQ(from_company.Out, "name\r\nOFFICE DEPOT\r\n\"SMITH, \"\"BIG\"\" JOHN\"\r\nCAFÉ ROYAL\r\n");
    // --data takes a host path or a DOS-style name, found whatever its letter case.
    ASSERT_EQ(std::rename("Company.NFO", "Company.bak"), 0);
    // With Company.NFO renamed away the folder can come only from --data, so equal output proves
    // the option was used. The forms are a relative path, an absolute one with a trailing slash, a
    // DOS path with drive and capitals, and option and value in one word.
    for (std::string dir : std::vector<std::string>{"books", Dir + "/books/", "C:\\BOOKS", "--data=books"}) {
        std::vector<std::string> args = {"export", "csv", "suppliers"};
        // The last entry already carries its option and goes in as a single argument; the others
        // follow --data as a separate word.
        if (dir.rfind("--data=", 0) == 0) {
            args.push_back(dir);
        } else {
            args.push_back("--data");
            args.push_back(dir);
        }
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, 0) << dir << ": " << r.Err;
        EXPECT_EQ(r.Out, from_company.Out) << dir;
    }
}

TEST_F(Command_Line, OutputFileIsPutInPlaceWhole)
{
    Make_Books();
    // Old content stands in the way, so the run must replace an existing file and not just create
    // one.
    Write_Bytes("out.csv", "old");
    Cli_Result r = Cli({"export", "csv", "customers", "-o", "out.csv"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Read_Bytes("out.csv"), "name\r\n\"ACME, INC.\"\r\nÇA VA\r\n");
    // No out.csv.new$ may be left beside the finished file.
    EXPECT_FALSE(Exists("out.csv.new$"));
    // The long form is placed before the command here, while -o came after it above; both must
    // give the same bytes.
    r = Cli({"--output=out2.csv", "export", "csv", "customers"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Read_Bytes("out2.csv"), Read_Bytes("out.csv"));
}

// Each failure: its exit code, one line on standard error naming what is wrong, nothing on
// standard output and no file changed.
TEST_F(Command_Line, FailuresSayWhatIsWrongAndWriteNothing)
{
    struct Case {
        const char* Name;
        // Runs after Make_Books and before the first snapshot, so the damage it does is not
        // counted as a change made by the command.
        std::function<void()> Setup;
        std::vector<std::string> Args;
        int Code;
        // Only the beginning of the error line, so a case can leave out what follows, such as the
        // reason after "cannot write books:".
        std::string Message;
    };
    auto none = [] {};
    // Returns a function to be run later, once the books exist. It keeps only the pointer, which
    // is enough for string literals. A failed ASSERT_EQ inside it leaves that function alone, not
    // the whole test.
    auto remove = [](const char* path) { return [path] { ASSERT_EQ(std::remove(path), 0); }; };
    auto replace = [](const char* path, std::string bytes) { return [path, bytes] { Write_Bytes(path, bytes); }; };
    // Most cases ask for out.csv, so that a command which wrote its output before failing would
    // show up in the snapshots. Sizes in the messages follow from the fixture: five receipts of
    // 102 bytes are 510, and the three appended bytes make 513.
    std::vector<Case> cases = {
        {"no command", none, {"-o", "out.csv"}, 2, "ledgerly: no command given"},
        {"unknown command", none, {"frobnicate", "-o", "out.csv"}, 2, "ledgerly: unknown command \"frobnicate\""},
        {"unknown option", none, {"export", "csv", "expenses", "--color", "-o", "out.csv"}, 2,
         "ledgerly: unknown option \"--color\" for export csv"},
        {"unknown global option", none, {"--frob"}, 2, "ledgerly: unknown option \"--frob\""},
        {"unknown table", none, {"export", "csv", "invoices", "-o", "out.csv"}, 2,
         "ledgerly: unknown table \"invoices\" for export csv"},
        {"unknown export form", none, {"export", "xml", "-o", "out.csv"}, 2, "ledgerly: unknown export form \"xml\""},
        {"missing table", none, {"export", "csv", "-o", "out.csv"}, 2, "ledgerly: export csv needs a table"},
        {"extra word", none, {"export", "csv", "expenses", "now", "-o", "out.csv"}, 2,
         "ledgerly: unexpected \"now\" after export csv expenses"},
        {"option without value", none, {"export", "csv", "expenses", "-o"}, 2, "ledgerly: option -o needs a value"},
        {"empty option value", none, {"export", "csv", "expenses", "--data=", "-o", "out.csv"}, 2,
         "ledgerly: option --data needs a value"},
        {"option value that is an option", none, {"export", "csv", "expenses", "--data", "-o", "out.csv"}, 2,
         "ledgerly: option --data needs a value"},
        {"company names a missing folder", [] {
             // The new folder name reaches the command through the rewritten company file. Later
             // cases expect books/ again and so depend on Make_Books writing a company file that
             // names it.
             Company.Data_Dir = "GONE\\";
             Write_Company_File();
         }, {"export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: GONE/: the data directory named in Company.NFO does not exist"},
        {"option twice", none, {"--data", "books", "--data", "books", "export", "csv", "expenses", "-o", "out.csv"}, 2,
         "ledgerly: option --data given twice"},
        {"output names a data file", none, {"export", "csv", "expenses", "-o", "books/EXPENSES.DAT"}, 2,
         "ledgerly: -o books/EXPENSES.DAT names a file of the books"},
        {"missing company information", remove("Company.NFO"), {"export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: Company.NFO: missing in the working folder"},
        {"damaged company information", replace("Company.NFO", "short"), {"export", "csv", "expenses", "-o", "out.csv"},
         3, "ledgerly: Company.NFO: damaged: 5 bytes, a company record is 204"},
        {"missing data directory", none, {"--data", "nowhere", "export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: nowhere/: no such data directory"},
        {"data directory chosen by letter case alone", [] {
             // Needs a file system that tells letter case apart. BOOKS then matches none of the
             // three folders exactly and all of them without regard to case, so there is no single
             // choice.
             ASSERT_EQ(std::system("cp -r books Books && cp -r books bOOKS"), 0);
         }, {"--data", "BOOKS", "export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: BOOKS/: could be Books, bOOKS or books; give the folder as it is written"},
        {"missing expenses", remove("books/Expenses.Dat"), {"export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: books/Expenses.Dat: missing data file"},
        {"missing account list", remove("books/Accounts.Dat"), {"export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: books/Accounts.Dat: missing data file"},
        {"damaged receipts", [] { Append_File("books/Receipts.Dat", "xyz"); }, {"export", "csv", "receipts", "-o", "out.csv"},
         3, "ledgerly: books/Receipts.Dat: damaged data file: 513 bytes is not a whole number of 102-byte records"},
        {"damaged date", [] {
             std::string b = Read_Bytes("books/Expenses.Dat");
             // Two records of 80 bytes come before record 3, which starts at offset 160; its six
             // date characters start one byte later, at 161. 991340 reads as year 99, month 13,
             // day 40.
             b.replace(80 * 2 + 1, 6, "991340");
             Write_Bytes("books/Expenses.Dat", b);
         }, {"export", "csv", "expenses", "-o", "out.csv"}, 3,
         "ledgerly: books/Expenses.Dat: record 3: the date \"991340\" names no day"},
        {"unwritable output", none, {"export", "csv", "expenses", "-o", "nowhere/out.csv"}, 4,
         "ledgerly: cannot write nowhere/out.csv: folder not found"},
        {"output is a folder", none, {"export", "csv", "expenses", "-o", "books"}, 4, "ledgerly: cannot write books:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The quotes keep the folder name in one piece, while the patterns stay outside them so
        // the shell expands them. The second pattern takes hidden names of three or more
        // characters and so passes over . and ..
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/* '" + Dir + "'/.??*").c_str()), 0);
        Make_Books();
        c.Setup();
        Files_Map before = Snapshot();
        Cli_Result r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.Err.rfind(c.Message, 0), 0u) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}

// -o is refused before any command runs when it names a file of the books: those of the data
// directory named by --data and by Company.NFO, the company and colour files and the change log,
// through any letter case or link, and a data file that is not there (yet).
TEST_F(Command_Line, OutputNeverNamesAFileOfTheBooksWhateverTheCommand)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        // Added after the case's own arguments as the value of -o, and expected back in the
        // message exactly as typed here.
        const char* Output;
    };
    std::vector<Case> cases = {
        {"help", {"--help"}, "books/Expenses.Dat"},
        {"help as a word", {"help"}, "BOOKS/EXPTOTAL.DAT"},
        {"version", {"--version"}, "books/Receipts.Idx"},
        {"help inside a command", {"report", "--help"}, "books/Creditor.Dat"},
        {"report list onto the company file", {"report", "--list"}, "Company.NFO"},
        {"report list onto the colour file", {"report", "--list"}, "tallix.cfg"},
        {"a month file removed today", {"report", "--list"}, "books/Expnse05.Dat"},
        {"the same, in other letters", {"--version"}, "BOOKS/expnse05.dat"},
        {"the change log", {"--help"}, "books/Changes.Log"},
        {"through a link", {"--help"}, "link-to-expenses"},
        {"the books of --data", {"--data", "other", "--help"}, "other/Customer.Dat"},
        {"the books of Company.NFO beside --data", {"--data", "other", "export", "csv", "accounts"},
         "books/Accounts.Dat"},
        {"check", {"check"}, "books/ExpTotal.Dat"},
        {"repair", {"repair"}, "books/Expenses.Idx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/* '" + Dir + "'/.??*").c_str()), 0);
        Make_Books();
        // Two cases name this file, so it must be recognised by its name, not by its being there.
        ASSERT_EQ(std::remove("books/Expnse05.Dat"), 0);
        // Written as Tallix.Cfg while the case asks for tallix.cfg, so the match has to disregard
        // letter case.
        Write_Bytes("Tallix.Cfg", std::string(60, '\x07'));
        // The copy gives --data other a full set of books of its own, and the link has a name
        // unlike any data file, so only following it reveals the target.
        ASSERT_EQ(std::system("mkdir other && cp books/* other/ && ln -s books/Expenses.Dat link-to-expenses"), 0);
        Files_Map before = Snapshot();
        std::vector<std::string> args = c.Args;
        args.push_back("-o");
        args.push_back(c.Output);
        Cli_Result r = Cli(args);
        // Even --help and --version, which otherwise give 0, must be refused here.
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.rfind(std::string("ledgerly: -o ") + c.Output + " names a file of the books", 0), 0u) << r.Err;
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
    // A name beside the books is no file of theirs.
    Cli_Result ok = Cli({"--help", "-o", "books/help.txt"});
    // Uses the books left by the last case of the loop. The folder itself is not barred, only the
    // names belonging to the books.
    EXPECT_EQ(ok.Code, 0) << ok.Err;
    EXPECT_EQ(Read_Bytes("books/help.txt").rfind("Usage: ledgerly", 0), 0u);
}

TEST_F(Command_Line, ProgramWithArgumentsRunsTheCommandLineWithoutTerminal)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    // The skip returns from the test, so bin is never null where it is joined into a command
    // below.
    if (!bin) GTEST_SKIP() << "LEDGERLY_BIN is not set";
    // No terminal at all: standard input from /dev/null, output to files.
    Cli_Result version = Shell(std::string(bin) + " --version < /dev/null");
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, std::string("Ledgerly ") + Ledgerly_Version + "\n");
    EXPECT_EQ(version.Err, "");
    Cli_Result bad = Shell(std::string(bin) + " frobnicate < /dev/null");
    EXPECT_EQ(bad.Code, 2);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err, "ledgerly: unknown command \"frobnicate\" (ledgerly --help lists the commands)\n");
    // The two runs above need no books; the export below does.
    Make_Books();
    // /dev/full opens normally and fails on writing, as a full disk would, so the program must
    // notice the failed write itself to end with 4.
    Cli_Result full = Shell(std::string(bin) + " export csv customers > /dev/full");
    EXPECT_EQ(full.Code, 4);
    EXPECT_EQ(full.Err, "ledgerly: cannot write to standard output\n");
}
