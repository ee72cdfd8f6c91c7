#include "core/money.h"

#include <bit>
#include <cmath>

// Both conversions work on the IEEE bits of the double: the 39 fraction bits are the double's 52
// rounded half up, and the exponents differ only in their bias. The bytes are the ones the
// frexp/round/ldexp reckoning gives, without a library call on every addition.
Real48 Real48_From_Double(double value)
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

double Real48_To_Double(Real48 v)
{
    if (v.B[0] == 0) return 0.0;
    const uint64_t f = (uint64_t(v.B[5] & 0x7F) << 32) | (uint64_t(v.B[4]) << 24) | (uint64_t(v.B[3]) << 16) |
                       (uint64_t(v.B[2]) << 8) | uint64_t(v.B[1]);
    const uint64_t biased = uint64_t(v.B[0]) - 129 + 1023;   // 895..1149: always a normal double
    const uint64_t sign = (v.B[5] & 0x80) ? uint64_t(1) << 63 : 0;
    return std::bit_cast<double>(sign | (biased << 52) | (f << 13));
}

Real48 Real48_Add(Real48 a, Real48 b) { return Real48_From_Double(Real48_To_Double(a) + Real48_To_Double(b)); }
Real48 Real48_Sub(Real48 a, Real48 b) { return Real48_From_Double(Real48_To_Double(a) - Real48_To_Double(b)); }
bool Real48_Is_Zero(Real48 v) { return v.B[0] == 0; }

bool operator==(const Real48& a, const Real48& b)
{
    if (a.B[0] == 0 && b.B[0] == 0) return true;
    for (int i = 0; i < 6; ++i)
        if (a.B[i] != b.B[i]) return false;
    return true;
}

bool Cents_Of(Real48 value, int64_t& cents)
{
    double v = Real48_To_Double(value) * 100.0;
    // Far beyond any amount or total of the books (999999.99 a record): only a damaged field.
    if (!(std::fabs(v) < 1e15)) return false;
    cents = static_cast<int64_t>(std::llround(v));
    return true;
}

std::string Cents_Text(int64_t cents)
{
    std::string text;
    Put_Cents_Text(text, cents);
    return text;
}

void Put_Cents_Text(std::string& out, int64_t cents)
{
    const bool negative = cents < 0;
    uint64_t mag = negative ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
    // Digits from the right: the two decimals, the point, then at least one whole digit.
    char text[24];
    char* at = text + sizeof text;
    *--at = static_cast<char>('0' + mag % 10);
    *--at = static_cast<char>('0' + mag / 10 % 10);
    *--at = '.';
    mag /= 100;
    do {
        *--at = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (negative) *--at = '-';
    out.append(at, static_cast<size_t>(text + sizeof text - at));
}
