/*
 * Converts between code page 437 bytes and Unicode through two tables, one for bytes 128 to 255
 * and one for the pictures of the control bytes 0 to 31. Going to Unicode is a direct index;
 * coming back is a linear search of the same tables, so a changed entry alters both directions.
 * UTF-8 is decoded and encoded by hand around these lookups. The last two functions stand apart
 * from the tables and pick substitutes for terminals that cannot show a character.
 */
#include "platform/cp437.h"

namespace {
// Code points of bytes 128..255.
const char32_t High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// Code points of the control bytes 0..31 when drawn as glyphs.
const char32_t Low[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Appends one code point in one to four bytes: the lead byte tells the length, and each following
// byte carries six bits under the mark 0x80. The line character 0x2502 becomes E2 94 82.
void Put_Utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
}  // namespace

char32_t Cp437_To_Unicode(uint8_t ch)
{
    if (ch < 32) return Low[ch];
    // Byte 127 has a picture of its own, the house, and lies in neither table, so it is handled
    // before the ASCII range that maps to itself.
    if (ch == 127) return 0x2302;
    if (ch < 128) return ch;
    return High[ch - 128];
}

uint8_t Cp437_Byte_Of(char32_t cp)
{
    // ASCII gets 0 just like a character with no byte, so a caller has to deal with ASCII before
    // asking here.
    if (cp < 0x80) return 0;
    for (int b = 128; b < 255; ++b)
        if (High[b - 128] == cp) return static_cast<uint8_t>(b);
    return 0;
}

// The gap 0x9B to 0x9F holds currency signs and the florin sign. The Greek characters from 0xE0 on
// do not count as letters either; 0xE1 is the ß.
bool Cp437_Is_Letter(uint8_t ch) { return (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5) || ch == 0xE1; }

uint8_t Cp437_Upper(uint8_t ch)
{
    // Lower case first, capital second. A letter whose capital the code page lacks, such as è
    // (0x8A), comes back unchanged, and so does an ASCII letter, which the caller must raise
    // itself.
    static const uint8_t pairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                       {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
    for (const auto& p : pairs)
        if (p[0] == ch) return p[1];
    return ch;
}

std::string Cp437(std::string_view utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        size_t extra;
        // The top bits of the lead byte give the number of bytes that follow and are masked off. A
        // byte that fits no lead pattern gives one '?' and is skipped alone, so decoding picks up
        // again at the next byte.
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out += '?'; ++i; continue; }
        // A sequence cut off by the end of the text gives one '?' and ends the conversion. With 3
        // bytes and a two-byte lead at index 2, 2 + 1 >= 3 holds. For ASCII extra is 0, which
        // switches the test off.
        if (i + extra >= utf8.size() + (extra ? 0 : 1) && extra) { out += '?'; break; }
        // For é, bytes C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9, which the search
        // below finds at byte 0x82.
        for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        // ASCII passes through unchanged, control codes included, so a line feed in the source
        // text stays byte 10.
        if (cp < 0x80) { out += char(cp); continue; }
        // '?' doubles as the mark for "not found yet". That works because a successful search
        // gives 127, a byte from 128 up or one below 32, never the code of '?'.
        char found = cp == 0x2302 ? char(127) : '?';
        // Unlike Cp437_Byte_Of this search includes 255, so a no-break space in source text keeps
        // its byte.
        for (size_t b = 128; b < 256 && found == '?'; ++b)
            if (High[b - 128] == cp) { found = char(b); break; }
        // Symbols drawn by control bytes are tried last: ► (0x25BA) gives byte 16. Entry 0 is left
        // out because it is a blank, which the ASCII case has already taken.
        if (found == '?')
            for (size_t b = 1; b < 32; ++b)
                if (Low[b] == cp) { found = char(b); break; }
        out += found;
    }
    return out;
}

std::string Cp437_To_Utf8(std::string_view bytes)
{
    std::string out;
    Cp437_Put_Utf8(out, bytes);
    return out;
}

