// Terminal backend: presents display memory through ncursesw and turns terminal input into the
// keyboard's two-step reads.
#include "platform/terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/host.h"


namespace {
bool Active = false;
SCREEN* Scr = nullptr;
FILE* Out = nullptr;
bool Too_Small = false;
bool Full_Colour = false;     // 16 x 16 pairs available
CellRec Shown[Screen_Rows][Screen_Cols];
bool Shown_Valid = false;
int Shown_Cursor = -1;

// Extended keys whose ncurses codes are looked up from the terminal description.
struct Named_Key { const char* Cap; uint8_t Scan; int Code; };
Named_Key Named[] = {
    {"kLFT5", 115, 0}, {"kRIT5", 116, 0}, {"kEND5", 117, 0}, {"kNXT5", 118, 0}, {"kHOM5", 119, 0},
    {"kPRV5", 132, 0}, {"kLFT3", 155, 0}, {"kRIT3", 157, 0},
};

const short Dos_To_Curses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int Pair_For(uint8_t attr, attr_t& extra)
{
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
    extra = 0;
    if (!Display_Colour) {
        // Without colours a coloured background (a highlight, a band, a field) shows in reverse.
        if (bg != 0) extra |= A_REVERSE;
        else if (fg >= 8) extra |= A_BOLD;
        return 0;
    }
    if (Full_Colour) return 1 + fg + 16 * bg;
    if (fg >= 8) extra |= A_BOLD;
    return 1 + (fg & 7) + 8 * (bg & 7);
}

void Setup_Colours()
{
    Display_Colour = has_colors();
    if (!Display_Colour) return;
    start_color();
    Full_Colour = COLORS >= 16 && COLOR_PAIRS >= 257;
    if (Full_Colour) {
        for (int bg = 0; bg < 16; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(Dos_To_Curses[fg & 7] + (fg & 8)),
                          static_cast<short>(Dos_To_Curses[bg & 7] + (bg & 8)));
    } else {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                init_pair(static_cast<short>(1 + fg + 8 * bg), Dos_To_Curses[fg], Dos_To_Curses[bg]);
    }
}

void Show_Too_Small()
{
    erase();
    // Short lines, so the message still reads in a very narrow window.
    const std::string message[] = {"Ledgerly needs a terminal", "of at least 80 x 25.",
                                 "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
                                 "Make the window larger", "to go on."};
    int row = 0;
    for (const auto& line : message)
        if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
    curs_set(0);
    // The cursor is hidden now: the next full picture must set its shape again.
    Shown_Cursor = 0;
    refresh();
}

void Check_Size()
{
    bool small = LINES < Screen_Rows || COLS < Screen_Cols;
    if (small) {
        Too_Small = true;
        Show_Too_Small();
    } else if (Too_Small) {
        Too_Small = false;
        Shown_Valid = false;
        clear();
    }
}
}  // namespace

bool Term_Active() { return Active; }

bool Term_Start()
{
    if (Active) return true;
    // Without a terminal on both sides every key read would return at once and the program spin.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "Ledgerly must be started in a terminal (its input and output may not be redirected).\n");
        return false;
    }
    std::setlocale(LC_ALL, "");
    Out = stdout;
    Scr = newterm(nullptr, Out, stdin);
    if (!Scr) {
        std::fprintf(stderr, "Ledgerly cannot use this terminal (TERM is not set or not known).\n");
        return false;
    }
    set_term(Scr);
    Active = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    Setup_Colours();
    mousemask(BUTTON1_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
    mouseinterval(0);
    for (auto& k : Named) {
        const char* s = tigetstr(const_cast<char*>(k.Cap));
        if (s && s != reinterpret_cast<char*>(-1)) k.Code = key_defined(s);
    }
    Shown_Valid = false;
    Check_Size();
    return true;
}

void Term_Stop()
{
    if (!Active) return;
    Active = false;
    curs_set(1);
    endwin();
    fflush(Out);
    delscreen(Scr);
    Scr = nullptr;
    Out = nullptr;
}

