// The built program in a real terminal: tmux at 80 x 25 in a fresh folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "terminal.h"

namespace {
std::string Clock_Line(const std::string& screen)
{
    size_t start = 0;
    for (int line = 0; line < 2 && start != std::string::npos; ++line) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}
}  // namespace

TEST(Terminal, MainMenuClockAndQuit)
{
    Tmux_Run t;
    auto empty_company = [](const std::string& dir) {
        std::ofstream(dir + "/Company.NFO", std::ios::binary) << std::string(204, '\0');
    };
    if (!t.Start("ledgerly-tmux", empty_company)) GTEST_SKIP() << "needs tmux and the built program";

    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    EXPECT_NE(t.Screen.find("►L  Quit/Return to DOS"), std::string::npos) << t.Screen;
    std::string first_clock = Clock_Line(t.Screen);
    bool changed = false;
    for (int i = 0; i < 30 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        changed = Clock_Line(t.Capture()) != first_clock;
    }
    EXPECT_TRUE(changed) << "the clock did not move: " << first_clock;

    t.Keys("L");
    EXPECT_EQ(t.Exit_Code(), "0");
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal, TerminationSignalEndsThroughTheCleanWayOut)
{
    Tmux_Run t;
    auto empty_company = [](const std::string& dir) {
        std::ofstream(dir + "/Company.NFO", std::ios::binary) << std::string(204, '\0');
    };
    if (!t.Start("ledgerly-signal", empty_company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    std::string pane = Shell_Output("tmux -S " + t.Socket + " display -p -t lt '#{pane_pid}'");
    pane.erase(pane.find_last_not_of('\n') + 1);
    Shell_Output("pkill -TERM -P " + pane);
    EXPECT_EQ(t.Exit_Code(), "143");
    // The terminal's own screen is back (a killed program would leave the menu on the screen).
    EXPECT_EQ(t.Capture().find("Quit/Return to DOS"), std::string::npos) << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}
