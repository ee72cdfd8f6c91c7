// The pick-list engine: a scrolling, framed column from which the user chooses an entry.
#include "ui/picklist.h"

#include <algorithm>

#include "platform/display.h"
#include "ui/colors.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// The list being run: one record per run of Pick_List, handed to every step.
struct PickRunRec {
    // A reference, so the settings must outlive the run; Pick_List's own parameter does.
    const Pick_Settings& S;
    // Points at the caller's first string. Entry numbers are 1-based everywhere else, and Entry
    // does the conversion.
    const std::string* Entries = nullptr;
    int Entry_Width = 0;
    int Count = 0;
    // Pick_Current must stay between Pick_First and Pick_First + Visible_Rows - 1, or the
    // highlight would not be drawn.
    int Pick_Current = 1, Pick_First = 1, Visible_Rows = 1, Text_Width = 1;
    int Box_Left = 0, Box_Right = 0, Box_Top = 0, Box_Bottom = 0;
    bool Pick_Scrolls = false;
    uint8_t Frame_Line = ' ';
    std::array<bool, Max_Ticks + 1> Ticks{};
};

// Layout, letter search and drawing all take the text from here, so they agree on the same cut to
// Entry_Width.
std::string Entry(const PickRunRec& r, int i) { return Left_Part(r.Entries[i - 1], r.Entry_Width); }

void Draw_Entry(const PickRunRec& r, int i, bool high)
{
    // Entries scrolled out of the window are skipped, so callers need not check.
    if (i < r.Pick_First || i > r.Pick_First + r.Visible_Rows - 1) return;
    int row = r.Box_Top + (i - r.Pick_First) + 1;
    std::string e = Entry(r, i);
    // Entries beyond Max_Ticks have no slot in Ticks and show a blank.
    char t = i <= Max_Ticks && r.Ticks[static_cast<size_t>(i)] ? static_cast<char>(r.S.Tick_Char) : ' ';
    std::string s = Pad_Right(e, r.Text_Width, ' ');
    if (high) {
        std::string text = std::string(1, static_cast<char>(r.S.Left_Mark)) + t + ' ' + s +
                           static_cast<char>(r.S.Right_Mark);
        Put_Text(r.Box_Left + 1, row, r.S.High_Fg, r.S.High_Bg, text);
        return;
    }
    Put_Text(r.Box_Left + 1, row, r.S.Low_Fg, r.S.Low_Bg, std::string(1, ' ') + t + ' ' + s + ' ');
    int p = Hot_Letter_Pos(e);
    // The text starts at Box_Left + 4, after the mark, tick and blank cells, so 1-based position p
    // falls on Box_Left + 3 + p. A letter beyond Text_Width was cut off and must not be painted
    // over the frame.
    if (p > 0 && p <= r.Text_Width)
        Put_Text(r.Box_Left + 3 + p, row, r.S.Hot_Fg, r.S.Low_Bg, std::string(1, e[static_cast<size_t>(p - 1)]));
}

void Draw_Window(const PickRunRec& r)
{
    for (int i = r.Pick_First; i <= r.Pick_First + r.Visible_Rows - 1 && i <= r.Count; ++i) Draw_Entry(r, i, false);
    Draw_Entry(r, r.Pick_Current, true);
    if (!r.Pick_Scrolls) return;
    // The arrows replace cells of the right frame line while entries are hidden above or below. At
    // either end of the list the frame's own character is put back to erase the old arrow.
    char up = r.Pick_First > 1 ? '\x18' : static_cast<char>(r.Frame_Line);
    char down = r.Pick_First + r.Visible_Rows - 1 < r.Count ? '\x19' : static_cast<char>(r.Frame_Line);
    Put_Text(r.Box_Right, r.Box_Top + 1, r.S.Box_Fg, r.S.Box_Bg, std::string(1, up));
    Put_Text(r.Box_Right, r.Box_Bottom - 1, r.S.Box_Fg, r.S.Box_Bg, std::string(1, down));
}

