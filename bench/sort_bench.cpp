// The expense-file sort raced as whole processes against GNU sort on the same number of bytes.
//
//   sort_bench [N ...]         the race at each record count (10000 100000 1000000 4000000 by default)
//   sort_bench --headless DIR  sorts DIR/BOOKS/Expenses.Dat through the program's file sort (the
//                              closing beep runs on the fake clock, so it takes no time)
//   sort_bench --menu DIR      the same picked from the Sort Files Menu, on the real clock: the
//                              closing beep's 200 ms are in its time
//   sort_bench --make N DIR    only writes the files of one count (original.dat, lines.txt), for profiling
//
// Every contestant is its own process, started through /usr/bin/time when there is one (so that
// its peak memory is its own, not this driver's), timed from start to exit, best of a few runs.
// The files a run reads are on the disk before it starts, so that the program's sync before it
// replaces the books waits for its own writing only, not for the driver's copies:
//   floor    cat of the records to a file: the page-cache copy of the same bytes
//   headless the program's sort of Expenses.Dat (80-byte records) at its default budget
//   menu     the same through the Sort Files Menu, shown without the beep
//   gnu      LC_ALL=C sort -S <budget>b -s -t ' ' -k1,1 on 80-byte lines keyed by the same dates,
//            with its default threads and with --parallel=1 (-s: both sorts compare the key only)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/menu_tree.h"
#include "shell/spine.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace fs = std::filesystem;

namespace {
constexpr double Beep_Seconds = 0.2;

// The program's set-up for a sort in dir, its data folder BOOKS.
void Start_Program(const fs::path& dir, bool fake_clock)
{
    if (fake_clock)
        Start_Bench_Program(dir, 1991, 3, 15);
    else
        Start_Bench_Program(dir, 0, 0, 0);
    Sort_Memory = Sort_Default_Memory;
}

int Sort_In_Process(const fs::path& dir, bool through_menu)
{
    try {
        Start_Program(dir, !through_menu);
        if (through_menu) {
            Init_Menu(Menu);
            Set_Menu_Defaults();
            const uint8_t pick = 'A';   // " Sort Expense Files"
            Keys_Feed(&pick, 1);
            try {
                Sort_Files_Menu();
            } catch (const Script_Ended&) {   // back in the menu, waiting for the next pick
            }
        } else {
            Sort_Expense_File();
        }
    } catch (const Program_Halt& h) {
        std::fprintf(stderr, "halted with %d\n", h.Code);
        return 1;
    }
    return 0;
}

// N random expense records in BOOKS/Expenses.Dat, dated 1989 to 2026, and the same dates as keys
// of 80-byte text lines in lines.txt. Written a batch at a time: this driver stays small.
void Make_Files(long n, const fs::path& dir)
{
    fs::create_directories(dir / "BOOKS");
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::ofstream bin(dir / "original.dat", std::ios::binary);
    std::ofstream txt(dir / "lines.txt", std::ios::binary);
    std::string bbuf, tbuf;
    for (long k = 0; k < n; ++k) {
        ExpenseRec r = Random_Expense(rng, k);
        r.Description = "Bench record " + std::to_string(k);
        uint8_t bytes[Expense_Size];
        Expense_To_Bytes(r, bytes);
        bbuf.append(reinterpret_cast<char*>(bytes), Expense_Size);
        // The line: the date, a blank, 72 printable characters from the record, a line end.
        tbuf += r.Date;
        tbuf += ' ';
        for (int b = 8; b < Expense_Size; ++b) tbuf += static_cast<char>('!' + bytes[b] % 94);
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

// Reads a file a block at a time, handing each whole record of `size` bytes to f.
template <typename F>
long For_Each_Record(const fs::path& file, long size, F f)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buf(static_cast<size_t>(size * 8192));
    long count = 0;
    std::string carry;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        long got = static_cast<long>(in.gcount());
        for (long at = 0; at + size <= got; at += size, ++count) f(buf.data() + at);
    }
    return count;
}

// The stored YYMMDD dates in the order they sort in: by the expanded year, then month and day.
std::string Date_Order(const char* yymmdd)
{
    std::string d(yymmdd, 6);
    return (d.compare(0, 2, "78") < 0 ? "20" : "19") + d;
}

bool Records_In_Date_Order(const fs::path& file, long n)
{
    std::string prev;
    bool ok = true;
    long count = For_Each_Record(file, Expense_Size, [&](const char* rec) {
        std::string d = Date_Order(rec + 1);
        if (d < prev) ok = false;
        prev = d;
    });
    return ok && count == n;
}

bool Lines_In_Key_Order(const fs::path& file, long n)
{
    std::string prev;
    bool ok = true;
    long count = For_Each_Record(file, 80, [&](const char* line) {
        std::string d(line, 6);
        if (d < prev || line[79] != '\n') ok = false;
        prev = d;
    });
    return ok && count == n;
}

bool Same_Bytes(const fs::path& a, const fs::path& b)
{
    if (fs::file_size(a) != fs::file_size(b)) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    while (fa && fb) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount() || std::memcmp(ba.data(), bb.data(), static_cast<size_t>(fa.gcount())) != 0)
            return false;
    }
    return true;
}

// Waits until a file's bytes are on the disk.
void Settle(const fs::path& file)
{
    int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    fdatasync(fd);
    close(fd);
}

