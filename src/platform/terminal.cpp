// Terminal backend: presents display memory through ncursesw and turns terminal input into the
// keyboard's two-step reads.
#include "platform/terminal.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>
#include <system_error>

#include <curses.h>
#include <term.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/key_translate.h"

// The built-in terminal description, compiled (generated at build time).
extern const unsigned char Builtin_Terminfo[];
extern const size_t Builtin_Terminfo_Size;


namespace {
bool Active = false;
SCREEN* Scr = nullptr;
FILE* Out = nullptr;
bool Too_Small = false;
Key_Translator Keys_In;
// Every button event is asked for, though only presses of the left and right button and the wheel
// are used: an event the library is not asked for (a release, the middle button) makes its key
// read wait for the next key, so a click would act only then.
const mmask_t Mouse_Events = ALL_MOUSE_EVENTS & ~REPORT_MOUSE_POSITION;

struct Glyph {
    std::string Text;       // what to send for the character
    bool Line_Set = false;  // sent in the terminal's line-drawing set
};

enum class Colour_Mode { Mono, Eight, Sixteen };

// The picture is written by the program itself rather than through the library's screen update:
// the library resets the attributes after every update (about twenty bytes on every clock tick)
// and paints blanks that an erase could make. The library still reads the keys and the mouse.
// What the terminal can do, what it is known to show and where its cursor stands:
struct Terminal_State {
    Glyph Glyphs[256];                // how each code page 437 character is sent
    Colour_Mode Colours = Colour_Mode::Mono;
    bool Erase_With_Colour = false;   // an erase takes the current background colour
    const char* Erase_Chars = nullptr;   // erases n characters from the cursor, which stays
    bool Cursor_Styles = false;       // the terminal takes the standard cursor-style sequences
    bool Styled = false;              // a cursor style was sent, so the terminal's own goes back at the end
    CellRec Shown[Screen_Rows][Screen_Cols];
    bool Shown_Valid = false;
    int Shown_Cursor = -1;            // 0 hidden, 1 underline, 2 block, -1 unknown
    // The attributes in force: colours as sent (-1 = the terminal's default), bold and reverse.
    bool Attr_Known = false;
    int Fg = -1, Bg = -1;
    bool Bold = false, Reverse = false, Line_Set = false;
    int Row = -1, Col = -1;           // the terminal's cursor, 0-based; -1 unknown
    std::string Buf;
};
Terminal_State T;

const short Dos_To_Ansi[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

const char* Cap(const char* name)
{
    const char* s = tigetstr(const_cast<char*>(name));
    return s && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
}

int Buffer_Char(int c)
{
    T.Buf += static_cast<char>(c);
    return c;
}

// Through the library's output routine, which also turns padding ("$<2>") into what the
// terminal needs.
void Send(const char* s)
{
    if (s) tputs(s, 1, Buffer_Char);
}

void Flush()
{
    size_t done = 0;
    while (done < T.Buf.size()) {
        ssize_t n = write(fileno(Out), T.Buf.data() + done, T.Buf.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    T.Buf.clear();
}

bool Utf8_Locale()
{
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// How each code page 437 character is sent: as itself where the locale can show it, else through
// the line-drawing set, else as an ASCII stand-in, so that every screen stays readable.
void Setup_Glyphs()
{
    bool utf8 = Utf8_Locale();
    for (int b = 0; b < 256; ++b) {
        Glyph& g = T.Glyphs[b];
        g.Line_Set = false;
        char32_t cp = Cp437_To_Unicode(static_cast<uint8_t>(b));
        if (cp < 0x80) {
            g.Text = std::string(1, static_cast<char>(cp));
            continue;
        }
        if (utf8) {
            g.Text = Cp437_To_Utf8(std::string(1, static_cast<char>(b)));
            continue;
        }
        char mb[MB_LEN_MAX];
        std::mbstate_t state{};
        size_t n = std::wcrtomb(mb, static_cast<wchar_t>(cp), &state);
        if (n != static_cast<size_t>(-1) && n > 0) {
            g.Text.assign(mb, n);
            continue;
        }
        if (char letter = Cp437_Line_Drawing(static_cast<uint8_t>(b))) {
            // Only what the description lists: the set's other letters draw as themselves.
            std::string_view acsc = Cap("acsc") ? Cap("acsc") : "";
            size_t i = 0;
            while (i + 1 < acsc.size() && acsc[i] != letter) i += 2;
            if (i + 1 < acsc.size() && Cap("smacs") && Cap("rmacs")) {
                g.Text = std::string(1, acsc[i + 1]);
                g.Line_Set = true;
                continue;
            }
        }
        g.Text = std::string(1, Cp437_Ascii(static_cast<uint8_t>(b)));
    }
}

// Terminals that take the standard cursor-style sequence even where their description does not say so.
bool Known_Cursor_Styles(const char* term)
{
    static const char* families[] = {"xterm", "tmux", "rxvt", "alacritty", "foot", "kitty", "wezterm",
                                     "st-", "vte", "gnome", "konsole", "iterm", "mintty", "contour"};
    if (!term) return false;
    for (const char* f : families)
        if (std::strncmp(term, f, std::strlen(f)) == 0) return true;
    return false;
}

void Setup_Terminal()
{
    T = Terminal_State{};
    // NO_COLOR set (and not empty) asks for no colour: the program starts as on a monochrome display.
    const char* no_color = std::getenv("NO_COLOR");
    bool colour_wanted = !(no_color && no_color[0]);
    if (colour_wanted && has_colors() && Cap("setaf") && Cap("setab")) {
        start_color();
        // The library's own colour pair 0 is only used for the too-small notice and its blank screen.
        use_default_colors();
        T.Colours = COLORS >= 16 ? Colour_Mode::Sixteen : Colour_Mode::Eight;
    }
    Display_Colour = T.Colours != Colour_Mode::Mono;
    const char* term = std::getenv("TERM");
    // tmux erases with the current colour, and erases characters, though its own descriptions do not
    // say so. (Only those: a "screen" description under tmux may as well be a real screen.)
    bool tmux = term && std::strncmp(term, "tmux", 4) == 0;
    T.Erase_With_Colour = tigetflag(const_cast<char*>("bce")) > 0 || tmux;
    T.Erase_Chars = Cap("ech") ? Cap("ech") : tmux ? "\x1b[%p1%dX" : nullptr;
    T.Cursor_Styles = Cap("Ss") != nullptr || Known_Cursor_Styles(term);
    Setup_Glyphs();
}

void Send_Cursor_Style(int n)
{
    if (const char* ss = Cap("Ss")) Send(tiparm(ss, n));
    else Send(("\x1b[" + std::to_string(n) + " q").c_str());
}

// The terminal's reset: default colours, no bold or reverse, out of the line-drawing set (some
// terminals' reset leaves that set too).
void Reset_Attrs()
{
    Send(Cap("sgr0"));
    T.Attr_Known = true;
    T.Fg = T.Bg = -1;
    T.Bold = T.Reverse = false;
    if (T.Line_Set) Send(Cap("rmacs"));
    T.Line_Set = false;
}

// Plain attributes, as the library believes them to be when it draws on its own.
void Send_Plain_Attrs()
{
    Reset_Attrs();
    T.Attr_Known = false;
}

// Gives the terminal back its own attributes, cursor and cursor style (before a child or the end).
void Send_Plain()
{
    Send_Plain_Attrs();
    Send(Cap("cnorm"));
    if (T.Styled) Send_Cursor_Style(0);
    T.Styled = false;
    T.Shown_Cursor = -1;
}

void Set_Attr(uint8_t attr)
{
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
    int want_fg = -1, want_bg = -1;
    bool want_bold = false, want_reverse = false;
    switch (T.Colours) {
    case Colour_Mode::Mono:
        // Without colours a coloured background (a highlight, a band, a field) shows in reverse.
        if (bg != 0) want_reverse = true;
        else if (fg >= 8) want_bold = true;
        break;
    case Colour_Mode::Eight:
        want_fg = Dos_To_Ansi[fg & 7];
        want_bg = Dos_To_Ansi[bg & 7];
        want_bold = fg >= 8;
        break;
    case Colour_Mode::Sixteen:
        want_fg = Dos_To_Ansi[fg & 7] + (fg & 8);
        want_bg = Dos_To_Ansi[bg & 7] + (bg & 8);
        break;
    }
    if (!T.Attr_Known || (T.Bold && !want_bold) || (T.Reverse && !want_reverse)) Reset_Attrs();
    if (want_bold && !T.Bold) Send(Cap("bold"));
    if (want_reverse && !T.Reverse) Send(Cap("rev"));
    T.Bold = want_bold;
    T.Reverse = want_reverse;
    if (want_fg != T.Fg && want_fg >= 0) Send(tiparm(Cap("setaf"), want_fg));
    if (want_bg != T.Bg && want_bg >= 0) Send(tiparm(Cap("setab"), want_bg));
    T.Fg = want_fg;
    T.Bg = want_bg;
}

void Move_To(int row, int col)
{
    if (T.Row == row && T.Col == col) return;
    if (T.Row == row && T.Col == col + 1 && Cap("cub1")) {
        Send(Cap("cub1"));
    } else if (T.Row == row && Cap("hpa")) {
        Send(tiparm(Cap("hpa"), col));
    } else {
        Send(tiparm(Cap("cup"), row, col));
    }
    T.Row = row;
    T.Col = col;
}

void Put_Glyph(uint8_t ch)
{
    const Glyph& g = T.Glyphs[ch];
    if (g.Line_Set != T.Line_Set) {
        Send(Cap(g.Line_Set ? "smacs" : "rmacs"));
        T.Line_Set = g.Line_Set;
    }
    T.Buf += g.Text;
    // After the last column the cursor waits to wrap or has wrapped: where it stands is not sure.
    if (++T.Col >= Screen_Cols) T.Row = T.Col = -1;
}

bool Blank(const CellRec& c) { return c.Ch == ' ' || c.Ch == 0; }

// An erase of blanks only gives a background: the current colour where the terminal erases with
// it, else the terminal's own (which without colours is what a blank on black shows).
bool Erasable(uint8_t attr)
{
    if (T.Colours == Colour_Mode::Mono) return (attr >> 4) == 0;
    return T.Erase_With_Colour;
}

// A fresh picture: the screen is cleared in the colour most of its blanks have, which is then shown.
void Clear_Screen()
{
    int count[256] = {};
    for (const auto& row : Display)
        for (const auto& c : row)
            if (Blank(c)) ++count[c.Attr];
    int best = 0;
    for (int a = 1; a < 256; ++a)
        if (count[a] > count[best]) best = a;
    bool erasable = Erasable(static_cast<uint8_t>(best)) && Cap("clear");
    if (erasable) Set_Attr(static_cast<uint8_t>(best));
    else Reset_Attrs();
    Send(Cap("clear"));
    T.Row = T.Col = 0;
    // Where the erase cannot give the colour, every cell is drawn as if nothing were shown.
    for (auto& row : T.Shown)
        for (auto& c : row) c = CellRec{' ', static_cast<uint8_t>(best)};
    T.Shown_Valid = erasable;
}

void Show_Too_Small()
{
    Send_Plain_Attrs();
    Flush();
    // The library draws this notice on its own, over a screen it clears first.
    clearok(curscr, TRUE);
    erase();
    // Short lines, so the message still reads in a very narrow window.
    const std::string message[] = {"Ledgerly needs a terminal", "of at least 80 x 25.",
                                 "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
                                 "Make the window larger", "to go on."};
    int row = 0;
    for (const auto& line : message)
        if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
    curs_set(0);
    refresh();
    // The cursor is hidden now: the next full picture must set its shape again.
    T.Shown_Cursor = 0;
    T.Shown_Valid = false;
    T.Row = T.Col = -1;
}

void Check_Size()
{
    bool small = LINES < Screen_Rows || COLS < Screen_Cols;
    static int shown_lines = 0, shown_cols = 0;
    if (small) {
        // Drawn once for each size: a wait loop comes by here many times a second.
        if (!Too_Small || shown_lines != LINES || shown_cols != COLS) Show_Too_Small();
        Too_Small = true;
        shown_lines = LINES;
        shown_cols = COLS;
    } else if (Too_Small) {
        Too_Small = false;
        T.Shown_Valid = false;
    }
}
}  // namespace

bool Term_Active() { return Active; }

namespace {
// A terminal the database does not describe (TERM unknown or unset) starts on the description
// built into the program (platform/ledgerly-ansi.ti, compiled by tic when the program is built),
// read by the library from a private folder laid out as a terminfo database for the moment it
// takes to load it.
SCREEN* Start_On_Builtin_Description()
{
    char tmpl[] = "/tmp/ledgerly-terminfo-XXXXXX";
    if (!mkdtemp(tmpl)) return nullptr;
    const std::string dir = tmpl;
    // By first letter, and by its hexadecimal code as some builds of the library look entries up.
    for (const char* sub : {"/l", "/6c"}) {
        std::string folder = dir + sub;
        if (mkdir(folder.c_str(), 0700) != 0) continue;
        if (FILE* f = std::fopen((folder + "/ledgerly-ansi").c_str(), "wb")) {
            std::fwrite(Builtin_Terminfo, 1, Builtin_Terminfo_Size, f);
            std::fclose(f);
        }
    }
    const char* before = std::getenv("TERMINFO");
    const std::string saved = before ? before : "";
    setenv("TERMINFO", dir.c_str(), 1);
    SCREEN* scr = newterm("ledgerly-ansi", Out, stdin);
    if (before) setenv("TERMINFO", saved.c_str(), 1);
    else unsetenv("TERMINFO");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (scr) {
        const char* term = std::getenv("TERM");
        std::string why = term && term[0] ? "the terminal type \"" + std::string(term) + "\" is not in the terminfo database"
                                          : "TERM is not set";
        std::fprintf(stderr, "Ledgerly: %s; using its built-in ANSI description.\n", why.c_str());
    }
    return scr;
}
}  // namespace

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
    if (!Scr) Scr = Start_On_Builtin_Description();
    if (!Scr) {
        std::fprintf(stderr, "Ledgerly cannot use this terminal (TERM is not set or not known).\n");
        return false;
    }
    set_term(Scr);
    // Without cursor addressing no screen can be drawn.
    if (!Cap("cup")) {
        endwin();
        delscreen(Scr);
        Scr = nullptr;
        std::fprintf(stderr, "Ledgerly cannot use this terminal (it cannot place the cursor).\n");
        return false;
    }
    Active = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    Setup_Terminal();
    mousemask(Mouse_Events, nullptr);
    mouseinterval(0);
    Keys_In = Key_Translator{};
    for (const auto& k : Named_Key_Caps) {
        if (const char* s = Cap(k.Cap))
            if (int code = key_defined(s); code > 0) Keys_In.Named.emplace_back(code, k.Scan);
    }
    // The library's first update enters the full-screen mode; from then on it draws nothing.
    refresh();
    T.Row = T.Col = -1;
    Check_Size();
    return true;
}

void Term_Stop()
{
    if (!Active) return;
    Active = false;
    Send_Plain();
    Flush();
    endwin();
    fflush(Out);
    delscreen(Scr);
    Scr = nullptr;
    Out = nullptr;
}

void Term_Suspend()
{
    if (!Active) return;
    // The child runs on the program's own screen, so the terminal's screen from before the start is
    // what comes back at the end, not the child's transcript.
    Send_Plain();
    Send(Cap("clear"));
    Flush();
    keypad(stdscr, FALSE);
    mousemask(0, nullptr);
    reset_shell_mode();
    fflush(Out);
}

void Term_Resume()
{
    if (!Active) return;
    reset_prog_mode();
    keypad(stdscr, TRUE);
    mousemask(Mouse_Events, nullptr);
    T.Shown_Valid = false;
    T.Attr_Known = false;
    T.Row = T.Col = -1;
    Term_Present();
}

void Term_Bell()
{
    if (!Active) return;
    Flush();
    beep();
}

void Term_Present()
{
    if (!Active) return;
    Check_Size();
    if (Too_Small) return;
    if (!T.Shown_Valid) Clear_Screen();
    for (int r = 0; r < Screen_Rows; ++r) {
        for (int c = 0; c < Screen_Cols; ++c) {
            const CellRec& cell = Display[r][c];
            const CellRec& shown = T.Shown[r][c];
            bool blank = Blank(cell);
            if (T.Shown_Valid && (shown.Ch == cell.Ch || (blank && Blank(shown))) && shown.Attr == cell.Attr)
                continue;
            // The bottom-right cell would scroll a terminal that wraps at once.
            if (r == Screen_Rows - 1 && c == Screen_Cols - 1 && tigetflag(const_cast<char*>("am")) > 0 &&
                tigetflag(const_cast<char*>("xenl")) <= 0)
                continue;
            if (blank && Erasable(cell.Attr)) {
                // A run of blanks to change: erased at once where that is shorter.
                int end = c;
                while (end < Screen_Cols && Blank(Display[r][end]) && Display[r][end].Attr == cell.Attr) ++end;
                int run = end - c;
                if (run > 4 && (T.Erase_Chars || (end == Screen_Cols && Cap("el")))) {
                    Move_To(r, c);
                    Set_Attr(cell.Attr);
                    if (end == Screen_Cols && Cap("el")) Send(Cap("el"));
                    else Send(tiparm(T.Erase_Chars, run));
                    for (int k = c; k < end; ++k) T.Shown[r][k] = Display[r][k];
                    c = end - 1;
                    continue;
                }
            }
            Move_To(r, c);
            Set_Attr(cell.Attr);
            Put_Glyph(cell.Ch);
            T.Shown[r][c] = cell;
        }
    }
    T.Shown_Valid = true;
    int shape = 0;
    if (!(Display_Cursor.Top == 0 && Display_Cursor.Bottom == 0))
        shape = (Display_Cursor.Bottom - Display_Cursor.Top) >= 3 ? 2 : 1;
    if (shape != T.Shown_Cursor) {
        if (shape == 0) {
            Send(Cap("civis"));
        } else if (T.Cursor_Styles) {
            // Underline for insert, block for overwrite, both steady.
            Send(Cap("cnorm"));
            Send_Cursor_Style(shape == 1 ? 4 : 2);
            T.Styled = true;
        } else {
            Send(Cap(shape == 2 && Cap("cvvis") ? "cvvis" : "cnorm"));
        }
        T.Shown_Cursor = shape;
    }
    // A hidden cursor need not be carried back after each update: that saves bytes on every clock tick.
    if (shape != 0) Move_To(Display_Cursor.Row - 1, Display_Cursor.Col - 1);
    Flush();
}

namespace {
// The terminal has gone (its window closed) without a hang-up signal reaching the program, as
// when a shell started from the program held the terminal then: its input reports a hang-up.
bool Terminal_Gone()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void Push(const std::vector<Key_Event>& events)
{
    for (const auto& e : events) {
        switch (e.What) {
        case Key_Event::Kind::Byte: Keys_Push_Byte(e.Value); break;
        case Key_Event::Kind::Scan: Keys_Push_Scan(e.Value); break;
        case Key_Event::Kind::Mouse: Keys_Push_Mouse(e.Value, e.Col, e.Row); break;
        case Key_Event::Kind::Char: Keys_Push_Char(e.Value); break;
        }
    }
}

void Take(int key, std::vector<Key_Event>& out)
{
    if (key == ERR) return;
    if (key == KEY_RESIZE) {
        Key_Flush(Keys_In, out);
        // The library has its own picture resized: it is brought up to date (and so keeps still)
        // before the program's picture is drawn again in full.
        Send_Plain();
        Flush();
        clearok(curscr, TRUE);
        erase();
        refresh();
        T.Shown_Valid = false;
        T.Row = T.Col = -1;
        Check_Size();
        if (!Too_Small) Term_Present();
        return;
    }
    if (key == KEY_MOUSE) {
        MEVENT ev;
        if (getmouse(&ev) != OK) return;
        // A press and its release that arrive in one read come as one "clicked" event: that is a
        // press as well, or the click would be lost.
        constexpr mmask_t Left_Press = BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
        constexpr mmask_t Right_Press = BUTTON3_PRESSED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED;
        Mouse_Button button = (ev.bstate & Left_Press)    ? Mouse_Button::Left
                              : (ev.bstate & Right_Press) ? Mouse_Button::Right
                              : (ev.bstate & BUTTON4_PRESSED) ? Mouse_Button::Wheel_Up
                              : (ev.bstate & BUTTON5_PRESSED) ? Mouse_Button::Wheel_Down
                                                              : Mouse_Button::Other;
        Key_Feed_Mouse(Keys_In, button, ev.x + 1, ev.y + 1, out);
        return;
    }
    Key_Feed(Keys_In, key, out);
}
}  // namespace

namespace {
// Stopped from outside: the terminal is given back as at the end (its own screen, cursor and
// modes), and once the program is continued it takes the terminal again and draws every cell.
void Stop_And_Come_Back()
{
    Send_Plain();
    Flush();
    endwin();
    fflush(Out);
    Host_Stop_Process();
    refresh();   // the library's full-screen mode again
    clearok(curscr, TRUE);
    T.Shown_Valid = false;
    T.Attr_Known = false;
    T.Row = T.Col = -1;
    Check_Size();
    if (!Too_Small) Term_Present();
}
}  // namespace

bool Term_Poll(int ms)
{
    if (!Active) return false;
    // Hang-up, termination or quit: leave through Halt, so the terminal is given back as it was.
    Host_Check_Signals();
    if (Host_Take_Stop_Request()) Stop_And_Come_Back();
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
    if (Host_Take_Stop_Request()) Stop_And_Come_Back();
    if (Keys_In.Refused > 0) {
        Keys_In.Refused = 0;
        Term_Bell();
    }
    // Without this a read of a terminal that is gone returns at once, and every wait spins.
    if (got.empty() && Terminal_Gone()) Halt(128 + SIGHUP);
    Push(got);
    return !got.empty();
}