void Term_Suspend()
{
    if (!Active) return;
    endwin();
    fflush(Out);
}

void Term_Resume()
{
    if (!Active) return;
    reset_prog_mode();
    clear();
    Shown_Valid = false;
    Term_Present();
}

void Term_Bell()
{
    if (Active) beep();
}

void Term_Present()
{
    if (!Active) return;
    Check_Size();
    if (Too_Small) return;
    for (int r = 0; r < Screen_Rows; ++r)
        for (int c = 0; c < Screen_Cols; ++c) {
            const CellRec& cell = Display[r][c];
            if (Shown_Valid && Shown[r][c].Ch == cell.Ch && Shown[r][c].Attr == cell.Attr) continue;
            Shown[r][c] = cell;
            // The bottom-right cell cannot be written without scrolling on some terminals.
            attr_t extra;
            int pair = Pair_For(cell.Attr, extra);
            wchar_t wc[2] = {static_cast<wchar_t>(Cp437_To_Unicode(cell.Ch)), 0};
            cchar_t cc;
            setcchar(&cc, wc, extra, static_cast<short>(pair), nullptr);
            mvadd_wch(r, c, &cc);
        }
    Shown_Valid = true;
    int shape = 0;
    if (!(Display_Cursor.Top == 0 && Display_Cursor.Bottom == 0))
        shape = (Display_Cursor.Bottom - Display_Cursor.Top) >= 3 ? 2 : 1;
    if (shape != Shown_Cursor) {
        curs_set(shape);
        Shown_Cursor = shape;
    }
    // A hidden cursor need not be carried back after each update: that saves bytes on every clock tick.
    leaveok(stdscr, shape == 0 ? TRUE : FALSE);
    if (shape != 0) move(Display_Cursor.Row - 1, Display_Cursor.Col - 1);
    refresh();
}

