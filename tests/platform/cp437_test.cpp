// Code page 437 and UTF-8: every byte drawn and read back as itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

TEST(Cp437, EveryByteSurvivesTheWayToUtf8AndBack)
{
    for (int b = 1; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Cp437(Cp437_To_Utf8(byte)), byte) << "byte " << b;
    }
    EXPECT_EQ(Cp437_To_Utf8(std::string(1, '\0')), " ");
}

TEST(Cp437, SourceTextOfTheProgram)
{
    EXPECT_EQ(Cp437("╒═╕│►♦·√"), "\xD5\xCD\xB8\xB3\x10\x04\xFA\xFB");
    EXPECT_EQ(Cp437("é"), "\x82");
    EXPECT_EQ(Cp437("€"), "?");          // no byte for it
    EXPECT_EQ(Cp437("a\xC3"), "a?");     // a cut sequence
}

TEST(Cp437, StandInsForATerminalWithoutUnicode)
{
    // Every frame character has a line-drawing letter, double lines drawn single.
    const std::string frames = Cp437("┌┐└┘─│╔╗╚╝═║╓╖╙╜╒╕╘╛├┤┬┴┼╠╣╦╩╬");
    const std::string letters = "lkmjqxlkmjqxlkmjlkmjtuwvntuwvn";
    ASSERT_EQ(frames.size(), letters.size());
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(Cp437_Line_Drawing(static_cast<uint8_t>(frames[i])), letters[i]) << i;
    EXPECT_EQ(Cp437_Line_Drawing(static_cast<uint8_t>(Cp437("♦")[0])), '`');
    EXPECT_EQ(Cp437_Line_Drawing(static_cast<uint8_t>(Cp437("►")[0])), '+');
    EXPECT_EQ(Cp437_Line_Drawing(static_cast<uint8_t>(Cp437("█")[0])), '0');
    EXPECT_EQ(Cp437_Line_Drawing('a'), 0);
    EXPECT_EQ(Cp437_Line_Drawing(static_cast<uint8_t>(Cp437("é")[0])), 0);

    // Every byte has a printable ASCII stand-in; letters stay letters.
    for (int b = 0; b < 256; ++b) {
        char c = Cp437_Ascii(static_cast<uint8_t>(b));
        EXPECT_TRUE(c >= 32 && c < 127) << "byte " << b;
        if (b >= 32 && b < 127) {
            EXPECT_EQ(c, b);
        }
    }
    const std::pair<const char*, char> samples[] = {{"é", 'e'}, {"Ü", 'U'}, {"ñ", 'n'}, {"►", '>'}, {"◄", '<'},
                                                   {"╔", '+'}, {"═", '-'}, {"║", '|'}, {"█", '#'}, {"·", '.'}};
    for (const auto& [text, ascii] : samples)
        EXPECT_EQ(Cp437_Ascii(static_cast<uint8_t>(Cp437(text)[0])), ascii) << text;
}
