// The built program in a real terminal: tmux at 80 x 25 in a fresh folder.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {
std::string Shell(const std::string& cmd)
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

bool Wait_For(const std::string& socket, const std::string& text, int tenths, std::string& screen)
{
    for (int i = 0; i < tenths; ++i) {
        screen = Shell("tmux -S " + socket + " capture-pane -p -t lt 2>/dev/null");
        if (screen.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string Clock_Line(const std::string& screen)
{
    size_t start = 0;
    for (int line = 0; line < 2 && start != std::string::npos; ++line) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}
}  // namespace

TEST(Terminal, MainMenuClockAndQuit)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin || Shell("command -v tmux").empty()) GTEST_SKIP() << "needs tmux and the built program";
    char tmpl[] = "/tmp/ledgerly-tmux-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::ofstream(dir + "/Company.NFO", std::ios::binary) << std::string(204, '\0');
    std::string socket = dir + "/tmux.sock";
    std::string rc_file = dir + "/rc";
    std::string cmd = "tmux -S " + socket + " -f /dev/null new-session -d -s lt -x 80 -y 25 \"cd " + dir +
                      " && TERM=xterm-256color " + bin + "; echo \\$? > " + rc_file + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::string screen;
    ASSERT_TRUE(Wait_For(socket, "Quit/Return to DOS", 50, screen)) << screen;
    EXPECT_NE(screen.find("►L  Quit/Return to DOS"), std::string::npos) << screen;
    std::string first_clock = Clock_Line(screen);
    bool changed = false;
    for (int i = 0; i < 30 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        screen = Shell("tmux -S " + socket + " capture-pane -p -t lt");
        changed = Clock_Line(screen) != first_clock;
    }
    EXPECT_TRUE(changed) << "the clock did not move: " << first_clock;

    std::system(("tmux -S " + socket + " send-keys -t lt L").c_str());
    std::string rc;
    for (int i = 0; i < 50 && rc.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(rc_file);
        std::getline(in, rc);
    }
    std::system(("tmux -S " + socket + " kill-server 2>/dev/null").c_str());
    EXPECT_EQ(rc, "0");
    std::system(("rm -rf " + dir).c_str());
}
