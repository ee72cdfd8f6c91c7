// The menu engine: lays a MenuRec out, draws it and runs its keys on a private copy.
#include "ui/menu.h"

#include "platform/display.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// Takes the place of an empty Key_Hook, so that Run_Menu can call the hook untested; calling an
// empty std::function throws.
void Hook_Nothing(KeyCode&, int16_t, int16_t&) {}

// M is a private copy that Lay_Out corrects, so drawing and key handling must read the counts,
// columns and topics from here and not from the caller's record. H counts the title rows with
// their spacing, and the two edges are inclusive.
struct Layout {
    MenuRec M;
    int Max_Len = 0;
    int H = 0;
    int Right_Edge = 0, Bottom_Edge = 0;
};

// Picks fill the menu row by row. With three per line, pick 7 gives column 1 of row 3 and pick 6
// gives column 3 of row 2. The result is the first cell of the topic text; the cell to its left is
// kept free for the marker.
void Pick_Place(const Layout& l, int n, int& x, int& y)
{
    int p = l.M.Picks_Per_Line;
    int c = n % p == 0 ? p : n % p;
    int r = n / p + (n % p ? 1 : 0);
    x = l.M.Left_Col + l.M.Gap + (c - 1) * (l.Max_Len + 1) + 1 + (l.M.Box_Style > 0 ? 1 : 0);
    y = l.M.Top_Row + r + l.H - (l.M.Box_Style == 0 ? 1 : 0);
}

void Draw_Pick(const Layout& l, int n, bool high)
{
    // Callers may pass a number outside the menu; nothing is drawn for it.
    if (n < 1 || n > l.M.Total_Picks) return;
    int x, y;
    Pick_Place(l, n, x, y);
    const MenuRec& m = l.M;
    const std::string& topic = m.Topic[n];
    if (high) {
        Put_Text(x, y, m.High_Fg, m.High_Bg, topic);
        // The marker lies outside the topic text, so the plain drawing below has to blank that
        // cell again when the highlight moves away.
        Put_Text(x - 1, y, m.Box_Fg, m.High_Bg, "\x10");
    } else {
        Put_Text(x, y, m.Low_Fg, m.Low_Bg, topic);
        Put_Text(x - 1, y, m.Low_Fg, m.Low_Bg, " ");
        if (m.Prefix_Style == 4) {
            int pos = Hot_Letter_Pos(topic);
            if (pos) Put_Text(x + pos - 1, y, m.High_Fg, m.Low_Bg, std::string(1, topic[static_cast<size_t>(pos - 1)]));
        }
    }
}

// What a click at (col, row) means: the pick under the pointer (its marker cell included), 0 for a
// click elsewhere inside the menu, -1 for one outside it.
int Pick_Under(const Layout& l, int col, int row)
{
    // Asks Pick_Place for each position, so the click areas follow the drawn layout without a
    // second formula.
    for (int n = 1; n <= l.M.Total_Picks; ++n) {
        int x, y;
        Pick_Place(l, n, x, y);
        if (row == y && col >= x - 1 && col <= x + l.Max_Len - 1) return n;
    }
    bool inside = col >= l.M.Left_Col && col <= l.Right_Edge && row >= l.M.Top_Row && row <= l.Bottom_Edge;
    return inside ? 0 : -1;
}

