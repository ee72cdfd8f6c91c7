// ledgerly import: small statements (CSV with and without a header, a rules file, OFX 1 and 2)
// showing every status, idempotence and overlap, the books and check agreeing afterwards, the
// journal balancing in hledger, and every bad input stopped before anything is posted.
#include <algorithm>
#include <filesystem>

#include "books_fixture.h"
#include "data/change_log.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {
class Import : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        Make_Books();
    }
    // Every file of the books folder.
    static std::map<std::string, std::string> Books_Bytes()
    {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::directory_iterator("books")) m[e.path().filename().string()] = Read_Bytes(e.path().string());
        return m;
    }
};

// The fixture's books end with GAS & OIL, cheque 107, 250.00 on 11/30/01; OFFICE DEPOT is most
// often account 03; PHONE CO's account 42 is not in the account list.
const char* const Statement_Csv =
    "Date,Description,Amount,Check\r\n"
    "2001-12-02,CHECK 107,-250.00,107\r\n"                              // the cheque, two days late
    "2001-12-05,POS OFFICE DEPOT #4411 SPRINGFIELD IL,-23.40,\r\n"      // a noisy description
    "2001-12-06,PHONE CO*AB12CD REF 99812,-99.99,\r\n"                  // an account not listed
    "2001-12-07,ZORBA'S GRILL,-18.00,\r\n"                              // never seen
    "2001-12-10,\"ACME, INC. DEPOSIT 5512\",300.00,\r\n"               // money in from a customer
    "2001-12-11,Office Depot,-3.00,\r\n"
    "2001-12-11,Office Depot,-3.00,\r\n";                               // the same twice: two purchases

const char* const Csv_Header = "line,status,date,amount,kind,name,account,check,record\r\n";

