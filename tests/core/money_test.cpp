// Real48: the six bytes of every amount and total, both ways.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/money.h"
#include "harness.h"

namespace {

std::string Bytes_Of(Real48 r) { return To_Hex(std::string(reinterpret_cast<const char*>(r.B), 6)); }

Real48 From_Hex(const std::string& hex)
{
    std::string b = Hex_Bytes(hex);
    Real48 r;
    for (int i = 0; i < 6; ++i) r.B[i] = static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return r;
}

struct Example {
    double value;
    const char* bytes;
};

const std::vector<Example> Examples = {
    {1.0, "81 00 00 00 00 00"},    {0.5, "80 00 00 00 00 00"},     {-1.0, "81 00 00 00 00 80"},
    {12.5, "84 00 00 00 00 48"},   {100.0, "87 00 00 00 00 48"},   {2000.0, "8B 00 00 00 00 7A"},
    {65536.0, "91 00 00 00 00 00"}, {-12.5, "84 00 00 00 00 C8"},  {0.0, "00 00 00 00 00 00"},
    // the lowest fraction byte comes first: 1 + 2^-39 and 1 + 2^-1 + 2^-38
    {1.0 + std::ldexp(1.0, -39), "81 01 00 00 00 00"}, {1.5 + std::ldexp(1.0, -38), "81 02 00 00 00 40"},
};

TEST(Real48, ExamplesToBytes)
{
    for (const auto& e : Examples) {
        SCOPED_TRACE(e.value);
        EXPECT_EQ(Bytes_Of(Real48_From_Double(e.value)), To_Hex(Hex_Bytes(e.bytes)));
    }
}

TEST(Real48, BytesToValues)
{
    for (const auto& e : Examples) {
        SCOPED_TRACE(e.bytes);
        EXPECT_EQ(Real48_To_Double(From_Hex(e.bytes)), e.value);
    }
}

TEST(Real48, ZeroExponentIsZeroWhateverTheOtherBytes)
{
    Real48 junk = From_Hex("00 12 34 56 78 FF");
    EXPECT_EQ(Real48_To_Double(junk), 0.0);
    EXPECT_TRUE(Real48_Is_Zero(junk));
    EXPECT_TRUE(junk == Real48{});
    EXPECT_EQ(Bytes_Of(Real48_From_Double(-0.0)), To_Hex(Hex_Bytes("00 00 00 00 00 00")));
}

TEST(Real48, TwoDecimalAmountsRoundTrip)
{
    // every amount a money field can hold comes back as the same cents; a spread of them, both signs
    for (long cents = 0; cents <= 99999999; cents += 9973) {
        for (long c : {cents, -cents, 99999999L - cents}) {
            Real48 r = Real48_From_Double(static_cast<double>(c) / 100.0);
            double back = Real48_To_Double(r);
            char want[32], got[32];
            std::snprintf(want, sizeof want, "%.2f", static_cast<double>(c) / 100.0);
            std::snprintf(got, sizeof got, "%.2f", back);
            ASSERT_STREQ(got, want) << c;
            ASSERT_EQ(std::llround(back * 100.0), c) << c;
        }
    }
}

TEST(Real48, SumsOfAmountsStayExactInCents)
{
    Real48 total;
    for (int i = 0; i < 1000; ++i) total = Real48_Add(total, Real48_From_Double(0.01));
    EXPECT_NEAR(Real48_To_Double(total), 10.0, 1e-6);
    total = Real48_Sub(total, Real48_From_Double(10.0));
    EXPECT_NEAR(Real48_To_Double(total), 0.0, 1e-6);
}

}  // namespace