Layout Lay_Out(const MenuRec& menu)
{
    Layout l;
    l.M = menu;
    MenuRec& m = l.M;
    if (!m.Key_Hook) m.Key_Hook = Hook_Nothing;
    if (m.Total_Picks < 0) m.Total_Picks = 0;
    // Topic has 31 slots with slot 0 unused, so a larger count would index past its end.
    if (m.Total_Picks > 30) m.Total_Picks = 30;
    // 1. settings
    if (m.Picks_Per_Line < 1) m.Picks_Per_Line = 1;
    // The order of these three tests matters. A tenth pick has no single digit, so digits become
    // function keys; beyond ten, both become letters; beyond 26, letters run out and the prefix is
    // dropped. With 28 picks, style 1 turns into 2 and then 0, which also keeps the index into
    // letters in range.
    if (m.Total_Picks == 10 && m.Prefix_Style == 1) m.Prefix_Style = 3;
    if (m.Total_Picks > 10 && (m.Prefix_Style == 1 || m.Prefix_Style == 3)) m.Prefix_Style = 2;
    if (m.Prefix_Style > 4 || m.Total_Picks > 26) m.Prefix_Style = 0;
    // 2. prefixes
    static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 1; i <= m.Total_Picks; ++i) {
        std::string prefix;
        switch (m.Prefix_Style) {
        case 1: prefix = std::to_string(i) + " "; break;
        case 2: prefix = std::string(1, letters[i - 1]) + " "; break;
        case 3:
            // With exactly ten picks the short names get a second blank, making every prefix four
            // characters like "F10 " so that the topics line up.
            if (m.Total_Picks < 10) prefix = Joined("F", std::to_string(i), " ");
            else prefix = i < 10 ? Joined("F", std::to_string(i), "  ") : "F10 ";
            break;
        default: break;
        }
        // The cut comes after the prefix is added, so an overlong topic loses its tail and never
        // its key.
        m.Topic[i] = Left_Part(prefix + m.Topic[i], 70);
    }
    // 3. widest topic
    int max_len = 0;
    for (int i = 1; i <= m.Total_Picks; ++i)
        if (static_cast<int>(m.Topic[i].size()) > max_len) max_len = static_cast<int>(m.Topic[i].size());
    // 4. room across
    if (m.Box_Style > 9) m.Box_Style = 0;
    int bs = m.Box_Style;
    int extra = (bs >= 1 && bs <= 4) ? 2 : bs == 5 ? 1 : bs >= 6 ? 3 : 0;
    // What is left for the columns: a gap of 5 and box style 5 give 79 - 10 - 1 = 68.
    int room = 79 - 2 * m.Gap - extra;
    // 5. fit the columns
    int ppl = m.Picks_Per_Line;
    if (ppl * (max_len + 1) > room) {
        // Topics are shortened if losing up to three characters each is enough; otherwise columns
        // are dropped. With room 68 and three columns, width 24 needs 75 and is cut to 68 / 3 - 1
        // = 21, while width 30 needs 93 and falls back to two columns taking 62.
        if (ppl * (max_len - 2) <= room) {
            max_len = room / ppl - 1;
        } else {
            while (ppl > 0 && ppl * (max_len + 1) > room) --ppl;
            // Not even one column fits, so a single column is cut to the room there is. This also
            // keeps ppl from being zero in the divisions below.
            if (ppl == 0) {
                max_len = room - 1;
                ppl = 1;
            }
        }
    }
    m.Picks_Per_Line = static_cast<uint8_t>(ppl);
    // 6. every topic exactly Max_Len
    if (max_len < 0) max_len = 0;
    for (int i = 1; i <= m.Total_Picks; ++i) m.Topic[i] = Pad_Right(m.Topic[i], max_len, ' ');
    l.Max_Len = max_len;
    // 7. across
    int w = 2 * m.Gap + ppl * (max_len + 1) + extra;
    int left = m.Left_Col;
    // Column 0 asks for centring: a width of 32 gives left 24 and right 56. A menu that would
    // reach column 80 or beyond is moved left to end there.
    if (left == 0) left = (80 - w) / 2;
    int right;
    if (left + w < 80) {
        right = left + w;
    } else {
        right = 80;
        left = 80 - w + 1;
    }
    // 8. down
    int rows = m.Total_Picks / ppl + (m.Total_Picks % ppl ? 1 : 0);
    // Rows used by the box itself; styles 5 and up include one row below Bottom_Edge. Style 5 with
    // one title and four single-column picks gives b = 2, h = 3 and f = 2 + 4 + 3 + 1 = 10, so a
    // centred menu has top 8 and bottom 16, with its picks on rows 12 to 15.
    int b = bs == 0 ? 0 : bs <= 5 ? 2 : 3;
    int h = (m.Title_Line1.empty() ? 0 : 1) + (m.Title_Line2.empty() ? 0 : 1);
    if (h > 0) h += 1;
    if (bs == 5) h += 1;
    int f = b + rows + h + (h > 0 ? 1 : 0);
    if (f > 25) {
        // Picks that do not fit in 25 rows are dropped from the copy, so they can be neither drawn
        // nor chosen. Thirty picks in one column with style 1 and no titles become 23.
        m.Total_Picks = static_cast<int16_t>(h > 0 ? ppl * (25 - b - h - 1) : ppl * (25 - b - h));
        f = 25;
    }
    int top = m.Top_Row;
    if (top == 0) top = (25 - f) / 2 + 1;
    int bottom;
    if (top + f - 1 <= 25) {
        bottom = bs >= 5 ? top + f - 2 : top + f - 1;
    } else {
        bottom = bs >= 5 ? 24 : 25;
        top = 25 - f;
        if (top < 1) top = 1;   // a full-height menu must not start above the screen
    }
    m.Left_Col = static_cast<uint8_t>(left);
    m.Top_Row = static_cast<uint8_t>(top);
    l.H = h;
    l.Right_Edge = right;
    l.Bottom_Edge = bottom;
    return l;
}