TEST_F(Import, EveryStatusThenIdempotenceAndOverlap)
{
    Write_Bytes("dec.csv", Statement_Csv);
    Cli_Result r = Cli({"import", "dec.csv", "--format", "csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, std::string(Csv_Header) +
                         "2,matched,2001-12-02,-250.00,expense,GAS & OIL,90,107,8\r\n"
                         "3,new,2001-12-05,-23.40,expense,OFFICE DEPOT,03,,9\r\n"
                         "4,review,2001-12-06,-99.99,expense,PHONE CO,42,,\r\n"
                         "5,review,2001-12-07,-18.00,expense,,,,\r\n"
                         "6,new,2001-12-10,300.00,receipt,\"ACME, INC.\",,,6\r\n"
                         "7,new,2001-12-11,-3.00,expense,OFFICE DEPOT,03,,10\r\n"
                         "8,new,2001-12-11,-3.00,expense,OFFICE DEPOT,03,,11\r\n");
    // What landed: the records as the entry screens write them, totals that check finds right.
    Cli_Result csv = Cli({"export", "csv", "expenses"});
    EXPECT_NE(csv.Out.find("9,2001-12-05,OFFICE DEPOT,03,Advertising,0,23.40,POS OFFICE DEPOT #4411 SPRINGF,no\r\n"),
              std::string::npos)
        << csv.Out;
    Cli_Result receipts = Cli({"export", "csv", "receipts"});
    EXPECT_NE(receipts.Out.find("6,2001-12-10,\"ACME, INC.\",,0,0.00,0.00,0.00,300.00,\"ACME, INC. DEPOSIT 5512\",no\r\n"),
              std::string::npos)
        << receipts.Out;
    EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0) << Cli({"check"}).Out;

    // Again: nothing added, the waiting lines still waiting.
    auto before = Books_Bytes();
    r = Cli({"import", "dec.csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("Imported: 0 new, 0 matched, 5 seen, 2 to review"), std::string::npos) << r.Out;
    EXPECT_EQ(Books_Bytes(), before);

    // An overlapping statement: only its last line is new.
    Write_Bytes("dec2.csv", "Date,Description,Amount,Check\n"
                            "2001-12-11,Office Depot,-3.00,\n"
                            "2001-12-11,Office Depot,-3.00,\n"
                            "2001-12-12,OFFICE DEPOT 0042,-5.00,\n");
    r = Cli({"import", "dec2.csv", "--format=csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, std::string(Csv_Header) +
                         "2,seen,2001-12-11,-3.00,expense,,,,\r\n"
                         "3,seen,2001-12-11,-3.00,expense,,,,\r\n"
                         "4,new,2001-12-12,-5.00,expense,OFFICE DEPOT,03,,12\r\n");
    EXPECT_EQ(Cli({"check"}).Code, 0);
}

TEST_F(Import, UndoTakesTheImportBackAndTheNextImportPostsItAgain)
{
    Write_Bytes("dec.csv", Statement_Csv);
    auto before = Books_Bytes();
    before.erase("Changes.Log");
    ASSERT_EQ(Cli({"import", "dec.csv"}).Code, 0);
    // One change: the records, the new names and the bank files.
    const Change_Log log = Read_Change_Log("BOOKS\\");
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Kind, Change_Kind::Import);
    Cli_Result undo = Cli({"undo"});
    ASSERT_EQ(undo.Code, 0) << undo.Err;
    // All of it taken back, the bank files too: nothing links to the records gone.
    auto now = Books_Bytes();
    now.erase("Changes.Log");
    EXPECT_EQ(now, before);
    Cli_Result check = Cli({"check"});
    EXPECT_EQ(check.Code, 0) << check.Out;
    Cli_Result again = Cli({"import", "dec.csv", "--format", "csv"});
    ASSERT_EQ(again.Code, 0) << again.Err;
    EXPECT_NE(again.Out.find("3,new,2001-12-05,-23.40,expense,OFFICE DEPOT,03,,9\r\n"), std::string::npos) << again.Out;
    EXPECT_NE(again.Out.find("2,matched,"), std::string::npos) << again.Out;   // the cheque weighed afresh
    EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0) << Cli({"check"}).Out;
}

// The records, the new names and the bank files are one change: a bank file that cannot be
// written takes back the records already posted, and the import can simply be run again.
TEST_F(Import, ABankFileThatCannotBeWrittenTakesTheWholeImportBack)
{
    Write_Bytes("dec.csv", Statement_Csv);
    auto before = Books_Bytes();
    before.erase("Changes.Log");
    Fault_Set(Fault_Op::Rename, 1, false, 5);   // the first whole file: BankLink.Dat
    Cli_Result r = Cli({"import", "dec.csv"});
    Fault_Clear();
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Err, "ledgerly: the import stopped: books/BankLink.Dat: access denied; nothing was imported\n");
    auto now = Books_Bytes();
    now.erase("Changes.Log");
    EXPECT_EQ(now, before);
    EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, Change_End::Rolled_Back);
    EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0);
    r = Cli({"import", "dec.csv"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("Imported: 4 new, 1 matched"), std::string::npos) << r.Out;
}

