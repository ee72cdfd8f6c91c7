// Turning what a terminal delivers (bytes, the curses library's key codes, mouse buttons) into the
// keyboard's two-step key bytes and mouse codes. Pure: no terminal, no library state; the terminal
// backend feeds it one code at a time, tests and fuzzers can feed it anything.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// One thing for the keyboard queues.
struct Key_Event {
    enum class Kind : uint8_t { Byte, Scan, Mouse, Char };
    Kind What = Kind::Byte;
    // A character, a scan code (pushed as 0 and the code), a mouse code 128..133, or for Char the
    // code page 437 byte (128..254) of a character typed beyond ASCII.
    uint8_t Value = 0;
    int Col = 0, Row = 0;  // the pointer's 1-based cell for a mouse event; 0 when not known
    bool operator==(const Key_Event&) const = default;
};

enum class Mouse_Button : uint8_t { Left, Right, Wheel_Up, Wheel_Down, Other };

struct Key_Translator {
    // Key codes the terminal description defines at run time, with the scan code each stands for.
    std::vector<std::pair<int, uint8_t>> Named;
    // The start of a key that may go on: an Esc (Alt and a key), or a UTF-8 lead and how many
    // continuation bytes it still expects.
    bool Esc_Pending = false;
    int Utf8_Left = 0;
    char32_t Utf8_Value = 0;   // the code point read so far
    // Characters beyond ASCII that code page 437 cannot hold, dropped since the backend last
    // looked: it beeps for them, so a typed letter never vanishes unnoticed.
    int Refused = 0;
};

// The capability names whose key codes the backend looks up, and their scan codes.
struct Named_Key_Cap {
    const char* Cap;
    uint8_t Scan;
};
extern const Named_Key_Cap Named_Key_Caps[8];

// Feeds one code: a byte 0..255 or a key code of the curses library (KEY_MIN and up). Finished keys
// are appended to out. Resize and mouse codes are the backend's business and are ignored here.
void Key_Feed(Key_Translator& t, int code, std::vector<Key_Event>& out);
// True while what was fed may be the start of a longer key: the backend waits a moment for more.
bool Key_Wants_More(const Key_Translator& t);
// Nothing more came in time: an Esc stands alone, a cut UTF-8 character is dropped.
void Key_Flush(Key_Translator& t, std::vector<Key_Event>& out);
// A mouse button event at a 1-based cell (what is pending is flushed first).
void Key_Feed_Mouse(Key_Translator& t, Mouse_Button button, int col, int row, std::vector<Key_Event>& out);

// The scan code an Alt+character stands for, 0 for none.
uint8_t Alt_Scan(int ch);
