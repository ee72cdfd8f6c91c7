// Text and number helpers. Texts are code page 437 bytes; positions are 1-based.
#pragma once
#include <cstdint>
#include <string>
#include "core/money.h"

// The pieces (texts and characters) joined in order. Built by appending from the left: GCC 12's
// optimizer reports a false overlap (-Wrestrict) in `"literal" + std::string`, which this avoids.
template <typename... Pieces>
std::string Joined(const Pieces&... pieces)
{
    std::string text;
    ((text += pieces), ...);
    return text;
}

std::string Left_Part(const std::string& text, int n);
std::string Right_Part(const std::string& text, int n);
std::string Mid_Part(const std::string& text, int start, int n);
std::string Pad_Right(const std::string& text, int width, char fill);
std::string Centre_In(const std::string& text, int width, char fill);
std::string Strip_Char(const std::string& text, char mode, char ch);
int Last_Pos(char ch, const std::string& text);
std::string Int_Text(int32_t value);
int16_t Text_To_Int(const std::string& text);
int32_t Text_To_Long(const std::string& text);
// The one number grammar of typed and stored texts: blanks, a sign, digits, a point and digits, an
// exponent. A leading point or one right after the sign reads as "0.", a trailing point is dropped.
bool Parse_Real(std::string text, double& value);
Real48 Text_To_Real(const std::string& text);   // 0 for what is no number or beyond the six-byte range
std::string Real_Text(Real48 value, int decimals);
std::string Real_Text(double value, int decimals);
int Hot_Letter_Pos(const std::string& text);
char Hot_Letter(const std::string& text);
std::string Digits_Only(const std::string& text);
std::string Upper_Text(const std::string& text);