void Cp437_Put_Utf8(std::string& out, uint8_t byte)
{
    // Control bytes come out as their pictures and not as controls: byte 10 gives ◙, so a text
    // with line breaks must be split before it is converted.
    if (byte >= 0x20 && byte <= 0x7E)
        out += static_cast<char>(byte);
    else
        Put_Utf8(out, byte == 0 ? U' ' : Cp437_To_Unicode(byte));
}

void Cp437_Put_Utf8(std::string& out, std::string_view bytes)
{
    // Printable ASCII is the same in both: most texts of the books need no conversion.
    size_t plain = 0;
    while (plain < bytes.size() && bytes[plain] >= 0x20 && bytes[plain] <= 0x7E) ++plain;
    // The leading plain run is copied in one go. From the first other byte on, the rest goes one
    // byte at a time, later ASCII included.
    out.append(bytes.data(), plain);
    for (size_t i = plain; i < bytes.size(); ++i) Cp437_Put_Utf8(out, static_cast<uint8_t>(bytes[i]));
}

char Cp437_Line_Drawing(uint8_t ch)
{
    // Single, double and mixed lines share one letter per shape, since the set has only single
    // ones. Half blocks become the full block. Letters and most other characters fall to 0, and
    // the caller then needs another substitute.
    switch (ch) {
    case 0xC4: case 0xCD: return 'q';                        // ─ ═
    case 0xB3: case 0xBA: return 'x';                        // │ ║
    case 0xDA: case 0xC9: case 0xD6: case 0xD5: return 'l';  // ┌ ╔ ╓ ╒
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return 'k';  // ┐ ╗ ╖ ╕
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return 'm';  // └ ╚ ╙ ╘
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return 'j';  // ┘ ╝ ╜ ╛
    case 0xC3: case 0xCC: case 0xC7: case 0xC6: return 't';  // ├ ╠ ╟ ╞
    case 0xB4: case 0xB9: case 0xB6: case 0xB5: return 'u';  // ┤ ╣ ╢ ╡
    case 0xC2: case 0xCB: case 0xD2: case 0xD1: return 'w';  // ┬ ╦ ╥ ╤
    case 0xC1: case 0xCA: case 0xD0: case 0xCF: return 'v';  // ┴ ╩ ╨ ╧
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';  // ┼ ╬ ╫ ╪
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return '0';   // █ ▄ ▌ ▐ ▀ ■
    case 0xB0: case 0xB1: case 0xB2: return 'a';             // ░ ▒ ▓
    case 0x04: return '`';                                   // ♦
    case 0xF8: return 'f';                                   // °
    case 0xF1: return 'g';                                   // ±
    case 0x07: case 0xF9: case 0xFA: return '~';             // • ∙ ·
    case 0xF3: return 'y';                                   // ≤
    case 0xF2: return 'z';                                   // ≥
    case 0xE3: return '{';                                   // π
    case 0x9C: return '}';                                   // £
    case 0x10: case 0x1A: return '+';                        // ► →
    case 0x11: case 0x1B: return ',';                        // ◄ ←
    case 0x1E: case 0x18: return '-';                        // ▲ ↑
    case 0x1F: case 0x19: return '.';                        // ▼ ↓
    default: return 0;
    }
}

char Cp437_Ascii(uint8_t ch)
{
    // Both strings are indexed by byte, so each character must keep its place: 32 in the first,
    // eight rows of 16 in the second. Byte 0x82 (é) reads high[2], an 'e'. Every byte gets a
    // printable answer.
    static const char low[] = " @@****.ooooo***><|!PS-|^v><L-^v";
    static const char high[] = "CueaaaaceeeiiiAA"
                               "EaAooouuyOUcLYPf"
                               "aiounNao?--%%!<>"
                               "###|++++++|+++++"
                               "++++-++++++++-++"
                               "+++++++++++#####"
                               "aBGpSsutFOOd8fen"
                               "=+><||/~o..vn2# ";
    if (ch < 32) return low[ch];
    if (ch == 127) return '^';
    if (ch < 128) return static_cast<char>(ch);
    return high[ch - 128];
}
