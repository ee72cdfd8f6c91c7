// Driving the built program in a real terminal: a private tmux server at 80 x 25 in a fresh folder.
#pragma once
#include <functional>
#include <string>

// Everything that can be read from fd now (a pseudo-terminal's or a pipe's end set not to block).
std::string Drain(int fd);

// Runs a shell command and returns what it printed.
std::string Shell_Output(const std::string& cmd);

// Variable assignments that run a program under the fake clock library ("LD_PRELOAD=... FAKETIME='...'",
// faketime being one of its settings: "@2026-12-31 23:59:57", "+0 x200"); "" when the library is
// missing. The library is preloaded as such rather than through the faketime wrapper, which names a
// semaphore after its process id and refuses to start when an earlier run left one of that number.
std::string Faketime_Preload(const std::string& faketime);

// A blank company record in dir: the program starts at the main menu, not the company form.
void Empty_Company(const std::string& dir);

struct Tmux_Run {
    std::string Dir;      // the fresh folder the program runs in
    std::string Socket;   // the private tmux server's socket
    std::string Screen;   // the pane as last captured
    // Set before Start: variable assignments for the program's environment ("LC_ALL=C"), and
    // whether every byte the program writes is recorded from its very start (read with Output).
    std::string Env;
    bool Record = false;
    // A command run in the pane before the program (it leaves the terminal's own screen behind).
    std::string Prelude;
    // A command put in front of the program ("faketime '2026-12-31 23:59:57'").
    std::string Wrapper;

    // Makes the folder, lets prepare put files there, then starts the program. False when tmux or
    // the built program (LEDGERLY_BIN) is missing.
    // With linger the pane stays open that many seconds after the program ends, to be looked at.
    bool Start(const std::string& prefix, const std::function<void(const std::string& dir)>& prepare = nullptr,
               int linger = 0);
    void Keys(const std::string& keys);   // tmux key names ("Enter", "F10", "Up")
    void Text(const std::string& text);   // literal text
    std::string Capture();
    // The pane with its attributes as escape sequences (tmux's capture-pane -e).
    std::string Capture_With_Attributes();
    // What the program wrote so far (Record only).
    std::string Output();
    // Waits up to tenths / 10 seconds for text on the pane.
    bool Wait_For(const std::string& text, int tenths = 50);
    // Waits for the program to end; its exit code as text ("" when it did not end).
    std::string Exit_Code(int tenths = 50);
    // The process ids of the pane's shell and of the program it runs ("" when not found).
    std::string Pane_Pid();
    std::string Program_Pid();
    // Stops the server; the folder goes too unless keep_dir.
    void Stop(bool keep_dir);
};
