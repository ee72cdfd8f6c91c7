/*
 * Runs the program's code without a terminal and lets a test look at what it left behind. SetUp
 * moves into a fresh temporary folder and resets clock, keys, screen and tone log; Type then
 * queues scripted keys, and Run_Headless runs a body until it returns, halts or asks for a key the
 * script doesn't have. Afterwards the screen, tone and file helpers read the state as the run left
 * it. File helpers take paths relative to the current directory, so they depend on SetUp's chdir.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>

#include <unistd.h>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/sound.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "shell/help.h"
#include "shell/spine.h"

void Headless::SetUp()
{
    // A folder in memory where the machine has one: the fault sweeps sync thousands of files, and
    // a sync there costs nothing while it can cost milliseconds on a busy disk.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/ledgerly-test-XXXXXX" : "/tmp/ledgerly-test-XXXXXX";
    // mkdtemp fills in the X's inside tmpl itself and returns a pointer into it, hence the copy
    // into Dir. If it fails, Dir stays empty and TearDown has nothing to remove.
    char* d = mkdtemp(tmpl.data());
    ASSERT_NE(d, nullptr);
    Dir = d;
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    Host_Start(Host_Mode::Headless);
    Clock_Set(1991, 3, 15, 10, 0, 0);
    Clock_Set_Sleep_Hook(nullptr);
    Progress_Use_Fd(STDERR_FILENO);
    Files_Init();
    // Queued keys and logged tones are shared by the tests of one process; leftovers would be
    // typed into, or counted for, this test.
    Keys_Clear();
    Sound_Log.clear();
    Display_Clear(7);
    Display_Cursor = CursorRec{};
    Text_Color(7);
    Text_Background(0);
    Keys_Init();
    Reset_Program_State();
    // What the user's environment and an installed copy would change: the manual viewer, and a
    // manual found outside the test's folder.
    unsetenv("PAGER");
    Installed_Manual_Dir.clear();
}

void Headless::TearDown()
{
    Printer_Close();
    // A failed test keeps its folder so that its files can be looked at.
    if (!Dir.empty() && !HasFailure()) {
        std::string cmd = "rm -rf '" + Dir + "'";
        int rc = std::system(cmd.c_str());
        (void)rc;
    }
}

namespace {
// Maps key names to the scan code that follows a zero byte in the queue. The table is built once,
// on the first call.
const std::map<std::string, int>& Scan_Names()
{
    static const std::map<std::string, int> names = [] {
        std::map<std::string, int> m = {
            {"Home", 71}, {"Up", 72}, {"PgUp", 73}, {"Left", 75}, {"Right", 77}, {"End", 79}, {"Down", 80},
            {"PgDn", 81}, {"Ins", 82}, {"Del", 83}, {"Shift-Tab", 15}, {"Ctrl-Left", 115}, {"Ctrl-Right", 116},
            {"Ctrl-End", 117}, {"Ctrl-PgDn", 118}, {"Ctrl-Home", 119}, {"Ctrl-PgUp", 132}, {"F11", 133},
            {"F12", 134}, {"Alt-BS", 14}, {"Alt-0", 129}, {"Alt--", 130}, {"Alt-=", 131},
        };
        // F1 is 59 and F10 is 68, Shift-F1 is 84, Ctrl-F1 is 94, Alt-F1 is 104. F11 and F12 don't
        // continue these runs, so they stand in the table above.
        for (int i = 1; i <= 10; ++i) {
            m["F" + std::to_string(i)] = 58 + i;
            m["Shift-F" + std::to_string(i)] = 83 + i;
            m["Ctrl-F" + std::to_string(i)] = 93 + i;
            m["Alt-F" + std::to_string(i)] = 103 + i;
        }
        for (int i = 1; i <= 9; ++i) m["Alt-" + std::to_string(i)] = 119 + i;
        const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        int starts[] = {16, 30, 44};
        // A letter's code is its row's start plus its place in the row: Alt-E is 16 + 2 = 18.
        for (int r = 0; r < 3; ++r)
            for (int i = 0; rows[r][i]; ++i) m[std::string("Alt-") + rows[r][i]] = starts[r] + i;
        return m;
    }();
    return names;
}

void Feed_Byte(int b)
{
    uint8_t v = static_cast<uint8_t>(b);
    Keys_Feed(&v, 1);
}
}  // namespace

// Keys are queued as the script is read, so a bad name throws with the keys before it already
// queued.
void Type(const std::string& script)
{
    // Converted first, so that each character is one byte in the loop below.
    std::string s = Cp437(script);
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (static_cast<uint8_t>(c) >= 0x80) {
            // A character beyond ASCII, as the terminal backend queues it.
            Feed_Byte(0);
            Feed_Byte(Char_Scan);
            Feed_Byte(static_cast<uint8_t>(c));
            continue;
        }
        if (c != '{') {
            Feed_Byte(static_cast<uint8_t>(c));
            continue;
        }
        // Tested before the search for a closing brace, or {{ would be read as the start of a key
        // name.
        if (i + 1 < s.size() && s[i + 1] == '{') {
            Feed_Byte('{');
            ++i;
            continue;
        }
        size_t close = s.find('}', i);
        if (close == std::string::npos) throw std::runtime_error("unclosed key name in script");
        std::string name = s.substr(i + 1, close - i - 1);
        // Leaves i on the closing brace; the loop's own step moves past it.
        i = close;
        static const std::map<std::string, int> plain = {{"Enter", 13}, {"Esc", 27}, {"Tab", 9}, {"BS", 8},
                                                         {"Space", 32}};
        // Kept apart from the scan codes because the numbers overlap: 133 is Click here and F11
        // there.
        static const std::map<std::string, int> mouse = {{"Click", 133}, {"RClick", 132}, {"MUp", 128},
                                                         {"MDown", 129}, {"MLeft", 130}, {"MRight", 131}};
        if (auto p = plain.find(name); p != plain.end()) {
            Feed_Byte(p->second);
        } else if (auto m = mouse.find(name); m != mouse.end()) {
            Keys_Feed_Mouse(static_cast<uint8_t>(m->second));
        } else if (auto k = Scan_Names().find(name); k != Scan_Names().end()) {
            Feed_Byte(0);
            Feed_Byte(k->second);
        } else if (name.rfind("Scan ", 0) == 0) {
            Feed_Byte(0);
            Feed_Byte(std::stoi(name.substr(5)));
        } else if (name.rfind("Click ", 0) == 0) {
            // {Click col,row}: a left click with the pointer on that cell.
            size_t comma = name.find(',');
            // For "Click 10,5" the comma is at 8, so the column is the two characters from 6 and
            // the row is what follows the comma.
            Keys_Feed_Mouse(133, std::stoi(name.substr(6, comma - 6)), std::stoi(name.substr(comma + 1)));
        } else if (name.rfind("Wait ", 0) == 0) {
            Keys_Feed_Pause(std::stoi(name.substr(5)));
        } else {
            throw std::runtime_error("unknown key name in script: " + name);
        }
    }
}

RunResult Run(const std::function<void()>& body) { return Run_Headless(body); }

// Sets one of Returned, Script_Ran_Out or Halted. An exception of a type not caught here passes on
// to the caller.
RunResult Run_Headless(const std::function<void()>& body)
{
    RunResult r;
    try {
        body();
        r.Returned = true;
    } catch (const Script_Ended&) {
        r.Script_Ran_Out = true;
    } catch (const Program_Halt& h) {
        r.Halted = true;
        r.Exit_Code = h.Code;
    } catch (const std::bad_alloc& e) {
        // The program's own way out for what nobody expected, as main() takes it.
        r.Halted = true;
        // bad_alloc derives from std::exception, so its handler has to come first to be reached.
        r.Exit_Code = Host_Unexpected(e.what(), true);
    } catch (const std::exception& e) {
        r.Halted = true;
        r.Exit_Code = Host_Unexpected(e.what(), false);
    }
    return r;
}

std::string Row_Text(int row) { return Display_Row_Text(row); }
std::string Screen_Text(int col, int row, int len) { return Display_Text(col, row, len); }
uint8_t Char_At(int col, int row) { return Display_Cell(col, row).Ch; }
uint8_t Attr_At(int col, int row) { return Display_Cell(col, row).Attr; }
int Fg_At(int col, int row) { return Display_Cell(col, row).Attr & 0x0F; }
// Keeps all four high bits: attribute 0x9F gives background 9 and foreground 15.
int Bg_At(int col, int row) { return (Display_Cell(col, row).Attr >> 4) & 0x0F; }

std::string Screen_Dump()
{
    std::string out = "\n";
    for (int r = 1; r <= 25; ++r) {
        char num[8];
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num + Row_Text(r) + "|\n";
    }
    return out;
}

// Counts the tones that follow silence or open the log; hertz 0 accepts any pitch. Tones 800, 600,
// 0, 750, 0 give 2 for 0, 1 for 800 and none for 600, which only continues a beep.
int Beep_Count_At(int hertz)
{
    int n = 0;
    bool sounding = false;
    for (const auto& t : Sound_Log) {
        if (t.Hertz != 0 && !sounding && (hertz == 0 || t.Hertz == hertz)) ++n;
        // Updated for tones of other pitches too, or a later tone of the same beep would count as
        // a start.
        sounding = t.Hertz != 0;
    }
    return n;
}

int Beep_Count() { return Beep_Count_At(0); }

int Tone_Count()
{
    int n = 0;
    for (const auto& t : Sound_Log)
        if (t.Hertz != 0) ++n;
    return n;
}

// A missing file reads as empty, just like one of no bytes; Exists tells them apart.
std::string Read_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The folder must exist already: a failed open goes unreported.
void Write_Bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// True for folders as well as files.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string Printer_Bytes() { return Read_Bytes("LPT1"); }

std::string Random_Bytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Bytes must be separated by blanks: "0639" is read as one number and cut to its low byte, 0x39.
std::string Hex_Bytes(const std::string& hex)
{
    std::string out;
    std::istringstream in(hex);
    std::string tok;
    while (in >> tok) out += static_cast<char>(std::stoi(tok, nullptr, 16));
    return out;
}

std::string To_Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    // Unsigned, so that a byte such as 0xFF prints as FF and isn't sign-extended.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

namespace {
// A file's bytes; for a file too large to hold twice (a sparse gigabyte made to test a size limit)
// its size, its time of change and its first and last bytes stand for it.
std::string Snapshot_Of(const std::filesystem::path& path)
{
    const uintmax_t size = std::filesystem::file_size(path);
    if (size <= (16u << 20)) return Read_Bytes(path.string());
    std::ifstream in(path, std::ios::binary);
    std::string head(65536, '\0'), tail(65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // A change in the middle of a large file shows only through this time.
    const auto changed = std::filesystem::last_write_time(path).time_since_epoch().count();
    return "large file of " + std::to_string(size) + " bytes changed at " + std::to_string(changed) + "\n" + head + tail;
}
}  // namespace

// Keys have no leading "./", as in "DATA/Expenses.Dat". Folders aren't entered themselves, so an
// empty one made or removed goes unseen.
Files_Map Snapshot(bool skip_printer)
{
    Files_Map all;
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
        if (e.is_regular_file() && !(skip_printer && e.path().filename() == "LPT1"))
            all[e.path().lexically_relative(".").string()] = Snapshot_Of(e.path());
    return all;
}

Files_Map Snapshot_Without_Log()
{
    Files_Map m = Snapshot();
    // Removes only the log at the top; one in a subfolder has its path in the key and stays.
    m.erase("Changes.Log");
    return m;
}

// Empty when both are equal. The first pass finds lost and altered files, the second new ones, so
// no name comes twice: A and B against an altered B and a new C gives "A B C ".
std::string Changed(const Files_Map& a, const Files_Map& b)
{
    std::string out;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) out += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out += name + " ";
    return out;
}

const char* Op_Name(Fault_Op op)
{
    switch (op) {
    case Fault_Op::Create: return "create";
    case Fault_Op::Read: return "read";
    case Fault_Op::Write: return "write";
    case Fault_Op::Rename: return "rename";
    case Fault_Op::Short_Write: return "short write";
    case Fault_Op::Not_Regular: return "not a regular file";
    }
    return "?";
}
