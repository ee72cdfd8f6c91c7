// The journal: hledger and ledger read it without a word on standard error, and their balances
// agree to the cent with the program's own totals files.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "books_fixture.h"
#include "record_bytes.h"
#include "cli/export.h"
#include "platform/cp437.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "core/money.h"

namespace {
using Cents_Map = std::map<std::string, int64_t>;

int64_t Cents(Real48 v) { return std::llround(Real48_To_Double(v) * 100.0); }

std::vector<int64_t> Totals_File(const std::string& path, int records)
{
    std::string b = Read_Bytes(path);
    std::vector<int64_t> out;
    for (int i = 0; i < records; ++i) {
        Real48 r;
        for (int k = 0; k < 6; ++k) r.B[k] = static_cast<uint8_t>(b[static_cast<size_t>(i * 6 + k)]);
        out.push_back(Cents(r));
    }
    return out;
}

// "$-1,234.56", "1234.5", "0" as cents.
int64_t Amount_Cents(std::string text)
{
    std::string digits;
    for (char c : text)
        if (c != '$' && c != ',' && c != '"' && c != ' ') digits += c;
    if (digits.empty()) return 0;
    return std::llround(std::stod(digits) * 100.0);
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "balance --flat --no-total" lines: the amount, two or more spaces, the account.
Cents_Map Balance_Lines(const std::string& out)
{
    Cents_Map m;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        size_t gap = line.find("  ");
        if (gap == std::string::npos) continue;
        m[Trim(line.substr(gap))] = Amount_Cents(line.substr(0, gap));
    }
    return m;
}

// The expense account number of a journal account ("expenses:deductible:03 Advertising" is 3).
int Account_No(const std::string& account)
{
    size_t at = account.rfind(':');
    return std::stoi(account.substr(at + 1, 2));
}

class Journal : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        Make_Books();
        Cli_Result r = Cli({"export", "journal", "-o", "books.journal"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        Text = Read_Bytes("books.journal");
        Account_Totals = Totals_File("books/ExpTotal.Dat", 100);
        for (int m = 1; m <= 12; ++m) {
            char name[32];
            std::snprintf(name, sizeof name, "books/Expnse%02d.Dat", m);
            Month_Totals[m] = Totals_File(name, 100);
        }
        Receipt_Totals = Totals_File("books/RecTotal.Dat", 13);
    }
    // Runs a tool on the journal through standard input; nothing may come on standard error.
    std::string Tool(const std::string& command)
    {
        Cli_Result r = Shell(command + " < books.journal");
        EXPECT_EQ(r.Code, 0) << command << "\n" << r.Err;
        EXPECT_EQ(r.Err, "") << command;
        return r.Out;
    }
    void Need(const std::string& tool)
    {
        if (!Have_Tool(tool)) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    }
    // The per-account balances of one tool against ExpTotal.Dat.
    void Expect_Account_Totals(const Cents_Map& balances)
    {
        std::vector<int64_t> journal(100, 0);
        for (const auto& [account, cents] : balances)
            if (account.rfind("expenses:", 0) == 0) journal[static_cast<size_t>(Account_No(account))] += cents;
        for (int n = 0; n < 100; ++n) EXPECT_EQ(journal[static_cast<size_t>(n)], Account_Totals[static_cast<size_t>(n)]) << "account " << n;
    }
    std::string Text;
    std::vector<int64_t> Account_Totals, Receipt_Totals;
    std::map<int, std::vector<int64_t>> Month_Totals;
};
}  // namespace

