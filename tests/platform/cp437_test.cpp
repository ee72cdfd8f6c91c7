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
