// The pick-list engine, the loading of the list files and the two name pickers.
#include "ui/picklist.h"

#include <algorithm>

#include "data/datafiles.h"
#include "data/messages.h"
#include "platform/display.h"
#include "shell/colors.h"
#include "transactions/state.h"
#include "ui/screen.h"
#include "ui/text.h"

std::string Name_List[List_Capacity + 1];
int16_t Name_Count = 0;
std::string Account_List[List_Capacity + 1];
int16_t Account_Count = 0;
bool Name_List_Cut = false, Account_List_Cut = false;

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

namespace {
bool Load_List(const std::string& file, std::string* list, int16_t& count, bool& cut)
{
    std::vector<std::string> lines;
    if (!Read_List_File(file, lines)) {
        Bad_Or_Missing_File();
        EntryStatus = "NO";
        return false;
    }
    if (lines.empty()) lines.push_back("");   // an empty file reads as one empty line
    cut = lines.size() > static_cast<size_t>(List_Capacity);
    int n = static_cast<int>(std::min(lines.size(), static_cast<size_t>(List_Capacity)));
    for (int i = 0; i < n; ++i) list[i + 1] = Left_Part(lines[static_cast<size_t>(i)], List_Entry_Width);
    count = static_cast<int16_t>(n);
    return true;
}

std::string Pick_From(const std::string* list, int count, bool cut, const std::string& second_line)
{
    Pick_Col = 48;
    Pick_Top = 5;
    Pick_Rows = 15;
    Pick_Box_Style = Colors[12];
    Pick_Box_Fg = Colors[13];
    Pick_Box_Bg = Colors[14];
    Pick_Hot_Fg = Colors[15];
    Pick_Low_Bg = Colors[16];
    Pick_Low_Fg = Colors[17];
    Pick_High_Fg = Colors[18];
    Pick_High_Bg = Colors[19];
    Pick_Left_Mark = 26;
    Pick_Right_Mark = 27;
    Pick_Allow_Tick = true;
    Cursor_Off();
    Save_Screen(1);
    Put_Text(16, 22, Colors[2], Colors[3], " Use the Arrow key or HighLighted letter of name ");
    Put_Text(16, 23, Colors[2], Colors[3], second_line);
    if (cut) Put_Centred(24, Colors[2], Colors[3], " This list holds more than 200 lines: the first 200 are shown ");
    Pick_List(list + 1, List_Entry_Width, count);
    std::string result = Pick_Choice >= 1 && Pick_Choice <= count ? list[Pick_Choice] : "";
    Restore_Screen(1);
    Drop_Screen(1);
    Cursor_Underline();
    return result;
}
}  // namespace

bool Load_Name_List(const std::string& file) { return Load_List(file, Name_List, Name_Count, Name_List_Cut); }

bool Load_Account_List()
{
    return Load_List(Data_File_Names.Accounts, Account_List, Account_Count, Account_List_Cut);
}

std::string Pick_Name()
{
    return Pick_From(Name_List, Name_Count, Name_List_Cut, " to highlight selection, then press <Enter>      ");
}

std::string Pick_Account()
{
    return Pick_From(Account_List, Account_Count, Account_List_Cut, "   to highlight selection, then press <Enter>    ");
}
