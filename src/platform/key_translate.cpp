#include "platform/key_translate.h"

#include "platform/cp437.h"

#include <cstring>

// Only the key code constants are taken from the curses header; no library call is made here.
#include <curses.h>

const Named_Key_Cap Named_Key_Caps[8] = {
    {"kLFT5", 115}, {"kRIT5", 116}, {"kEND5", 117}, {"kNXT5", 118},
    {"kHOM5", 119}, {"kPRV5", 132}, {"kLFT3", 155}, {"kRIT3", 157},
};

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

namespace {
// The scan code of an extended key code, 0 for none.
uint8_t Scan_Of(const Key_Translator& t, int key)
{
    for (const auto& [code, scan] : t.Named)
        if (code && key == code) return scan;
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
uint8_t Alt_Scan_Of_Extended(const Key_Translator& t, int key)
{
    if (key == KEY_BACKSPACE) return 14;
    if (key == KEY_ENTER) return 28;
    uint8_t s = Scan_Of(t, key);
    if (s >= 59 && s <= 68) return static_cast<uint8_t>(s + 45);   // Alt+F1..F10
    if (s == 133 || s == 134) return static_cast<uint8_t>(s + 6);  // Alt+F11, F12
    if (s >= 71 && s <= 83) return static_cast<uint8_t>(s + 80);   // Alt+Home .. Alt+Del
    return 0;
}

void Push_Byte(std::vector<Key_Event>& out, int b) { out.push_back({Key_Event::Kind::Byte, static_cast<uint8_t>(b)}); }
void Push_Scan(std::vector<Key_Event>& out, uint8_t s) { out.push_back({Key_Event::Kind::Scan, s}); }

// A code with nothing pending in front of it.
void Feed_Fresh(Key_Translator& t, int code, std::vector<Key_Event>& out)
{
    if (code < 0 || code == KEY_RESIZE || code == KEY_MOUSE) return;
    if (code == 27) {
        // Alt+key arrives as Esc followed by the key at once; Esc alone has nothing behind it.
        t.Esc_Pending = true;
        return;
    }
    if (code < 256) {
        if (code == 0) {
            // Ctrl+Space (Ctrl+@) is an extended key the reader throws away, never a lone zero that
            // would turn the next key into a scan code.
            Push_Scan(out, 3);
            return;
        }
        if (code >= 0x80) {
            // A character typed beyond ASCII arrives as UTF-8: its bytes are read together (as key
            // codes they would be function keys, Alt keys or the mouse: 195 is F9, 130 a mouse
            // move) and it becomes a character of its own kind, its code page 437 byte.
            t.Utf8_Left = (code & 0xE0) == 0xC0 ? 1 : (code & 0xF0) == 0xE0 ? 2 : (code & 0xF8) == 0xF0 ? 3 : 0;
            t.Utf8_Value = static_cast<char32_t>(code & (t.Utf8_Left == 1 ? 0x1F : t.Utf8_Left == 2 ? 0x0F : 0x07));
            if (t.Utf8_Left == 0) ++t.Refused;   // a byte no character starts with
            return;
        }
        if (code == '\n') code = 13;
        if (code == 127) code = 8;
        Push_Byte(out, code);
        return;
    }
    if (code == KEY_ENTER) return Push_Byte(out, 13);
    if (code == KEY_BACKSPACE) return Push_Byte(out, 8);
    if (uint8_t scan = Scan_Of(t, code)) Push_Scan(out, scan);
}
}  // namespace

void Key_Feed(Key_Translator& t, int code, std::vector<Key_Event>& out)
{
    if (t.Utf8_Left > 0) {
        if (code >= 0x80 && code <= 0xBF) {
            t.Utf8_Value = (t.Utf8_Value << 6) | static_cast<char32_t>(code & 0x3F);
            if (--t.Utf8_Left > 0) return;
            if (uint8_t b = Cp437_Byte_Of(t.Utf8_Value)) out.push_back({Key_Event::Kind::Char, b});
            else ++t.Refused;
            return;
        }
        t.Utf8_Left = 0;   // cut short: what came is a key of its own
        ++t.Refused;
    }
    if (t.Esc_Pending) {
        t.Esc_Pending = false;
        if (code >= 0 && code != KEY_RESIZE && code != KEY_MOUSE) {
            uint8_t scan = code < 256 ? Alt_Scan(code) : Alt_Scan_Of_Extended(t, code);
            if (scan) return Push_Scan(out, scan);
        }
        Push_Byte(out, 27);
    }
    Feed_Fresh(t, code, out);
}

bool Key_Wants_More(const Key_Translator& t) { return t.Esc_Pending || t.Utf8_Left > 0; }

void Key_Flush(Key_Translator& t, std::vector<Key_Event>& out)
{
    if (t.Esc_Pending) Push_Byte(out, 27);
    if (t.Utf8_Left > 0) ++t.Refused;   // a character cut short
    t.Esc_Pending = false;
    t.Utf8_Left = 0;
}

void Key_Feed_Mouse(Key_Translator& t, Mouse_Button button, int col, int row, std::vector<Key_Event>& out)
{
    Key_Flush(t, out);
    uint8_t code = 0;
    switch (button) {
    case Mouse_Button::Left: code = 133; break;
    case Mouse_Button::Right: code = 132; break;
    case Mouse_Button::Wheel_Up: code = 128; break;
    case Mouse_Button::Wheel_Down: code = 129; break;
    case Mouse_Button::Other: return;
    }
    out.push_back({Key_Event::Kind::Mouse, code, col, row});
}
