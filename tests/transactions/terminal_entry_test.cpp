// One expense entered through the built program in a real terminal (tmux, 80 x 25), from a
// fresh folder to the bytes on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness.h"
#include "terminal.h"

namespace {
// Drives the built program in a tmux terminal: company information, a new account year, one
// expense with its supplier and account picked from lists, a refused date, the save and the exit.
// Keys alternate with Wait_For, because keys sent before the awaited text shows could reach the
// wrong screen. The files are then compared byte by byte with a record built from Str_Field, which
// writes a length byte, the text and zero bytes up to n characters.
std::string Str_Field(const std::string& text, size_t n)
{
    // n must not be less than the text's length, or the unsigned subtraction wraps to a huge
    // count. "03" with n = 2 gives the three bytes 02 30 33.
    return std::string(1, static_cast<char>(text.size())) + text + std::string(n - text.size(), '\0');
}
}  // namespace

TEST(Terminal_Entry, ExpenseWithPicksFromAFreshFolderToTheDisk)
{
    Tmux_Run t;
    if (!t.Start("ledgerly-entry")) GTEST_SKIP() << "needs tmux and the built program";
    const std::string dir = t.Dir;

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
    ASSERT_EQ(Read_Bytes(data + "ExpTotal.Dat").size(), 600u);

    // The lists the pick lists show.
    std::ofstream(data + "Accounts.Dat", std::ios::binary) << "03 Advertising\r\n";
    // With one line in each list, Enter on an opened pick list can take just that entry. Binary
    // mode keeps the CR LF pairs as written.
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
    // Nothing clears the field first; the stored 910105 below shows that these digits replace the
    // refused date.
    t.Text("010591");
    t.Keys("F10");
    ASSERT_TRUE(t.Wait_For("Press <ENTER> to save this entry to disk.")) << t.Screen;
    t.Keys("Enter");
    ASSERT_TRUE(t.Wait_For("Enter a Receipt transaction")) << t.Screen;

    // The parts add up to 7 + 26 + 3 + 7 + 6 + 31 = 80 bytes. In the six-byte real, 84 is the
    // exponent and 48 the top of the mantissa: 2^3 * 1.5625 = 12.5. The literal needs its explicit
    // length because it contains zero bytes.
    std::string expected = Str_Field("910105", 6) + Str_Field("ACME SUPPLY", 25) + Str_Field("03", 2) +
                           Str_Field("1234", 6) + std::string("\x84\0\0\0\0\x48", 6) + Str_Field("Paper", 30);
    EXPECT_EQ(To_Hex(Read_Bytes(data + "Expenses.Dat")), To_Hex(expected));
    // Offset 18 is cell 3 of six bytes, the total of account 03.
    EXPECT_EQ(To_Hex(Read_Bytes(data + "ExpTotal.Dat").substr(18, 6)), "84 00 00 00 00 48");
    EXPECT_EQ(To_Hex(Read_Bytes(data + "Expnse01.Dat").substr(18, 6)), "84 00 00 00 00 48");
    // Two little-endian bytes per month: January points to record 0, and February still holds 9999
    // (0F 27), the value of a month without records.
    EXPECT_EQ(To_Hex(Read_Bytes(data + "Expenses.Idx").substr(0, 4)), "00 00 0F 27");
    EXPECT_EQ(Read_Bytes(data + "Accounts.Dat"), "03 Advertising\r\n");
    EXPECT_EQ(Read_Bytes(data + "Creditor.Dat"), "ACME SUPPLY\r\n");

    t.Keys("Escape");
    ASSERT_TRUE(t.Wait_For("Quit/Return to DOS")) << t.Screen;
    t.Text("L");
    EXPECT_EQ(t.Exit_Code(), "0");
    t.Stop(::testing::Test::HasFailure());
}
