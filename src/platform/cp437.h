// Code page 437: the character set of every text the program stores and draws.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a code page 437 byte (0 maps to a blank).
char32_t Cp437_To_Unicode(uint8_t ch);
// UTF-8 source text to code page 437 bytes ('?' for what has no byte).
std::string Cp437(std::string_view utf8);
// Code page 437 bytes to UTF-8, for tests and messages on the host.
std::string Cp437_To_Utf8(std::string_view bytes);

// For a terminal that cannot show a character (a locale without UTF-8): the letter of the
// line-drawing set that draws it ('q' a horizontal line, 'l' a top-left corner, ... as the
// terminal description's acsc names them; double lines drawn single), or 0 for none.
char Cp437_Line_Drawing(uint8_t ch);
// A plain ASCII stand-in for any character ('+' for corners, 'e' for e-acute, '>' for the marker).
char Cp437_Ascii(uint8_t ch);
