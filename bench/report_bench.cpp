// The printed expense details of all accounts over a large Expenses.Dat, raced as whole processes
// against cat of the same data file into a file (the I/O floor).
//
//   report_bench [N ...]      the race at each record count (10000 100000 1000000 by default)
//   report_bench --print DIR  prints the details of DIR/BOOKS/Expenses.Dat to DIR/LPT1, asking nothing
//   report_bench --make N DIR only writes DIR/BOOKS/Expenses.Dat of N records, for profiling
//
// Each contestant is its own process, timed from start to exit, best of three runs; its peak memory
// is the child's own maximum resident set.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "reports/reports.h"
#include "shell/spine.h"

namespace fs = std::filesystem;

namespace {
int Print_In_Process(const fs::path& dir)
{
    try {
        Start_Bench_Program(dir, 2026, 12, 24);
        Company.Name = "Bench Company";
        Company.Address = "1 Main St";
        Company.City = "Springfield";
        Company.State = "IL";
        Company.Zip = "62701";
        Company.Phone = "(123) 456-7890";
        Printer_Open();
        ReportSelection sel;
        sel.Range = {"890101", "261231"};   // every record
        ReportSink sink = Printer_Sink();
        Report_Result r = Write_Report(Report_Id::Expense_Details_All, sink, sel);
        Printer_Close();
        if (r.Outcome != Report_Outcome::Done) {
            std::fprintf(stderr, "report ended with outcome %d\n", static_cast<int>(r.Outcome));
            return 1;
        }
    } catch (const Program_Halt& h) {
        std::fprintf(stderr, "halted with %d\n", h.Code);
        return 1;
    }
    return 0;
}

void Make_File(long n, const fs::path& dir)
{
    fs::create_directories(dir / "BOOKS");
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::ofstream bin(dir / "BOOKS" / "Expenses.Dat", std::ios::binary);
    std::string buf;
    for (long k = 0; k < n; ++k) {
        Append_Random_Expense(buf, rng, k, 10000000, "Bench record number ");
        if (buf.size() > (1 << 20)) {
            bin << buf;
            buf.clear();
        }
    }
    bin << buf;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--print") return Print_In_Process(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--make") {
        Make_File(std::atol(argv[2]), argv[3]);
        return 0;
    }
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {10000, 100000, 1000000};
    std::string self = fs::canonical("/proc/self/exe").string();

    std::printf("Printed expense details (all accounts) to the printer file vs cat of Expenses.Dat; best of 3,\n"
                "peak memory is each process's own maximum resident set (%s).\n\n",
                Have_Time() ? "/usr/bin/time %M" : "wait4 ru_maxrss");
    std::printf("%10s %12s %12s %10s %8s %12s %12s %12s\n", "records", "data bytes", "print bytes", "cat s", "cat MB",
                "report s", "report MB", "ratio");
    for (long n : counts) {
        fs::path dir = fs::temp_directory_path() / ("ledgerly-report-bench-" + std::to_string(n));
        fs::remove_all(dir);
        Make_File(n, dir);
        fs::path data = dir / "BOOKS" / "Expenses.Dat";
        const fs::path mem = fs::temp_directory_path() / "ledgerly-report-bench.mem";
        RunRec floor = Best_Of(3, [] {}, {"cat", data.string()}, mem, (dir / "copy.dat").string());
        // The printer file starts empty each run.
        RunRec prog = Best_Of(3, [&] { fs::remove(dir / "LPT1"); }, {self, "--print", dir.string()}, mem);
        if (floor.Secs < 0 || prog.Secs < 0) {
            std::printf("%10ld  a run failed\n", n);
            Print_Bench_Row("printed expense details (floor: cat)", n, -1, -1, "-", -1);
            continue;
        }
        Print_Bench_Row("printed expense details (floor: cat)", n, prog.Secs, floor.Secs, "-", prog.Kb);
        std::printf("%10ld %12ju %12ju %10.3f %8.1f %12.3f %12.1f %12.2f\n", n, static_cast<uintmax_t>(fs::file_size(data)),
                    static_cast<uintmax_t>(fs::file_size(dir / "LPT1")), floor.Secs, floor.Kb / 1024.0, prog.Secs,
                    prog.Kb / 1024.0, prog.Secs / floor.Secs);
        fs::remove_all(dir);
    }
    return 0;
}
