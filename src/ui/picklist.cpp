// The pick-list engine: a scrolling, framed column from which the user chooses an entry.
#include "ui/picklist.h"

#include <algorithm>

#include "platform/display.h"
#include "ui/screen.h"
#include "ui/text.h"

int Pick_Col, Pick_Top, Pick_Rows, Pick_Width;
bool Pick_Anchor_Left;
int Pick_Box_Style, Pick_Box_Fg, Pick_Box_Bg, Pick_Hot_Fg, Pick_Low_Bg, Pick_Low_Fg, Pick_High_Fg, Pick_High_Bg;
uint8_t Pick_Left_Mark, Pick_Right_Mark, Pick_Tick_Char;
bool Pick_Allow_Esc, Pick_Allow_Tick;
std::vector<KeyCode> Pick_Exit_Keys, Pick_Tick_Keys;

int Pick_Choice = 0;
KeyCode Pick_Last_Key = 0;
std::array<bool, Max_Ticks + 1> Pick_Ticks{};

namespace {
// The list being run.
const std::string* Entries = nullptr;
int Entry_Width = 0;
int Count = 0;
int Pick_Current = 1, Pick_First = 1, Visible_Rows = 1, Text_Width = 1;
int Box_Left, Box_Right, Box_Top, Box_Bottom;
bool Pick_Scrolls = false;
uint8_t Frame_Line = ' ';
std::array<bool, Max_Ticks + 1> Ticks{};

struct Settings_Init {
    Settings_Init() { Pick_List_Reset(); }
} Settings_At_Start;

std::string Entry(int i) { return Left_Part(Entries[i - 1], Entry_Width); }

void Draw_Entry(int i, bool high)
{
    if (i < Pick_First || i > Pick_First + Visible_Rows - 1) return;
    int row = Box_Top + (i - Pick_First) + 1;
    std::string e = Entry(i);
    char t = i <= Max_Ticks && Ticks[static_cast<size_t>(i)] ? static_cast<char>(Pick_Tick_Char) : ' ';
    std::string s = Pad_Right(e, Text_Width, ' ');
    if (high) {
        std::string text = std::string(1, static_cast<char>(Pick_Left_Mark)) + t + ' ' + s +
                           static_cast<char>(Pick_Right_Mark);
        Put_Text(Box_Left + 1, row, Pick_High_Fg, Pick_High_Bg, text);
        return;
    }
    Put_Text(Box_Left + 1, row, Pick_Low_Fg, Pick_Low_Bg, std::string(1, ' ') + t + ' ' + s + ' ');
    int p = Hot_Letter_Pos(e);
    if (p > 0 && p <= Text_Width)
        Put_Text(Box_Left + 3 + p, row, Pick_Hot_Fg, Pick_Low_Bg, std::string(1, e[static_cast<size_t>(p - 1)]));
}

void Draw_Window()
{
    for (int i = Pick_First; i <= Pick_First + Visible_Rows - 1 && i <= Count; ++i) Draw_Entry(i, false);
    Draw_Entry(Pick_Current, true);
    if (!Pick_Scrolls) return;
    char up = Pick_First > 1 ? '\x18' : static_cast<char>(Frame_Line);
    char down = Pick_First + Visible_Rows - 1 < Count ? '\x19' : static_cast<char>(Frame_Line);
    Put_Text(Box_Right, Box_Top + 1, Pick_Box_Fg, Pick_Box_Bg, std::string(1, up));
    Put_Text(Box_Right, Box_Bottom - 1, Pick_Box_Fg, Pick_Box_Bg, std::string(1, down));
}

void Lay_Out()
{
    Text_Width = Pick_Width;
    if (Text_Width <= 0) {
        int longest = 0;
        for (int i = 1; i <= Count; ++i) longest = std::max(longest, static_cast<int>(Entry(i).size()));
        Text_Width = longest + 1;
    }
    int box = Text_Width + 6;
    if (Pick_Col == 0) Box_Left = (80 - box) / 2;
    else if (Pick_Anchor_Left) Box_Left = Pick_Col;
    else Box_Left = Pick_Col - box + 1;
    Box_Right = Box_Left + Text_Width + 5;
    Visible_Rows = Pick_Rows == 0 ? 10 : Pick_Rows;
    if (Visible_Rows > Count) Visible_Rows = Count;
    Box_Top = Pick_Top == 0 ? 7 : Pick_Top;
    if (Box_Top + Visible_Rows + 1 > Screen_Rows) {
        Box_Bottom = Screen_Rows;
        Visible_Rows = Box_Bottom - Box_Top - 1;
    } else {
        Box_Bottom = Box_Top + Visible_Rows + 1;
    }
    // A box placed too low for even one entry still shows one.
    if (Visible_Rows < 1) {
        Visible_Rows = 1;
        Box_Bottom = Box_Top + 2;
    }
    Pick_Scrolls = Visible_Rows < Count;
}

bool In(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void Letter_Jump(char letter)
{
    int i = Pick_Current;
    for (;;) {
        i = i >= Count ? 1 : i + 1;
        if (i == Pick_Current) return;
        if (Hot_Letter(Entry(i)) == letter) break;
    }
    if (i >= Pick_First && i <= Pick_First + Visible_Rows - 1) {
        Pick_Current = i;
        return;
    }
    Pick_Current = i;
    Pick_First = std::min(i, Count - Visible_Rows + 1);
}

// One key that moves the highlight; the window is redrawn when Pick_First changes.
void Move(KeyCode key)
{
    int last = Count;
    switch (key) {
    case Key::Up:
    case Key::Mouse_Up:
        if (Pick_Current == 1) {
            if (key == Key::Up && !Pick_Scrolls) Pick_Current = last;
        } else {
            --Pick_Current;
            if (Pick_Current < Pick_First) --Pick_First;
        }
        break;
    case Key::Down:
    case Key::Mouse_Down:
        if (Pick_Current == last) {
            if (key == Key::Down && !Pick_Scrolls) Pick_Current = 1;
        } else {
            ++Pick_Current;
            if (Pick_Current > Pick_First + Visible_Rows - 1) ++Pick_First;
        }
        break;
    case Key::Home:
        Pick_Current = 1;
        Pick_First = 1;
        break;
    case Key::End:
        if (Pick_Current != last) {
            Pick_Current = last;
            Pick_First = last - Visible_Rows + 1;
        }
        break;
    case Key::PgUp:
        if (!Pick_Scrolls) {
            Pick_Current = 1;
        } else if (Pick_Current > Visible_Rows) {
            Pick_Current -= Visible_Rows;
            Pick_First = Pick_First <= Visible_Rows ? 1 : Pick_First - Visible_Rows;
        } else {
            Pick_Current = 1;
            Pick_First = 1;
        }
        break;
    case Key::PgDn:
        if (!Pick_Scrolls) {
            Pick_Current = last;
        } else if (Pick_Current + Visible_Rows > last) {
            Pick_Current = last;
            Pick_First = last - Visible_Rows + 1;
        } else {
            Pick_Current += Visible_Rows;
            Pick_First = Pick_First + 2 * Visible_Rows - 1 > last ? last - Visible_Rows + 1 : Pick_First + Visible_Rows;
        }
        break;
    default: break;
    }
}
}  // namespace

void Pick_List_Reset()
{
    Pick_Col = 0;
    Pick_Anchor_Left = true;
    Pick_Top = 0;
    Pick_Rows = 0;
    Pick_Width = 0;
    Pick_Box_Style = 1;
    Pick_Box_Fg = Display_Colour ? 14 : 15;
    Pick_Box_Bg = Display_Colour ? 1 : 0;
    Pick_Hot_Fg = 15;
    Pick_Low_Bg = Display_Colour ? 1 : 0;
    Pick_Low_Fg = 7;
    Pick_High_Fg = 15;
    Pick_High_Bg = Display_Colour ? 4 : 0;
    Pick_Left_Mark = 16;
    Pick_Right_Mark = 17;
    Pick_Tick_Char = 251;
    Pick_Allow_Esc = true;
    Pick_Allow_Tick = true;
    Pick_Exit_Keys = {Key::Enter, Key::Left_Button};
    Pick_Tick_Keys = {Key::Space};
}

void Pick_List(const std::string* first, int width, int count)
{
    Ticks.fill(false);
    Pick_Current = 1;
    Pick_First = 1;
    if (!first || count < 1) {
        Pick_Choice = 0;
        Pick_Last_Key = 0;
        Pick_Ticks = Ticks;
        return;
    }
    Entries = first;
    Entry_Width = width;
    Count = count;
    Lay_Out();
    Draw_Frame(Box_Left, Box_Top, Box_Right, Box_Bottom, Pick_Box_Fg, Pick_Box_Bg, Pick_Box_Style);
    Frame_Line = Display_Cell(Box_Right, Box_Top + 1).Ch;
    Clear_Area(Box_Left + 1, Box_Top + 1, Box_Right - 1, Box_Bottom - 1, Pick_Low_Fg, Pick_Low_Bg);
    Draw_Window();
    KeyCode key;
    for (;;) {
        key = Next_Key();
        if (key == Key::Left_Button && In(Pick_Exit_Keys, key)) {
            // A click on an entry line chooses that entry; one outside the box ends the list on the
            // highlighted entry, as Enter; one on the frame does nothing.
            int col, row;
            if (Mouse_Cell(col, row) && col >= Box_Left && col <= Box_Right && row >= Box_Top && row <= Box_Bottom) {
                int entry = Pick_First + (row - Box_Top - 1);
                bool on_line = col > Box_Left && col < Box_Right && row > Box_Top && row < Box_Bottom &&
                               entry <= Count;
                if (!on_line) continue;
                Pick_Current = entry;
            }
            break;
        }
        if (In(Pick_Exit_Keys, key)) break;
        int old_current = Pick_Current, old_first = Pick_First;
        if (Pick_Allow_Tick && In(Pick_Tick_Keys, key)) {
            if (Pick_Current <= Max_Ticks) Ticks[static_cast<size_t>(Pick_Current)] = !Ticks[static_cast<size_t>(Pick_Current)];
            Draw_Entry(Pick_Current, true);
            continue;
        }
        if (key == Key::Esc || key == Key::Right_Button) {
            if (Pick_Allow_Esc) break;
            continue;
        }
        if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))
            Letter_Jump(static_cast<char>(key >= 'a' ? key - 'a' + 'A' : key));
        else
            Move(key);
        if (Pick_First != old_first) {
            Draw_Window();
        } else if (Pick_Current != old_current) {
            Draw_Entry(old_current, false);
            Draw_Entry(Pick_Current, true);
        }
    }
    Pick_Choice = Pick_Current;
    Pick_Last_Key = key;
    Pick_Ticks = Ticks;
}
