// The printed expense details of all accounts over a large Expenses.Dat, raced as whole processes
// against cat of the same data file into a file (the I/O floor).
//
//   report_bench [N ...]      the race at each record count (10000 100000 1000000 by default)
//   report_bench --print DIR  prints the details of DIR/BOOKS/Expenses.Dat to DIR/LPT1, asking nothing
//   report_bench --make N DIR only writes DIR/BOOKS/Expenses.Dat of N records, for profiling
//
// Each contestant is its own process, timed from start to exit, best of three runs; its peak memory
// is the child's own maximum resident set.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

extern char** environ;
namespace fs = std::filesystem;

namespace {
int Print_In_Process(const fs::path& dir)
{
    try {
        fs::current_path(dir);
        Host_Start(Host_Mode::Headless);
        Clock_Set(2026, 12, 24, 10, 0, 0);
        Files_Init();
        Keys_Init();
        Reset_Program_State();
        Company.Name = "Bench Company";
        Company.Address = "1 Main St";
        Company.City = "Springfield";
        Company.State = "IL";
        Company.Zip = "62701";
        Company.Phone = "(123) 456-7890";
        DataDir = "BOOKS\\";
        Build_File_Names();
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
        ExpenseRec r;
        char date[16];
        std::snprintf(date, sizeof date, "%02u%02u%02u", static_cast<unsigned>((89 + rng() % 38) % 100),
                      static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
        r.Date = date;
        r.PaidTo = "Supplier " + std::to_string(rng() % 5000);
        r.Account = std::to_string(10 + rng() % 90);
        r.CheckNo = std::to_string(k % 1000000);
        r.Amount = Real48_From_Double(static_cast<double>(rng() % 10000000) / 100.0);
        r.Description = "Bench record number " + std::to_string(k);
        uint8_t bytes[Expense_Size];
        Expense_To_Bytes(r, bytes);
        buf.append(reinterpret_cast<char*>(bytes), Expense_Size);
        if (buf.size() > (1 << 20)) {
            bin << buf;
            buf.clear();
        }
    }
    bin << buf;
}

struct RunRec {
    double Seconds = 0;
    long Kb = 0;
    bool Ok = false;
};

// Peak memory through /usr/bin/time when there is one: a spawned child's own ru_maxrss can carry
// this driver's resident set from before the exec.
bool Have_Time = false;

RunRec Run_Process(std::vector<std::string> argv, const std::string& out_file)
{
    RunRec r;
    fs::path mem = fs::temp_directory_path() / "ledgerly-report-bench.mem";
    if (Have_Time) argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", mem.string()});
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out_file.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return r;
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    r.Kb = use.ru_maxrss;
    if (Have_Time) {
        std::ifstream in(mem);
        in >> r.Kb;
    }
    r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

RunRec Best_Of(int times, const std::vector<std::string>& argv, const std::string& out_file, const fs::path& lpt)
{
    RunRec best;
    for (int t = 0; t < times; ++t) {
        if (!lpt.empty()) fs::remove(lpt);   // the printer file starts empty each run
        RunRec r = Run_Process(argv, out_file);
        if (!r.Ok) return r;
        if (t == 0 || r.Seconds < best.Seconds) best.Seconds = r.Seconds;
        if (r.Kb > best.Kb) best.Kb = r.Kb;
        best.Ok = true;
    }
    return best;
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
    Have_Time = access("/usr/bin/time", X_OK) == 0;

    std::printf("Printed expense details (all accounts) to the printer file vs cat of Expenses.Dat; best of 3,\n"
                "peak memory is each process's own maximum resident set (%s).\n\n",
                Have_Time ? "/usr/bin/time %M" : "wait4 ru_maxrss");
    std::printf("%10s %12s %12s %10s %8s %12s %12s %12s\n", "records", "data bytes", "print bytes", "cat s", "cat MB",
                "report s", "report MB", "ratio");
    for (long n : counts) {
        fs::path dir = fs::temp_directory_path() / ("ledgerly-report-bench-" + std::to_string(n));
        fs::remove_all(dir);
        Make_File(n, dir);
        fs::path data = dir / "BOOKS" / "Expenses.Dat";
        RunRec floor = Best_Of(3, {"cat", data.string()}, (dir / "copy.dat").string(), {});
        RunRec prog = Best_Of(3, {self, "--print", dir.string()}, "", dir / "LPT1");
        if (!floor.Ok || !prog.Ok) {
            std::printf("%10ld  a run failed\n", n);
            continue;
        }
        std::printf("%10ld %12ju %12ju %10.3f %8.1f %12.3f %12.1f %12.2f\n", n, static_cast<uintmax_t>(fs::file_size(data)),
                    static_cast<uintmax_t>(fs::file_size(dir / "LPT1")), floor.Seconds, floor.Kb / 1024.0, prog.Seconds,
                    prog.Kb / 1024.0, prog.Seconds / floor.Seconds);
        fs::remove_all(dir);
    }
    return 0;
}
