// The key reader: waits running the idle hook, then turns the keyboard's two-step reads and the
// mouse into one KeyCode.
#include "ui/keys.h"

#include "platform/keyboard.h"
#include "platform/sound.h"

bool Mouse_Present = false;
int Mouse_Step_X = 1, Mouse_Step_Y = 1;

namespace {
void Do_Nothing() {}
// Where the pointer was for the mouse code last returned (0 = not a mouse code or not known).
int Last_Mouse_Col = 0, Last_Mouse_Row = 0;
uint8_t Last_Typed_Char = 0;
}  // namespace

bool Mouse_Cell(int& col, int& row)
{
    col = Last_Mouse_Col;
    row = Last_Mouse_Row;
    return col >= 1 && row >= 1;
}

Idle_Proc Idle_Hook = Do_Nothing;

void Keys_Init()
{
    Mouse_Present = Host_Mouse_Present();
    Mouse_Step_X = Mouse_Step_Y = 1;
    Idle_Hook = Do_Nothing;
}

void Set_Idle_Hook(Idle_Proc proc) { Idle_Hook = proc ? proc : Do_Nothing; }

uint8_t Typed_Char() { return Last_Typed_Char; }

KeyCode Next_Key()
{
    for (;;) {
        Idle_Hook();
        // Mouse input is always taken off the queue: left there without a mouse, it would keep
        // the keys behind it from ever being read.
        if (uint8_t code = Host_Mouse_Code(); code && Mouse_Present) {
            if (!Host_Mouse_Cell(Last_Mouse_Col, Last_Mouse_Row)) Last_Mouse_Col = Last_Mouse_Row = 0;
            if (code == Key::Left_Button || code == Key::Right_Button) {
                // One press is one key: presses queued behind it are not reported.
                Sound_Delay(200);
                Host_Mouse_Drain(code);
            }
            return code;
        }
        if (Host_Key_Waiting()) break;
        Host_Idle_Wait();
    }
    Last_Mouse_Col = Last_Mouse_Row = 0;
    for (;;) {
        uint8_t ch = Host_Read_Key();
        if (ch != 0) return ch;
        uint8_t s = Host_Read_Key();
        if (s == Char_Scan) {
            Last_Typed_Char = Host_Read_Key();
            return Key::Char;
        }
        bool kept = s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
                    (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 || (s >= 79 && s <= 127);
        if (kept) return static_cast<KeyCode>((s + 128) & 0xFF);
        if (s >= 128 && s <= 140) return static_cast<KeyCode>(s + 6);
        // Any other extended key is thrown away: wait for the next key.
    }
}
