// Real48: the six bytes of every amount and total, both ways.
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

#include "core/money.h"
#include "harness.h"

namespace {

// The length 6 is passed outright because the bytes are no C string: 1.0 is 81 followed by five
// zero bytes, and a text ended by its first zero would lose them.
std::string Bytes_Of(Real48 r) { return To_Hex(std::string(reinterpret_cast<const char*>(r.B), 6)); }

// The hex must give at least six bytes, since the loop indexes the decoded text without looking at
// its length.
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

// First the exponent byte, biased by 129, last the sign bit above the top seven fraction bits.
// 12.5 is 1.5625 * 2^3: 3 + 129 = 132 = 84 hex, and 0.5625 * 128 = 72 = 48 hex. For -12.5 the sign
// bit 80 is added, giving C8.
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
        // The expected bytes go through Hex_Bytes and To_Hex too, so the spacing To_Hex chooses
        // plays no part in the comparison.
        EXPECT_EQ(Bytes_Of(Real48_From_Double(e.value)), To_Hex(Hex_Bytes(e.bytes)));
    }
}

// The values are compared exactly, with no tolerance: each example fits the 39 fraction bits, so
// nothing is rounded on the way.
TEST(Real48, BytesToValues)
{
    for (const auto& e : Examples) {
        SCOPED_TRACE(e.bytes);
        EXPECT_EQ(Real48_To_Double(From_Hex(e.bytes)), e.value);
    }
}

TEST(Real48, ZeroExponentIsZeroWhateverTheOtherBytes)
{
    // Sign bit and fraction are set here, but the exponent byte 00 alone makes the value zero.
    // Equality must therefore go by value, as these bytes differ from those of Real48{}. Writing
    // -0.0 leaves no sign bit behind.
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
        // The third value walks down from the largest amount while the first walks up, so both
        // ends of the range are met early. Near 999999.99 neighbouring Real48 values lie 2^-20
        // apart, about 0.000001, far finer than half a cent.
        for (long c : {cents, -cents, 99999999L - cents}) {
            Real48 r = Real48_From_Double(static_cast<double>(c) / 100.0);
            double back = Real48_To_Double(r);
            char want[32], got[32];
            std::snprintf(want, sizeof want, "%.2f", static_cast<double>(c) / 100.0);
            std::snprintf(got, sizeof got, "%.2f", back);
            ASSERT_STREQ(got, want) << c;
            // The text check above covers what is shown; this one covers the whole cents a caller
            // gets by rounding.
            ASSERT_EQ(std::llround(back * 100.0), c) << c;
        }
    }
}

TEST(Real48, SumsOfAmountsStayExactInCents)
{
    // 0.01 has no exact binary form, so the total is held to a tolerance. Below 16 one addition
    // rounds by at most 2^-37, and a thousand of them stay far under 1e-6.
    Real48 total;
    for (int i = 0; i < 1000; ++i) total = Real48_Add(total, Real48_From_Double(0.01));
    EXPECT_NEAR(Real48_To_Double(total), 10.0, 1e-6);
    total = Real48_Sub(total, Real48_From_Double(10.0));
    EXPECT_NEAR(Real48_To_Double(total), 0.0, 1e-6);
}

}  // namespace

// The reckoning the conversions were first written with, kept as the reference: the bit
// arithmetic must give the very same bytes and values.
namespace reference {
// Writes the value as (1 + f / 2^39) * 2^k and stores k + 129, f and the sign. Zero, infinities
// and NaN all give the zero bytes.
Real48 From_Double(double value)
{
    Real48 r;
    if (value == 0.0 || !std::isfinite(value)) return r;
    int exp2 = 0;
    // frexp returns a fraction from 0.5 up to but not including 1, hence the doubling here and the
    // exp2 - 1 below to get the 1.x form. round takes halves away from zero: 1 + 2^-40 gives f =
    // 0.5, stored as 1.
    double frac = std::frexp(std::fabs(value), &exp2);
    uint64_t f = static_cast<uint64_t>(std::round((2.0 * frac - 1.0) * 549755813888.0));
    int k = exp2 - 1;
    // Rounding can carry out of the fraction: for 2 - 2^-41, f comes to 2^39 - 0.25 and rounds to
    // 2^39. The fraction then restarts at 0 one exponent higher, which is exactly 2.0.
    if (f >= (uint64_t(1) << 39)) {
        f = 0;
        ++k;
    }
    int e = k + 129;
    // Too small a value becomes zero, but too large a one only has its exponent held at 255 and
    // keeps its fraction and sign.
    if (e < 1) return r;
    if (e > 255) e = 255;
    r.B[0] = static_cast<uint8_t>(e);
    for (int i = 0; i < 4; ++i) r.B[1 + i] = static_cast<uint8_t>((f >> (8 * i)) & 0xFF);
    r.B[5] = static_cast<uint8_t>(((f >> 32) & 0x7F) | (value < 0 ? 0x80 : 0));
    return r;
}
// Exact in every case: 39 fraction bits fit in a double's 52, and exponents from -128 to 126 are
// well inside its range.
double To_Double(Real48 v)
{
    if (v.B[0] == 0) return 0.0;
    uint64_t f = (uint64_t(v.B[5] & 0x7F) << 32) | (uint64_t(v.B[4]) << 24) | (uint64_t(v.B[3]) << 16) |
                 (uint64_t(v.B[2]) << 8) | uint64_t(v.B[1]);
    double mag = std::ldexp(1.0 + double(f) / 549755813888.0, int(v.B[0]) - 129);
    return (v.B[5] & 0x80) ? -mag : mag;
}
}  // namespace reference

