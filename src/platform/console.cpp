// The runtime's console: text at the cursor in the current colours, scrolling at the bottom row.
#include "platform/console.h"

#include <cstring>

#include "platform/display.h"
#include "platform/keyboard.h"

uint8_t Console_Fg = 7, Console_Bg = 0;

namespace {
// Packs both colours into one cell byte, foreground in the low four bits and background in the
// high four: foreground 7 on background 1 gives 0x17.
uint8_t Attr() { return static_cast<uint8_t>((Console_Fg & 0x0F) | ((Console_Bg & 0x0F) << 4)); }

void Scroll_Up()
{
    // The source and target rows overlap, so this has to be memmove and not memcpy. The bottom row
    // still holds its old text afterwards and is blanked next in the current colours.
    std::memmove(&Display[0][0], &Display[1][0], sizeof(CellRec) * Screen_Cols * (Screen_Rows - 1));
    for (auto& cell : Display[Screen_Rows - 1]) cell = CellRec{' ', Attr()};
}

void New_Line()
{
    Display_Cursor.Col = 1;
    if (Display_Cursor.Row >= Screen_Rows) Scroll_Up();
    else ++Display_Cursor.Row;
}

void Put_Char(uint8_t ch)
{
    switch (ch) {
    // Carriage return changes only the column and line feed only the row, so text needs both to
    // start a fresh line; New_Line does the two together.
    case 13: Display_Cursor.Col = 1; return;
    case 10:
        if (Display_Cursor.Row >= Screen_Rows) Scroll_Up();
        else ++Display_Cursor.Row;
        return;
    case 7: return;
    case 8:
        if (Display_Cursor.Col > 1) --Display_Cursor.Col;
        return;
    default: break;
    }
    Display_Cell(Display_Cursor.Col, Display_Cursor.Row) = CellRec{ch, Attr()};
    // The wrap comes right after column 80 is written, so the cursor never rests beyond the edge.
    // A character put at (80, 25) therefore scrolls the screen at once.
    if (Display_Cursor.Col >= Screen_Cols) New_Line();
    else ++Display_Cursor.Col;
}
}  // namespace

void Text_Color(int fg) { Console_Fg = static_cast<uint8_t>(fg & 0x0F); }
void Text_Background(int bg) { Console_Bg = static_cast<uint8_t>(bg & 0x0F); }

void Console_Clear()
{
    Display_Clear(Attr());
    Display_Cursor.Col = Display_Cursor.Row = 1;
}

void Console_Goto(int col, int row)
{
    // A position off the screen is ignored as a whole: the cursor keeps both its old column and
    // its old row.
    if (col < 1 || col > Screen_Cols || row < 1 || row > Screen_Rows) return;
    Display_Cursor.Col = col;
    Display_Cursor.Row = row;
}

void Console_Write(const std::string& text)
{
    for (char ch : text) Put_Char(static_cast<unsigned char>(ch));
}

void Console_Write_Line(const std::string& text)
{
    Console_Write(text);
    New_Line();
}

namespace {
void Erase_Back()
{
    // Code 8 only moves the cursor, so the blank has to be written separately, and the cursor
    // stays on the blanked cell for the next character.
    Put_Char(8);
    Display_Cell(Display_Cursor.Col, Display_Cursor.Row) = CellRec{' ', Attr()};
}
}  // namespace

std::string Console_Read_Line(int max_len) { return Console_Read_Answer(max_len).Text; }

Line_Answer Console_Read_Answer(int max_len)
{
    std::string line;
    bool escaped = false;
    for (;;) {
        uint8_t b = Host_Read_Key();
        if (b == 0) {   // extended keys do nothing in line input; a character beyond ASCII is one
            if (Host_Read_Key() != Char_Scan) continue;
            b = Host_Read_Key();
        }
        if (b == 13) break;
        if (b == 27) {
            // What was typed goes from the screen with the answer.
            for (; !line.empty(); line.pop_back()) Erase_Back();
            escaped = true;
            break;
        }
        if (b == 8) {
            if (!line.empty()) {
                line.pop_back();
                Erase_Back();
            }
            continue;
        }
        if (b < 32) continue;
        // The check comes after Enter, Esc and Backspace are handled, so a full line can still be
        // ended, given up or shortened; further characters are dropped without echo.
        if (static_cast<int>(line.size()) >= max_len) continue;
        line += static_cast<char>(b);
        Put_Char(b);
    }
    New_Line();
    return {line, escaped};
}
