// Display memory: the 80 x 25 cells every screen operation writes into, and the cursor.
// The terminal backend presents these cells; tests read them directly.
#pragma once
#include <cstdint>
#include <string>

constexpr int Screen_Cols = 80;
constexpr int Screen_Rows = 25;

struct CellRec {
    uint8_t Ch = ' ';    // code page 437 character
    uint8_t Attr = 7;    // foreground + 16 x background
};

struct CursorRec {
    int Col = 1, Row = 1;      // 1-based
    int Top = 6, Bottom = 7;   // scan lines; 0 and 0 = hidden
};

extern CellRec Display[Screen_Rows][Screen_Cols];   // [row - 1][col - 1]
extern CursorRec Display_Cursor;
extern bool Display_Colour;                         // a colour display (else monochrome)

// The cell at 1-based (col, row); out-of-range coordinates give a scratch cell.
CellRec& Display_Cell(int col, int row);
void Display_Clear(uint8_t attr);

// Test and debugging aids: a row's characters as UTF-8, and the text of columns col..col+len-1.
std::string Display_Row_Text(int row);
std::string Display_Text(int col, int row, int len);
