// The cost of the change log on a save: the same expenses posted through the books with the log's
// hooks and without them, in one process on fresh books in a temporary folder.
//
//   change_log_bench [N ...]   N saves each way (200 1000 by default)
//
// Each save writes its record, its two totals cells and, the first time in a month, the month
// index, each synced before the next; with the log its entry (every record's bytes before and
// after) is written and synced first and marked complete after. Printed: the seconds of each
// way, best of three runs, their ratio, and the bytes the log grows by per save.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "books/books.h"
#include "books/new_year.h"
#include "core/money.h"
#include "data/change_log.h"
#include "data/datafiles.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"

namespace fs = std::filesystem;

namespace {
struct Run_Result {
    double Secs = 0;
    uintmax_t Log_Bytes = 0;
};

Run_Result Saves(const fs::path& dir, long n, bool logged)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    DataDir = "";
    Build_File_Names();
    Create_Missing_Year_Files();
    Books_Context books = Current_Books();
    if (!logged) books.Hooks = {};
    std::mt19937_64 rng(7);
    std::vector<ExpenseRec> recs;
    for (long k = 0; k < n; ++k) {
        ExpenseRec r = Random_Expense(rng, k);
        r.Date = "91" + r.Date.substr(2);   // one account year
        r.Amount = Real48_From_Double(static_cast<double>(rng() % 100000) / 100.0);
        r.Description = "bench";
        recs.push_back(r);
    }
    auto start = std::chrono::steady_clock::now();
    for (const ExpenseRec& r : recs) Post(books, r);
    Run_Result out;
    out.Secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    out.Log_Bytes = fs::file_size(Change_Log_Name, ec);
    if (ec) out.Log_Bytes = 0;
    return out;
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {200, 1000};
    const fs::path base = fs::temp_directory_path() / ("ledgerly-log-bench-" + std::to_string(getpid()));
    try {
        Host_Start(Host_Mode::Headless);
        Clock_Set(1991, 3, 15, 10, 0, 0);
        Files_Init();
        std::printf("Saves through the books, best of 3 runs; every write synced.\n");
        std::printf("%7s | %9s %9s | %6s | %12s\n", "saves", "plain s", "logged s", "ratio", "log B/save");
        for (long n : counts) {
            Run_Result plain{1e9, 0}, logged{1e9, 0};
            for (int run = 0; run < 3; ++run) {
                Run_Result p = Saves(base, n, false), l = Saves(base, n, true);
                if (p.Secs < plain.Secs) plain = p;
                if (l.Secs < logged.Secs) logged = l;
            }
            std::printf("%7ld | %9.3f %9.3f | %6.2f | %12.0f\n", n, plain.Secs, logged.Secs, logged.Secs / plain.Secs,
                        static_cast<double>(logged.Log_Bytes) / static_cast<double>(n));
            Print_Bench_Row("saves with the change log (floor: without)", n, logged.Secs, plain.Secs, "-", -1);
        }
    } catch (const Program_Halt& h) {
        std::fprintf(stderr, "halted with %d\n", h.Code);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(base);
        return 1;
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(base);
    return 0;
}
