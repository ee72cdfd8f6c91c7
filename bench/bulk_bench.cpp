// The bulk commands (reports, exports, check, repair) over books of N transactions (three expenses
// to one receipt), each raced as a whole process against its floor: reading the same input files
// and writing the same number of output bytes.
//
//   bulk_bench [--bin NAME=PATH ...] [N ...]   the table at each count (100000 1000000 by default);
//                                              each --bin is another ledgerly program raced beside
//                                              the one built beside this benchmark ("now")
//   bulk_bench --make N DIR                    only writes the books of N transactions into DIR
//   bulk_bench --floor OUT_BYTES FILE...       reads the files in large blocks and writes OUT_BYTES
//                                              bytes to standard output, synced (the floor of one
//                                              command, whose -o file is synced before it is put in place)
//
// Times are medians of five runs; memory is each process's own peak resident set.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/money.h"
#include "data/records.h"

namespace fs = std::filesystem;

namespace {

const char* const Account_Names[] = {"Advertising", "Legal fees", "Rent", "Travel", "Meals", "Fuel", "Office supplies"};

void Write_File(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Books as a year of use leaves them: the records, the three lists and the company file. The
// totals and indexes are made by the program's own repair, so every contestant starts alike.
void Make_Books(long n, const fs::path& dir)
{
    fs::create_directories(dir / "BOOKS");
    std::mt19937_64 rng(static_cast<uint64_t>(n) * 7 + 1);
    std::string exp, rec;
    for (long k = 0; k < n; ++k) {
        if (k % 4 != 3) {
            Append_Random_Expense(exp, rng, k, 500000, "Bench expense ");
        } else {
            ReceiptRec r;
            r.Date = Random_Stored_Date(rng);
            r.ReceivedFrom = "Customer " + std::to_string(rng() % 2000);
            r.InvoiceNo = std::to_string(k % 1000000);
            r.CheckNo = std::to_string(rng() % 1000000);
            const double amount = static_cast<double>(rng() % 2000000) / 100.0;
            r.Amount = Real48_From_Double(amount);
            r.StateTax = Real48_From_Double(static_cast<double>(static_cast<long>(amount * 5)) / 100.0);
            r.CityTax = Real48_From_Double(static_cast<double>(static_cast<long>(amount)) / 100.0);
            r.ReceivedFor = "Bench receipt " + std::to_string(k);
            uint8_t bytes[Receipt_Size];
            Receipt_To_Bytes(r, bytes);
            rec.append(reinterpret_cast<char*>(bytes), Receipt_Size);
        }
    }
    Write_File(dir / "BOOKS" / "Expenses.Dat", exp);
    Write_File(dir / "BOOKS" / "Receipts.Dat", rec);
    std::string accounts, suppliers, customers;
    for (int a = 10; a < 100; ++a)
        accounts += std::to_string(a) + " " + Account_Names[a % 7] + " " + std::to_string(a) + "\r\n";
    for (int s = 0; s < 5000; s += 7) suppliers += "Supplier " + std::to_string(s) + "\r\n";
    for (int c = 0; c < 2000; c += 5) customers += "Customer " + std::to_string(c) + "\r\n";
    Write_File(dir / "BOOKS" / "Accounts.Dat", accounts);
    Write_File(dir / "BOOKS" / "Creditor.Dat", suppliers);
    Write_File(dir / "BOOKS" / "Customer.Dat", customers);
    std::string no_index;
    for (int i = 0; i < 12; ++i) no_index += "\x0F\x27";
    Write_File(dir / "BOOKS" / "Expenses.Idx", no_index);
    Write_File(dir / "BOOKS" / "Receipts.Idx", no_index);
    Write_File(dir / "BOOKS" / "ExpTotal.Dat", std::string(600, '\0'));
    for (int m = 1; m <= 12; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "Expnse%02d.Dat", m);
        Write_File(dir / "BOOKS" / name, std::string(600, '\0'));
    }
    Write_File(dir / "BOOKS" / "RecTotal.Dat", std::string(78, '\0'));
}

// Reads the files and writes out_bytes bytes to standard output, then syncs them to the disk as
// every command's -o file is synced before it is put in place: what any command must do at least.
int Floor(long out_bytes, int argc, char** argv, int first)
{
    std::vector<char> buf(1 << 20);
    unsigned long sum = 0;
    for (int i = first; i < argc; ++i) {
        FILE* f = std::fopen(argv[i], "rb");
        if (!f) return 1;
        size_t got;
        while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) sum += static_cast<unsigned char>(buf[got - 1]);
        std::fclose(f);
    }
    std::memset(buf.data(), 'x', buf.size());
    buf[0] = static_cast<char>(sum);
    while (out_bytes > 0) {
        const size_t n = static_cast<size_t>(std::min<long>(out_bytes, static_cast<long>(buf.size())));
        if (std::fwrite(buf.data(), 1, n, stdout) != n) return 1;
        out_bytes -= static_cast<long>(n);
    }
    if (std::fflush(stdout) != 0) return 1;
    fsync(fileno(stdout));   // a pipe cannot be synced, and needs not be
    return 0;
}

struct Contestant {
    std::string Name, Path;
};

struct Command {
    std::string Name;
    std::vector<std::string> Args;
    std::vector<std::string> Inputs;   // the data files it reads
};

