// Terminal backend: presents display memory through ncursesw and turns terminal input into the
// keyboard's two-step reads.
#include "platform/terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/key_translate.h"


namespace {
bool Active = false;
SCREEN* Scr = nullptr;
FILE* Out = nullptr;
bool Too_Small = false;
bool Full_Colour = false;     // 16 x 16 pairs available
CellRec Shown[Screen_Rows][Screen_Cols];
bool Shown_Valid = false;
int Shown_Cursor = -1;

Key_Translator Keys_In;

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
    Keys_In = Key_Translator{};
    for (const auto& k : Named_Key_Caps) {
        const char* s = tigetstr(const_cast<char*>(k.Cap));
        if (s && s != reinterpret_cast<char*>(-1))
            if (int code = key_defined(s); code > 0) Keys_In.Named.emplace_back(code, k.Scan);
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
void Push(const std::vector<Key_Event>& events)
{
    for (const auto& e : events) {
        switch (e.What) {
        case Key_Event::Kind::Byte: Keys_Push_Byte(e.Value); break;
        case Key_Event::Kind::Scan: Keys_Push_Scan(e.Value); break;
        case Key_Event::Kind::Mouse: Keys_Push_Mouse(e.Value); break;
        }
    }
}

void Take(int key, std::vector<Key_Event>& out)
{
    if (key == ERR) return;
    if (key == KEY_RESIZE) {
        Key_Flush(Keys_In, out);
        Shown_Valid = false;
        clear();
        Check_Size();
        if (!Too_Small) Term_Present();
        return;
    }
    if (key == KEY_MOUSE) {
        MEVENT ev;
        if (getmouse(&ev) != OK) return;
        Mouse_Button button = (ev.bstate & BUTTON1_PRESSED)   ? Mouse_Button::Left
                              : (ev.bstate & BUTTON3_PRESSED) ? Mouse_Button::Right
                              : (ev.bstate & BUTTON4_PRESSED) ? Mouse_Button::Wheel_Up
                              : (ev.bstate & BUTTON5_PRESSED) ? Mouse_Button::Wheel_Down
                                                              : Mouse_Button::Other;
        Key_Feed_Mouse(Keys_In, button, ev.x + 1, ev.y + 1, out);
        return;
    }
    Key_Feed(Keys_In, key, out);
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
    std::vector<Key_Event> got;
    Take(getch(), got);
    // The rest of a key that has more to come (Alt and a key, a UTF-8 character) follows at once.
    while (Key_Wants_More(Keys_In)) {
        timeout(25);
        int next = getch();
        if (next == ERR) Key_Flush(Keys_In, got);
        else Take(next, got);
    }
    Host_Check_Signals();
    Push(got);
    return !got.empty();
}
