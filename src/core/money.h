// Real48: the 6-byte binary real in which every amount and total is stored and added.
// Byte 0 the exponent (bias 129, 0 = zero), byte 5 bit 7 the sign, 39 fraction bits in
// byte 5 bits 6..0, bytes 4, 3, 2 and 1.
#pragma once
#include <bit>
#include <cstdint>
#include <string>

struct Real48 {
    uint8_t B[6] = {0, 0, 0, 0, 0, 0};
};

// Both conversions work on the IEEE bits of the double: the 39 fraction bits are the double's 52
// rounded half up, and the exponents differ only in their bias. They sit here, inline, because
// every sum of every report and check goes through them once a record.
inline Real48 Real48_From_Double(double value)   // nearest Real48; zero for 0 and values too small
{
    Real48 r;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return r;   // zero, values too small to hold, inf, NaN
    const bool negative = (bits >> 63) != 0;
    uint64_t f = ((bits & ((uint64_t(1) << 52) - 1)) + (uint64_t(1) << 12)) >> 13;
    int e = biased - 1023 + 129;
    if (f >> 39) {   // rounding carried into the next power of two
        f = 0;
        ++e;
    }
    if (e < 1) return r;
    if (e > 255) e = 255;   // never reached by amounts of this program
    r.B[0] = static_cast<uint8_t>(e);
    r.B[1] = static_cast<uint8_t>(f & 0xFF);
    r.B[2] = static_cast<uint8_t>((f >> 8) & 0xFF);
    r.B[3] = static_cast<uint8_t>((f >> 16) & 0xFF);
    r.B[4] = static_cast<uint8_t>((f >> 24) & 0xFF);
    r.B[5] = static_cast<uint8_t>(((f >> 32) & 0x7F) | (negative ? 0x80 : 0));
    return r;
}

inline double Real48_To_Double(Real48 v)
{
    if (v.B[0] == 0) return 0.0;
    const uint64_t f = (uint64_t(v.B[5] & 0x7F) << 32) | (uint64_t(v.B[4]) << 24) | (uint64_t(v.B[3]) << 16) |
                       (uint64_t(v.B[2]) << 8) | uint64_t(v.B[1]);
    const uint64_t biased = uint64_t(v.B[0]) - 129 + 1023;   // 895..1149: always a normal double
    const uint64_t sign = (v.B[5] & 0x80) ? uint64_t(1) << 63 : 0;
    return std::bit_cast<double>(sign | (biased << 52) | (f << 13));
}

// The double a value reads back as once held as a Real48: Real48_To_Double(Real48_From_Double(v))
// without the bytes in between. A running sum kept as a double and rounded so after every
// addition is, addition for addition, the sum Real48_Add gives.
inline double Real48_Rounded(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint64_t exponent = uint64_t(0x7FF) << 52;
    if ((bits & exponent) == 0 || (bits & exponent) == exponent) return 0.0;
    // Half up at the 39th fraction bit; a carry runs on into the exponent, as it should.
    uint64_t r = (bits + (uint64_t(1) << 12)) & ~((uint64_t(1) << 13) - 1);
    const uint64_t biased = (r >> 52) & 0x7FF;
    if (biased < 1 - 129 + 1023) return 0.0;
    if (biased > 255 - 129 + 1023) r = (r & ~exponent) | (uint64_t(255 - 129 + 1023) << 52);
    return std::bit_cast<double>(r);
}

// Amounts are added value by value: each sum is held again as a Real48.
inline Real48 Real48_Add(Real48 a, Real48 b) { return Real48_From_Double(Real48_To_Double(a) + Real48_To_Double(b)); }
// The same addition into a running sum kept as Real48_Rounded keeps it (start at 0.0, end with
// Real48_From_Double): the bytes Real48_Add would give, for the passes over every record.
inline void Real48_Add_Into(double& sum, Real48 amount) { sum = Real48_Rounded(sum + Real48_To_Double(amount)); }
Real48 Real48_Sub(Real48 a, Real48 b);
bool Real48_Is_Zero(Real48 value);
bool operator==(const Real48& a, const Real48& b);

// Amounts in whole cents. False for a value no amount of the books can reach (a damaged field):
// far beyond any amount or total of the books (999999.99 a record).
inline bool Cents_Can_Hold(Real48 value)
{
    const double v = Real48_To_Double(value) * 100.0;
    return v > -1e15 && v < 1e15;
}
bool Cents_Of(Real48 value, int64_t& cents);
// "-1234.50": two decimals, a "." point, no thousands separators.
std::string Cents_Text(int64_t cents);
// The same added to the end of out, for text built a record at a time.
void Put_Cents_Text(std::string& out, int64_t cents);