TEST_F(Import, DryRunSaysTheSameAndChangesNothing)
{
    Write_Bytes("dec.csv", Statement_Csv);
    auto before = Books_Bytes();
    Cli_Result dry = Cli({"import", "dec.csv", "--dry-run", "--format", "csv"});
    ASSERT_EQ(dry.Code, 0) << dry.Err;
    EXPECT_EQ(Books_Bytes(), before);
    Cli_Result text = Cli({"import", "dec.csv", "--dry-run"});
    EXPECT_NE(text.Out.find("Would import: 4 new, 1 matched, 0 seen, 2 to review"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("line 3     2001-12-05      -23.40  new     POS OFFICE DEPOT #4411 SPRINGFIELD IL -> expense "
                            "(OFFICE DEPOT, account 03)\n"),
              std::string::npos)
        << text.Out;
    Cli_Result real = Cli({"import", "dec.csv", "--format", "csv"});
    // The real run says the same, with the record numbers it gave the new lines.
    std::string without_records = real.Out;
    for (const char* rec : {",9\r\n", ",6\r\n", ",10\r\n", ",11\r\n"}) {
        size_t at = without_records.find(rec);
        ASSERT_NE(at, std::string::npos) << rec;
        without_records.replace(at, std::string(rec).size(), ",\r\n");
    }
    EXPECT_EQ(without_records, dry.Out);
}

TEST_F(Import, RulesFileForAStatementWithoutHeader)
{
    Write_Bytes("bank.txt", "Statement of account 1234\n"
                            "03.12.2001;Beans & Co, Springfield;7,50\n"
                            "04.12.2001;RENT DECEMBER;1.200,00\n");
    const char* rules = "skip 1\n"
                        "fields date,description,amount\n"
                        "date-format %d.%m.%Y\n"
                        "decimal-mark ,\n"
                        "money-out positive\n"
                        "if beans\n  supplier CAFÉ ROYAL\n  account 88\n"
                        "if rent\n  supplier Landlord\n  account 03\n";
    Write_Bytes("my.rules", rules);
    Cli_Result r = Cli({"import", "bank.txt", "--rules", "my.rules", "--format", "csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, std::string(Csv_Header) +
                         "2,new,2001-12-03,-7.50,expense,CAFÉ ROYAL,88,,9\r\n"
                         "3,new,2001-12-04,-1200.00,expense,Landlord,03,,10\r\n");
    // The name the supplier list lacked is added as the entry screens add it.
    EXPECT_NE(Read_Bytes("books/Creditor.Dat").find("Landlord\r\n"), std::string::npos);
    EXPECT_EQ(Cli({"check"}).Code, 0);

    // The rules beside the statement are found by themselves.
    Write_Bytes("jan.txt", "x\n05.01.2002;RENT JANUARY;1.200,00\n");
    Write_Bytes("jan.txt.rules", rules);
    r = Cli({"import", "jan.txt", "--format", "csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, std::string(Csv_Header) + "2,new,2002-01-05,-1200.00,expense,Landlord,03,,11\r\n");
}

TEST_F(Import, OfxVersionsOneAndTwoByTheBanksIds)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        int First_Line;
    };
    const std::string trn1 = "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20011205<TRNAMT>-23.40<FITID>A1<NAME>OFFICE DEPOT #12</STMTTRN>\n"
                             "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20011202<TRNAMT>-250.00<FITID>A2<CHECKNUM>107<NAME>CHECK</STMTTRN>\n";
    const std::string trn2 =
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20011205</DTPOSTED><TRNAMT>-23.40</TRNAMT><FITID>A1</FITID><NAME>OFFICE DEPOT #12</NAME></STMTTRN>\n"
        "<STMTTRN><TRNTYPE>CHECK</TRNTYPE><DTPOSTED>20011202</DTPOSTED><TRNAMT>-250.00</TRNAMT><FITID>A2</FITID><CHECKNUM>107</CHECKNUM><NAME>CHECK</NAME></STMTTRN>\n";
    const Case cases[] = {
        {"version 1",
         "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\nCOMPRESSION:NONE\n"
         "OLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD<BANKACCTFROM>"
         "<BANKID>1<ACCTID>77<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20011201<DTEND>20011231\n" +
             trn1 + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n",
         12},
        {"version 2",
         "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
         "NEWFILEUID=\"NONE\"?>\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM>"
         "<BANKID>1</BANKID><ACCTID>77</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM><BANKTRANLIST>"
         "<DTSTART>20011201</DTSTART><DTEND>20011231</DTEND>\n" +
             trn2 + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all("books");
        Make_Books();
        Write_Bytes("dec.ofx", c.Bytes);
        Cli_Result r = Cli({"import", "dec.ofx", "--format", "csv"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        const std::string first = std::to_string(c.First_Line), second = std::to_string(c.First_Line + 1);
        EXPECT_EQ(r.Out, std::string(Csv_Header) + first + ",new,2001-12-05,-23.40,expense,OFFICE DEPOT,03,,9\r\n" +
                             second + ",matched,2001-12-02,-250.00,expense,GAS & OIL,90,107,8\r\n");
        // The bank's ids say the lines were imported before, whatever else changed.
        r = Cli({"import", "dec.ofx", "--format", "csv"});
        EXPECT_EQ(r.Out, std::string(Csv_Header) + first + ",seen,2001-12-05,-23.40,expense,,,,\r\n" + second +
                             ",seen,2001-12-02,-250.00,expense,,,107,\r\n");
        EXPECT_EQ(Cli({"check"}).Code, 0);
    }
}

TEST_F(Import, BadStatementsStopBeforeAnythingIsPosted)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Err;
    };
    const std::string good = "2001-12-05,OFFICE DEPOT,-1.00\n";
    const Case cases[] = {
        {"no amount column", "Date,Description\n2001-12-05,X\n",
         "dec.csv: line 1: the header names no amount column (a rules file's fields line can say which column is which)"},
        {"a date that does not parse, after good lines", "Date,Description,Amount\n" + good + "2001-13-05,X,-1.00\n",
         "dec.csv: line 3: the date \"2001-13-05\" does not parse (a rules file's date-format line gives its form)"},
        {"an amount that does not parse", "Date,Description,Amount\n" + good + "2001-12-06,X,one\n",
         "dec.csv: line 3: the amount \"one\" does not parse as an amount"},
        {"the wrong number of fields", "Date,Description,Amount\n" + good + "2001-12-06,X\n",
         "dec.csv: line 3: 2 fields where 3 are expected"},
        {"a binary file", std::string("Date,Description,Amount\n\0\x01\x02", 27),
         "dec.csv: line 2: binary data (byte 0): not a text statement"},
        {"an empty file", "", "dec.csv: the file is empty"},
        {"a line of a megabyte", "Date,Description,Amount\n" + good + std::string(1 << 20, 'x') + "\n",
         "dec.csv: line 3: the line is longer than 4096 characters (not a bank statement?)"},
        {"a year the books cannot hold", "Date,Description,Amount\n" + good + "1950-01-01,X,-1.00\n",
         "dec.csv: line 3: the year 1950 is outside the years the books hold"},
    };
    auto before = Books_Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write_Bytes("dec.csv", c.Bytes);
        Cli_Result r = Cli({"import", "dec.csv"});
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "ledgerly: " + c.Err + "; nothing was imported\n");
        EXPECT_EQ(Books_Bytes(), before);
    }
    Cli_Result usage = Cli({"import"});
    EXPECT_EQ(usage.Code, 2);
    usage = Cli({"import", "dec.csv", "--format", "xml"});
    EXPECT_EQ(usage.Code, 2);
    EXPECT_EQ(usage.Err, "ledgerly: --format xml is not text or csv (ledgerly --help lists the commands)\n");
    usage = Cli({"check", "--rules", "x"});
    EXPECT_EQ(usage.Code, 2);
}

// After an import the journal balances in hledger to the books' totals plus the new lines.
TEST_F(Import, JournalBalancesInHledgerToTheBooksPlusTheNewLines)
{
    if (!Have_Tool("hledger")) GTEST_SKIP() << "hledger is not installed (tools/install-deps.sh installs it)";
    auto cash = [] {
        Cli_Result j = Cli({"export", "journal", "-o", "books.journal"});
        EXPECT_EQ(j.Code, 0) << j.Err;
        Cli_Result h = Shell("hledger -f books.journal balance --flat --no-total -O csv assets:cash");
        EXPECT_EQ(h.Code, 0) << h.Err;
        EXPECT_EQ(h.Err, "");
        // "account","balance" then "assets:cash","$-1,234.56"
        std::string out = h.Out;
        size_t q = out.rfind(",\"");
        std::string amount;
        for (char c : out.substr(q + 2))
            if ((c >= '0' && c <= '9') || c == '-') amount += c;
        return std::stoll(amount);
    };
    int64_t before = cash();
    Write_Bytes("dec.csv", Statement_Csv);
    ASSERT_EQ(Cli({"import", "dec.csv"}).Code, 0);
    // New: -23.40 + 300.00 - 3.00 - 3.00; the matched cheque was in the books already.
    EXPECT_EQ(cash() - before, -2340 + 30000 - 300 - 300);
    Cli_Result strict = Shell("hledger -f books.journal check --strict");
    EXPECT_EQ(strict.Code, 0) << strict.Err;
    EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0);
}

