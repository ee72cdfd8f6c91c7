#include "terminal.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

std::string Drain(int fd)
{
    std::string got;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

std::string Shell_Output(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

namespace {
// The sanitizer's options of this run with its leak check at exit turned off.
std::string Leak_Check_Off()
{
    const char* now = std::getenv("ASAN_OPTIONS");
    return (now && *now ? std::string(now) + ":" : std::string()) + "detect_leaks=0";
}
}  // namespace

std::string Faketime_Preload(const std::string& faketime)
{
    std::string lib = Shell_Output("ls /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 "
                                   "/usr/local/lib/faketime/libfaketime.so.1 2>/dev/null | head -n 1");
    lib = lib.substr(0, lib.find('\n'));
    return lib.empty() ? "" : "LD_PRELOAD=" + lib + " FAKETIME='" + faketime + "'";
}

void Empty_Company(const std::string& dir)
{
    std::ofstream(dir + "/Company.NFO", std::ios::binary) << std::string(204, '\0');
}

bool Tmux_Run::Start(const std::string& prefix, const std::function<void(const std::string& dir)>& prepare,
                     int linger)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin || Shell_Output("command -v tmux").empty()) return false;
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    Dir = mkdtemp(tmpl.data());
    Socket = Dir + "/tmux.sock";
    if (prepare) prepare(Dir);
    // HOME is the test's folder: a shell started from the program reads none of the user's start-up
    // files (a slow or half-written one would decide the test), and a killed shell leaves nothing
    // behind in the user's home.
    // The leak checker is left off in the program the pane runs: its check at exit, begun as the
    // pane's terminal went away with the tmux server, could hang spinning and outlive the test run.
    // The leak checker still runs over every in-process test.
    // A recorded run starts only once the recording is on, so its first screen is recorded whole.
    std::string wait = Record ? "while [ ! -f go ]; do sleep 0.05; done; " : "";
    std::string cmd = "tmux -S " + Socket + " -f /dev/null new-session -d -s lt -x 80 -y 25 \"cd " + Dir + " && " +
                      (Prelude.empty() ? "" : Prelude + "; ") + wait + "TERM=xterm-256color HOME=" + Dir + " ASAN_OPTIONS=" + Leak_Check_Off() + " " + Env + " " +
                      Wrapper + " " + bin + "; echo \\$? > " + Dir + "/rc; sleep " +
                      std::to_string(linger) + "\"";
    if (std::system(cmd.c_str()) != 0) return false;
    if (Record) {
        Shell_Output("tmux -S " + Socket + " pipe-pane -o -t lt 'cat >> " + Dir + "/output.bytes'");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream(Dir + "/go") << "";
    }
    return true;
}

void Tmux_Run::Keys(const std::string& keys) { Shell_Output("tmux -S " + Socket + " send-keys -t lt " + keys); }

void Tmux_Run::Text(const std::string& text)
{
    Shell_Output("tmux -S " + Socket + " send-keys -t lt -l '" + text + "'");
}

std::string Tmux_Run::Capture()
{
    Screen = Shell_Output("tmux -S " + Socket + " capture-pane -p -t lt 2>/dev/null");
    return Screen;
}

std::string Tmux_Run::Capture_With_Attributes()
{
    return Shell_Output("tmux -S " + Socket + " capture-pane -p -e -t lt 2>/dev/null");
}

std::string Tmux_Run::Output()
{
    std::ifstream in(Dir + "/output.bytes", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Tmux_Run::Wait_For(const std::string& text, int tenths)
{
    for (int i = 0; i < tenths; ++i) {
        if (Capture().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string Tmux_Run::Exit_Code(int tenths)
{
    std::string rc;
    for (int i = 0; i < tenths && rc.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(Dir + "/rc");
        std::getline(in, rc);
    }
    return rc;
}

namespace {
std::string Without_Final_Newlines(std::string text)
{
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}
}  // namespace

std::string Tmux_Run::Pane_Pid()
{
    return Without_Final_Newlines(Shell_Output("tmux -S " + Socket + " display -p -t lt '#{pane_pid}'"));
}

std::string Tmux_Run::Program_Pid()
{
    const std::string pane = Pane_Pid();
    return pane.empty() ? "" : Without_Final_Newlines(Shell_Output("pgrep -P " + pane + " -f ledgerly"));
}

void Tmux_Run::Stop(bool keep_dir)
{
    Shell_Output("tmux -S " + Socket + " kill-server 2>/dev/null");
    if (!keep_dir && !Dir.empty()) Shell_Output("rm -rf '" + Dir + "'");
}