RunRec Median_Of(int times, const std::vector<std::string>& argv, const fs::path& mem, const std::string& out)
{
    std::vector<RunRec> runs;
    for (int t = 0; t < times; ++t) {
        RunRec r = Run_Process(argv, mem, out);
        if (r.Secs < 0) return r;
        runs.push_back(r);
    }
    std::sort(runs.begin(), runs.end(), [](const RunRec& a, const RunRec& b) { return a.Secs < b.Secs; });
    RunRec m = runs[runs.size() / 2];
    for (const RunRec& r : runs) m.Kb = std::max(m.Kb, r.Kb);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--make") {
        Make_Books(std::atol(argv[2]), argv[3]);
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--floor") return Floor(std::atol(argv[2]), argc, argv, 3);

    const std::string self = fs::canonical("/proc/self/exe").string();
    std::vector<Contestant> bins;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--bin" && i + 1 < argc) {
            std::string v = argv[++i];
            size_t eq = v.find('=');
            bins.push_back({v.substr(0, eq), fs::absolute(v.substr(eq + 1)).string()});
        } else {
            counts.push_back(std::atol(a.c_str()));
        }
    }
    // The program built beside this benchmark races as "now" unless a --bin takes that name.
    if (std::none_of(bins.begin(), bins.end(), [](const Contestant& b) { return b.Name == "now"; }))
        bins.insert(bins.begin(), {"now", (fs::path(self).parent_path() / "ledgerly").string()});
    if (counts.empty()) counts = {100000, 1000000};

    const std::vector<Command> commands = {
        {"report expense-details", {"report", "expense-details", "--from", "01/01/89", "--to", "12/31/26"}, {"Expenses.Dat", "Accounts.Dat"}},
        {"report receipt-details", {"report", "receipt-details", "--from", "01/01/89", "--to", "12/31/26"}, {"Receipts.Dat"}},
        {"report profit-loss", {"report", "profit-loss", "--from", "01/01/89", "--to", "12/31/26"},
         {"Expenses.Dat", "Receipts.Dat"}},
        {"export csv expenses", {"export", "csv", "expenses"}, {"Expenses.Dat", "Accounts.Dat"}},
        {"export csv receipts", {"export", "csv", "receipts"}, {"Receipts.Dat"}},
        {"export journal", {"export", "journal"}, {"Expenses.Dat", "Receipts.Dat", "Accounts.Dat"}},
        {"check", {"check", "--indexes"}, {"Expenses.Dat", "Receipts.Dat"}},
        {"repair --dry-run", {"repair", "--dry-run"}, {"Expenses.Dat", "Receipts.Dat"}},
    };

    std::printf("Bulk commands against their floor (reading the same inputs, writing the same bytes to a file\n"
                "and syncing it, as -o does);\n"
                "median of 5 runs, peak memory from %s.\n\n",
                Have_Time() ? "/usr/bin/time %M" : "wait4 ru_maxrss");
    std::printf("%9s %-24s %-8s %11s %9s %9s %7s %9s\n", "records", "command", "program", "out bytes", "floor s",
                "s", "ratio", "peak MB");
    for (long n : counts) {
        const fs::path dir = fs::temp_directory_path() / ("ledgerly-bulk-bench-" + std::to_string(n));
        fs::remove_all(dir);
        Make_Books(n, dir);
        const fs::path mem = dir / "run.mem", out = dir / "out.bytes", floor_out = dir / "floor.bytes";
        fs::current_path(dir);
        for (const Contestant& b : bins) {
            // The totals and indexes come from the program itself (the same bytes from each).
            if (std::system(("'" + b.Path + "' repair --indexes --data BOOKS >/dev/null 2>&1").c_str()) < 0) return 1;
        }
        for (const Command& c : commands) {
            for (const Contestant& b : bins) {
                std::vector<std::string> argv_run = {b.Path};
                argv_run.insert(argv_run.end(), c.Args.begin(), c.Args.end());
                argv_run.insert(argv_run.end(), {"--data", "BOOKS", "-o", out.string()});
                RunRec prog = Median_Of(5, argv_run, mem, "");
                const std::string what = bins.size() > 1 ? c.Name + " [" + b.Name + "]" : c.Name;
                if (prog.Secs < 0) {
                    // check exits 1 when it finds a disagreement: say so rather than time it
                    std::printf("%9ld %-24s %-8s  the run failed\n", n, c.Name.c_str(), b.Name.c_str());
                    Print_Bench_Row(what, n, -1, -1, "<= 3 x", -1);
                    continue;
                }
                const long bytes = fs::exists(out) ? static_cast<long>(fs::file_size(out)) : 0;
                std::vector<std::string> floor_run = {self, "--floor", std::to_string(bytes)};
                for (const auto& in : c.Inputs) floor_run.push_back((dir / "BOOKS" / in).string());
                RunRec floor = Median_Of(5, floor_run, mem, floor_out.string());
                std::printf("%9ld %-24s %-8s %11ld %9.3f %9.3f %7.2f %9.1f\n", n, c.Name.c_str(), b.Name.c_str(), bytes,
                            floor.Secs, prog.Secs, prog.Secs / floor.Secs, prog.Kb / 1024.0);
                Print_Bench_Row(what, n, prog.Secs, floor.Secs, "<= 3 x", prog.Kb);
                std::fflush(stdout);
            }
        }
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }
    return 0;
}
