// Code page 437: the character set of every text the program stores and draws.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a code page 437 byte (0 maps to a blank).
char32_t Cp437_To_Unicode(uint8_t ch);
// UTF-8 source text to code page 437 bytes ('?' for what has no byte).
std::string Cp437(std::string_view utf8);
// The byte 128..254 that holds a typed character beyond ASCII; 0 when code page 437 has none
// (the no-break space 255 is not taken: it looks like a blank and is none).
uint8_t Cp437_Byte_Of(char32_t cp);
// Letters of code page 437 beyond ASCII (accented Latin letters, and ß).
bool Cp437_Is_Letter(uint8_t ch);
// The capital of a letter where code page 437 has one (é gives É, ñ gives Ñ); otherwise ch.
uint8_t Cp437_Upper(uint8_t ch);
// Code page 437 bytes to UTF-8, for tests and messages on the host.
std::string Cp437_To_Utf8(std::string_view bytes);
// The same added to the end of out (the exports' texts, built without a string per field).
void Cp437_Put_Utf8(std::string& out, std::string_view bytes);
// One byte's character added to out in UTF-8 (0 as a blank, as Cp437_To_Utf8 gives it).
void Cp437_Put_Utf8(std::string& out, uint8_t byte);

// For a terminal that cannot show a character (a locale without UTF-8): the letter of the
// line-drawing set that draws it ('q' a horizontal line, 'l' a top-left corner, ... as the
// terminal description's acsc names them; double lines drawn single), or 0 for none.
char Cp437_Line_Drawing(uint8_t ch);
// A plain ASCII stand-in for any character ('+' for corners, 'e' for e-acute, '>' for the marker).
char Cp437_Ascii(uint8_t ch);
