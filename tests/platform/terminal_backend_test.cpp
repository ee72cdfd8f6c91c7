// The terminal backend through a real terminal: keys as a terminal sends them, a window made too
// small and big again, and a start without a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <fstream>
#include <iterator>
#include <regex>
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

TEST_F(Terminal_Backend, CharactersOfCodePage437AreTakenTheRestDroppedWholeNeverTakenAsKeys)
{
    // As bytes, é would be F9 and a mouse move, € Ctrl+F5, a mouse move and Alt+Z. é and Ü are
    // code page 437's and are taken; € is not, and goes whole.
    T.Text("Café € Ünal!");
    ASSERT_TRUE(T.Wait_For("Café  Ünal!")) << T.Screen;
    Pause();
    EXPECT_NE(Name_Field().find("Café  Ünal!·"), std::string::npos) << T.Capture();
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

TEST(Terminal_Cursor, InsertIsAnUnderlineOverwriteABlockAndTheTerminalsOwnStyleComesBack)
{
    Tmux_Run t;
    t.Record = true;
    if (!t.Start("ledgerly-cursor")) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Company name")) << t.Screen;
    Pause();
    // The form starts in insert mode.
    std::string start = t.Output();
    EXPECT_NE(start.find("\x1b[4 q"), std::string::npos);
    EXPECT_EQ(start.find("\x1b[2 q"), std::string::npos);

    t.Keys("IC");
    Pause();
    std::string overwrite = t.Output().substr(start.size());
    EXPECT_NE(overwrite.find("\x1b[2 q"), std::string::npos);
    t.Keys("IC");
    Pause();
    std::string insert = t.Output().substr(start.size() + overwrite.size());
    EXPECT_NE(insert.find("\x1b[4 q"), std::string::npos);

    t.Text("Shapes");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("L");
    ASSERT_EQ(t.Exit_Code(), "0");
    // On the way out: the terminal's own cursor style, before its own screen comes back.
    std::string all = t.Output();
    size_t own_style = all.rfind("\x1b[0 q");
    ASSERT_NE(own_style, std::string::npos);
    EXPECT_GT(own_style, all.rfind("\x1b[4 q"));
    EXPECT_GT(own_style, all.rfind("\x1b[2 q"));
    EXPECT_LT(own_style, all.rfind("\x1b[?1049l"));
    t.Stop(::testing::Test::HasFailure());
}

TEST(Terminal_Locale, WithoutUtf8TheFramesAreDrawnWithTheTerminalsLineSet)
{
    Tmux_Run t;
    t.Env = "LANG=C LC_ALL=C";
    auto empty_company = [](const std::string& dir) { Shell_Output("head -c 204 /dev/zero > " + dir + "/Company.NFO"); };
    if (!t.Start("ledgerly-locale", empty_company)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    Pause();
    std::string screen = t.Capture();
    // tmux keeps line-drawing cells as the letters of the set: corners l k m j, lines q and x,
    // diamonds as the grave accent. The marker has an ASCII stand-in.
    EXPECT_NE(screen.find(" lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" x   A  Transaction Menu                     x"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" x  >L  Quit/Return to DOS"), std::string::npos) << screen;
    EXPECT_NE(screen.find("````"), std::string::npos) << screen;
    // ... and they are in the line-drawing set (shift out), not plain letters.
    std::string frame = Line_With(t.Capture_With_Attributes(), "lqqqqqqqqq");
    EXPECT_NE(frame.find("\x0elqqq"), std::string::npos) << frame;
    std::string menu = Line_With(t.Capture_With_Attributes(), "Transaction Menu");
    EXPECT_EQ(menu.find("\x0e"), menu.find("\x0ex")) << menu;
    t.Keys("L");
    EXPECT_EQ(t.Exit_Code(), "0");
    t.Stop(::testing::Test::HasFailure());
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
    std::string screen = Shell_Output(tmux + "capture-pane -p -t mono");
    Shell_Output(tmux + "kill-server 2>/dev/null; rm -rf " + dir);
    ASSERT_FALSE(line.empty());
    // The description's delays ("$<2>" after a reset) are waited out, never shown.
    EXPECT_EQ(screen.find("$<"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" ╒═══"), std::string::npos) << screen;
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

// NO_COLOR starts the program in the monochrome colours: no colour reaches the terminal and the
// highlight stands out in reverse. A TERM the terminfo database lacks starts on the built-in ANSI
// description (in colour) after a one-line notice on standard error.
TEST(Terminal_Start, NoColorIsMonochromeAndAnUnknownTermStartsOnTheBuiltInDescription)
{
    struct Case {
        const char* Name;
        const char* Env;
        bool Colour;
        const char* Notice;
    };
    const Case cases[] = {
        {"colours", "", true, ""},
        {"NO_COLOR", "NO_COLOR=1", false, ""},
        {"NO_COLOR empty is no request", "NO_COLOR=", true, ""},
        {"unknown TERM", "TERM=ledgerly-no-such-terminal", true,
         "Ledgerly: the terminal type \"ledgerly-no-such-terminal\" is not in the terminfo database; using its "
         "built-in ANSI description.\n"},
    };
    // Any foreground or background colour: 30-37, 40-47, 90-97, 100-107, or a 256-colour one.
    const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38;5;[0-9]+|48;5;[0-9]+)(;[0-9;]*)?m");
    auto empty_company = [](const std::string& dir) { Shell_Output("head -c 204 /dev/zero > " + dir + "/Company.NFO"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tmux_Run t;
        t.Env = c.Env;
        t.Wrapper = "sh -c 'exec \\$0 2> err.txt'";
        if (!t.Start("ledgerly-colour", empty_company)) GTEST_SKIP() << "needs tmux and the built program";
        ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
        Pause();
        std::string screen = t.Capture_With_Attributes();
        EXPECT_EQ(std::regex_search(screen, colour), c.Colour) << screen;
        if (!c.Colour) {
            std::string menu = Line_With(screen, "Quit/Return to DOS");
            EXPECT_NE(menu.find("\x1b[7m"), std::string::npos) << "the highlight in reverse: " << menu;
        }
        t.Keys("L");
        EXPECT_EQ(t.Exit_Code(), "0");
        std::ifstream err(t.Dir + "/err.txt");
        std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said, c.Notice);
        t.Stop(::testing::Test::HasFailure());
    }
}
