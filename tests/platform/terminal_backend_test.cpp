// The terminal backend through a real terminal: keys as a terminal sends them, a window made too
// small and big again, and a start without a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "terminal.h"

namespace {

std::string Line_With(const std::string& screen, const std::string& text)
{
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return line;
    return "";
}

std::string Tmux(const Tmux_Run& t, const std::string& args)
{
    std::string out = Shell_Output("tmux -S " + t.Socket + " " + args + " 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

// A fresh folder has no company information, so its entry form comes up with the cursor in the
// company name.
class Terminal_Backend : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!T.Start("ledgerly-backend")) GTEST_SKIP() << "needs tmux and the built program";
        ASSERT_TRUE(T.Wait_For("Company name")) << T.Screen;
    }
    void TearDown() override { T.Stop(HasFailure()); }
    std::string Name_Field() { return Line_With(T.Capture(), "Company name"); }
    Tmux_Run T;
};

TEST_F(Terminal_Backend, KeysThatAreNoTextLeaveTheTypingAlone)
{
    T.Text("Ab");
    T.Keys("C-Space");   // Ctrl+Space: thrown away, the next key is a key of its own
    T.Text("x");
    T.Keys("M-BSpace");  // Alt+Backspace: thrown away, never an Esc that ends the form
    T.Text("y");
    T.Keys("S-F11 C-F12 M-Up");
    T.Text("z");
    ASSERT_TRUE(T.Wait_For("Abxyz")) << T.Screen;
    Pause();
    EXPECT_NE(Name_Field().find("Abxyz·"), std::string::npos) << T.Capture();
}

TEST_F(Terminal_Backend, CharactersBeyondAsciiAreDroppedWholeNotTakenAsKeys)
{
    // As bytes, é would be F9 and a mouse move, € Ctrl+F5, a mouse move and Alt+Z.
    T.Text("Café € Ünal!");
    ASSERT_TRUE(T.Wait_For("Caf  nal!")) << T.Screen;
    Pause();
    EXPECT_NE(Name_Field().find("Caf  nal!·"), std::string::npos) << T.Capture();
}

TEST_F(Terminal_Backend, AWindowTooSmallShowsWhyAndTheFormComesBackWithItsCursor)
{
    ASSERT_EQ(Tmux(T, "display -p -t lt '#{cursor_flag}'"), "1");
    Tmux(T, "resize-window -t lt -x 60 -y 20");
    ASSERT_TRUE(T.Wait_For("Make the window larger")) << T.Screen;
    EXPECT_NE(T.Screen.find("of at least 80 x 25."), std::string::npos) << T.Screen;
    EXPECT_NE(T.Screen.find("This one is 60 x 20."), std::string::npos) << T.Screen;
    EXPECT_EQ(Tmux(T, "display -p -t lt '#{cursor_flag}'"), "0");

    Tmux(T, "resize-window -t lt -x 80 -y 25");
    ASSERT_TRUE(T.Wait_For("Company name")) << T.Screen;
    Pause();
    EXPECT_EQ(T.Screen.find("Make the window larger"), std::string::npos) << T.Screen;
    EXPECT_EQ(Tmux(T, "display -p -t lt '#{cursor_flag}'"), "1");
}

TEST(Terminal_Start, ATerminalWithoutColoursShowsTheHighlightInReverse)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin || Shell_Output("command -v tmux").empty()) GTEST_SKIP() << "needs tmux and the built program";
    std::string dir = Shell_Output("mktemp -d");
    dir.erase(dir.find_last_not_of('\n') + 1);
    Shell_Output("head -c 204 /dev/zero > " + dir + "/Company.NFO");
    const std::string tmux = "tmux -S " + dir + "/tmux.sock ";
    Shell_Output(tmux + "-f /dev/null new-session -d -s mono -x 80 -y 25 \"cd " + dir + " && TERM=vt100 " + bin +
                 "; sleep 5\"");
    std::string line;
    for (int i = 0; i < 50 && line.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        line = Line_With(Shell_Output(tmux + "capture-pane -p -e -t mono"), "Quit/Return to DOS");
    }
    Shell_Output(tmux + "kill-server 2>/dev/null; rm -rf " + dir);
    ASSERT_FALSE(line.empty());
    // Reverse video from the marker on: the highlighted pick stands out.
    size_t marker = line.find("►");
    ASSERT_NE(marker, std::string::npos) << line;
    EXPECT_NE(line.rfind("\x1b[7m", marker), std::string::npos) << line;
}

TEST(Terminal_Start, WithoutATerminalTheProgramSaysSoAndEnds)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin) GTEST_SKIP() << "needs the built program";
    // timeout only guards the suite against a program that would wait for ever.
    std::string out = Shell_Output("d=$(mktemp -d) && cd \"$d\" && timeout 20 " + std::string(bin) +
                                   " </dev/null 2>&1; echo \"rc=$?\"; rm -rf \"$d\"");
    EXPECT_NE(out.find("must be started in a terminal"), std::string::npos) << out;
    EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
}

}  // namespace
