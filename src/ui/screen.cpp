// Screen writing straight into display memory, frames, pop-up windows and screen slots.
#include "ui/screen.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "ui/keys.h"

// Draws text, frames and pop-up boxes by storing characters with their colours in display cells,
// and puts back what a box covered. Drawing goes through Put_Text, with columns and rows counted
// from 1. Pop-ups form a stack: opening one copies the cells and cursor beneath it before drawing,
// and closing puts back the latest copy, so they must close in reverse order. Screen slots are
// separate whole-screen copies. Window_Kit_Error keeps the last failure until Window_Kit_Init
// clears it; a later success does not.
uint8_t Make_Attr(int fg, int bg) { return static_cast<uint8_t>((fg | (bg << 4)) & 0xFF); }

// The limit of 80 counts characters of the text, not columns left on the row, so the caller
// chooses a column where the text fits. An empty text writes nothing, and the cursor stays where
// it is.
void Put_Text(int col, int row, int fg, int bg, const std::string& text)
{
    uint8_t attr = Make_Attr(fg, bg);
    int n = static_cast<int>(text.size() < 80 ? text.size() : 80);
    for (int i = 0; i < n; ++i) Display_Cell(col + i, row) = CellRec{static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr};
}

void Put_Centred(int row, int fg, int bg, const std::string& text)
{
    // A text too wide to centre starts at column 1 rather than losing its beginning off the edge.
    int col = 40 - static_cast<int>(text.size()) / 2;
    Put_Text(col < 1 ? 1 : col, row, fg, bg, text);
}

void Put_Between(int x1, int x2, int row, int fg, int bg, const std::string& text)
{
    int len = static_cast<int>(text.size());
    // Between columns 10 and 19 a text of 4 starts at 10 + (10 - 4) / 2 = 13. An odd spare column
    // falls to the right; a text as wide as the space or wider starts at x1 and is not cut at x2.
    int col = len < x2 - x1 + 1 ? x1 + (x2 - x1 + 1 - len) / 2 : x1;
    Put_Text(col, row, fg, bg, text);
}

void Clear_Area(int x1, int y1, int x2, int y2, int fg, int bg)
{
    if (x2 > 80) x2 = 80;
    // A frame one column wide asks for an inside from x1 + 1 to x1 - 1; without this return its
    // width of -1 would become a huge string length.
    if (y2 < y1 || x2 < x1) return;
    std::string blanks(static_cast<size_t>(x2 - x1 + 1), ' ');
    for (int y = y1; y <= y2; ++y) Put_Text(x1, y, fg, bg, blanks);
}

void Clear_Row(int row, int fg, int bg) { Put_Text(1, row, fg, bg, std::string(80, ' ')); }

// Only the colours change; the characters in the area stay.
void Recolour_Area(int x1, int y1, int x2, int y2, int fg, int bg)
{
    uint8_t attr = Make_Attr(fg, bg);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Display_Cell(x, y).Attr = attr;
}

// A count above 80 gives one character, not 80, so a caller that needs a full run keeps within 80.
std::string Repeat_Char(int count, char ch)
{
    if (count <= 0) return "";
    if (count > 80) return std::string(1, ch);
    return std::string(static_cast<size_t>(count), ch);
}