void Draw_Menu(const Layout& l, bool popup, int choice)
{
    const MenuRec& m = l.M;
    int bs = m.Box_Style;
    if (popup) {
        Open_Popup(m.Left_Col, m.Top_Row, l.Right_Edge, l.Bottom_Edge, m.Low_Fg, m.Low_Bg, bs);
    } else {
        Clear_Area(m.Left_Col, m.Top_Row, l.Right_Edge, l.Bottom_Edge, m.Low_Fg, m.Low_Bg);
        // Without a pop-up, styles 5 and up get their strip of background 0 here, one column to
        // the left and one row below the menu. It is left out when the menu starts in column 1,
        // where there is no cell beside it.
        if (bs >= 5 && m.Left_Col > 1) {
            for (int y = m.Top_Row + 1; y <= l.Bottom_Edge + 1; ++y) Put_Text(m.Left_Col - 1, y, m.Low_Fg, 0, " ");
            Put_Text(m.Left_Col, l.Bottom_Edge + 1, m.Low_Fg, 0, Repeat_Char(l.Right_Edge - m.Left_Col - 1, ' '));
        }
    }
    // Styles 6 to 9 reuse frames 1 to 4 and differ in the extra row and strip; style 5 has only
    // horizontal lines.
    if (bs >= 1 && bs <= 4) Draw_Frame(m.Left_Col, m.Top_Row, l.Right_Edge, l.Bottom_Edge, m.Box_Fg, m.Low_Bg, bs);
    else if (bs >= 6) Draw_Frame(m.Left_Col, m.Top_Row, l.Right_Edge, l.Bottom_Edge, m.Box_Fg, m.Low_Bg, bs - 5);
    else if (bs == 5) {
        int width = l.Right_Edge - m.Left_Col + 1;
        Put_Text(m.Left_Col, m.Top_Row, m.Box_Fg, m.Low_Bg, Repeat_Char(width, '\xDF'));
        Put_Text(m.Left_Col, m.Top_Row + l.H - 1, m.Box_Fg, m.Low_Bg, Repeat_Char(width, '\xC4'));
    }
    if (!m.Title_Line1.empty())
        Put_Between(m.Left_Col, l.Right_Edge, m.Top_Row + (bs > 0 ? 1 : 0), m.High_Fg, m.Low_Bg, m.Title_Line1);
    // An H of 2 means a single title without style 5, so a second title standing alone moves up to
    // the first title row.
    if (!m.Title_Line2.empty())
        Put_Between(m.Left_Col, l.Right_Edge, m.Top_Row + (bs > 0 ? 1 : 0) + (l.H == 2 ? 0 : 1), m.High_Fg, m.Low_Bg,
                    m.Title_Line2);
    for (int i = 1; i <= m.Total_Picks; ++i) Draw_Pick(l, i, false);
    // Drawn last, over the plain version of the same pick.
    Draw_Pick(l, choice, true);
}
}  // namespace

// Column and row 0 make Lay_Out centre the menu. Only Topic[1] is cleared, so when a record is
// reused the caller must set each topic up to the new Total_Picks.
void Init_Menu(MenuRec& menu)
{
    menu.Title_Line1.clear();
    menu.Title_Line2.clear();
    menu.Topic[1].clear();
    menu.Total_Picks = 0;
    menu.Picks_Per_Line = 1;
    menu.Prefix_Style = 1;
    menu.Left_Col = 0;
    menu.Top_Row = 0;
    menu.Box_Style = 5;
    menu.Gap = 5;
    menu.Allow_Esc = 1;
    menu.Key_Hook = Hook_Nothing;
    if (Display_Colour) {
        menu.High_Fg = 15; menu.High_Bg = 4; menu.Low_Fg = 7; menu.Low_Bg = 1; menu.Box_Fg = 12;
    } else {
        menu.High_Fg = 15; menu.High_Bg = 0; menu.Low_Fg = 7; menu.Low_Bg = 0; menu.Box_Fg = 15;
    }
}