TEST_F(Journal, TransactionsInDateOrderWithCodeAndComment)
{
    // Across the century in date order; the deleted records left out; the unlisted account by its
    // number; the taxes apart; names and descriptions in UTF-8.
    const char* expected =
        "1998-12-01 (5001) ACME, INC.  ; Widgets\n"
        "    ; invoice: 1001\n"
        "    assets:cash  $107.00\n"
        "    income:sales  $-100.00\n"
        "    liabilities:sales tax:state  $-5.00\n"
        "    liabilities:sales tax:city  $-2.00\n"
        "\n"
        "1998-12-15 (101) OFFICE DEPOT  ; Paper\n"
        "    expenses:deductible:03 Advertising  $12.50\n"
        "    assets:cash  $-12.50\n"
        "\n"
        "1999-01-05 (102) SMITH, \"BIG\" JOHN  ; Advice, January\n"
        "    expenses:deductible:05 Legal, \"pro\" fees  $1234.56\n"
        "    assets:cash  $-1234.56\n";
    EXPECT_NE(Text.find(expected), std::string::npos) << Text;
    EXPECT_NE(Text.find("1999-03-10 (0) CAFÉ ROYAL  ; Dinner for 2 ½ hours\n"
                        "    expenses:non-deductible:88 Meals  $45.00\n"),
              std::string::npos);
    EXPECT_NE(Text.find("2000-01-01 (104) PHONE CO  ; Line rental\n    expenses:deductible:42  $99.99\n"),
              std::string::npos);
    EXPECT_EQ(Text.find("DELETED RECORD"), std::string::npos);
    EXPECT_EQ(Text.find("Wrong entry"), std::string::npos);
    size_t y1999 = Text.find("\n1999-12-31 "), y2000 = Text.find("\n2000-01-01 "), y2001 = Text.find("\n2001-11-30 ");
    EXPECT_LT(y1999, y2000);
    EXPECT_LT(y2000, y2001);
    EXPECT_NE(y2001, std::string::npos);
}

TEST_F(Journal, HledgerBalancesAgreeWithTheTotalsFiles)
{
    Need("hledger");
    Expect_Account_Totals(Balance_Lines(Tool("hledger -f - balance --flat --no-total")));
    // Strict checking too: every account and commodity is declared, the dates are in order.
    Tool("hledger -f - check --strict ordereddates");
    // Per month: the month files hold a calendar month of every year.
    std::vector<std::vector<std::string>> rows;
    std::string csv = Tool("hledger -f - balance -M -O csv --flat expenses income liabilities");
    std::string crlf;
    for (char c : csv) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
        crlf += c;
    }
    ASSERT_TRUE(Parse_Csv(crlf, rows)) << csv;
    ASSERT_GE(rows.size(), 2u);
    std::map<int, std::vector<int64_t>> months;
    std::vector<int64_t> receipts(13, 0);
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::string& account = rows[r][0];
        if (account == "total") continue;
        for (size_t c = 1; c < rows[r].size(); ++c) {
            int month = std::stoi(rows[0][c].substr(5, 2));
            int64_t cents = Amount_Cents(rows[r][c]);
            if (account.rfind("expenses:", 0) == 0) {
                months[month].resize(100, 0);
                months[month][static_cast<size_t>(Account_No(account))] += cents;
            } else {
                receipts[static_cast<size_t>(month)] -= cents;   // takings and taxes: what came in
            }
        }
    }
    for (int m = 1; m <= 12; ++m) {
        months[m].resize(100, 0);
        EXPECT_EQ(months[m], Month_Totals[m]) << "month " << m;
        EXPECT_EQ(receipts[static_cast<size_t>(m)], Receipt_Totals[static_cast<size_t>(m)]) << "month " << m;
    }
}

TEST_F(Journal, LedgerBalancesAgreeWithTheTotalsFiles)
{
    Need("ledger");
    Expect_Account_Totals(Balance_Lines(Tool("ledger -f - balance --flat --no-total")));
    Tool("ledger -f - --strict balance");
    Tool("ledger -f - --pedantic balance");
    std::string out = Tool("ledger -f - register -M '^expenses' '^income' '^liabilities' --register-format "
                           "'%(format_date(date, \"%m\"))|%(account)|%(quantity(scrub(display_amount)))\\n'");
    std::map<int, std::vector<int64_t>> months;
    std::vector<int64_t> receipts(13, 0);
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find('|'), b = line.rfind('|');
        ASSERT_NE(a, b) << line;
        int month = std::stoi(line.substr(0, a));
        std::string account = line.substr(a + 1, b - a - 1);
        int64_t cents = Amount_Cents(line.substr(b + 1));
        if (account.rfind("expenses:", 0) == 0) {
            months[month].resize(100, 0);
            months[month][static_cast<size_t>(Account_No(account))] += cents;
        } else {
            receipts[static_cast<size_t>(month)] -= cents;
        }
    }
    for (int m = 1; m <= 12; ++m) {
        months[m].resize(100, 0);
        EXPECT_EQ(months[m], Month_Totals[m]) << "month " << m;
        EXPECT_EQ(receipts[static_cast<size_t>(m)], Receipt_Totals[static_cast<size_t>(m)]) << "month " << m;
    }
}

