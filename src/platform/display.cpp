/*
 * Holds the screen as a plain array that callers change through cell references, and reads parts
 * of it back as UTF-8.
 */
#include "platform/display.h"

#include "platform/cp437.h"

CellRec Display[Screen_Rows][Screen_Cols];
CursorRec Display_Cursor;
bool Display_Colour = true;

CellRec& Display_Cell(int col, int row)
{
    // The function must return a reference, so writes outside the screen land in this one shared
    // cell and leave the display untouched.
    static CellRec scratch;
    if (col < 1 || col > Screen_Cols || row < 1 || row > Screen_Rows) return scratch;
    return Display[row - 1][col - 1];
}

void Display_Clear(uint8_t attr)
{
    for (auto& row : Display)
        for (auto& cell : row) cell = CellRec{' ', attr};
}

std::string Display_Text(int col, int row, int len)
{
    std::string bytes;
    for (int c = col; c < col + len && c <= Screen_Cols; ++c) bytes += char(Display_Cell(c, row).Ch);
    return Cp437_To_Utf8(bytes);
}

std::string Display_Row_Text(int row) { return Display_Text(1, row, Screen_Cols); }
