// The headless test harness: a fresh temporary current directory per test, the fake clock
// (Friday March 15, 1991, 10:00:00), scripted keys, screen cells, recorded tones, printer bytes
// and the exit code.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"

// Fixture: derive test suites from it (TEST_F(Headless, ...) or class X : public Headless).
class Headless : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Dir;   // the test's own current directory
};

// Appends keys to the script. Plain characters stand for themselves; names in braces:
// {Enter} {Esc} {Tab} {BS} {Space} {F1}..{F12} {Home} {End} {Up} {Down} {Left} {Right} {PgUp} {PgDn}
// {Ins} {Del} {Shift-Tab} {Alt-A}..{Alt-Z} {Alt-1}..{Alt-0} {Ctrl-Left} {Ctrl-Right} {Ctrl-Home}
// {Ctrl-End} {Ctrl-PgUp} {Ctrl-PgDn} {Shift-F1}.. {Ctrl-F1}.. {Alt-F1}.. {Alt-BS} (thrown away by the reader),
// {Scan N} (a zero and scan code N), {Wait N} (N seconds pass on the fake clock), {Click} {RClick}
// {Click col,row} (a left click with the pointer on that cell)
// {MUp} {MDown} {MLeft} {MRight} (mouse codes), {{ for a literal brace.
void Type(const std::string& script);

// How a run ended.
struct RunResult {
    bool Returned = false;      // the body returned normally
    bool Script_Ran_Out = false;// it waited for a key after the script ended
    bool Halted = false;        // Halt was called (Quit, fatal form error, runtime error)
    int Exit_Code = 0;          // with Halted
};
// Runs body; a wait on an empty key script ends the run (the state stays as it was then).
// Inside a TEST_F body call it Run_Headless (a bare Run there names gtest's own Test::Run).
RunResult Run_Headless(const std::function<void()>& body);
RunResult Run(const std::function<void()>& body);   // the same, for use outside fixtures (or as ::Run)

// Screen access (1-based). Text is returned as UTF-8 so tests can write the box characters.
std::string Row_Text(int row);
std::string Screen_Text(int col, int row, int len);
uint8_t Char_At(int col, int row);
uint8_t Attr_At(int col, int row);
int Fg_At(int col, int row);
int Bg_At(int col, int row);
// Dumps the screen (for failing tests' messages).
std::string Screen_Dump();

// Tones: how many beeps were sounded (a beep is a run of tones ended by silence: the error beep's
// 800 and 600 Hz, or a field's 750 Hz), how many of them began at a given pitch, and tones in all.
int Beep_Count();
int Beep_Count_At(int hertz);
int Tone_Count();

// Files in the current directory.
std::string Read_Bytes(const std::string& path);
void Write_Bytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
std::string Printer_Bytes();   // what went to the printer so far
// n bytes of noise, the same for the same seed: files damaged beyond any layout.
std::string Random_Bytes(size_t n, unsigned seed);
// Bytes from a hex text such as "06 39 31".
std::string Hex_Bytes(const std::string& hex);
std::string To_Hex(const std::string& bytes);

// Every file below the current directory, by its path, with its bytes (the printer's output left
// out with skip_printer), and the names that differ between two such snapshots.
using Files_Map = std::map<std::string, std::string>;
Files_Map Snapshot(bool skip_printer = false);
// The same without the change log, which grows with every change (and its undo) and is read as a log.
Files_Map Snapshot_Without_Log();
std::string Changed(const Files_Map& a, const Files_Map& b);
// "create", "read", "write", "rename", "short write" or "not a regular file", for messages of failure sweeps.
const char* Op_Name(Fault_Op op);

// A helper process that runs body, then waits until it is told to end (a byte on its pipe or the
// pipe closed). Its id, and the write end that ends it.
struct Other_Copy {
    pid_t Pid = -1;
    int Tell = -1;
    template <typename Body>
    void Start(Body body)
    {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) {
            ADD_FAILURE() << "no pipe for the other process";
            return;
        }
        Pid = fork();
        if (Pid == 0) {
            close(ready[0]);
            close(go[1]);
            body();
            char c = 1;
            if (write(ready[1], &c, 1) != 1) _exit(2);
            if (read(go[0], &c, 1) < 0) _exit(3);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        char c;
        if (read(ready[0], &c, 1) != 1) ADD_FAILURE() << "the other process did not get ready";
        close(ready[0]);
        Tell = go[1];
    }
    void End()
    {
        if (Tell >= 0) close(Tell);
        Tell = -1;
        if (Pid > 0) waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    // Another copy of the program holding the books lock on dir until End.
    void Hold_Lock(const std::string& dir)
    {
        Start([dir] {
            static DirLock lock;
            long holder = 0;
            if (Dir_Try_Lock(lock, dir, holder) != Lock_Result::Held) _exit(4);
        });
    }
    ~Other_Copy() { End(); }
};
