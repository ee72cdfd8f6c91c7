// What the benchmarks share: random expense records to race over, whole processes timed with
// their own peak memory, and the rows of the one table `make bench` ends with.
//
// Every benchmark prints, besides its own output, one line per figure for that table:
//
//   row<TAB>what<TAB>count<TAB>time<TAB>floor<TAB>ratio<TAB>goal<TAB>peak MB
//
// through Print_Bench_Row (shell benchmarks print the same line with printf). "what" names the
// figure (with the program raced in brackets when there are several, "export journal [before]"),
// count is the records or operations it ran over, time and floor are seconds, ratio is time over
// floor, goal is free text ("<= 3 x", "< 0.1 s"), "-" stands for what does not apply and "failed"
// for a run that did not finish. bench/all.sh runs every benchmark and prints the table.
#pragma once
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/spine.h"

extern char** environ;

// Record k of a random expense file: dated 1989 to 2026, 5000 suppliers, accounts 10 to 99. The
// amount and description are each benchmark's own.
// A stored date (YYMMDD) from 1989 to 2026.
inline std::string Random_Stored_Date(std::mt19937_64& rng)
{
    char date[16];
    std::snprintf(date, sizeof date, "%02u%02u%02u", static_cast<unsigned>((89 + rng() % 38) % 100),
                  static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
    return date;
}

inline ExpenseRec Random_Expense(std::mt19937_64& rng, long k)
{
    ExpenseRec r;
    r.Date = Random_Stored_Date(rng);
    r.PaidTo = "Supplier " + std::to_string(rng() % 5000);
    r.Account = std::to_string(10 + rng() % 90);
    r.CheckNo = std::to_string(k % 1000000);
    return r;
}

// Random_Expense with an amount below max_cents and a numbered description, appended as its bytes.
inline void Append_Random_Expense(std::string& out, std::mt19937_64& rng, long k, uint64_t max_cents,
                                  const std::string& description)
{
    ExpenseRec r = Random_Expense(rng, k);
    r.Amount = Real48_From_Double(static_cast<double>(rng() % max_cents) / 100.0);
    r.Description = description + std::to_string(k);
    uint8_t bytes[Expense_Size];
    Expense_To_Bytes(r, bytes);
    out.append(reinterpret_cast<char*>(bytes), Expense_Size);
}

// Peak memory through /usr/bin/time when there is one: a spawned child's own ru_maxrss can carry
// the driver's resident set from before the exec.
// The program set up in dir as an in-process benchmark drives it: headless, the clock held at the
// given day at ten in the morning (a year of 0 leaves the real clock), data folder BOOKS; the
// company is left blank for the caller to fill.
inline void Start_Bench_Program(const std::filesystem::path& dir, int year, int month, int day)
{
    std::filesystem::current_path(dir);
    Host_Start(Host_Mode::Headless);
    if (year) Clock_Set(year, month, day, 10, 0, 0);
    Files_Init();
    Keys_Init();
    Reset_Program_State();
    DataDir = "BOOKS\\";
    Build_File_Names();
}

inline bool Have_Time() { return access("/usr/bin/time", X_OK) == 0; }

// One run's wall time and peak memory in KB; -1 when the run failed.
struct RunRec {
    double Secs = -1;
    long Kb = -1;
};

// One process: argv, with standard output to out_file when given; its peak memory goes through
// mem_file.
inline RunRec Run_Process(std::vector<std::string> argv, const std::filesystem::path& mem_file,
                          const std::string& out_file = "")
{
    if (Have_Time()) argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", mem_file.string()});
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out_file.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    RunRec r;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);   // the child has its descriptors by now
    if (spawned != 0) return r;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) < 0) return r;
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    r.Secs = secs;
    r.Kb = use.ru_maxrss;
    if (Have_Time()) {
        std::ifstream in(mem_file);
        in >> r.Kb;
    }
    return r;
}

// The best time of `times` runs and the largest peak; before each, prepare() puts the input back.
// A failed run ends it, failed.
template <typename P>
RunRec Best_Of(int times, P prepare, const std::vector<std::string>& argv, const std::filesystem::path& mem_file,
               const std::string& out_file = "")
{
    RunRec best;
    for (int t = 0; t < times; ++t) {
        prepare();
        RunRec r = Run_Process(argv, mem_file, out_file);
        if (r.Secs < 0) return r;
        if (best.Secs < 0 || r.Secs < best.Secs) best.Secs = r.Secs;
        best.Kb = std::max(best.Kb, r.Kb);
    }
    return best;
}

// One row of the table, every figure already text ("-" where it does not apply).
inline void Print_Bench_Row_Text(const std::string& what, const std::string& count, const std::string& time,
                                 const std::string& floor, const std::string& ratio, const std::string& goal,
                                 const std::string& peak_mb)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", what.c_str(), count.c_str(), time.c_str(), floor.c_str(),
                ratio.c_str(), goal.c_str(), peak_mb.c_str());
    std::fflush(stdout);
}

// One row from a timed run: secs < 0 is a failed run, floor_secs < 0 no floor, peak_kb < 0 no
// memory figure; the ratio is secs over floor_secs when there are both.
inline void Print_Bench_Row(const std::string& what, long count, double secs, double floor_secs,
                            const std::string& goal, long peak_kb)
{
    auto fixed = [](double v, int places) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", places, v);
        return std::string(text);
    };
    const int places = secs >= 0 && secs < 0.1 ? 4 : 3;
    Print_Bench_Row_Text(what, std::to_string(count), secs < 0 ? "failed" : fixed(secs, places),
                         floor_secs < 0 ? "-" : fixed(floor_secs, floor_secs < 0.1 ? 4 : 3),
                         secs < 0 || floor_secs <= 0 ? "-" : fixed(secs / floor_secs, 2), goal,
                         peak_kb < 0 ? "-" : fixed(static_cast<double>(peak_kb) / 1024.0, 1));
}
