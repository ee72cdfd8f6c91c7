// The terminal key translator fed anything a terminal can deliver: bytes, the curses library's key
// codes, mouse buttons, and pauses that end a pending key. Every key it gives is one the key reader
// knows: a scan code is never zero, a mouse code is 128..133, nothing stays pending after a pause.
#include <vector>

#include "fuzz_common.h"
#include "platform/key_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Key_Translator t;
    // Run-time key codes as a terminal description may define them.
    for (int k = 0; k < 8; ++k) t.Named.push_back({600 + k, Named_Key_Caps[k].Scan});
    std::vector<Key_Event> out;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint8_t kind = data[i], value = data[i + 1];
        if (kind == 0xFF) {
            Key_Feed_Mouse(t, static_cast<Mouse_Button>(value % 5), value % 90, value % 30, out);
        } else if (kind == 0xFE) {
            Key_Flush(t, out);
            if (Key_Wants_More(t)) Fuzz_Fail("a key still pending after a pause");
        } else if (kind >= 0xF0) {
            Key_Feed(t, 256 + value * 2 + (kind & 1), out);   // curses key codes and beyond
        } else {
            Key_Feed(t, value, out);
        }
    }
    Key_Flush(t, out);
    for (const auto& e : out) {
        if (e.What == Key_Event::Kind::Scan && e.Value == 0) Fuzz_Fail("a zero scan code");
        if (e.What == Key_Event::Kind::Mouse && (e.Value < 128 || e.Value > 133)) Fuzz_Fail("a mouse code out of range");
    }
    Fuzz_Sink += Alt_Scan(size ? data[0] : 0);
    return 0;
}
