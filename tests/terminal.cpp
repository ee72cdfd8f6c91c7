#include "terminal.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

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

bool Tmux_Run::Start(const std::string& prefix, const std::function<void(const std::string& dir)>& prepare,
                     int linger)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin || Shell_Output("command -v tmux").empty()) return false;
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    Dir = mkdtemp(tmpl.data());
    Socket = Dir + "/tmux.sock";
    if (prepare) prepare(Dir);
    std::string cmd = "tmux -S " + Socket + " -f /dev/null new-session -d -s lt -x 80 -y 25 \"cd " + Dir +
                      " && TERM=xterm-256color " + bin + "; echo \\$? > " + Dir + "/rc; sleep " + std::to_string(linger) + "\"";
    return std::system(cmd.c_str()) == 0;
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

void Tmux_Run::Stop(bool keep_dir)
{
    Shell_Output("tmux -S " + Socket + " kill-server 2>/dev/null");
    if (!keep_dir && !Dir.empty()) Shell_Output("rm -rf '" + Dir + "'");
}