TEST(Real48, BitArithmeticGivesTheReferenceBytes)
{
    // The seed is fixed, so a failure comes back with the same values on the next run.
    std::mt19937_64 rng(48);
    std::vector<double> values = {0.0, -0.0, 0.005, 0.01, 999999.99, -999999.99, 1e-40, -1e-40, 1e38, 1.7e38,
                                  1e300, std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(), std::nan(""),
                                  // halfway between two Real48 fractions, and just either side
                                  1.0 + std::ldexp(1.0, -40), 1.0 + std::ldexp(3.0, -40),
                                  std::nextafter(1.0 + std::ldexp(1.0, -40), 2.0), 2.0 - std::ldexp(1.0, -41)};
    for (int i = 0; i < 200000; ++i) {
        values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 200000000) - 100000000) / 100.0);
        // Random bit patterns reach the huge, the tiny, NaN and both signs, which the amounts
        // above, from -1000000.00 to 999999.99, do not.
        values.push_back(std::bit_cast<double>(rng()));
    }
    for (double v : values) {
        SCOPED_TRACE(v);
        const Real48 mine = Real48_From_Double(v), theirs = reference::From_Double(v);
        ASSERT_EQ(Bytes_Of(mine), Bytes_Of(theirs));
        const double back = Real48_To_Double(mine), reference_back = reference::To_Double(theirs);
        // Bits are compared, not values, because == would let 0.0 pass for -0.0.
        ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(reference_back));
    }
    // every exponent byte and fraction edge read back
    for (int e = 1; e < 256; ++e)
        for (uint64_t f : {uint64_t(0), uint64_t(1), (uint64_t(1) << 39) - 1, uint64_t(0x2A5A5A5A5A)}) {
            Real48 r;
            r.B[0] = static_cast<uint8_t>(e);
            for (int i = 0; i < 4; ++i) r.B[1 + i] = static_cast<uint8_t>((f >> (8 * i)) & 0xFF);
            r.B[5] = static_cast<uint8_t>((f >> 32) & 0x7F);
            ASSERT_EQ(std::bit_cast<uint64_t>(Real48_To_Double(r)), std::bit_cast<uint64_t>(reference::To_Double(r)));
        }
}

// A running sum kept as a double must be, addition for addition, the sum of the bytes: the
// passes over every record count on it, so ordinary amounts, both signs, damaged values at the
// ends of the range and sums that cancel are all run through both.
TEST(Real48, SumsKeptAsDoublesGiveTheBytesOfReal48Add)
{
    std::mt19937_64 rng(1948);
    // Five draws in eight are ordinary amounts; the others are damaged fields or values at either
    // end of the exponent range.
    auto random_amount = [&rng]() -> Real48 {
        switch (rng() % 8) {
        case 0: {   // any six bytes: a damaged field
            Real48 r;
            for (uint8_t& b : r.B) b = static_cast<uint8_t>(rng());
            return r;
        }
        // The lowest exponent byte, 1: anything smaller than 2^-128 is stored as zero.
        case 1: return Real48_From_Double(std::ldexp(1.0 + static_cast<double>(rng() % 1000) / 1000.0, -128));
        // The highest exponent byte, 255: two of these with the same sign add up to 1.5 * 2^127,
        // past what the exponent can hold.
        case 2: return Real48_From_Double(std::ldexp(1.0, 126) * (rng() % 2 ? 1.5 : -1.5));
        default:
            return Real48_From_Double(static_cast<double>(static_cast<int64_t>(rng() % 200000000) - 100000000) / 100.0);
        }
    };
    for (int run = 0; run < 2000; ++run) {
        Real48 bytes;
        double sum = 0.0;
        for (int k = 0; k < 200; ++k) {
            const Real48 amount = random_amount();
            bytes = Real48_Add(bytes, amount);
            Real48_Add_Into(sum, amount);
            // Compared after each addition, so a failure names the run and the first step at which
            // the two sums part.
            ASSERT_EQ(std::bit_cast<uint64_t>(sum), std::bit_cast<uint64_t>(Real48_To_Double(bytes))) << run << " " << k;
        }
        ASSERT_EQ(Bytes_Of(Real48_From_Double(sum)), Bytes_Of(bytes));
    }
}

// Real48_Rounded must equal the trip through the bytes bit for bit, the sign of zero included.
TEST(Real48, RoundedIsTheValueReadBackFromTheBytes)
{
    std::mt19937_64 rng(39);
    // Pairs around the limits: 2^-128 is the smallest magnitude kept and 2^-129 already falls to
    // zero, while 2^127 is past the top exponent. The last value also carries out of its fraction
    // there.
    std::vector<double> values = {0.0, -0.0, 1e-40, -1e-40, std::ldexp(1.0, -128), std::ldexp(1.0, -129),
                                  std::ldexp(1.0, 127), -std::ldexp(1.0, 128), 1e300,
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::nan(""),
                                  1.0 + std::ldexp(1.0, -40), 2.0 - std::ldexp(1.0, -41),
                                  std::ldexp(2.0 - std::ldexp(1.0, -41), 127)};
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(rng()));
    for (double v : values) {
        SCOPED_TRACE(v);
        ASSERT_EQ(std::bit_cast<uint64_t>(Real48_Rounded(v)),
                  std::bit_cast<uint64_t>(Real48_To_Double(Real48_From_Double(v))));
    }
}