// Books with a long bank history: an import adds to the bank files, and the change log keeps only
// the lines it adds, not the files twice. Undo cuts them off again; a stop after the log entry is
// finished (or, before the first write, taken back) by the next command.
class Import_Long_History : public Import {
protected:
    void SetUp() override
    {
        Import::SetUp();
        std::string csv = "Date,Description,Amount\n";
        for (int i = 0; i < 3000; ++i)
            csv += "2001-12-15,OFFICE DEPOT STORE " + std::to_string(i) + ",-" + std::to_string(1000 + i) + ".17\n";
        Write_Bytes("long.csv", csv);
        ASSERT_EQ(Cli({"import", "long.csv"}).Code, 0);
        History = Books_Bytes();
        ASSERT_GT(History["BankSeen.Dat"].size() + History["BankLink.Dat"].size(), 200u * 1024);
        Write_Bytes("dec.csv", Statement_Csv);
        Cli_Result r = Cli({"import", "dec.csv"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        After = Books_Bytes();
    }
    static std::map<std::string, std::string> Without_Log(std::map<std::string, std::string> files)
    {
        files.erase("Changes.Log");
        return files;
    }
    std::map<std::string, std::string> History, After;
};

TEST_F(Import_Long_History, TheLogKeepsOnlyTheAddedLinesAndUndoCutsThemOff)
{
    const size_t growth = After["Changes.Log"].size() - History["Changes.Log"].size();
    EXPECT_LT(growth, 4096u) << "the bank files' history went into the log";
    const Change_Entry e = Read_Change_Log("BOOKS\\").Entries.back();
    EXPECT_EQ(e.Kind, Change_Kind::Import);
    for (const char* bank : {"BankSeen.Dat", "BankLink.Dat", "BankWait.Dat"}) {
        SCOPED_TRACE(bank);
        const std::string& old = History[bank];
        ASSERT_EQ(After[bank].compare(0, old.size(), old), 0) << "an import only adds to the bank files";
        auto im = std::find_if(e.Images.begin(), e.Images.end(), [&](const Change_Image& i) { return i.File == bank; });
        ASSERT_NE(im, e.Images.end());
        EXPECT_EQ(im->Form, Image_Form::Bytes);
        EXPECT_EQ(im->Offset, static_cast<int64_t>(old.size()));
        EXPECT_EQ(im->Before, "");
        EXPECT_EQ(im->After, After[bank].substr(old.size()));
    }
    // The log in words names no record for the lines added to a bank file.
    Cli_Result csv = Cli({"log", "--format", "csv"});
    EXPECT_NE(csv.Out.find(",BankSeen.Dat,,,"), std::string::npos) << csv.Out;

    Cli_Result undo = Cli({"undo"});
    ASSERT_EQ(undo.Code, 0) << undo.Err;
    EXPECT_EQ(Without_Log(Books_Bytes()), Without_Log(History));
    EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0) << Cli({"check"}).Out;
}

// The log entry is on the disk before any file changes; a stop leaves the files somewhere between
// the books before and after (a bank file part way through its append). The next command mends.
TEST_F(Import_Long_History, AStopAfterTheLogEntryIsMendedAtTheNextStart)
{
    const std::string log = After["Changes.Log"];
    const Change_Entry e = Read_Change_Log("BOOKS\\").Entries.back();
    const size_t open_size = log.size() - Log_End_Frame(e.Id, Change_End::Done).size();
    ASSERT_EQ(log.substr(open_size), Log_End_Frame(e.Id, Change_End::Done));
    struct Case {
        const char* Name;
        bool Records_Written;   // the first write (the new expense records) reached the file
        bool Forward;
    } cases[] = {{"the records written, a bank file part way", true, true},
                 {"nothing written yet", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& [name, bytes] : History) Write_Bytes("books/" + name, bytes);
        Write_Bytes("books/Changes.Log", log.substr(0, open_size));
        if (c.Records_Written) {
            Write_Bytes("books/Expenses.Dat", After["Expenses.Dat"]);
            Write_Bytes("books/Receipts.Dat", After["Receipts.Dat"]);
            const std::string& link = After["BankLink.Dat"];
            const size_t old = History["BankLink.Dat"].size();
            Write_Bytes("books/BankLink.Dat", link.substr(0, old + (link.size() - old) / 2));
        }
        Cli_Result r = Cli({"check"});
        EXPECT_NE(r.Err.find(c.Forward ? "Finished an interrupted change: import of" : "Took back an interrupted change"),
                  std::string::npos)
            << r.Err;
        EXPECT_EQ(Without_Log(Books_Bytes()), Without_Log(c.Forward ? After : History));
        EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, c.Forward ? Change_End::Healed : Change_End::Rolled_Back);
        EXPECT_EQ(Cli({"check", "--indexes"}).Code, 0) << Cli({"check"}).Out;
    }
}

