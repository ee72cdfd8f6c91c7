// The built program in a real terminal: tmux at 80 x 25 in a fresh folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "terminal.h"
#include "year_books.h"

namespace {
// Row row (1-based) of a captured pane; "" past its end.
std::string Row(const std::string& screen, int row)
{
    size_t start = 0;
    for (int line = 1; line < row && start != std::string::npos; ++line) {
        start = screen.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return screen.substr(start, screen.find('\n', start) - start);
}

// The row the main screen's clock runs on.
std::string Clock_Line(const std::string& screen) { return Row(screen, 3); }
}  // namespace

TEST(Terminal, MainMenuClockAndQuit)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-tmux", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";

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
    if (!t.Start("ledgerly-signal", Empty_Company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    Shell_Output("pkill -TERM -P " + t.Pane_Pid());
    EXPECT_EQ(t.Exit_Code(), "143");
    // The terminal's own screen is back (a killed program would leave the menu on the screen).
    EXPECT_EQ(t.Capture().find("Quit/Return to DOS"), std::string::npos) << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}

// Quit ends as termination does: the terminal's own screen back, its cursor shown.
TEST(Terminal, QuitSignalEndsThroughTheCleanWayOut)
{
    Tmux_Run t;
    t.Record = true;
    if (!t.Start("ledgerly-quit", Empty_Company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    const std::string pid = t.Program_Pid();
    ASSERT_FALSE(pid.empty());
    Shell_Output("kill -QUIT " + pid);
    EXPECT_EQ(t.Exit_Code(), "131");
    EXPECT_EQ(t.Capture().find("Quit/Return to DOS"), std::string::npos) << t.Screen;
    std::string out = t.Output();
    EXPECT_GT(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25l"));
    t.Stop(::testing::Test::HasFailure());
}

// Stopped from outside, the program gives the terminal back (its own screen, a visible cursor);
// continued, it takes the terminal again and draws the whole screen, and carries on.
TEST(Terminal, AStopGivesTheTerminalBackAndContinuingRedrawsEverything)
{
    Tmux_Run t;
    t.Record = true;
    if (!t.Start("ledgerly-stop", Empty_Company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    const std::string pid = t.Program_Pid();
    ASSERT_FALSE(pid.empty());
    Shell_Output("kill -TSTP " + pid);
    bool stopped = false;
    for (int i = 0; i < 50 && !stopped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stopped = Shell_Output("ps -o stat= -p " + pid).find('T') != std::string::npos;
    }
    ASSERT_TRUE(stopped) << "the program did not stop";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(t.Capture().find("Quit/Return to DOS"), std::string::npos) << t.Screen;
    std::string out = t.Output();
    EXPECT_GT(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25l"));
    const size_t at_stop = out.size();

    Shell_Output("kill -CONT " + pid);
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    EXPECT_NE(t.Screen.find("►L  Quit/Return to DOS"), std::string::npos) << t.Screen;
    // Every row is drawn again, not only what changed while it was stopped.
    EXPECT_GT(t.Output().size() - at_stop, 1500u);
    t.Keys("L");
    EXPECT_EQ(t.Exit_Code(), "0");
    t.Stop(::testing::Test::HasFailure());
}

namespace {
// Bytes as a terminal sends them, written into the pane's input.
void Send_Bytes(const Tmux_Run& t, const std::string& bytes)
{
    std::string hex;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        hex += buf;
    }
    Shell_Output("tmux -S " + t.Socket + " send-keys -t lt -H " + hex);
}
}  // namespace

TEST(Terminal, AClickOnTheFourthPickChoosesItAtOnce)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-click", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    std::string row = Row(t.Screen, 13);
    size_t at = row.find("D  Miscellaneous Features Menu");
    ASSERT_NE(at, std::string::npos) << t.Screen;
    int col = 0;
    for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    // A middle click first: it does nothing and holds nothing back (the clock goes on).
    Send_Bytes(t, "\x1b[<1;70;5M");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Send_Bytes(t, "\x1b[<1;70;5m");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string clock = Clock_Line(t.Capture());
    bool moving = false;
    for (int i = 0; i < 25 && !moving; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        moving = Clock_Line(t.Capture()) != clock;
    }
    EXPECT_TRUE(moving) << "the clock stood still after a middle click: " << clock;
    // Press and, 50 ms later, release, as a terminal reports a click (the cell 1-based).
    std::string cell = std::to_string(col + 6) + ";13";
    Send_Bytes(t, "\x1b[<0;" + cell + "M");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Send_Bytes(t, "\x1b[<0;" + cell + "m");
    // No other key: the submenu comes at once.
    EXPECT_TRUE(t.Wait_For("Shell to DOS", 15)) << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}

// Over a slow link the press and the release of a click can arrive in one read, which the
// terminal library hands over as a single "clicked" event: it chooses the pick all the same.
TEST(Terminal, AClickWhosePressAndReleaseArriveTogetherChoosesItsPick)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-click1", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    std::string row = Row(t.Screen, 13);
    size_t at = row.find("D  Miscellaneous Features Menu");
    ASSERT_NE(at, std::string::npos) << t.Screen;
    int col = 0;
    for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    std::string cell = std::to_string(col + 6) + ";13";
    Send_Bytes(t, "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
    EXPECT_TRUE(t.Wait_For("Shell to DOS", 15)) << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal, TheColourScreensHaveNoClock)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-colours", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("H");
    ASSERT_TRUE(t.Wait_For("Change Screen Colors")) << t.Screen;
    t.Keys("A");
    ASSERT_TRUE(t.Wait_For("Colors for normal screens")) << t.Screen;
    t.Keys("A");
    ASSERT_TRUE(t.Wait_For("Press the arrow keys")) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::string line = Row(t.Capture(), 3);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(line, "Up      = Normal screen foreground color") << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal, AClockThatCrossesMidnightLeavesNothingBehindAndTheDateFollows)
{
    const std::string fake_clock = Faketime_Preload("@2026-12-31 23:59:57");
    if (fake_clock.empty()) GTEST_SKIP() << "needs libfaketime";
    Tmux_Run t;
    t.Wrapper = fake_clock;
    if (!t.Start("ledgerly-midnight", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("11:59:5")) << t.Screen;
    EXPECT_NE(Row(t.Screen, 2).find("Thursday December 31, 2026"), std::string::npos) << t.Screen;
    ASSERT_TRUE(t.Wait_For("0:00:0", 60)) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string screen = t.Capture();
    EXPECT_NE(Row(screen, 2).find("Friday January 1, 2027"), std::string::npos) << screen;
    std::string clock = Row(screen, 3);
    EXPECT_NE(clock.find(" a.m. "), std::string::npos) << clock;
    EXPECT_EQ(clock.find("m.."), std::string::npos) << clock;
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal, AMissingManualShowsTheMissingFileBox)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-manual", Empty_Company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("K");
    ASSERT_TRUE(t.Wait_For("Read or browse the manual")) << t.Screen;
    t.Keys("A");
    ASSERT_TRUE(t.Wait_For("Bad or Missing file.")) << t.Screen;
    EXPECT_EQ(t.Screen.find("Loading the documentation"), std::string::npos) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Read or browse the manual")) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(t.Capture().find("Bad or Missing file."), std::string::npos) << t.Screen;
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal, AShellGetsTheTerminalsOwnCursorAndQuitBringsBackTheTerminalsScreenNotTheShells)
{
    Tmux_Run t;
    // The shell pick runs $SHELL: a plain sh, which reads none of the user's start-up files.
    t.Env = "SHELL=/bin/sh";
    t.Prelude = "echo BEFORE-LEDGERLY";
    t.Record = true;
    // A fresh folder: the company form (with its cursor style) comes first.
    if (!t.Start("ledgerly-shell", nullptr, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Company name")) << t.Screen;
    t.Text("Shell Co");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("D");
    ASSERT_TRUE(t.Wait_For("Shell to DOS")) << t.Screen;
    t.Keys("B");
    ASSERT_TRUE(t.Wait_For("Type EXIT to return to Ledgerly")) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.Text("echo CHILD-MARK; exit 0");
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Show Calendar")) << t.Screen;
    t.Keys("F");   // Return to Main Menu, after Import a bank statement
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("L");
    ASSERT_EQ(t.Exit_Code(), "0");
    std::string screen = t.Capture();
    EXPECT_NE(screen.find("BEFORE-LEDGERLY"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("CHILD-MARK"), std::string::npos) << screen;

    // Before the shell: the terminal's own cursor style and a visible cursor.
    std::string out = t.Output();
    size_t child = out.find("CHILD-MARK");
    ASSERT_NE(child, std::string::npos);
    std::string before = out.substr(0, child);
    ASSERT_NE(before.rfind("\x1b[4 q"), std::string::npos);
    EXPECT_GT(before.rfind("\x1b[0 q"), before.rfind("\x1b[4 q"));
    EXPECT_GT(before.rfind("\x1b[?25h"), before.rfind("\x1b[?25l"));
    t.Stop(::testing::Test::HasFailure());
}

// A letter beyond ASCII typed into a field cannot be stored as a key: it rings the bell rather
// than vanishing unnoticed, and the field keeps what was typed around it.
TEST(Terminal, ALetterOfCodePage437IsTakenAndOneBeyondItRingsTheBell)
{
    Tmux_Run t;
    t.Env = "LC_ALL=C.UTF-8";
    t.Record = true;
    if (!t.Start("ledgerly-letter")) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Your Company Information")) << t.Screen;
    t.Text("AB");
    ASSERT_TRUE(t.Wait_For("AB")) << t.Screen;
    const std::string before = t.Output();
    const auto bells_before = std::count(before.begin(), before.end(), '\a');
    t.Text("\xC3\x89" "C");   // É
    ASSERT_TRUE(t.Wait_For("AB\xC3\x89" "C")) << t.Screen;
    std::string out = t.Output();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), bells_before);
    t.Text("\xE2\x82\xAC" "D");   // the euro sign: no byte of the code page holds it
    ASSERT_TRUE(t.Wait_For("AB\xC3\x89" "CD")) << t.Screen;
    out = t.Output();
    EXPECT_GT(std::count(out.begin(), out.end(), '\a'), bells_before);
    t.Stop(::testing::Test::HasFailure());
}

// The year chart in the terminal: block characters and its axis as the frames are drawn, from the
// character set of a UTF-8 locale, or from the terminal's line-drawing set under LC_ALL=C (which
// has no half block: a half step is drawn whole there).
TEST(Terminal, TheYearChartDrawsItsBarsAndAxisAsTheFramesAreDrawn)
{
    struct Case {
        const char* Env;
        const char* Top, *Base, *Axis;
    };
    const Case cases[] = {
        {"LC_ALL=C.UTF-8", "   5000│                               ██",
         "       │ ▄▄▄▄  ▄▄██  ▄▄    ▄▄    ▄▄    ████  ▄▄    ▄▄          ▄▄    ▄▄    ▄▄",
         "      0└────────────────────────────────────────────────────────────────────────"},
        {"LC_ALL=C", "   5000x                               ##",
         "       x ####  ####  ##    ##    ##    ####  ##    ##          ##    ##    ##",
         "      0mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"},
    };
    for (const Case& c : cases) {
        Tmux_Run t;
        t.Env = c.Env;
        auto prepare = [](const std::string& dir) {
            Empty_Company(dir);
            Write_Year(dir, Small_Year());
        };
        if (!t.Start("ledgerly-chart", prepare)) GTEST_SKIP() << "needs tmux and the built program";
        ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
        t.Keys("B");
        ASSERT_TRUE(t.Wait_For("to Screen")) << t.Screen;
        t.Keys("A");
        ASSERT_TRUE(t.Wait_For("Year at a glance")) << t.Screen;
        t.Keys("J");
        ASSERT_TRUE(t.Wait_For("Tab: beside the year before")) << t.Screen;
        auto row = [&](int r) {
            std::string line = Row(t.Screen, r);
            line.erase(line.find_last_not_of(' ') + 1);
            return line;
        };
        EXPECT_EQ(row(3), c.Top) << c.Env << "\n" << t.Screen;
        EXPECT_EQ(row(16), c.Base) << c.Env;
        EXPECT_EQ(row(17), c.Axis) << c.Env;
        t.Keys("Escape");
        ASSERT_TRUE(t.Wait_For("Screen Reports Menu")) << t.Screen;
        t.Stop(::testing::Test::HasFailure());
    }
}