namespace {
uint8_t Alt_Scan(int ch)
{
    static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int starts[] = {16, 30, 44};
    if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
    for (int r = 0; r < 3; ++r)
        if (const char* p = std::strchr(rows[r], ch); p && ch)
            return static_cast<uint8_t>(starts[r] + (p - rows[r]));
    if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(120 + ch - '1');
    if (ch == '0') return 129;
    if (ch == '-') return 130;
    if (ch == '=') return 131;
    if (ch == 127 || ch == 8) return 14;   // Alt+Backspace
    if (ch == 13 || ch == '\n') return 28;  // Alt+Enter
    if (ch == 9) return 165;               // Alt+Tab
    return 0;
}

// The scan code of an extended key from ncurses, 0 for none.
uint8_t Scan_Of(int key)
{
    for (const auto& k : Named)
        if (k.Code && key == k.Code) return k.Scan;
    switch (key) {
    case KEY_HOME: return 71;
    case KEY_UP: return 72;
    case KEY_PPAGE: return 73;
    case KEY_LEFT: return 75;
    case KEY_B2: return 76;
    case KEY_RIGHT: return 77;
    case KEY_END: return 79;
    case KEY_DOWN: return 80;
    case KEY_NPAGE: return 81;
    case KEY_IC: return 82;
    case KEY_DC: return 83;
    case KEY_BTAB: return 15;
    default: break;
    }
    if (key >= KEY_F(1) && key <= KEY_F(10)) return static_cast<uint8_t>(59 + key - KEY_F(1));
    if (key == KEY_F(11)) return 133;
    if (key == KEY_F(12)) return 134;
    if (key >= KEY_F(13) && key <= KEY_F(22)) return static_cast<uint8_t>(84 + key - KEY_F(13));   // Shift+F1..F10
    if (key == KEY_F(23) || key == KEY_F(24)) return static_cast<uint8_t>(135 + key - KEY_F(23)); // Shift+F11, F12
    if (key >= KEY_F(25) && key <= KEY_F(34)) return static_cast<uint8_t>(94 + key - KEY_F(25));  // Ctrl+F1..F10
    if (key == KEY_F(35) || key == KEY_F(36)) return static_cast<uint8_t>(137 + key - KEY_F(35)); // Ctrl+F11, F12
    if (key >= KEY_F(49) && key <= KEY_F(58)) return static_cast<uint8_t>(104 + key - KEY_F(49)); // Alt+F1..F10
    if (key == KEY_F(59) || key == KEY_F(60)) return static_cast<uint8_t>(139 + key - KEY_F(59)); // Alt+F11, F12
    return 0;
}

// Alt with an extended key, for terminals that send it as Esc and the key.
uint8_t Alt_Scan_Of_Extended(int key)
{
    if (key == KEY_BACKSPACE) return 14;
    if (key == KEY_ENTER) return 28;
    uint8_t s = Scan_Of(key);
    if (s >= 59 && s <= 68) return static_cast<uint8_t>(s + 45);   // Alt+F1..F10
    if (s == 133 || s == 134) return static_cast<uint8_t>(s + 6);  // Alt+F11, F12
    if (s >= 71 && s <= 83) return static_cast<uint8_t>(s + 80);   // Alt+Home .. Alt+Del
    return 0;
}

// A character typed beyond ASCII arrives as UTF-8. Its bytes are read and dropped together: as
// key codes they would be function keys, Alt keys or the mouse (195 is F9, 130 a mouse move),
// and no field takes more than ASCII.
void Skip_Utf8_Tail(int lead)
{
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    timeout(25);
    for (int i = 0; i < extra; ++i) {
        int next = getch();
        if (next == ERR) return;
        if (next < 0x80 || next > 0xBF) {
            ungetch(next);
            return;
        }
    }
}

bool Translate(int key)
{
    if (key == ERR) return false;
    if (key == KEY_RESIZE) {
        Shown_Valid = false;
        clear();
        Check_Size();
        if (!Too_Small) Term_Present();
        return false;
    }
    if (key == KEY_MOUSE) {
        MEVENT ev;
        if (getmouse(&ev) != OK) return false;
        if (ev.bstate & BUTTON1_PRESSED) Keys_Push_Mouse(133);
        else if (ev.bstate & BUTTON3_PRESSED) Keys_Push_Mouse(132);
        else if (ev.bstate & BUTTON4_PRESSED) Keys_Push_Mouse(128);
        else if (ev.bstate & BUTTON5_PRESSED) Keys_Push_Mouse(129);
        else return false;
        return true;
    }
    if (key == 27) {
        // Alt+key arrives as Esc followed by the key at once; Esc alone has nothing behind it.
        timeout(25);
        int next = getch();
        if (next == ERR) {
            Keys_Push_Byte(27);
            return true;
        }
        uint8_t scan = next < 256 ? Alt_Scan(next) : Alt_Scan_Of_Extended(next);
        if (scan) {
            Keys_Push_Scan(scan);
            return true;
        }
        Keys_Push_Byte(27);
        return Translate(next) || true;
    }
    if (key < 256) {
        if (key == 0) {
            // Ctrl+Space (Ctrl+@) is an extended key the reader throws away, never a lone zero that
            // would turn the next key into a scan code.
            Keys_Push_Scan(3);
            return true;
        }
        if (key == '\n') key = 13;
        if (key == 127) key = 8;
        if (key >= 0x80) {
            Skip_Utf8_Tail(key);
            return false;
        }
        Keys_Push_Byte(static_cast<uint8_t>(key));
        return true;
    }
    if (key == KEY_ENTER) {
        Keys_Push_Byte(13);
        return true;
    }
    if (key == KEY_BACKSPACE) {
        Keys_Push_Byte(8);
        return true;
    }
    uint8_t scan = Scan_Of(key);
    if (!scan) return false;
    Keys_Push_Scan(scan);
    return true;
}
}  // namespace

bool Term_Poll(int ms)
{
    if (!Active) return false;
    // Hang-up or termination: leave through Halt, so the terminal is given back as it was.
    Host_Check_Signals();
    // The picture is brought up to date only before a real wait; a look for waiting keys needs none.
    if (ms != 0) Term_Present();
    timeout(ms);
    int key = getch();
    Host_Check_Signals();
    return Translate(key);
}