// The same import with its Nth write failing (or writing only part of its bytes): it stops (a
// failed record write stops the program, to be mended at the next start), and after the next
// command the books are wholly as before, a bank file cut back to its length, or wholly imported.
TEST_F(Import_Long_History, AFailedWriteLeavesTheBooksAsBeforeOrTheImportWhole)
{
    const auto before = Without_Log(History), after = Without_Log(After);
    auto differing = [](const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
        std::string names;
        for (const auto& [name, bytes] : a)
            if (!b.count(name) || b.at(name) != bytes) names += name + " ";
        return names;
    };
    for (Fault_Op op : {Fault_Op::Write, Fault_Op::Short_Write}) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << (op == Fault_Op::Write ? "write " : "short write ") << nth);
            for (const auto& [name, bytes] : History) Write_Bytes("books/" + name, bytes);
            Fault_Set(op, nth);
            Cli_Result r = Cli({"import", "dec.csv"});
            Fault_Clear();
            Cli_Result check = Cli({"check", "--indexes"});
            EXPECT_EQ(check.Code, 0) << check.Out;
            const auto now = Without_Log(Books_Bytes());
            if (r.Code == 0) {
                EXPECT_EQ(differing(now, after), "");
                break;
            }
            EXPECT_TRUE(now == before || now == after)
                << "not as before: " << differing(now, before) << "/ not as after: " << differing(now, after);
            ASSERT_LT(nth, 200);
        }
    }
}