// Settles the text width first, then the columns, then the rows, because each depends on the one
// before. A text width of 20 gives a box of 26: centred it spans columns 27 to 52, and with Col 70
// as the right edge it spans 45 to 70.
void Lay_Out(PickRunRec& r)
{
    r.Text_Width = r.S.Width;
    if (r.Text_Width <= 0) {
        int longest = 0;
        for (int i = 1; i <= r.Count; ++i) longest = std::max(longest, static_cast<int>(Entry(r, i).size()));
        r.Text_Width = longest + 1;
    }
    int box = r.Text_Width + 6;
    if (r.S.Col == 0) r.Box_Left = (80 - box) / 2;
    else if (r.S.Anchor_Left) r.Box_Left = r.S.Col;
    else r.Box_Left = r.S.Col - box + 1;
    r.Box_Right = r.Box_Left + r.Text_Width + 5;
    r.Visible_Rows = r.S.Rows == 0 ? 10 : r.S.Rows;
    if (r.Visible_Rows > r.Count) r.Visible_Rows = r.Count;
    r.Box_Top = r.S.Top == 0 ? 7 : r.S.Top;
    // A box that would run off the screen gives up rows instead of moving up. With 25 screen rows,
    // top 20 and ten entries, the bottom becomes 25 and four entries stay visible.
    if (r.Box_Top + r.Visible_Rows + 1 > Screen_Rows) {
        r.Box_Bottom = Screen_Rows;
        r.Visible_Rows = r.Box_Bottom - r.Box_Top - 1;
    } else {
        r.Box_Bottom = r.Box_Top + r.Visible_Rows + 1;
    }
    // A box placed too low for even one entry still shows one.
    if (r.Visible_Rows < 1) {
        r.Visible_Rows = 1;
        r.Box_Bottom = r.Box_Top + 2;
    }
    r.Pick_Scrolls = r.Visible_Rows < r.Count;
}

bool In(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void Letter_Jump(PickRunRec& r, char letter)
{
    // Starts after the highlighted entry and wraps, so pressing the same letter again steps
    // through its entries; back at the start, nothing changes.
    int i = r.Pick_Current;
    for (;;) {
        i = i >= r.Count ? 1 : i + 1;
        if (i == r.Pick_Current) return;
        if (Hot_Letter(Entry(r, i)) == letter) break;
    }
    if (i >= r.Pick_First && i <= r.Pick_First + r.Visible_Rows - 1) {
        r.Pick_Current = i;
        return;
    }
    r.Pick_Current = i;
    // The entry found goes to the top of the window unless that would leave empty rows at the end.
    // With 30 entries and ten rows, entry 25 gives a first entry of 21.
    r.Pick_First = std::min(i, r.Count - r.Visible_Rows + 1);
}

// One key that moves the highlight; the window is redrawn when r.Pick_First changes.
void Move(PickRunRec& r, KeyCode key)
{
    int last = r.Count;
    switch (key) {
    case Key::Up:
    case Key::Mouse_Up:
        if (r.Pick_Current == 1) {
            // Only the arrow key wraps, and only when all entries are visible; the mouse and
            // scrolling lists stop at the ends.
            if (key == Key::Up && !r.Pick_Scrolls) r.Pick_Current = last;
        } else {
            --r.Pick_Current;
            if (r.Pick_Current < r.Pick_First) --r.Pick_First;
        }
        break;
    case Key::Down:
    case Key::Mouse_Down:
        if (r.Pick_Current == last) {
            if (key == Key::Down && !r.Pick_Scrolls) r.Pick_Current = 1;
        } else {
            ++r.Pick_Current;
            if (r.Pick_Current > r.Pick_First + r.Visible_Rows - 1) ++r.Pick_First;
        }
        break;
    case Key::Home:
        r.Pick_Current = 1;
        r.Pick_First = 1;
        break;
    case Key::End:
        if (r.Pick_Current != last) {
            r.Pick_Current = last;
            r.Pick_First = last - r.Visible_Rows + 1;
        }
        break;
    case Key::PgUp:
        if (!r.Pick_Scrolls) {
            r.Pick_Current = 1;
        } else if (r.Pick_Current > r.Visible_Rows) {
            r.Pick_Current -= r.Visible_Rows;
            // The window moves back a full page but not above entry 1: with ten rows, first 8 and
            // highlight 12 become 1 and 2.
            r.Pick_First = r.Pick_First <= r.Visible_Rows ? 1 : r.Pick_First - r.Visible_Rows;
        } else {
            r.Pick_Current = 1;
            r.Pick_First = 1;
        }
        break;
    case Key::PgDn:
        if (!r.Pick_Scrolls) {
            r.Pick_Current = last;
        } else if (r.Pick_Current + r.Visible_Rows > last) {
            r.Pick_Current = last;
            r.Pick_First = last - r.Visible_Rows + 1;
        } else {
            r.Pick_Current += r.Visible_Rows;
            // If the next page would run past the end, the window is set to the last full page.
            // With 30 entries, ten rows, first 15 and highlight 18, the highlight becomes 28 and
            // the first entry 21.
            r.Pick_First = r.Pick_First + 2 * r.Visible_Rows - 1 > last ? last - r.Visible_Rows + 1 : r.Pick_First + r.Visible_Rows;
        }
        break;
    default: break;
    }
}
}  // namespace