// Runs until a pick is chosen or the menu is left. choice is the starting pick on entry and the
// highlighted one on return, even after Esc, so exit_code must be checked: 0 for a chosen pick, 1
// for Esc, the right button or a menu without picks, otherwise the hook's own code. With no picks
// nothing is drawn and choice is unchanged.
void Run_Menu(const MenuRec& menu, bool popup, int16_t& choice, int16_t& exit_code)
{
    Layout l = Lay_Out(menu);
    const MenuRec& m = l.M;
    const int p = m.Picks_Per_Line;
    const int t = m.Total_Picks;
    if (t < 1) {
        exit_code = 1;
        return;
    }
    if (choice < 1 || choice > t) choice = static_cast<int16_t>(choice < 1 ? 1 : t);
    Draw_Menu(l, popup, choice);

    int top, bottom, col, row;
    Read_Cursor(col, row, top, bottom);
    Cursor_Off();
    Mouse_Step_X = 2;
    // Ignores a target outside 1 to t, so the cases below may compute one, and redraws only the
    // two picks that change.
    auto move = [&](int to) {
        if (to < 1 || to > t) return;
        Draw_Pick(l, choice, false);
        choice = static_cast<int16_t>(to);
        Draw_Pick(l, choice, true);
    };
    exit_code = 0;
    for (;;) {
        KeyCode key = Next_Key();
        int16_t hook_code = 0;
        // The hook sees the key as typed, before it is made a capital, and may replace it. Setting
        // it to 0 ends the menu with hook_code; with any other key hook_code is ignored.
        m.Key_Hook(key, choice, hook_code);
        if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
        int c = choice;
        bool chosen = false, left_menu = false;
        switch (key) {
        case Key::Enter: chosen = true; break;
        case Key::Left_Button: {
            // A click on a pick chooses it; one outside the menu (or from a terminal that does not
            // say where) acts as Enter; one on the menu's frame or title does nothing.
            int at_col, at_row;
            int under = Mouse_Cell(at_col, at_row) ? Pick_Under(l, at_col, at_row) : -1;
            if (under > 0) move(under);
            chosen = under != 0;
            break;
        }
        case 0: exit_code = hook_code; left_menu = true; break;
        case Key::Esc:
        case Key::Right_Button:
            if (m.Allow_Esc) {
                exit_code = 1;
                left_menu = true;
            } else {
                // When leaving is not allowed, Esc only moves the highlight to the last pick.
                move(t);
            }
            break;
        // Past the bottom the highlight goes to the top of the next column. With seven picks,
        // three per line, 5 leads to 8 % 3 + 1 = 3, and 6 leads back to 1. The mouse step stops at
        // the bottom instead.
        case Key::Down: move(c + p > t ? (c + p) % p + 1 : c + p); break;
        case Key::Mouse_Down: if (c + p <= t) move(c + p); break;
        case Key::Up:
            if (c - p >= 1) {
                move(c - p);
            } else {
                // Up from the first row goes to the lowest pick of the column before. With seven
                // picks, three per line, 2 gives 4 and then 7, while 3 gives 5 and stays there
                // because 8 does not exist. From 1 it reaches 6, the foot of the last column.
                int to = p * (t / p) - p + c - 1;
                if (to + p <= t) to += p;
                move(to);
            }
            break;
        case Key::Mouse_Up: if (c - p >= 1) move(c - p); break;
        case Key::Left: move(c - 1 < 1 ? t : c - 1); break;
        case Key::Mouse_Left: if (c > 1 && c % p != 1) move(c - 1); break;
        case Key::Right:
        case Key::Space: move(c + 1 > t ? 1 : c + 1); break;
        case Key::Mouse_Right: if (c + 1 <= t && c % p != 0) move(c + 1); break;
        case Key::Home: move(1); break;
        case Key::End: move(t); break;
        default:
            if (key >= '0' && key <= '9') {
                int d = key - '0';
                if ((m.Prefix_Style == 1 || m.Prefix_Style == 3) && d >= 1 && d <= t) {
                    move(d);
                    chosen = true;
                }
            } else if (key >= 'A' && key <= 'Z') {
                if (m.Prefix_Style == 2) {
                    int place = key - 'A' + 1;
                    if (place <= t) {
                        move(place);
                        chosen = true;
                    }
                } else if (m.Prefix_Style == 4) {
                    // The search starts at the highlighted pick and goes round once, so that pick
                    // wins when several share the letter; with no match nothing changes.
                    int i = c;
                    do {
                        if (Hot_Letter(m.Topic[i]) == static_cast<char>(key)) {
                            move(i);
                            chosen = true;
                            break;
                        }
                        i = i >= t ? 1 : i + 1;
                    } while (i != c);
                }
            } else if (key >= Key::F1 && key <= Key::F10 && m.Prefix_Style == 3) {
                int n = key - Key::F1 + 1;
                if (n <= t) {
                    move(n);
                    chosen = true;
                }
            }
            break;
        }
        if (chosen) {
            exit_code = 0;
            break;
        }
        if (left_menu) break;
    }
    // Puts back the cursor shape read before Cursor_Off; each way out of the loop passes here.
    Shape_Cursor(top, bottom);
    if (popup) Close_Popup();
}
