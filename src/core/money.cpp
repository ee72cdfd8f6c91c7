/*
 * Subtracts and compares six-byte amounts and carries them to text by way of whole cents.
 * Arithmetic goes through double and back, so each result is rounded to what a Real48 holds, while
 * equality looks at the bytes. Cents_Text wraps Put_Cents_Text, which builds the digits backwards
 * in a local buffer.
 */
#include "core/money.h"

#include <cmath>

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
    if (!Cents_Can_Hold(value)) return false;
    cents = static_cast<int64_t>(std::llround(Real48_To_Double(value) * 100.0));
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
    // Adding 1 before negating keeps the lowest int64_t from overflowing; the 1 returns in
    // unsigned arithmetic: -5 gives 4 + 1 = 5.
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
