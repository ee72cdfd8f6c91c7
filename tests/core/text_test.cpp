// Text and number helpers: parts of texts, padding, stripping, numbers to text and back.
#include <cmath>
#include <cstdint>
#include <string>

#include "harness.h"
#include "core/money.h"
#include "core/text.h"

namespace {

// Positions count from 1. A length past the end is cut to what is there, and a zero or negative
// one gives an empty text.
TEST(Text, PartsOfATextStayInsideIt)
{
    EXPECT_EQ(Left_Part("Ledger", 3), "Led");
    EXPECT_EQ(Left_Part("Ledger", 10), "Ledger");
    EXPECT_EQ(Left_Part("Ledger", 0), "");
    EXPECT_EQ(Left_Part("Ledger", -2), "");
    EXPECT_EQ(Right_Part("Ledger", 3), "ger");
    EXPECT_EQ(Right_Part("Ledger", 10), "Ledger");
    EXPECT_EQ(Right_Part("Ledger", 0), "");
    EXPECT_EQ(Mid_Part("Ledger", 2, 3), "edg");
    EXPECT_EQ(Mid_Part("Ledger", 5, 10), "er");
    EXPECT_EQ(Mid_Part("Ledger", 7, 1), "");
    // A start of 0 is taken as 1 and the length is not shortened for it: two characters come back,
    // not one.
    EXPECT_EQ(Mid_Part("Ledger", 0, 2), "Le");
    EXPECT_EQ(Mid_Part("", 1, 2), "");
}

// The width is exact both ways: short texts are filled and long ones cut, Pad_Right keeping the
// left end and Centre_In the middle.
TEST(Text, PadRightAndCentreInGiveExactWidths)
{
    EXPECT_EQ(Pad_Right("abc", 6, '.'), "abc...");
    EXPECT_EQ(Pad_Right("abcdef", 3, '.'), "abc");
    EXPECT_EQ(Pad_Right("", 2, ' '), "  ");
    EXPECT_EQ(Pad_Right("abc", 0, ' '), "");
    EXPECT_EQ(Centre_In("ab", 6, '*'), "**ab**");
    // An odd filler goes to the right: three spare places give one before and two after. Cutting
    // follows the same split, so "abcdefg" in 4 loses one character in front and two behind.
    EXPECT_EQ(Centre_In("abc", 6, '*'), "*abc**");
    EXPECT_EQ(Centre_In("abcdef", 2, '*'), "cd");
    EXPECT_EQ(Centre_In("abcdefg", 4, '*'), "bcde");
    EXPECT_EQ(Centre_In("", 3, '-'), "---");
    EXPECT_EQ(Centre_In("abc", 0, '-'), "");
}

// L strips the front, R the end, B both and A every occurrence, inner ones too. The letter's case
// does not matter, and an unknown mode returns the text unchanged.
TEST(Text, StripCharByMode)
{
    struct Case {
        char Mode;
        const char* Result;
    };
    const Case cases[] = {{'L', "xa bxcx  "}, {'R', "  xa bxcx"}, {'B', "xa bxcx"}, {'A', "xabxcx"},
                          {'l', "xa bxcx  "}, {'Q', "  xa bxcx  "}};
    for (const auto& c : cases) EXPECT_EQ(Strip_Char("  xa bxcx  ", c.Mode, ' '), c.Result) << c.Mode;
    EXPECT_EQ(Strip_Char("00120300", 'L', '0'), "120300");
    EXPECT_EQ(Strip_Char("00120300", 'R', '0'), "001203");
    EXPECT_EQ(Strip_Char("00120300", 'b', '0'), "1203");
    EXPECT_EQ(Strip_Char("00120300", 'a', '0'), "123");
    EXPECT_EQ(Strip_Char("0000", 'B', '0'), "");
}

TEST(Text, LastPosHotLetterAndDigits)
{
    // Positions count from 1 and 0 means not found. The doubled backslashes are single characters
    // in the text, so the last one stands ninth.
    EXPECT_EQ(Last_Pos('\\', "C:\\BOOKS\\X"), 9);
    EXPECT_EQ(Last_Pos('/', "abc"), 0);
    // The capital marks the hot letter, wherever it stands; without one the position is 0 and the
    // letter is the null character.
    EXPECT_EQ(Hot_Letter_Pos(" quit/Return"), 7);
    EXPECT_EQ(Hot_Letter(" quit/Return"), 'R');
    EXPECT_EQ(Hot_Letter_Pos("lower only"), 0);
    EXPECT_EQ(Hot_Letter("lower only"), '\0');
    EXPECT_EQ(Digits_Only("12/31/93"), "123193");
    EXPECT_EQ(Digits_Only("(555) 123-4567 x"), "5551234567");
    EXPECT_EQ(Upper_Text("Expnse01.dat"), "EXPNSE01.DAT");
}

TEST(Text, IntegersToTextAndBack)
{
    EXPECT_EQ(Int_Text(0), "0");
    EXPECT_EQ(Int_Text(-45), "-45");
    EXPECT_EQ(Int_Text(2147483647), "2147483647");
    // The lowest 32-bit number has no positive counterpart, so a conversion that first negates its
    // input would overflow on it.
    EXPECT_EQ(Int_Text(INT32_MIN), "-2147483648");

    struct Case {
        const char* Text;
        int Int;
        long Long;
    };
    // A text that is not wholly a number gives 0, never its leading digits. Text_To_Int keeps to
    // 16 bits though it returns an int, so 32768 gives 0 there and 32768 from Text_To_Long, whose
    // own limit is 32 bits. The lowest value is written as a subtraction because its digits alone
    // may not fit a long.
    const Case cases[] = {
        {"123", 123, 123},          {"-45", -45, -45},           {"+7", 7, 7},
        {"", 0, 0},                 {"12a", 0, 0},               {"1.5", 0, 0},
        {"-", 0, 0},                {"32767", 32767, 32767},     {"-32768", -32768, -32768},
        {"32768", 0, 32768},        {"2147483647", 0, 2147483647}, {"2147483648", 0, 0},
        {"-2147483648", 0, -2147483647L - 1}, {"99999999999999999999", 0, 0}, {"1 2", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text_To_Int(c.Text), c.Int) << c.Text;
        EXPECT_EQ(Text_To_Long(c.Text), c.Long) << c.Text;
    }
}

TEST(Text, TextToRealAcceptsLooseDecimalPoints)
{
    struct Case {
        const char* Text;
        double Value;
    };
    const Case cases[] = {
        {"12.34", 12.34}, {".5", 0.5},    {"-.5", -0.5},  {"5.", 5.0},     {"-5.", -5.0},  {"0", 0.0},
        {"1234567.89", 1234567.89},       {"1e3", 1000.0}, {"", 0.0},      {".", 0.0},     {"-", 0.0},
        {"abc", 0.0},     {"1.2.3", 0.0}, {"1,000", 0.0}, {"12.34x", 0.0}, {"--5", 0.0},   {"1e", 0.0},
        {"1e99", 0.0},    {"-1e60", 0.0},
        // One grammar with the decimal fields: a point before the exponent, blanks in front.
        {"1.e2", 100.0},  {"  7", 7.0},   {"+.5", 0.5},
    };
    for (const auto& c : cases) {
        // Both sides are compared as Real48: 12.34 is rounded on storing, so the value read back
        // need not equal the double. 1e99, beyond the largest Real48, gives 0 and not the largest
        // amount.
        Real48 got = Text_To_Real(c.Text);
        EXPECT_TRUE(got == Real48_From_Double(c.Value)) << c.Text << " gave " << Real48_To_Double(got);
    }
}

TEST(Text, RealTextIsFixedPointWithoutLeadingBlanks)
{
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // A count of 255 asks for only the decimals the value needs: 100 shows no point, 12.5 shows
    // one decimal. Other counts are fixed but stop at 11, as the 15 shows. A value that rounds to
    // zero loses its minus sign.
    const Case cases[] = {
        {1234.5, 2, "1234.50"},   {0.0, 2, "0.00"},       {3.0, 0, "3"},           {-12.75, 1, "-12.8"},
        {5.0, 15, "5.00000000000"}, {100.0, 255, "100"},  {12.5, 255, "12.5"},     {0.0, 255, "0"},
        {-0.001, 2, "0.00"},      {12345678.9, 2, "12345678.90"},
    };
    for (const auto& c : cases) EXPECT_EQ(Real_Text(c.Value, c.Decimals), c.Text) << c.Value << " " << c.Decimals;
    // NaN and infinity have no agreed wording; they must only return, with some text.
    EXPECT_FALSE(Real_Text(std::nan(""), 2).empty());
    EXPECT_FALSE(Real_Text(HUGE_VAL, 255).empty());
}

TEST(Text, RealTextOfStoredAmountsShowsWhatWasTyped)
{
    // An amount read back from its six bytes must show as typed, not with the noise of the last bits.
    const char* amounts[] = {"0.1", "19.99", "1234.56", "1000000.01", "-73.4", "99999.99", "0.07"};
    // 1000000.01 is stored in steps of 2^-20, so its error can reach the seventh decimal; the 255
    // form must drop that and still keep the cents.
    for (const char* a : amounts) EXPECT_EQ(Real_Text(Text_To_Real(a), 255), a);
    EXPECT_EQ(Real_Text(Text_To_Real("1234.56"), 2), "1234.56");
    EXPECT_EQ(Real_Text(Text_To_Real("0.1"), 11), "0.10000000000");
}

}  // namespace
