// The colour table: 37 slots, kept in "Tallix.Cfg" in the current directory. Code names a slot by
// the role it plays (Colors[Role::Popup_Fg]); the numbers are the file's layout.
#pragma once
#include <cstdint>

constexpr int Color_Slots = 37;
extern uint8_t Colors[Color_Slots];

namespace Role {
enum : int {
    Screen_Fg = 0,          // normal screen text
    Screen_Bg = 1,
    Message_Fg = 2,         // centred prompts, status and message lines
    Message_Bg = 3,
    Field_Active_Fg = 4,    // the entry field being typed in
    Field_Active_Bg = 5,
    Field_Idle_Fg = 6,      // the other entry fields
    Field_Idle_Bg = 7,
    Box_Fg = 8,             // frames of entry screens
    Box_Title_Fg = 9,       // titles set into a frame's top edge
    Box_Bg = 10,
    Box_Style = 11,
    Pick_Style = 12,        // pick lists, in the order the pick-list settings take them
    Pick_Frame_Fg = 13,
    Pick_Frame_Bg = 14,
    Pick_Hot_Fg = 15,
    Pick_Low_Bg = 16,
    Pick_Low_Fg = 17,
    Pick_High_Fg = 18,
    Pick_High_Bg = 19,
    Menu_High_Fg = 22,      // also menu titles and hot letters
    Menu_High_Bg = 23,
    Menu_Low_Fg = 24,
    Menu_Low_Bg = 25,       // and the menu area's background
    Menu_Frame_Fg = 26,
    Unused_27 = 27,         // never given a default
    Menu_Style = 28,
    Popup_Fg = 34,          // pop-up message windows
    Popup_Bg = 35,
    Popup_Style = 36,
};
}  // namespace Role

extern const char* const Cfg_Name;   // "Tallix.Cfg" in the current directory
void Load_Colors();          // from "Tallix.Cfg" when it exists, else the defaults
void Save_Colors();          // writes the 37 bytes as record 0 of "Tallix.Cfg"
void Default_Colors();       // the defaults (slot 27 keeps its value)
