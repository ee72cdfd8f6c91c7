// Real48: the 6-byte binary real in which every amount and total is stored and added.
// Byte 0 the exponent (bias 129, 0 = zero), byte 5 bit 7 the sign, 39 fraction bits in
// byte 5 bits 6..0, bytes 4, 3, 2 and 1.
#pragma once
#include <cstdint>
#include <string>

struct Real48 {
    uint8_t B[6] = {0, 0, 0, 0, 0, 0};
};

Real48 Real48_From_Double(double value);   // nearest Real48; zero for 0 and values too small
double Real48_To_Double(Real48 value);
// Amounts are added value by value: each sum is held again as a Real48.
Real48 Real48_Add(Real48 a, Real48 b);
Real48 Real48_Sub(Real48 a, Real48 b);
bool Real48_Is_Zero(Real48 value);
bool operator==(const Real48& a, const Real48& b);

// Amounts in whole cents. False for a value no amount of the books can reach (a damaged field).
bool Cents_Of(Real48 value, int64_t& cents);
// "-1234.50": two decimals, a "." point, no thousands separators.
std::string Cents_Text(int64_t cents);
// The same added to the end of out, for text built a record at a time.
void Put_Cents_Text(std::string& out, int64_t cents);
