// Finding a cheque or invoice number, and opening a record to edit, over large transaction files,
// raced as whole processes against cat of the file searched (the I/O floor).
//
//   find_bench [N ...]             the race at each transaction count, 3/4 expenses and 1/4
//                                  receipts (10000 100000 1000000 by default)
//   find_bench --run DIR PICK KEYS EXPECT
//                                  runs one pick of the Transaction Maintenance Menu on DIR/BOOKS
//                                  with KEYS typed ("|" for Enter) until it waits for more keys,
//                                  and fails unless the screen then shows EXPECT
//   find_bench --make N DIR        only writes the files of N transactions, for profiling
//
// Every number sought is in the last record of its file (or in none), so each find reads the
// whole file. Each contestant is its own process, best of five runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/spine.h"
#include "transactions/maintenance.h"

namespace fs = std::filesystem;

namespace {
// Whether some row of the screen holds text.
bool Screen_Shows(const std::string& text)
{
    for (int row = 1; row <= 25; ++row)
        if (Display_Row_Text(row).find(text) != std::string::npos) return true;
    return false;
}

// Exits 3 when the screen it ends on does not show `expect`: a find that found the wrong record
// would otherwise be timed as a good one.
int Run_In_Process(const fs::path& dir, const std::string& pick, std::string keys, const std::string& expect)
{
    void (*run)() = pick == "our-check"        ? Find_Our_Check_No
                    : pick == "invoice"        ? Find_Invoice_No
                    : pick == "customer-check" ? Find_Customer_Check_No
                    : pick == "edit-expense"   ? Edit_Expense
                    : pick == "edit-receipt"   ? Edit_Receipt
                                               : nullptr;
    if (!run) {
        std::fprintf(stderr, "unknown pick %s\n", pick.c_str());
        return 2;
    }
    for (char& c : keys)
        if (c == '|') c = '\r';
    try {
        Start_Bench_Program(dir, 2026, 12, 24);
        Keys_Feed(reinterpret_cast<const uint8_t*>(keys.data()), static_cast<int>(keys.size()));
        try {
            run();
        } catch (const Script_Ended&) {   // the record is on screen, waiting for the answer
        }
    } catch (const Program_Halt& h) {
        std::fprintf(stderr, "halted with %d\n", h.Code);
        return 1;
    }
    if (!Screen_Shows(expect)) {
        std::fprintf(stderr, "the screen does not show \"%s\"\n", expect.c_str());
        for (int row = 1; row <= 25; ++row) std::fprintf(stderr, "%2d|%s|\n", row, Display_Row_Text(row).c_str());
        return 3;
    }
    return 0;
}

// n transactions: 3/4 expenses with cheque numbers 0, 1, ... and 1/4 receipts with invoice
// numbers 100000, 100001, ... and customer cheques 200000, 200001, ...
void Make_Files(long n, const fs::path& dir)
{
    fs::create_directories(dir / "BOOKS");
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    const long expenses = n * 3 / 4, receipts = n - expenses;
    std::ofstream exp(dir / "BOOKS" / "Expenses.Dat", std::ios::binary);
    std::string buf;
    for (long k = 0; k < expenses; ++k) {
        Append_Random_Expense(buf, rng, k, 1000000, "Bench record ");
        if (buf.size() > (1 << 20)) exp << buf, buf.clear();
    }
    exp << buf;
    buf.clear();
    std::ofstream rec(dir / "BOOKS" / "Receipts.Dat", std::ios::binary);
    for (long k = 0; k < receipts; ++k) {
        ExpenseRec e = Random_Expense(rng, k);
        ReceiptRec r;
        r.Date = e.Date;
        r.ReceivedFrom = "Customer " + std::to_string(rng() % 3000);
        r.InvoiceNo = std::to_string(100000 + k % 900000);
        r.CheckNo = std::to_string(200000 + k % 800000);
        r.Amount = Real48_From_Double(static_cast<double>(rng() % 1000000) / 100.0);
        r.ReceivedFor = "Goods";
        uint8_t bytes[Receipt_Size];
        Receipt_To_Bytes(r, bytes);
        buf.append(reinterpret_cast<char*>(bytes), Receipt_Size);
        if (buf.size() > (1 << 20)) rec << buf, buf.clear();
    }
    rec << buf;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--run") return Run_In_Process(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 4 && std::string(argv[1]) == "--make") {
        Make_Files(std::atol(argv[2]), argv[3]);
        return 0;
    }
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {10000, 100000, 1000000};
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::printf("Finds and opening a record to edit, whole processes, best of 5, against cat of the file\n"
                "searched; every number sought is in the file's last record or in none. Goal: under 0.1 s.\n\n");
    std::printf("%9s  %-34s %8s %8s %7s %8s\n", "records", "pick", "cat s", "pick s", "/floor", "peak MB");
    for (long n : counts) {
        fs::path dir = fs::temp_directory_path() / ("ledgerly-find-bench-" + std::to_string(n));
        fs::remove_all(dir);
        Make_Files(n, dir);
        const long expenses = n * 3 / 4, receipts = n - expenses;
        const fs::path exp = dir / "BOOKS" / "Expenses.Dat", rec = dir / "BOOKS" / "Receipts.Dat";
        const fs::path mem = dir / "peak.txt";
        struct Case {
            std::string Label, Pick, Keys, Expect;
            fs::path File;
        };
        const std::string last_expense = "Displaying record Number " + std::to_string(expenses);
        const std::string last_receipt = "Displaying record Number " + std::to_string(receipts);
        const std::vector<Case> cases = {
            {"our cheque, last expense", "our-check", std::to_string((expenses - 1) % 1000000) + "|", last_expense, exp},
            {"our cheque, in no record", "our-check", "x|", " was not found in file. ", exp},
            {"invoice, last receipt", "invoice", std::to_string(100000 + (receipts - 1) % 900000) + "|", last_receipt,
             rec},
            {"customer's cheque, last receipt", "customer-check",
             std::to_string(200000 + (receipts - 1) % 800000) + "|", last_receipt, rec},
            {"edit expense, last record", "edit-expense", std::to_string(expenses) + "|", last_expense, exp},
            {"edit receipt, last record", "edit-receipt", std::to_string(receipts) + "|", last_receipt, rec},
        };
        for (const Case& c : cases) {
            RunRec floor = Best_Of(5, [] {}, {"cat", c.File.string()}, mem, (dir / "copy.dat").string());
            RunRec prog = Best_Of(5, [] {}, {self, "--run", dir.string(), c.Pick, c.Keys, c.Expect}, mem);
            if (floor.Secs < 0 || prog.Secs < 0) {
                std::printf("%9ld  %-34s a run failed\n", n, c.Label.c_str());
                Print_Bench_Row("find: " + c.Label, n, -1, -1, "< 0.1 s", -1);
                continue;
            }
            Print_Bench_Row("find: " + c.Label, n, prog.Secs, floor.Secs, "< 0.1 s", prog.Kb);
            std::printf("%9ld  %-34s %8.4f %8.4f %7.2f %8.1f%s\n", n, c.Label.c_str(), floor.Secs, prog.Secs,
                        prog.Secs / floor.Secs, static_cast<double>(prog.Kb) / 1024.0, prog.Secs < 0.1 ? "" : "  (SLOW)");
            std::fflush(stdout);
        }
        fs::remove_all(dir);
    }
    return 0;
}
