// Text and number helpers.
#include "core/text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>

std::string Left_Part(const std::string& text, int n)
{
    if (n <= 0) return "";
    // substr stops at the end of the text, so a shorter text comes back whole.
    return text.substr(0, static_cast<size_t>(n));
}

std::string Right_Part(const std::string& text, int n)
{
    if (n <= 0) return "";
    if (static_cast<size_t>(n) >= text.size()) return text;
    return text.substr(text.size() - static_cast<size_t>(n));
}

std::string Mid_Part(const std::string& text, int start, int n)
{
    // Positions count from 1. A start below 1 moves to 1 without shortening n: start 0 with n 2
    // still gives the first two characters.
    if (start < 1) start = 1;
    if (n <= 0 || static_cast<size_t>(start) > text.size()) return "";
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n));
}

std::string Pad_Right(const std::string& text, int width, char fill)
{
    if (width <= 0) return "";
    std::string out = Left_Part(text, width);
    // Left_Part has already cut the text to width, so this unsigned difference cannot wrap below
    // zero.
    out.append(static_cast<size_t>(width) - out.size(), fill);
    return out;
}

std::string Centre_In(const std::string& text, int width, char fill)
{
    if (width <= 0) return "";
    int len = static_cast<int>(text.size());
    // A text too long keeps its middle: 7 characters in a width of 4 start at 3 / 2 + 1 = 2,
    // giving characters 2 to 5.
    if (len > width) return Mid_Part(text, (len - width) / 2 + 1, width);
    std::string out(static_cast<size_t>(width), fill);
    // An odd space left over falls on the right: 3 characters in a width of 6 get one fill before
    // and two after.
    out.replace(static_cast<size_t>((width - len) / 2), static_cast<size_t>(len), text);
    return out;
}

// The mode, in either case, picks where ch is removed: A everywhere, L at the start, R at the end,
// B at both ends. With another mode the text comes back unchanged.
std::string Strip_Char(const std::string& text, char mode, char ch)
{
    char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
    std::string out = text;
    if (m == 'A') {
        std::string kept;
        for (char c : out)
            if (c != ch) kept += c;
        return kept;
    }
    if (m == 'L' || m == 'B') {
        size_t i = 0;
        while (i < out.size() && out[i] == ch) ++i;
        out.erase(0, i);
    }
    if (m == 'R' || m == 'B') {
        while (!out.empty() && out.back() == ch) out.pop_back();
    }
    return out;
}

int Last_Pos(char ch, const std::string& text)
{
    auto pos = text.rfind(ch);
    // Counted from 1 like the start of Mid_Part, which leaves 0 free to mean not found.
    return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

std::string Int_Text(int32_t value) { return std::to_string(value); }

namespace {
// 2^127: the first magnitude a six-byte real cannot hold.
const double Real48_Max = 1.7014118346046923e38;

// A whole number as the runtime reads one: optional sign, digits, nothing after them.
bool Parse_Integer(const std::string& text, long long& out)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    // Blanks alone or a sign with no digit after it is not a number.
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot overflow however long the text is. The limit lies
        // beyond the ranges of both callers, which do their own narrower checks.
        if (v > 4294967296LL) return false;
    }
    out = neg ? -v : v;
    return true;
}
}  // namespace

int16_t Text_To_Int(const std::string& text)
{
    long long v;
    // v is set only when Parse_Integer succeeds, so that test must come first. A number out of
    // range gives 0 instead of wrapping: "40000" reads as 0.
    if (!Parse_Integer(text, v) || v < -32768 || v > 32767) return 0;
    return static_cast<int16_t>(v);
}

int32_t Text_To_Long(const std::string& text)
{
    long long v;
    if (!Parse_Integer(text, v) || v < -2147483648LL || v > 2147483647LL) return 0;
    return static_cast<int32_t>(v);
}

// Works on its own copy, rewriting short forms before checking the grammar: ".5" becomes "0.5",
// "-.5" becomes "-0.5" and "5." becomes "5". On false, value is untouched.
bool Parse_Real(std::string s, double& value)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    s.erase(0, i);
    if (!s.empty() && s[0] == '.') s.insert(s.begin(), '0');
    if (s.size() >= 2 && (s[0] == '-' || s[0] == '+') && s[1] == '.') s.insert(s.begin() + 1, '0');
    if (!s.empty() && s.back() == '.') s.pop_back();
    i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits_from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits_from) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        // An exponent mark needs at least one digit after it, so "1E" and "1E+" fail.
        if (i == exp_from) return false;
    }
    if (i != s.size()) return false;
    // strtod sets errno on a range error but does not clear it on success; Text_To_Real relies on
    // this reset when it tests for ERANGE.
    errno = 0;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

Real48 Text_To_Real(const std::string& text)
{
    double v = 0;
    // A failed parse returns before errno is looked at, since Parse_Real resets it only on the way
    // to success.
    if (!Parse_Real(text, v)) return Real48{};
    // Beyond the six-byte range the text is no number the program can hold.
    if (errno == ERANGE || !std::isfinite(v) || std::fabs(v) >= Real48_Max) return Real48{};
    return Real48_From_Double(v);
}

std::string Real_Text(double value, int decimals)
{
    // 255 asks for as many decimals as needed; it must be noted before the next line cuts it to
    // 11.
    bool trim = decimals == 255;
    if (decimals > 11) decimals = 11;
    if (decimals < 0) decimals = 0;
    char buf[400];
    // A six-byte real holds 11 significant digits; the places below them print as zeros, so
    // 19.99 read back from its bytes does not show as 19.98999999999.
    std::snprintf(buf, sizeof buf, "%.10e", value);
    value = std::strtod(buf, nullptr);
    const char* e = std::strchr(buf, 'e');   // none for "inf" and "nan"
    int exp10 = value == 0.0 || !e ? 0 : std::atoi(e + 1);
    // One digit stands before the point in the exponent form and ten after, so the decimals that
    // still carry meaning are 10 less the exponent: 19.99 has exponent 1 and gets 9 places, and
    // any further ones asked for are filled with zeros.
    int places = 10 - exp10;
    if (places > decimals) places = decimals;
    if (places < 0) places = 0;
    std::snprintf(buf, sizeof buf, "%.*f", places, value);
    std::string digits = buf;
    if (places < decimals) {
        // With no places printed there is no point yet, so it has to go in before the zeros:
        // 12345678901 with 2 decimals becomes "12345678901.00".
        if (places == 0) digits += '.';
        digits.append(static_cast<size_t>(decimals - places), '0');
    }
    std::string out = digits;
    if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos) {
        if (out[0] == '-') out.erase(0, 1);   // no minus sign on a zero
    }
    if (trim && out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        // The zeros stop at the point, so 100 goes from "100.00000000000" to "100." and then
        // "100", keeping its whole digits.
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

std::string Real_Text(Real48 value, int decimals) { return Real_Text(Real48_To_Double(value), decimals); }

int Hot_Letter_Pos(const std::string& text)
{
    // Only capitals A to Z count, and the first one wins: "eXit" gives 2.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') return static_cast<int>(i) + 1;
    return 0;
}

char Hot_Letter(const std::string& text)
{
    int p = Hot_Letter_Pos(text);
    return p ? text[static_cast<size_t>(p - 1)] : '\0';
}

// Split_Date cuts the result at fixed positions, so a date's parts need their leading zeros:
// "04/01/99" gives "040199", but "4/1/99" gives "4199" and its parts shift.
std::string Digits_Only(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string Upper_Text(const std::string& text)
{
    std::string out = text;
    // Bytes outside a to z, accented letters among them, stay as they are whatever the locale.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