// A large import's log entry goes out a piece at a time: a piece that fails (or is written only in
// part) cuts the log back to where it was, and nothing of the books changes.
TEST_F(Import, ALargeLogEntryThatFailsPartWayLeavesTheLogAndBooksAsTheyWere)
{
    std::string csv = "Date,Description,Amount\n";
    for (int i = 0; i < 3000; ++i)
        csv += "2001-12-15,OFFICE DEPOT STORE " + std::to_string(i) + ",-" + std::to_string(1000 + i) + ".17\n";
    Write_Bytes("long.csv", csv);
    const auto before = Books_Bytes();
    const size_t log_before = File_Exists("books/Changes.Log") ? Read_Bytes("books/Changes.Log").size() : 0;
    for (Fault_Op op : {Fault_Op::Write, Fault_Op::Short_Write})
        for (int nth : {2, 3}) {
            SCOPED_TRACE(testing::Message() << (op == Fault_Op::Write ? "write " : "short write ") << nth);
            Fault_Set(op, nth);
            Cli_Result r = Cli({"import", "long.csv"});
            Fault_Clear();
            EXPECT_NE(r.Code, 0);
            EXPECT_NE(Last_Runtime_Error.find("Changes.Log"), std::string::npos) << Last_Runtime_Error;
            const std::string log = File_Exists("books/Changes.Log") ? Read_Bytes("books/Changes.Log") : "";
            EXPECT_EQ(log.size(), log_before);
            auto now = Books_Bytes();
            now.erase("Changes.Log");
            auto was = before;
            was.erase("Changes.Log");
            EXPECT_TRUE(now == was);
        }
    ASSERT_EQ(Cli({"import", "long.csv"}).Code, 0);
    EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, Change_End::Done);
}
}  // namespace
