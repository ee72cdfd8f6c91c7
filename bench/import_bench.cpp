// The import of a large bank statement against large books, raced as whole processes against
// `ledgerly export csv expenses` of the same books (a pass over every record, the floor). The
// time per line must stay flat as the statement and the books grow together: matching is by
// amount, guessing by the start of each name, never a scan of the records per line.
//
//   import_bench [N ...]     N records and an N-line statement (10000 30000 100000 by default)
//   import_bench --ofx N ... the dry run of an N-transaction OFX statement against the dry run of the
//                            same lines as CSV: the OFX library holds the file and its tree, which
//                            grows faster than the file (not in the default run: 100000 takes minutes)
//
// A third of the lines stand for records already entered (matched), a third come from payees
// seen before (posted), a third from payees never seen (kept for review). Best of three runs,
// each on a fresh copy of the books.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/records.h"

namespace fs = std::filesystem;

namespace {
std::string Payee_Name(uint64_t k)
{
    static const char* const Parts[] = {"ka", "lo", "mi", "ru", "sen", "ta", "vo", "zel", "bri", "dan", "fo", "gri"};
    std::string name;
    for (int i = 0; i < 3; ++i) {
        name += Parts[k % 12];
        k /= 12;
    }
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " Supply";
}

void Write(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

void Make_Books(long n, const fs::path& dir, const fs::path& statement)
{
    fs::create_directories(dir);
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::string expenses;
    std::vector<std::pair<std::string, int64_t>> entered;   // date, cents of some records
    for (long k = 0; k < n; ++k) {
        ExpenseRec r;
        char date[8];
        unsigned month = 1 + static_cast<unsigned>(rng() % 12), day = 1 + static_cast<unsigned>(rng() % 28);
        std::snprintf(date, sizeof date, "25%02u%02u", month, day);
        r.Date = date;
        uint64_t payee = rng() % 1500;
        r.PaidTo = Payee_Name(payee);
        r.Account = std::to_string(10 + payee % 90);
        r.CheckNo = "0";
        int64_t cents = 100 + static_cast<int64_t>(rng() % 9999900);
        r.Amount = Real48_From_Double(static_cast<double>(cents) / 100.0);
        r.Description = "Bench record";
        uint8_t bytes[Expense_Size];
        Expense_To_Bytes(r, bytes);
        expenses.append(reinterpret_cast<char*>(bytes), Expense_Size);
        if (k % 3 == 0) {
            char iso[16];
            std::snprintf(iso, sizeof iso, "2025-%02u-%02u", month, day);
            entered.emplace_back(iso, cents);
        }
    }
    Write(dir / "Expenses.Dat", expenses);
    Write(dir / "Receipts.Dat", "");
    Write(dir / "ExpTotal.Dat", std::string(600, '\0'));
    for (int m = 1; m <= 12; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "Expnse%02d.Dat", m);
        Write(dir / name, std::string(600, '\0'));
    }
    Write(dir / "RecTotal.Dat", std::string(78, '\0'));
    std::string no_index;
    for (int i = 0; i < 12; ++i) no_index += "\x0F\x27";
    Write(dir / "Expenses.Idx", no_index);
    Write(dir / "Receipts.Idx", no_index);
    std::string accounts;
    for (int a = 10; a < 100; ++a) accounts += std::to_string(a) + " Account " + std::to_string(a) + "\r\n";
    Write(dir / "Accounts.Dat", accounts);
    Write(dir / "Creditor.Dat", "");
    Write(dir / "Customer.Dat", "");

    std::string csv = "Date,Description,Amount\n";
    for (long k = 0; k < n; ++k) {
        char line[160];
        long third = k % 3;
        if (third == 0 && static_cast<size_t>(k / 3) < entered.size()) {
            const auto& [iso, cents] = entered[static_cast<size_t>(k / 3)];
            std::snprintf(line, sizeof line, "%s,CARD PAYMENT,-%lld.%02lld\n", iso.c_str(), static_cast<long long>(cents / 100),
                          static_cast<long long>(cents % 100));
        } else {
            std::string who = third == 1 ? "POS " + Payee_Name(rng() % 1500) + " #" + std::to_string(rng() % 9999)
                                         : "Stranger " + std::to_string(rng()) + " LTD";
            for (char& c : who)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (third == 2) who = "QX" + std::to_string(k) + "QZ NEWCO";
            std::snprintf(line, sizeof line, "2026-%02u-%02u,%s,-%u.%02u\n", 1 + static_cast<unsigned>(rng() % 12),
                          1 + static_cast<unsigned>(rng() % 28), who.c_str(), static_cast<unsigned>(1 + rng() % 5000),
                          static_cast<unsigned>(rng() % 100));
        }
        csv += line;
    }
    Write(statement, csv);
}
// A later statement of n lines from payees seen before, none of them in the books yet: what the
// next month's import brings to books that hold a long bank history.
void Write_Next_Statement(long n, const fs::path& statement)
{
    std::mt19937_64 rng(static_cast<uint64_t>(n) * 7 + 1);
    std::string csv = "Date,Description,Amount\n";
    for (long k = 0; k < n; ++k) {
        std::string who = "POS " + Payee_Name(rng() % 1500) + " NEXT " + std::to_string(k);
        for (char& c : who)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        char line[160];
        std::snprintf(line, sizeof line, "2026-12-%02u,%s,-%u.%02u\n", 1 + static_cast<unsigned>(rng() % 28), who.c_str(),
                      static_cast<unsigned>(1 + rng() % 5000), static_cast<unsigned>(rng() % 100));
        csv += line;
    }
    Write(statement, csv);
}

// The same lines as an OFX statement (version 1, SGML) and as CSV.
void Write_Ofx_And_Csv(long n, const fs::path& ofx, const fs::path& csv)
{
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::string o = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                    "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20260131"
                    "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0"
                    "<SEVERITY>INFO</STATUS>\r\n<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>111<ACCTID>2222"
                    "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20260101<DTEND>20261231\r\n";
    std::string c = "Date,Description,Amount\n";
    for (long k = 0; k < n; ++k) {
        unsigned month = 1 + static_cast<unsigned>(rng() % 12), day = 1 + static_cast<unsigned>(rng() % 28);
        unsigned units = 1 + static_cast<unsigned>(rng() % 5000), cents = static_cast<unsigned>(rng() % 100);
        std::string who = "SHOP " + std::to_string(k % 1500);
        char line[200];
        std::snprintf(line, sizeof line,
                      "<STMTTRN><TRNTYPE>POS<DTPOSTED>2026%02u%02u<TRNAMT>-%u.%02u<FITID>T-%ld<NAME>%s</STMTTRN>\r\n",
                      month, day, units, cents, k, who.c_str());
        o += line;
        std::snprintf(line, sizeof line, "2026-%02u-%02u,%s,-%u.%02u\n", month, day, who.c_str(), units, cents);
        c += line;
    }
    o += "</BANKTRANLIST><LEDGERBAL><BALAMT>0<DTASOF>20261231</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";
    Write(ofx, o);
    Write(csv, c);
}

int Ofx_Bench(const fs::path& ledgerly, const std::vector<long>& counts)
{
    std::printf("ledgerly import --dry-run of an N-transaction OFX statement vs the same lines as CSV, into books\n"
                "of N records; best of 3.\n\n");
    std::printf("%10s %12s %12s %12s %12s %10s\n", "lines", "csv s", "ofx s", "csv MB", "ofx MB", "ratio");
    for (long n : counts) {
        fs::path base = fs::temp_directory_path() / ("ledgerly-import-ofx-bench-" + std::to_string(n));
        fs::remove_all(base);
        fs::path books = base / "books", unused = base / "unused.csv";
        Make_Books(n, books, unused);
        Write_Ofx_And_Csv(n, base / "statement.ofx", base / "statement.csv");
        const fs::path mem = base / "mem";
        auto dry = [&](const char* name) {
            return Best_Of(3, [] {}, {ledgerly.string(), "import", (base / name).string(), "--dry-run", "--data", books.string()},
                           mem, (base / "out.txt").string());
        };
        RunRec csv = dry("statement.csv"), ofx = dry("statement.ofx");
        Print_Bench_Row("import ofx [csv]", n, ofx.Secs, csv.Secs, "-", ofx.Kb);
        if (csv.Secs < 0 || ofx.Secs < 0) {
            std::printf("%10ld  a run failed\n", n);
        } else {
            std::printf("%10ld %12.3f %12.3f %12.1f %12.1f %10.2f\n", n, csv.Secs, ofx.Secs, csv.Kb / 1024.0,
                        ofx.Kb / 1024.0, ofx.Secs / csv.Secs);
        }
        fs::remove_all(base);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--make") {   // only the books and statement, for profiling
        Make_Books(std::atol(argv[2]), fs::path(argv[3]) / "books", fs::path(argv[3]) / "statement.csv");
        return 0;
    }
    const bool ofx = argc > 1 && std::string(argv[1]) == "--ofx";
    std::vector<long> counts;
    for (int i = ofx ? 2 : 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = ofx ? std::vector<long>{1000, 10000, 30000} : std::vector<long>{10000, 30000, 100000};
    fs::path ledgerly = fs::canonical("/proc/self/exe").parent_path() / "ledgerly";
    if (!fs::exists(ledgerly)) {
        std::fprintf(stderr, "%s is not built\n", ledgerly.c_str());
        return 1;
    }
    if (ofx) return Ofx_Bench(ledgerly, counts);
    std::printf("ledgerly import of an N-line statement into books of N records vs ledgerly export csv expenses\n"
                "of the same books; best of 3, each import on a fresh copy.\n\n");
    std::printf("%10s %12s %12s %12s %10s %14s\n", "records", "export s", "import s", "import MB", "ratio",
                "import us/line");
    for (long n : counts) {
        fs::path base = fs::temp_directory_path() / ("ledgerly-import-bench-" + std::to_string(n));
        fs::remove_all(base);
        fs::path master = base / "master", books = base / "books", statement = base / "statement.csv";
        Make_Books(n, master, statement);
        auto fresh = [&] {
            fs::remove_all(books);
            fs::copy(master, books, fs::copy_options::recursive);
        };
        const fs::path mem = base / "mem";
        fresh();
        RunRec floor = Best_Of(3, [] {}, {ledgerly.string(), "export", "csv", "expenses", "--data", books.string()}, mem,
                               (base / "out.csv").string());
        RunRec import = Best_Of(3, fresh, {ledgerly.string(), "import", statement.string(), "--data", books.string()}, mem,
                                (base / "out.txt").string());
        Print_Bench_Row("import [export csv]", n, import.Secs, floor.Secs, "small multiple, < 16 MB", import.Kb);
        if (floor.Secs < 0 || import.Secs < 0) {
            std::printf("%10ld  a run failed\n", n);
            continue;
        }
        std::printf("%10ld %12.3f %12.3f %12.1f %10.2f %14.2f\n", n, floor.Secs, import.Secs, import.Kb / 1024.0,
                    import.Secs / floor.Secs, import.Secs * 1e6 / static_cast<double>(n));
        // The next import into the books the first left, with its long bank history: the change
        // log should grow by what this one adds, not by the bank files' whole history.
        const fs::path history = base / "history", next = base / "next.csv";
        fs::copy(books, history, fs::copy_options::recursive);
        const long next_lines = std::max(1L, n / 100);
        Write_Next_Statement(next_lines, next);
        auto from_history = [&] {
            fs::remove_all(books);
            fs::copy(history, books, fs::copy_options::recursive);
        };
        RunRec later = Best_Of(3, from_history, {ledgerly.string(), "import", next.string(), "--data", books.string()}, mem,
                               (base / "out.txt").string());
        const auto log_size = [](const fs::path& dir) {
            std::error_code ec;
            const auto size = fs::file_size(dir / "Changes.Log", ec);
            return ec ? 0.0 : static_cast<double>(size);
        };
        const double growth = log_size(books) - log_size(history);
        Print_Bench_Row("next import into its history [export csv]", next_lines, later.Secs, floor.Secs,
                        "log grows by its own lines", later.Kb);
        if (later.Secs < 0)
            std::printf("%10ld  the next import failed\n", next_lines);
        else
            std::printf("%10s next import of %ld lines: %.3f s, %.1f MB peak, change log +%.1f KB (bank files %.1f KB)\n",
                        "", next_lines, later.Secs, later.Kb / 1024.0, growth / 1024.0,
                        static_cast<double>(fs::file_size(history / "BankSeen.Dat") + fs::file_size(history / "BankLink.Dat")) /
                            1024.0);
        fs::remove_all(base);
    }
    return 0;
}
