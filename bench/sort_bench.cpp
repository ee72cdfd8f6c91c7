// Sorting an expense file of random records: the paging engine with its default memory, GNU sort
// on the same records as text lines with the same memory, and std::sort in memory as the floor.
// Each run is a process of its own so that its peak memory is its own.
//
//   sort_bench [N ...]             runs every count (10000 100000 1000000 by default) and reports
//   sort_bench --one KIND N DIR    one run in DIR (KIND: engine, memory), prints "seconds peak_kb"
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "sort/file_sort.h"
#include "sort/sort_engine.h"

namespace fs = std::filesystem;

namespace {
long Peak_Kb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double Seconds_Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// N random expense records, written a batch at a time, and the same records as text lines.
void Make_Files(long n, const fs::path& dir)
{
    std::mt19937_64 rng(n);
    std::ofstream bin(dir / "Expenses.Dat", std::ios::binary);
    std::ofstream txt(dir / "lines.txt", std::ios::binary);
    std::string bbuf, tbuf;
    static const char hex[] = "0123456789ABCDEF";
    for (long k = 0; k < n; ++k) {
        ExpenseRec r;
        char date[16];
        std::snprintf(date, sizeof date, "%02u%02u%02u", static_cast<unsigned>(89 + rng() % 11),
                      static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
        r.Date = date;
        r.PaidTo = "Supplier " + std::to_string(rng() % 5000);
        r.Account = std::to_string(10 + rng() % 90);
        r.CheckNo = std::to_string(k % 1000000);
        r.Description = "Bench record " + std::to_string(k);
        uint8_t bytes[Expense_Size];
        Expense_To_Bytes(r, bytes);
        bbuf.append(reinterpret_cast<char*>(bytes), Expense_Size);
        tbuf += r.Date;
        tbuf += ' ';
        for (uint8_t b : bytes) {
            tbuf += hex[b >> 4];
            tbuf += hex[b & 15];
        }
        tbuf += '\n';
        if (bbuf.size() > (1 << 20)) {
            bin << bbuf;
            txt << tbuf;
            bbuf.clear();
            tbuf.clear();
        }
    }
    bin << bbuf;
    txt << tbuf;
}

bool Sorted_By_Date(const fs::path& file, long n)
{
    std::ifstream in(file, std::ios::binary);
    std::string prev, rec(Expense_Size, '\0');
    long count = 0;
    while (in.read(rec.data(), Expense_Size)) {
        std::string date = rec.substr(1, 6);
        if (date < prev) return false;
        prev = date;
        ++count;
    }
    return count == n;
}

int Run_One(const std::string& kind, long n, const fs::path& dir)
{
    fs::current_path(dir);
    auto t0 = std::chrono::steady_clock::now();
    if (kind == "engine") {
        Host_Start(Host_Mode::Headless);
        Clock_Set(1991, 3, 15, 10, 0, 0);   // the closing beep does not wait
        Files_Init();
        Default_Colors();
        DataDir = "";
        Build_File_Names();
        Sort_Memory = Sort_Default_Memory;
        try {
            Sort_Expense_File();
        } catch (const Program_Halt& h) {
            std::fprintf(stderr, "halted with %d\n", h.Code);
            return 1;
        }
    } else {
        using Record = std::array<char, Expense_Size>;
        std::vector<Record> recs(static_cast<size_t>(n));
        std::ifstream in("Expenses.Dat", std::ios::binary);
        in.read(recs.data()->data(), static_cast<std::streamsize>(n * Expense_Size));
        in.close();
        std::sort(recs.begin(), recs.end(),
                  [](const Record& a, const Record& b) { return std::memcmp(a.data() + 1, b.data() + 1, 6) < 0; });
        std::ofstream out("Expenses.Dat", std::ios::binary | std::ios::trunc);
        out.write(recs.data()->data(), static_cast<std::streamsize>(n * Expense_Size));
    }
    double secs = Seconds_Since(t0);
    if (!Sorted_By_Date("Expenses.Dat", n)) {
        std::fprintf(stderr, "%s: output not in date order\n", kind.c_str());
        return 1;
    }
    std::printf("%.3f %ld\n", secs, Peak_Kb());
    return 0;
}

struct Result {
    double Secs = -1;
    long Kb = -1;
};

Result Read_Result(const fs::path& file)
{
    Result r;
    std::ifstream in(file);
    in >> r.Secs >> r.Kb;
    return r;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--one") return Run_One(argv[2], std::atol(argv[3]), argv[4]);

    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {10000, 100000, 1000000};
    std::string self = fs::absolute(argv[0]).string();
    bool have_time = std::system("test -x /usr/bin/time") == 0;
    fs::path root = fs::temp_directory_path() / ("ledgerly-sort-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);

    std::printf("budget %ld bytes; times in seconds, peak memory in KB\n", Sort_Default_Memory);
    std::printf("%9s | %8s %8s | %8s %8s | %8s %8s | %7s %7s | %12s\n", "records", "engine", "peak", "gnusort",
                "peak", "std", "peak", "vs gnu", "vs std", "us/rec/log2N");
    for (long n : counts) {
        fs::path dir = root / std::to_string(n);
        fs::create_directories(dir);
        Make_Files(n, dir);
        fs::copy_file(dir / "Expenses.Dat", dir / "original.dat", fs::copy_options::overwrite_existing);

        std::string out = (dir / "result").string();
        Result engine, gnu, floor;
        if (std::system((Quote(self) + " --one engine " + std::to_string(n) + " " + Quote(dir.string()) + " > " +
                         Quote(out)).c_str()) == 0)
            engine = Read_Result(out);

        std::string sort_cmd = "env LC_ALL=C sort -S " + std::to_string(Sort_Default_Memory) + "b -T " +
                               Quote(dir.string()) + " -t ' ' -k1,1 -o " + Quote((dir / "sorted.txt").string()) +
                               " " + Quote((dir / "lines.txt").string());
        auto t0 = std::chrono::steady_clock::now();
        if (have_time) {
            if (std::system(("/usr/bin/time -f '%e %M' -o " + Quote(out) + " " + sort_cmd).c_str()) == 0) {
                gnu = Read_Result(out);
                gnu.Secs = Seconds_Since(t0);
            }
        } else if (std::system(sort_cmd.c_str()) == 0) {
            gnu.Secs = Seconds_Since(t0);
        }

        fs::copy_file(dir / "original.dat", dir / "Expenses.Dat", fs::copy_options::overwrite_existing);
        if (std::system((Quote(self) + " --one memory " + std::to_string(n) + " " + Quote(dir.string()) + " > " +
                         Quote(out)).c_str()) == 0)
            floor = Read_Result(out);

        double per = engine.Secs > 0 ? engine.Secs * 1e6 / n / std::log2(static_cast<double>(n)) : 0;
        std::printf("%9ld | %8.3f %8ld | %8.3f %8ld | %8.3f %8ld | %7.2f %7.2f | %12.4f\n", n, engine.Secs,
                    engine.Kb, gnu.Secs, gnu.Kb, floor.Secs, floor.Kb, gnu.Secs > 0 ? engine.Secs / gnu.Secs : 0,
                    floor.Secs > 0 ? engine.Secs / floor.Secs : 0, per);
        std::fflush(stdout);
        fs::remove_all(dir);
    }
    fs::remove_all(root);
    return 0;
}
