// The key reader: keyboard and mouse turned into one KeyCode byte.
#pragma once
#include <cstdint>

using KeyCode = uint8_t;

namespace Key {
constexpr KeyCode Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
constexpr KeyCode Mouse_Up = 128, Mouse_Down = 129, Mouse_Left = 130, Mouse_Right = 131;
constexpr KeyCode Right_Button = 132, Left_Button = 133;
constexpr KeyCode Shift_Tab = 143;
constexpr KeyCode F1 = 187, F2 = 188, F3 = 189, F4 = 190, F5 = 191, F6 = 192, F7 = 193, F8 = 194, F9 = 195, F10 = 196;
constexpr KeyCode Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205;
constexpr KeyCode End = 207, Down = 208, PgDn = 209, Ins = 210, Del = 211;
constexpr KeyCode Ctrl_Left = 243, Ctrl_Right = 244, Ctrl_End = 245, Ctrl_PgDn = 246, Ctrl_Home = 247;
constexpr KeyCode Alt_D = 160, Alt_E = 146;
// A character beyond ASCII: Typed_Char gives its code page 437 byte.
constexpr KeyCode Char = 197;
}  // namespace Key

extern bool Mouse_Present;
extern int Mouse_Step_X, Mouse_Step_Y;

using Idle_Proc = void (*)();
extern Idle_Proc Idle_Hook;

void Keys_Init();                 // mouse test, steps 1, idle hook does nothing
void Set_Idle_Hook(Idle_Proc proc);
KeyCode Next_Key();
// The code page 437 byte (128..254) of the Key::Char that Next_Key last returned.
uint8_t Typed_Char();
// The pointer cell (1-based) of the key Next_Key last returned, when that was a mouse code from a
// terminal that tells where the pointer is; false for keyboard keys and cells not known.
bool Mouse_Cell(int& col, int& row);

// No idle hook (no running clock) while it lives: for screens that have no clock.
struct Idle_Paused {
    Idle_Proc Saved;
    Idle_Paused() : Saved(Idle_Hook) { Set_Idle_Hook(nullptr); }
    ~Idle_Paused() { Set_Idle_Hook(Saved); }
    Idle_Paused(const Idle_Paused&) = delete;
    Idle_Paused& operator=(const Idle_Paused&) = delete;
};

// "Y" and "y" both mean yes.
inline bool Is_Yes(KeyCode key) { return key == 'Y' || key == 'y'; }