// A cheque number comes back from both tools exactly: as the code, or as the check tag when a ")"
// keeps it from being one.
TEST_F(Journal, ChequeNumbersComeBackExactly)
{
    Need("hledger");
    Need("ledger");
    const char* cheques[] = {"1234", "(5)", "12)34", "(5", ")", "A-7"};
    std::string bytes;
    for (const char* c : cheques) bytes += Expense_Bytes("000105", "ACME", "03", c, 1.25, "Paper");
    Write_Bytes("books/Expenses.Dat", bytes);
    Write_Bytes("books/Receipts.Dat", "");
    Cli_Result r = Cli({"export", "journal", "-o", "books.journal"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    Tool("hledger -f - check --strict");
    std::vector<std::string> want(std::begin(cheques), std::end(cheques));
    // ledger: one line per transaction, the code or else the tag.
    std::vector<std::string> got;
    std::istringstream in(Tool("ledger -f - register ^expenses --register-format '%(code)|%(tag(\"check\"))\\n'"));
    for (std::string line; std::getline(in, line);) {
        size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        got.push_back(bar > 0 ? line.substr(0, bar) : line.substr(bar + 1));
    }
    EXPECT_EQ(got, want) << Read_Bytes("books.journal");
    // hledger: the codes from the register, the rest from the tag's values.
    std::vector<std::string> codes;
    std::string csv = Tool("hledger -f - register expenses -O csv");
    std::istringstream rows(csv);
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) {
        // "txnidx","date","code",...
        size_t a = row.find("\",\"", row.find("\",\"") + 3);
        size_t b = row.find("\",\"", a + 3);
        codes.push_back(row.substr(a + 3, b - a - 3));
    }
    std::string tags = Tool("hledger -f - tags check --values");
    std::istringstream tag_lines(tags);
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i].empty()) std::getline(tag_lines, codes[i]);
    std::vector<std::string> sorted_want = want, sorted_got = codes;
    std::sort(sorted_want.begin(), sorted_want.end());
    std::sort(sorted_got.begin(), sorted_got.end());
    EXPECT_EQ(sorted_got, sorted_want) << csv << tags;
}

