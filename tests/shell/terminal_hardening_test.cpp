// The built program in a real terminal (tmux) when a list is absurdly large and when the terminal
// goes away while a shell runs: it ends cleanly each time, with the terminal given back.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "terminal.h"

// A 64 GB account list (sparse) behind F2: runtime error 100, the terminal's own screen back; no
// memory exhausted, no abort.
TEST(Terminal_Hardening, AHugeListEndsWithItsRuntimeErrorAndTheTerminalBack)
{
    Tmux_Run t;
    auto books = [](const std::string& dir) {
        Empty_Company(dir);
        for (const char* f : {"Expenses.Dat", "Receipts.Dat", "Creditor.Dat", "Customer.Dat"})
            std::ofstream(dir + "/" + f, std::ios::binary) << "";
        std::ofstream(dir + "/ExpTotal.Dat", std::ios::binary) << std::string(600, '\0');
        for (int m = 1; m <= 12; ++m)
            std::ofstream(dir + "/Expnse" + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat", std::ios::binary)
                << std::string(600, '\0');
        std::ofstream(dir + "/RecTotal.Dat", std::ios::binary) << std::string(78, '\0');
        std::string idx;
        for (int i = 0; i < 12; ++i) idx += "\x0F\x27";
        std::ofstream(dir + "/Expenses.Idx", std::ios::binary) << idx;
        std::ofstream(dir + "/Receipts.Idx", std::ios::binary) << idx;
        std::ofstream(dir + "/Accounts.Dat", std::ios::binary) << "03 Advertising\r\n";
        if (truncate((dir + "/Accounts.Dat").c_str(), 64LL << 30) != 0) {}
    };
    if (!t.Start("ledgerly-huge", books, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Text("A");
    ASSERT_TRUE(t.Wait_For("Enter an Expense transaction")) << t.Screen;
    t.Text("B");
    ASSERT_TRUE(t.Wait_For("Expense Entry Screen")) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Press  F2  for a list of account numbers.")) << t.Screen;
    t.Keys("F2");
    EXPECT_EQ(t.Exit_Code(), "100");
    std::string screen = t.Capture();
    EXPECT_NE(screen.find("Runtime error 100"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Expense Entry Screen"), std::string::npos) << screen;
    t.Stop(::testing::Test::HasFailure());
}

// A hang-up while Shell to DOS runs (the terminal window closed) ends the shell and the program:
// exit code 129, nothing left running, nothing spinning.
TEST(Terminal_Hardening, AHangUpDuringTheShellEndsBoth)
{
    Tmux_Run t;
    // The shell pick runs $SHELL: a plain sh, which reads none of the user's start-up files.
    t.Env = "SHELL=/bin/sh";
    if (!t.Start("ledgerly-hangup", Empty_Company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("D");
    ASSERT_TRUE(t.Wait_For("Shell to DOS")) << t.Screen;
    t.Keys("B");
    ASSERT_TRUE(t.Wait_For("Type EXIT to return to Ledgerly")) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The child shell ignores the hang-up: it must still go.
    t.Text("trap '' HUP TERM; echo $$ > child.pid");
    t.Keys("Enter");
    // The shell has set its trap once it has written its number (on a busy machine that can take
    // longer than any fixed pause).
    for (int tenth = 0; tenth < 100 && access((t.Dir + "/child.pid").c_str(), F_OK) != 0; ++tenth)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string program = t.Program_Pid();
    ASSERT_FALSE(program.empty());
    Shell_Output("kill -HUP " + program);
    EXPECT_EQ(t.Exit_Code(80), "129");
    std::ifstream pid_file(t.Dir + "/child.pid");
    long child = 0;
    pid_file >> child;
    ASSERT_GT(child, 0);
    EXPECT_NE(kill(static_cast<pid_t>(child), 0), 0) << "the shell is still running";
    t.Stop(::testing::Test::HasFailure());
}

// The terminal window closed while Shell to DOS runs: the hang-up reaches the shell, which holds
// the terminal, but not the program. The program must notice that its terminal is gone when it
// next waits, and end, not spin on a terminal that reads nothing for ever.
TEST(Terminal_Hardening, ATerminalClosedDuringTheShellEndsTheProgram)
{
    Tmux_Run t;
    // The shell pick runs $SHELL: a plain sh, which reads none of the user's start-up files.
    t.Env = "SHELL=/bin/sh";
    if (!t.Start("ledgerly-closed", Empty_Company, 5)) GTEST_SKIP() << "needs tmux and the built program";
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Keys("D");
    ASSERT_TRUE(t.Wait_For("Shell to DOS")) << t.Screen;
    t.Keys("B");
    ASSERT_TRUE(t.Wait_For("Type EXIT to return to Ledgerly")) << t.Screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string program = t.Program_Pid();
    ASSERT_FALSE(program.empty());
    const pid_t pid = static_cast<pid_t>(std::stol(program));
    Shell_Output("tmux -S " + t.Socket + " kill-server");
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gone = kill(pid, 0) != 0;
    }
    if (!gone) kill(pid, SIGKILL);
    EXPECT_TRUE(gone) << "the program kept running after its terminal was gone";
    t.Stop(::testing::Test::HasFailure());
}