double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0; }
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--headless") return Sort_In_Process(argv[2], false);
    if (argc == 3 && std::string(argv[1]) == "--menu") return Sort_In_Process(argv[2], true);
    if (argc == 4 && std::string(argv[1]) == "--make") {
        Make_Files(std::atol(argv[2]), argv[3]);
        return 0;
    }

    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
    if (counts.empty()) counts = {10000, 100000, 1000000, 4000000};
    const std::string self = fs::absolute(argv[0]).string();
    const char* tmp = std::getenv("TMPDIR");
    fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("ledgerly-sort-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    setenv("LC_ALL", "C", 1);   // for GNU sort; the program reads no environment
    const std::string budget = std::to_string(Sort_Default_Memory) + "b";

    std::printf("Budget %ld bytes. Seconds of whole processes, best of the runs; peak memory in KB (%s).\n",
                Sort_Default_Memory, Have_Time() ? "/usr/bin/time %M" : "wait4 ru_maxrss");
    std::printf("gnu = LC_ALL=C sort -S %s -s -t ' ' -k1,1; gnu1 the same with --parallel=1; menu without its "
                "%.1f s beep.\n",
                budget.c_str(), Beep_Seconds);
    std::printf("%8s | %6s | %7s %6s | %7s %6s | %7s %6s | %7s %6s | %5s %5s %6s | %6s %6s\n", "records", "floor",
                "prog", "peak", "menu", "peak", "gnu", "peak", "gnu1", "peak", "/gnu", "menu/", "/floor", "ns/rec",
                "/log2N");
    for (long n : counts) {
        fs::path dir = root / std::to_string(n);
        fs::create_directories(dir);
        Make_Files(n, dir);
        Settle(dir / "original.dat");   // made before any run: none of them waits for their writing
        Settle(dir / "lines.txt");
        const fs::path original = dir / "original.dat", data = dir / "BOOKS" / "Expenses.Dat";
        const fs::path lines = dir / "lines.txt", sorted = dir / "sorted.txt", peak = dir / "peak.txt";
        // The books are put back and on the disk before each run, as a user's books would be: the
        // program's own sync before it replaces the file should not wait for the copy's writing,
        // nor for the floor's.
        auto put_back = [&] {
            fs::copy_file(original, data, fs::copy_options::overwrite_existing);
            Settle(data);
        };
        auto nothing = [] {};
        const int times = n <= 1000000 ? 3 : 2;
        bool ok = true;

        RunRec floor = Best_Of(times, nothing, {"cat", original.string()}, peak, (dir / "copy.dat").string());
        Settle(dir / "copy.dat");
        RunRec prog = Best_Of(times, put_back, {self, "--headless", dir.string()}, peak);
        ok = ok && Records_In_Date_Order(data, n);
        fs::rename(data, dir / "by_program.dat");
        RunRec menu = Best_Of(times, put_back, {self, "--menu", dir.string()}, peak);
        ok = ok && Same_Bytes(data, dir / "by_program.dat");
        if (menu.Secs > 0) menu.Secs -= Beep_Seconds;
        std::vector<std::string> gnu_cmd = {"sort", "-S", budget, "-s", "-t", " ", "-k1,1", "-T", dir.string(),
                                            "-o", sorted.string(), lines.string()};
        RunRec gnu = Best_Of(times, nothing, gnu_cmd, peak);
        ok = ok && Lines_In_Key_Order(sorted, n);
        gnu_cmd.insert(gnu_cmd.begin() + 1, "--parallel=1");
        RunRec gnu1 = Best_Of(times, nothing, gnu_cmd, peak);
        ok = ok && Lines_In_Key_Order(sorted, n);

        double best_gnu = gnu.Secs > 0 && (gnu1.Secs < 0 || gnu.Secs < gnu1.Secs) ? gnu.Secs : gnu1.Secs;
        double ns = prog.Secs > 0 ? prog.Secs * 1e9 / static_cast<double>(n) : 0;
        std::printf("%8ld | %6.3f | %7.3f %6ld | %7.3f %6ld | %7.3f %6ld | %7.3f %6ld | %5.2f %5.2f %6.1f | %6.1f %6.2f%s\n",
                    n, floor.Secs, prog.Secs, prog.Kb, menu.Secs, menu.Kb, gnu.Secs, gnu.Kb, gnu1.Secs, gnu1.Kb,
                    Ratio(prog.Secs, best_gnu), Ratio(menu.Secs, best_gnu), Ratio(prog.Secs, floor.Secs), ns,
                    ns / std::log2(static_cast<double>(n)), ok ? "" : "  (OUTPUT WRONG)");
        // For the table, GNU sort's better time stands as the floor: the goal is a share of it, set
        // from a million records on (below that, starting the program is most of its time).
        const std::string what = "file sort against GNU sort's better time";
        const std::string goal = n >= 1000000 ? "<= 0.6 x" : "-";
        Print_Bench_Row(what, n, ok ? prog.Secs : -1, best_gnu, goal, prog.Kb);
        Print_Bench_Row(what + " [menu]", n, ok ? menu.Secs : -1, best_gnu, goal, menu.Kb);
        fs::remove_all(dir);
    }
    fs::remove_all(root);
    return 0;
}