// Names, descriptions and account lines with every character the journal syntax gives a meaning:
// both tools read them without complaint and keep every amount.
TEST_F(Journal, TextsThatLookLikeSyntaxStayText)
{
    Need("hledger");
    Need("ledger");
    Write_Bytes("books/Accounts.Dat", "03 Car: fuel  (gas) ;x [1]\r\n05 a@b=c|d*e#f\r\n");
    std::string bytes;
    const char* nasty[][3] = {
        {"*STAR (X)", "x:: 1+ [2020/13/45] key:: (", "1)2"},
        {"A;B  ; C", "[=99/99] ;; a: b", ""},
        {"", "", "0"},
        {"  (PAREN)  ", "  ", "()"},
    };
    for (auto& n : nasty)
        bytes += Expense_Bytes("000105", n[0], bytes.size() % 160 == 0 ? "03" : "05", n[2], 1.25, n[1]);
    Write_Bytes("books/Expenses.Dat", bytes);
    Cli_Result r = Cli({"export", "journal", "-o", "books.journal"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    Cents_Map h = Balance_Lines(Tool("hledger -f - balance --flat --no-total expenses"));
    Cents_Map l = Balance_Lines(Tool("ledger -f - balance --flat --no-total ^expenses"));
    Cents_Map want = {{"expenses:deductible:03 Car- fuel (gas) ;x [1]", 250}, {"expenses:deductible:05 a@b=c|d*e#f", 250}};
    EXPECT_EQ(h, want) << Read_Bytes("books.journal");
    EXPECT_EQ(l, want) << Read_Bytes("books.journal");
    Tool("hledger -f - check --strict");
    // The four expenses and that day's receipt, none swallowed by another's text.
    std::string print = Tool("hledger -f - print");
    size_t count = 0;
    for (size_t at = print.find("2000-01-05"); at != std::string::npos; at = print.find("2000-01-05", at + 1)) ++count;
    EXPECT_EQ(count, 5u) << print;
}

// The journal's records are read again a window of days at a time. However small the window
// (one record, a window ending inside a day's run, one day holding more than a window), the text
// is the one the whole books give, and a day's entries are its expenses and then its receipts,
// each in file order, deleted ones left out.
TEST_F(Command_Line, JournalIsTheSameWhateverItsWindow)
{
    Make_Books();
    std::string expenses = Read_Bytes("books/Expenses.Dat"), receipts = Read_Bytes("books/Receipts.Dat");
    std::vector<std::string> day_codes;   // the codes of 2000-01-05's entries, in journal order
    std::vector<std::string> day_receipts = {"(5003)"};
    for (int k = 0; k < 40; ++k) {
        const bool on_day = k % 3 != 0, deleted = k % 7 == 3;
        expenses += Expense_Bytes(on_day ? "000105" : (k % 2 ? "991231" : "771231"),
                                  deleted ? "DELETED RECORD" : "PAYEE " + std::to_string(k), "03", std::to_string(k),
                                  1 + k, "item " + std::to_string(k));
        if (on_day && !deleted) day_codes.push_back("(" + std::to_string(k) + ")");
        if (k % 4 == 0) {
            receipts += Receipt_Bytes("000105", "CUSTOMER " + std::to_string(k), "I" + std::to_string(k),
                                      "R" + std::to_string(k), 0, 0, 0, 10 + k, "sale");
            day_receipts.push_back("(R" + std::to_string(k) + ")");
        }
    }
    day_codes.insert(day_codes.end(), day_receipts.begin(), day_receipts.end());
    Write_Bytes("books/Expenses.Dat", expenses);
    Write_Bytes("books/Receipts.Dat", receipts);
    Cli_Result whole = Cli({"export", "journal"});
    ASSERT_EQ(whole.Code, 0) << whole.Err;

    std::vector<std::string> got;
    std::istringstream lines(whole.Out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("2000-01-05 ", 0) == 0) got.push_back(line.substr(11, line.find(' ', 11) - 11));
    EXPECT_EQ(got, day_codes);
    // the rule's last day after all others
    ASSERT_NE(whole.Out.find("\n2077-12-31 (0) PAYEE 0"), std::string::npos);
    EXPECT_GT(whole.Out.find("\n2077-12-31 (0) PAYEE 0"), whole.Out.rfind("\n2000-01-05 "));

    DataDir = "BOOKS\\";
    Build_File_Names();
    for (size_t window : {size_t(1), size_t(84), size_t(85), size_t(190), size_t(1000), size_t(4000)}) {
        std::string text;
        Text_Out out{[](void* to, const std::string& piece) { static_cast<std::string*>(to)->append(piece); }, &text};
        Export_Journal(out, window);
        EXPECT_EQ(text, whole.Out) << "window of " << window << " bytes";
    }
}

// Books without a live record: the journal's declarations alone; and the tools read it.
TEST_F(Command_Line, JournalOfBooksWithoutEntries)
{
    Make_Books();
    const std::string declarations =
        "; The books exported by Ledgerly: one transaction per live record, in date order.\n"
        "commodity $\n    format $1,000.00\n\ntag invoice\n"
        "account assets:cash\naccount income:sales\naccount liabilities:sales tax:state\n"
        "account liabilities:sales tax:city\naccount liabilities:sales tax:other\n";
    struct Case {
        const char* Name;
        std::string Expenses, Receipts;
    };
    const Case cases[] = {
        {"empty files", "", ""},
        {"deleted records only", Expense_Bytes("000105", "DELETED RECORD", "03", "1", 5, "x"),
         Receipt_Bytes("991340", "DELETED RECORD", "1", "2", 0, 0, 0, 5, "a deleted record's date is not read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write_Bytes("books/Expenses.Dat", c.Expenses);
        Write_Bytes("books/Receipts.Dat", c.Receipts);
        Cli_Result r = Cli({"export", "journal"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, declarations);
    }
}

// A damaged record in the middle of a file stops each export with the record named, before any
// text goes to standard output and without an output file.
TEST_F(Command_Line, ADamagedRecordMidFileStopsTheExportBeforeAnyText)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        const char* File;
        size_t At;
        std::string Bytes;
        const char* Message;
    };
    const std::string huge = std::string("\xFF\0\0\0\0\x7F", 6);
    const Case cases[] = {
        {"journal, an expense's date", {"export", "journal"}, "books/Expenses.Dat", 80 * 4 + 1, "991340",
         "ledgerly: books/Expenses.Dat: record 5: the date \"991340\" names no day"},
        {"journal, an expense's amount", {"export", "journal"}, "books/Expenses.Dat", 80 * 3 + 43, huge,
         "ledgerly: books/Expenses.Dat: record 4: an amount out of any range the books hold"},
        {"journal, a receipt's tax", {"export", "journal"}, "books/Receipts.Dat", 102 * 2 + 53, huge,
         "ledgerly: books/Receipts.Dat: record 3: an amount out of any range the books hold"},
        {"expenses table, an amount", {"export", "csv", "expenses"}, "books/Expenses.Dat", 80 * 4 + 43, huge,
         "ledgerly: books/Expenses.Dat: record 5: an amount out of any range the books hold"},
        {"expenses table, a deleted record's date", {"export", "csv", "expenses"}, "books/Expenses.Dat", 80 * 5 + 1,
         "000230", "ledgerly: books/Expenses.Dat: record 6: the date \"000230\" names no day"},
        {"receipts table, a date", {"export", "csv", "receipts"}, "books/Receipts.Dat", 102 * 2 + 1, "001301",
         "ledgerly: books/Receipts.Dat: record 3: the date \"001301\" names no day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(std::system(("rm -rf '" + Dir + "'/*").c_str()), 0);
        Make_Books();
        std::string bytes = Read_Bytes(c.File);
        bytes.replace(c.At, c.Bytes.size(), c.Bytes);
        Write_Bytes(c.File, bytes);
        Cli_Result r = Cli(c.Args);
        EXPECT_EQ(r.Code, 3);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, std::string(c.Message) + "\n");
        std::vector<std::string> to_file = c.Args;
        to_file.insert(to_file.end(), {"-o", "out.txt"});
        r = Cli(to_file);
        EXPECT_EQ(r.Code, 3);
        EXPECT_EQ(r.Err, std::string(c.Message) + "\n");
        EXPECT_FALSE(std::ifstream("out.txt").good());
    }
}

// The texts of the records as the journal writes them, byte for byte: blanks run together and
// trimmed, a NUL as a blank, what the journal syntax reads replaced, a cheque number holding ")"
// as a tag, nothing where a text is blank, code page 437 in UTF-8.
TEST_F(Command_Line, JournalTextsByteForByte)
{
    Make_Books();
    Write_Bytes("books/Accounts.Dat", "03 Car: fuel  (gas)\r\n");
    struct Case {
        std::string Paid_To, Check, Description;
        const char* Header;
    };
    const Case cases[] = {
        {"  ACME   CO  ", "12", "  two  spaces  ", "2000-01-05 (12) ACME CO  ; two spaces\n"},
        {"A;B", "1)2", "x:: [y]", "2000-01-05 A,B  ; x: : (y)\n    ; check: 1)2\n"},
        {"", "", "", "2000-01-05 ()\n"},
        {std::string("NUL\0BYTE", 8), "7", "a:::b", "2000-01-05 (7) NUL BYTE  ; a: : :b\n"},
        {Cp437("CAFÉ"), " 5 ", " ] ", "2000-01-05 (5) CAFÉ  ; )\n"},
    };
    std::string expenses;
    for (const Case& c : cases) expenses += Expense_Bytes("000105", c.Paid_To, "03", c.Check, 1.25, c.Description);
    Write_Bytes("books/Expenses.Dat", expenses);
    Write_Bytes("books/Receipts.Dat", Receipt_Bytes("000106", "SHOP; ONE", "[1]::", "9", 0, 0, 0, 2, ""));
    Cli_Result r = Cli({"export", "journal"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::string want;
    for (const Case& c : cases)
        want += std::string("\n") + c.Header + "    expenses:deductible:03 Car- fuel (gas)  $1.25\n    assets:cash  $-1.25\n";
    want += "\n2000-01-06 (9) SHOP, ONE\n    ; invoice: (1): :\n    assets:cash  $2.00\n    income:sales  $-2.00\n";
    ASSERT_GE(r.Out.size(), want.size());
    EXPECT_EQ(r.Out.substr(r.Out.size() - want.size()), want) << r.Out;
}
