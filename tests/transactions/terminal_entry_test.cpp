// One expense entered through the built program in a real terminal (tmux, 80 x 25), from a
// fresh folder to the bytes on disk.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

struct Tmux {
    std::string Socket;
    std::string Screen;

    void Keys(const std::string& keys) { Shell("tmux -S " + Socket + " send-keys -t lt " + keys); }
    // Literal text (no key names).
    void Text(const std::string& text) { Shell("tmux -S " + Socket + " send-keys -t lt -l '" + text + "'"); }
    bool Wait_For(const std::string& text, int tenths = 50)
    {
        for (int i = 0; i < tenths; ++i) {
            Screen = Shell("tmux -S " + Socket + " capture-pane -p -t lt 2>/dev/null");
            if (Screen.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

std::string File_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

std::string Str_Field(const std::string& text, size_t n)
{
    return std::string(1, static_cast<char>(text.size())) + text + std::string(n - text.size(), '\0');
}
}  // namespace

TEST(Terminal_Entry, ExpenseWithPicksFromAFreshFolderToTheDisk)
{
    const char* bin = std::getenv("LEDGERLY_BIN");
    if (!bin || Shell("command -v tmux").empty()) GTEST_SKIP() << "needs tmux and the built program";
    char tmpl[] = "/tmp/ledgerly-entry-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    Tmux t{dir + "/tmux.sock", ""};
    std::string rc_file = dir + "/rc";
    std::string cmd = "tmux -S " + t.Socket + " -f /dev/null new-session -d -s lt -x 80 -y 25 \"cd " + dir +
                      " && TERM=xterm-256color " + bin + "; echo \\$? > " + rc_file + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // No company information yet: its screen comes first. Name, then Up to the data directory.
    ASSERT_TRUE(t.Wait_For("Your Company Information")) << t.Screen;
    t.Text("Test Co");
    t.Keys("Up");
    t.Text("C:\\DATA");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;

    // SetUp, a new account year, nothing kept.
    t.Text("H");
    ASSERT_TRUE(t.Wait_For("Start a NEW account year")) << t.Screen;
    t.Text("B");
    ASSERT_TRUE(t.Wait_For("Do you wish to continue?")) << t.Screen;
    t.Text("Y");
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("ARE YOU SURE")) << t.Screen;
    t.Text("Y");
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("keep your existing")) << t.Screen;
    t.Keys("Enter Enter Enter");
    ASSERT_TRUE(t.Wait_For("Start a NEW account year")) << t.Screen;
    std::string data = dir + "/DATA/";
    ASSERT_EQ(File_Bytes(data + "ExpTotal.Dat").size(), 600u);

    // The lists the pick lists show.
    std::ofstream(data + "Accounts.Dat", std::ios::binary) << "03 Advertising\r\n";
    std::ofstream(data + "Creditor.Dat", std::ios::binary) << "ACME SUPPLY\r\n";

    t.Keys("Escape");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Text("A");
    ASSERT_TRUE(t.Wait_For("Enter an Expense transaction")) << t.Screen;
    t.Text("B");
    ASSERT_TRUE(t.Wait_For("Expense Entry Screen")) << t.Screen;

    t.Keys("F1");
    ASSERT_TRUE(t.Wait_For("to highlight selection")) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Press  F2  for a list of account numbers.")) << t.Screen;
    t.Keys("F2");
    ASSERT_TRUE(t.Wait_For("to highlight selection")) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Enter the date you paid")) << t.Screen;
    EXPECT_NE(t.Screen.find("03 Advertising"), std::string::npos) << t.Screen;

    // A day that February 1993 does not have: the complaint, then the date field again.
    t.Text("022993");
    t.Keys("Enter");
    t.Text("1234");
    t.Keys("Enter");
    t.Text("1250");
    t.Keys("Enter");
    t.Text("Paper");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Invalid DAY - check your entry")) << t.Screen;
    ASSERT_TRUE(t.Wait_For("Enter the date you paid", 50)) << t.Screen;
    t.Text("010591");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Press <ENTER> to save this entry to disk.")) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Enter a Receipt transaction")) << t.Screen;

    std::string expected = Str_Field("910105", 6) + Str_Field("ACME SUPPLY", 25) + Str_Field("03", 2) +
                           Str_Field("1234", 6) + std::string("\x84\0\0\0\0\x48", 6) + Str_Field("Paper", 30);
    EXPECT_EQ(Hex(File_Bytes(data + "Expenses.Dat")), Hex(expected));
    EXPECT_EQ(Hex(File_Bytes(data + "ExpTotal.Dat").substr(18, 6)), "84 00 00 00 00 48");
    EXPECT_EQ(Hex(File_Bytes(data + "Expnse01.Dat").substr(18, 6)), "84 00 00 00 00 48");
    EXPECT_EQ(Hex(File_Bytes(data + "Expenses.Idx").substr(0, 4)), "00 00 0F 27");
    EXPECT_EQ(File_Bytes(data + "Accounts.Dat"), "03 Advertising\r\n");
    EXPECT_EQ(File_Bytes(data + "Creditor.Dat"), "ACME SUPPLY\r\n");

    t.Keys("Escape");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Text("L");
    std::string rc;
    for (int i = 0; i < 50 && rc.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(rc_file);
        std::getline(in, rc);
    }
    Shell("tmux -S " + t.Socket + " kill-server 2>/dev/null");
    EXPECT_EQ(rc, "0");
    if (!::testing::Test::HasFailure()) Shell("rm -rf '" + dir + "'");
}