namespace {
struct Frame_Chars {
    char Tl, Tr, Bl, Br, H, V;
};

// Style 3 joins the horizontal line of style 1 to the vertical line of style 2, and style 4 does
// the reverse. A style outside 0 to 4 is itself the character to draw with: 35 gives a frame of
// '#'.
Frame_Chars Frame_Style(int style)
{
    switch (style) {
    case 0: return {' ', ' ', ' ', ' ', ' ', ' '};
    case 1: return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
    case 2: return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
    case 3: return {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'};
    case 4: return {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'};
    default: {
        char c = static_cast<char>(style & 0xFF);
        return {c, c, c, c, c, c};
    }
    }
}
}  // namespace

// Draws the border and leaves the inside alone. Corners are written separately, so a frame two
// columns wide is corners and sides with no horizontal run.
void Draw_Frame(int x1, int y1, int x2, int y2, int fg, int bg, int style)
{
    Frame_Chars f = Frame_Style(style);
    Put_Text(x1, y1, fg, bg, std::string(1, f.Tl));
    if (x2 - x1 - 1 > 0) Put_Text(x1 + 1, y1, fg, bg, Repeat_Char(x2 - x1 - 1, f.H));
    Put_Text(x2, y1, fg, bg, std::string(1, f.Tr));
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        Put_Text(x1, y, fg, bg, std::string(1, f.V));
        Put_Text(x2, y, fg, bg, std::string(1, f.V));
    }
    Put_Text(x1, y2, fg, bg, std::string(1, f.Bl));
    if (x2 - x1 - 1 > 0) Put_Text(x1 + 1, y2, fg, bg, Repeat_Char(x2 - x1 - 1, f.H));
    Put_Text(x2, y2, fg, bg, std::string(1, f.Br));
}

void Draw_Filled_Frame(int x1, int y1, int x2, int y2, int fg, int bg, int style)
{
    Draw_Frame(x1, y1, x2, y2, fg, bg, style);
    Clear_Area(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

void Draw_Vertical(int col, int y1, int y2, int fg, int bg, int style)
{
    char c;
    switch (style) {
    case 0: c = ' '; break;
    case 1: case 4: case 6: case 8: c = '\xB3'; break;
    case 2: case 3: case 7: case 9: c = '\xBA'; break;
    default: c = static_cast<char>(style & 0xFF); break;
    }
    // The ends may come in either order: 10 and 4 draw rows 4 to 10.
    int lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
    for (int y = lo; y <= hi; ++y) Put_Text(col, y, fg, bg, std::string(1, c));
}

// ---- Window_Kit ----

int Window_Kit_Error = 0;

namespace {
// Cells are kept row by row, left to right; Restore_Area walks the same corners in the same order,
// so the two loops must change together.
struct Saved_Area {
    int X1, Y1, X2, Y2;
    std::vector<CellRec> Cells;
    CursorRec Cursor;
};
std::vector<Saved_Area> Popups;
int Unsaved_Popups = 0;   // opened beyond the tenth: drawn, not saved

struct Saved_Screen {
    CellRec Cells[Screen_Rows][Screen_Cols];
    CursorRec Cursor;
};
// Eleven entries let slots 1 to 10 index directly; entry 0 stays empty because the range checks
// refuse it. A null entry means nothing is saved there.
std::array<std::unique_ptr<Saved_Screen>, 11> Slots;

Saved_Area Save_Area(int x1, int y1, int x2, int y2)
{
    Saved_Area a{x1, y1, x2, y2, {}, Display_Cursor};
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) a.Cells.push_back(Display_Cell(x, y));
    return a;
}

void Restore_Area(const Saved_Area& a)
{
    size_t i = 0;
    for (int y = a.Y1; y <= a.Y2; ++y)
        for (int x = a.X1; x <= a.X2; ++x) Display_Cell(x, y) = a.Cells[i++];
    Display_Cursor = a.Cursor;
}
}  // namespace

// Forgets the saved copies without putting them back, so pop-ups still showing stay on the
// display.
void Window_Kit_Init()
{
    Popups.clear();
    Unsaved_Popups = 0;
    for (auto& s : Slots) s.reset();
    Window_Kit_Error = 0;
}

void Open_Popup(int x1, int y1, int x2, int y2, int fg, int bg, int style)
{
    // Styles 5 to 9 mean frame styles 0 to 4 with a shadow: 7 is frame 2 shadowed. At column 1
    // there is no column to the left for the shadow, so only the frame is drawn.
    bool shadow = style >= 5 && style <= 9 && x1 > 1;
    int frame = style >= 5 && style <= 9 ? style - 5 : style;
    if (Popups.size() >= 10) {
        Window_Kit_Error = 2;
        ++Unsaved_Popups;
    } else {
        // The copy must come before drawing and must cover the shadow too: a box at 5,5 to 20,10
        // saves columns 4 to 20 and rows 5 to 11.
        Popups.push_back(shadow ? Save_Area(x1 - 1, y1, x2, y2 + 1) : Save_Area(x1, y1, x2, y2));
    }
    Draw_Filled_Frame(x1, y1, x2, y2, fg, bg, frame);
    if (shadow) {
        for (int y = y1 + 1; y <= y2 + 1; ++y) Put_Text(x1 - 1, y, 8, 0, "\xDB");
        if (x2 - x1 - 1 > 0) Put_Text(x1, y2 + 1, 8, 0, Repeat_Char(x2 - x1 - 1, '\xDB'));
    }
}

void Close_Popup()
{
    // Unsaved pop-ups are on top of the ten saved ones, so they are counted off first. Nothing is
    // restored for them; their cells stay until a saved area beneath covers them.
    if (Unsaved_Popups > 0) {
        --Unsaved_Popups;
        return;
    }
    if (Popups.empty()) return;
    Restore_Area(Popups.back());
    Popups.pop_back();
}

int Popups_Open() { return static_cast<int>(Popups.size()) + Unsaved_Popups; }

// Saving to a filled slot replaces its copy. Slots below 1 give error 1 as well as those above 10.
void Save_Screen(int slot)
{
    if (slot < 1 || slot > 10) {
        Window_Kit_Error = 1;
        return;
    }
    auto s = std::make_unique<Saved_Screen>();
    for (int r = 0; r < Screen_Rows; ++r)
        for (int c = 0; c < Screen_Cols; ++c) s->Cells[r][c] = Display[r][c];
    s->Cursor = Display_Cursor;
    Slots[static_cast<size_t>(slot)] = std::move(s);
}

// The slot stays filled, so the same screen can be restored again until Drop_Screen empties it.
void Restore_Screen(int slot)
{
    if (slot < 1 || slot > 10) {
        Window_Kit_Error = 1;
        return;
    }
    const auto& s = Slots[static_cast<size_t>(slot)];
    if (!s) {
        Window_Kit_Error = 7;
        return;
    }
    for (int r = 0; r < Screen_Rows; ++r)
        for (int c = 0; c < Screen_Cols; ++c) Display[r][c] = s->Cells[r][c];
    Display_Cursor = s->Cursor;
}

void Drop_Screen(int slot)
{
    if (slot < 1 || slot > 10) {
        Window_Kit_Error = 1;
        return;
    }
    if (!Slots[static_cast<size_t>(slot)]) {
        Window_Kit_Error = 6;
        return;
    }
    Slots[static_cast<size_t>(slot)].reset();
}

bool Screen_Saved(int slot) { return slot >= 1 && slot <= 10 && Slots[static_cast<size_t>(slot)] != nullptr; }

uint8_t Flash_Message(int col, int row, int fg, int bg, const std::string& text)
{
    // The same limit as in Put_Text, so the cells saved are exactly the cells it overwrites.
    int len = static_cast<int>(text.size() < 80 ? text.size() : 80);
    std::vector<CellRec> under;
    for (int i = 0; i < len; ++i) under.push_back(Display_Cell(col + i, row));
    Put_Text(col, row, fg, bg, text);
    uint8_t key = Next_Key();
    for (int i = 0; i < len; ++i) Display_Cell(col + i, row) = under[static_cast<size_t>(i)];
    return key;
}

uint8_t Message_Popup(int col, int row, int fg, int bg, int style, const std::string& text)
{
    // Five characters at column 10 give a frame from 10 to 16 with the text in 11 to 15.
    Open_Popup(col, row, col + static_cast<int>(text.size()) + 1, row + 2, fg, bg, style);
    Put_Text(col + 1, row + 1, fg, bg, text);
    uint8_t key = Next_Key();
    Close_Popup();
    return key;
}

void Goto_Cell(int col, int row)
{
    // A position off the 80 by 25 screen is ignored and the cursor stays put.
    if (col < 1 || col > 80 || row < 1 || row > 25) return;
    Display_Cursor.Col = col;
    Display_Cursor.Row = row;
}

void Read_Cursor(int& col, int& row, int& top, int& bottom)
{
    col = Display_Cursor.Col;
    row = Display_Cursor.Row;
    top = Display_Cursor.Top;
    bottom = Display_Cursor.Bottom;
}

void Shape_Cursor(int top, int bottom)
{
    Display_Cursor.Top = top;
    Display_Cursor.Bottom = bottom;
}

// Hiding overwrites the shape, so a caller that wants it back takes it from Read_Cursor first.
void Cursor_Off() { Shape_Cursor(0, 0); }
void Cursor_Underline() { Display_Colour ? Shape_Cursor(6, 7) : Shape_Cursor(12, 13); }
void Cursor_Block() { Display_Colour ? Shape_Cursor(0, 7) : Shape_Cursor(0, 13); }
