// The key translator: terminal codes in, the keyboard's two-step bytes and mouse codes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <curses.h>

#include "platform/key_translate.h"

namespace {
// Feeds terminal codes to the key translator and compares the events that come out with the
// expected ones. Translate runs a list of codes through Key_Feed and Key_Flush, and Show turns
// events into text for comparing and for readable failures. The translator carries state from one
// code to the next, because an Esc or an unfinished UTF-8 character waits for what follows, and a
// flush ends that wait. The table covers single keys and sequences; the tests after it drive a
// translator directly for named codes, waiting and mouse events.
Key_Event B(int b) { return {Key_Event::Kind::Byte, static_cast<uint8_t>(b)}; }
Key_Event S(int s) { return {Key_Event::Kind::Scan, static_cast<uint8_t>(s)}; }
// Char is kept apart from Byte for characters that arrive as UTF-8: 0xC3 0xA9 decodes to U+00E9
// and comes out as C130, its code page 437 byte, while a typed 'a' is B97.
Key_Event C(int b) { return {Key_Event::Kind::Char, static_cast<uint8_t>(b)}; }

// Each event becomes a letter, its decimal value and a space, such as "B27 " or "M133@12,7 ". The
// closing space is part of the text, so literal expectations must include it.
std::string Show(const std::vector<Key_Event>& events)
{
    std::string out;
    for (const auto& e : events) {
        switch (e.What) {
        case Key_Event::Kind::Byte: out += "B" + std::to_string(e.Value); break;
        case Key_Event::Kind::Scan: out += "S" + std::to_string(e.Value); break;
        case Key_Event::Kind::Char: out += "C" + std::to_string(e.Value); break;
        case Key_Event::Kind::Mouse:
            // The pointer cell is written column first, then row; other kinds leave both out, so a
            // difference there would not show.
            out += "M" + std::to_string(e.Value) + "@" + std::to_string(e.Col) + "," + std::to_string(e.Row);
            break;
        }
        out += ' ';
    }
    return out;
}

// Codes fed one by one; a -1 stands for "nothing more came in time", as does the end.
std::vector<Key_Event> Translate(const std::vector<int>& codes, const Key_Translator& start = {})
{
    // Works on a copy, so a caller can pass a translator with named keys and use it again
    // unchanged.
    Key_Translator t = start;
    std::vector<Key_Event> out;
    for (int c : codes) {
        if (c == -1) Key_Flush(t, out);
        else Key_Feed(t, c, out);
    }
    // Releases an Esc still waiting at the end; without it the input {27} would give no event at
    // all.
    Key_Flush(t, out);
    return out;
}

struct Case {
    const char* What;
    std::vector<int> Codes;
    std::vector<Key_Event> Expected;
};

// Order inside a sequence decides the result. In {27, 27, 'x'} the second Esc settles the first as
// B27 and then waits itself, so x makes it Alt+X, S45. In {0xC3, 27, 'x'} the cut character is
// dropped and the Esc still pairs with x. Function keys come in blocks of twelve: KEY_F(13) is
// Shift+F1, KEY_F(25) is Ctrl+F1 and KEY_F(49) is Alt+F1, while 37 and 48, the ends of the block
// between, give nothing.
const Case Cases[] = {
    {"plain characters", {'a', 'Z', ' ', '~'}, {B('a'), B('Z'), B(' '), B('~')}},
    {"Enter as line feed, carriage return and key code", {'\n', '\r', KEY_ENTER}, {B(13), B(13), B(13)}},
    {"Backspace as DEL, Ctrl+H and key code", {127, 8, KEY_BACKSPACE}, {B(8), B(8), B(8)}},
    {"Tab and control characters", {9, 1, 26}, {B(9), B(1), B(26)}},
    {"Ctrl+Space is a thrown-away extended key", {0, 'x'}, {S(3), B('x')}},
    {"Esc alone", {27}, {B(27)}},
    {"Esc, a pause, then a key", {27, -1, 'x'}, {B(27), B('x')}},
    {"two Escs, each alone", {27, -1, 27}, {B(27), B(27)}},
    {"Esc Esc: the first stands alone", {27, 27}, {B(27), B(27)}},
    {"Esc Esc x: the second makes Alt+X", {27, 27, 'x'}, {B(27), S(45)}},
    {"Alt+letters", {27, 'q', 27, 'P', 27, 'a', 27, 'l', 27, 'z', 27, 'm'}, {S(16), S(25), S(30), S(38), S(44), S(50)}},
    {"Alt+digits and signs", {27, '1', 27, '9', 27, '0', 27, '-', 27, '='}, {S(120), S(128), S(129), S(130), S(131)}},
    {"Alt+Backspace, Alt+Enter, Alt+Tab", {27, 127, 27, 13, 27, 9, 27, KEY_BACKSPACE, 27, KEY_ENTER},
     {S(14), S(28), S(165), S(14), S(28)}},
    {"Esc and a character with no Alt code", {27, '!'}, {B(27), B('!')}},
    {"Alt+F1, Alt+F12, Alt+Home, Alt+Del", {27, KEY_F(1), 27, KEY_F(12), 27, KEY_HOME, 27, KEY_DC},
     {S(104), S(140), S(151), S(163)}},
    {"Esc and an extended key with no Alt code", {27, KEY_BTAB}, {B(27), S(15)}},
    {"cursor keys", {KEY_HOME, KEY_UP, KEY_PPAGE, KEY_LEFT, KEY_B2, KEY_RIGHT, KEY_END, KEY_DOWN, KEY_NPAGE, KEY_IC, KEY_DC},
     {S(71), S(72), S(73), S(75), S(76), S(77), S(79), S(80), S(81), S(82), S(83)}},
    {"Shift+Tab", {KEY_BTAB}, {S(15)}},
    {"F1, F10, F11, F12", {KEY_F(1), KEY_F(10), KEY_F(11), KEY_F(12)}, {S(59), S(68), S(133), S(134)}},
    {"Shift+F1, Shift+F10, Shift+F11, Shift+F12", {KEY_F(13), KEY_F(22), KEY_F(23), KEY_F(24)},
     {S(84), S(93), S(135), S(136)}},
    {"Ctrl+F1, Ctrl+F10, Ctrl+F11, Ctrl+F12", {KEY_F(25), KEY_F(34), KEY_F(35), KEY_F(36)},
     {S(94), S(103), S(137), S(138)}},
    {"Alt+F1, Alt+F10, Alt+F11, Alt+F12", {KEY_F(49), KEY_F(58), KEY_F(59), KEY_F(60)},
     {S(104), S(113), S(139), S(140)}},
    {"keys without a meaning are dropped", {KEY_F(37), KEY_F(48), KEY_F(61), KEY_SUSPEND, 'x'}, {B('x')}},
    {"resize and mouse codes are not keys", {KEY_RESIZE, KEY_MOUSE, 'x'}, {B('x')}},
    {"Esc before a resize stands alone", {27, KEY_RESIZE}, {B(27)}},
    // Characters beyond ASCII: code page 437's as its byte, the rest dropped whole.
    {"é is code page 437's 130", {0xC3, 0xA9, 'x'}, {C(130), B('x')}},
    {"Ä, ñ, ü and ß", {0xC3, 0x84, 0xC3, 0xB1, 0xC3, 0xBC, 0xC3, 0x9F}, {C(142), C(164), C(129), C(225)}},
    {"½ and the three-byte ₧", {0xC2, 0xBD, 0xE2, 0x82, 0xA7}, {C(171), C(158)}},
    {"€ is not in code page 437: dropped whole", {0xE2, 0x82, 0xAC, 'x'}, {B('x')}},
    {"the no-break space is not taken", {0xC2, 0xA0, 'x'}, {B('x')}},
    {"a four-byte character is dropped whole", {0xF0, 0x9F, 0x98, 0x80, 'x'}, {B('x')}},
    {"a cut character: the next key is its own", {0xE2, 0x82, 'x'}, {B('x')}},
    {"a cut character before Esc", {0xC3, 27, 'x'}, {S(45)}},
    {"a pause ends a character", {0xE2, -1, 0x82, 'x'}, {B('x')}},
    {"stray continuation and bad lead bytes", {0x80, 0xBF, 0xF8, 0xFF, 'x'}, {B('x')}},
    {"Esc and a character beyond ASCII", {27, 0xC3, 0xA9, 'y'}, {B(27), C(130), B('y')}},
};

TEST(Key_Translate, TableOfKeys)
{
    // Comparing text means a failure prints both event lists in readable form, with the row's
    // description behind them.
    for (const auto& c : Cases) EXPECT_EQ(Show(Translate(c.Codes)), Show(c.Expected)) << c.What;
}

TEST(Key_Translate, KeysNamedByTheTerminalDescription)
{
    Key_Translator t;
    // These codes lie above curses' own KEY_MAX of 511. Code 603 has no entry and is dropped, so
    // four codes give three events.
    t.Named = {{600, 115}, {601, 116}, {602, 155}};
    EXPECT_EQ(Show(Translate({600, 601, 602, 603}, t)), Show({S(115), S(116), S(155)}));
    // A named code stands before the built-in meaning of the same code.
    t.Named = {{KEY_F(1), 119}};
    // Without the entry this code gives S59, as in the table above.
    EXPECT_EQ(Show(Translate({KEY_F(1)}, t)), Show({S(119)}));
}

TEST(Key_Translate, WaitsForMoreOnlyAfterAnEscOrAUtf8Lead)
{
    Key_Translator t;
    std::vector<Key_Event> out;
    Key_Feed(t, 'a', out);
    EXPECT_FALSE(Key_Wants_More(t));
    Key_Feed(t, 27, out);
    EXPECT_TRUE(Key_Wants_More(t));
    // The letter completes Alt+B, S48, so nothing is pending any more.
    Key_Feed(t, 'b', out);
    EXPECT_FALSE(Key_Wants_More(t));
    // 0xE2 announces a character of three bytes, so the wait lasts through 0x82 and ends with
    // 0xAC.
    Key_Feed(t, 0xE2, out);
    EXPECT_TRUE(Key_Wants_More(t));
    Key_Feed(t, 0x82, out);
    EXPECT_TRUE(Key_Wants_More(t));
    Key_Feed(t, 0xAC, out);
    EXPECT_FALSE(Key_Wants_More(t));
    // The euro sign has no byte in code page 437 and leaves no event; its three bytes count as one
    // refusal.
    EXPECT_EQ(Show(out), Show({B('a'), S(48)}));
    // The dropped character is counted, so the backend can beep for it.
    EXPECT_EQ(t.Refused, 1);
}

TEST(Key_Translate, MouseButtonsWithThePointerCell)
{
    Key_Translator t;
    std::vector<Key_Event> out;
    Key_Feed(t, 27, out);   // an Esc in front of a mouse event stands alone
    Key_Feed_Mouse(t, Mouse_Button::Left, 12, 7, out);
    Key_Feed_Mouse(t, Mouse_Button::Right, 1, 1, out);
    Key_Feed_Mouse(t, Mouse_Button::Wheel_Up, 80, 25, out);
    Key_Feed_Mouse(t, Mouse_Button::Wheel_Down, 40, 13, out);
    // A button without a meaning adds no event, so five mouse calls give four mouse entries.
    Key_Feed_Mouse(t, Mouse_Button::Other, 40, 13, out);
    // No flush is called here: the first mouse event itself must release the waiting Esc, and B27
    // has to come before it.
    EXPECT_EQ(Show(out), "B27 M133@12,7 M132@1,1 M128@80,25 M129@40,13 ");
}
}  // namespace