// Sets only the colours that depend on the display; everything else keeps the initial values of
// Pick_Settings.
Pick_Settings Pick_Defaults()
{
    Pick_Settings s;
    s.Box_Fg = Display_Colour ? 14 : 15;
    s.Box_Bg = Display_Colour ? 1 : 0;
    s.Low_Bg = Display_Colour ? 1 : 0;
    s.High_Bg = Display_Colour ? 4 : 0;
    return s;
}

Pick_Settings Pick_Table_Colours()
{
    Pick_Settings s = Pick_Defaults();
    s.Box_Style = Colors[Role::Pick_Style];
    s.Box_Fg = Colors[Role::Pick_Frame_Fg];
    s.Box_Bg = Colors[Role::Pick_Frame_Bg];
    s.Hot_Fg = Colors[Role::Pick_Hot_Fg];
    s.Low_Bg = Colors[Role::Pick_Low_Bg];
    s.Low_Fg = Colors[Role::Pick_Low_Fg];
    s.High_Fg = Colors[Role::Pick_High_Fg];
    s.High_Bg = Colors[Role::Pick_High_Bg];
    return s;
}

// Choice is the highlighted entry however the list ended, Esc included, so the caller must look at
// Last_Key to tell a choice from a cancel. An empty list or null pointer returns choice 0 and key
// 0 without drawing.
Pick_Result Pick_List(const Pick_Settings& settings, const std::string* first, int width, int count)
{
    PickRunRec r{settings};
    if (!first || count < 1) return {};
    r.Entries = first;
    r.Entry_Width = width;
    r.Count = count;
    Lay_Out(r);
    Draw_Frame(r.Box_Left, r.Box_Top, r.Box_Right, r.Box_Bottom, r.S.Box_Fg, r.S.Box_Bg, r.S.Box_Style);
    // Read back from the screen after the frame is drawn and before Draw_Window can put an arrow
    // there, so the character fits whichever box style is in use.
    r.Frame_Line = Display_Cell(r.Box_Right, r.Box_Top + 1).Ch;
    Clear_Area(r.Box_Left + 1, r.Box_Top + 1, r.Box_Right - 1, r.Box_Bottom - 1, r.S.Low_Fg, r.S.Low_Bg);
    Draw_Window(r);
    KeyCode key;
    for (;;) {
        key = Next_Key();
        if (key == Key::Left_Button && In(r.S.Exit_Keys, key)) {
            // A click on an entry line chooses that entry; one outside the box ends the list on the
            // highlighted entry, as Enter; one on the frame does nothing.
            int col, row;
            if (Mouse_Cell(col, row) && col >= r.Box_Left && col <= r.Box_Right && row >= r.Box_Top && row <= r.Box_Bottom) {
                // With first entry 5 and the box top on row 7, a click on row 9 means entry 6.
                int entry = r.Pick_First + (row - r.Box_Top - 1);
                bool on_line = col > r.Box_Left && col < r.Box_Right && row > r.Box_Top && row < r.Box_Bottom &&
                               entry <= r.Count;
                if (!on_line) continue;
                r.Pick_Current = entry;
            }
            break;
        }
        // Exit keys are tested before ticks, Esc and letters, so a key listed there ends the list
        // whatever else it would do.
        if (In(r.S.Exit_Keys, key)) break;
        int old_current = r.Pick_Current, old_first = r.Pick_First;
        if (r.S.Allow_Tick && In(r.S.Tick_Keys, key)) {
            if (r.Pick_Current <= Max_Ticks) r.Ticks[static_cast<size_t>(r.Pick_Current)] = !r.Ticks[static_cast<size_t>(r.Pick_Current)];
            Draw_Entry(r, r.Pick_Current, true);
            // Ticking leaves the highlight where it is, so redrawing this one entry is enough.
            continue;
        }
        if (key == Key::Esc || key == Key::Right_Button) {
            if (r.S.Allow_Esc) break;
            continue;
        }
        // Letters are passed on as capitals; a key that Move does not know changes nothing.
        if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))
            Letter_Jump(r, static_cast<char>(key >= 'a' ? key - 'a' + 'A' : key));
        else
            Move(r, key);
        // A scroll changes every visible row and needs the whole window; otherwise only the old
        // and new highlights are redrawn.
        if (r.Pick_First != old_first) {
            Draw_Window(r);
        } else if (r.Pick_Current != old_current) {
            Draw_Entry(r, old_current, false);
            Draw_Entry(r, r.Pick_Current, true);
        }
    }
    return {r.Pick_Current, key, r.Ticks};
}
