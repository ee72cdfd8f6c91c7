// The colour configuration screens.
#include "shell/color_config.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "ui/colors.h"
#include "shell/spine.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

// Lets the user step through colour values and see each change on a sample at once. Change_Colors
// loads the table and runs the main menu; a pick leads either to Run_Color_Screen, driven by an
// entry of Color_Screens, or to Menu_Colors, where the menu itself is the sample. Both change the
// shared Colors table through Raise_Slot, and the file is written only from the save pick of the
// main menu.
const char* Select_Prompt = " Use letter keys or highlight selection & press Enter ";

// One key of a colour screen: the slot it raises and the slot's range.
struct SlotKeyRec {
    // Slot is an index into Colors; Min and Max are both allowed values.
    KeyCode Key;
    int Slot, Min, Max;
};

struct ColorScreenRec {
    std::vector<const char*> Lines;
    std::vector<SlotKeyRec> Keys;
    void (*Draw)(KeyCode last_key);   // 0 for the first drawing
};

void Raise_Slot(int slot, int lo, int hi)
{
    // The sum is made in an int, so a stored 255 becomes 256 and is caught by the range test
    // instead of wrapping in a byte. With the range 0..7, 6 gives 7 and 7 gives 0; a value far
    // outside the range, as a loaded file may hold, also restarts at lo.
    int v = Colors[slot] + 1;
    if (v > hi || v < lo) v = lo;
    Colors[slot] = static_cast<uint8_t>(v);
}

// Recolours the whole screen in place, so the key lines already written serve as the sample.
void Draw_Normal(KeyCode) { Recolour_Area(1, 1, 80, 25, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]); }

void Draw_Messages(KeyCode) { Put_Text(20, 10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Message foreground and background "); }

void Draw_Fields(KeyCode key)
{
    // The first drawing (key 0) shows both samples; later only the one whose slots the key changed
    // is drawn again. The two wordings for row 12 are equally long, so the second fully covers the
    // first.
    if (key == 0 || key == Key::Up || key == Key::Down)
        Put_Text(20, 10, Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg], " Field normal foreground and background ");
    if (key == 0)
        Put_Text(20, 12, Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg], " Highlighted field foreground and background ");
    else if (key == Key::Left || key == Key::Right)
        Put_Text(20, 12, Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg], " Field highlighted foreground and background ");
}

void Draw_Pick_List(KeyCode)
{
    Draw_Frame(50, 8, 73, 18, Colors[Role::Pick_Frame_Fg], Colors[Role::Pick_Frame_Bg], Colors[Role::Pick_Style]);
    Put_Text(51, 9, Colors[Role::Pick_High_Fg], Colors[Role::Pick_High_Bg], " Hilighted list item  ");
    for (int row = 10; row <= 12; ++row) Put_Text(51, row, Colors[Role::Pick_Low_Fg], Colors[Role::Pick_Low_Bg], " Normal list item     ");
    Put_Text(51, 13, Colors[Role::Pick_Low_Fg], Colors[Role::Pick_Low_Bg], " First Capital letter ");
    // Written over the start of the line above, so it must come second; only the foreground
    // differs from a normal item.
    Put_Text(51, 13, Colors[Role::Pick_Hot_Fg], Colors[Role::Pick_Low_Bg], " F");
}

void Draw_Box(KeyCode)
{
    Draw_Frame(50, 10, 70, 15, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Put_Text(53, 10, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], "] Box Header [");
}

void Draw_Window(KeyCode key)
{
    // Each redraw replaces the window of the previous one. The first drawing has none to close,
    // and the last window is left for Run_Color_Screen to close.
    if (key != 0) Close_Popup();
    Open_Popup(50, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
}

// Indexed by the main menu's pick less 1, so the order must match Config_Topics. The empty entry
// keeps pick 7 at index 6; its Draw is null and must not be run.
const ColorScreenRec Color_Screens[] = {
    {{"Up      = Normal screen foreground color", "Down    = Normal screen background color",
      "Enter   = accept colors"},
     {{Key::Up, 0, 0, 15}, {Key::Down, 1, 0, 7}},
     Draw_Normal},
    {{"Up      = Message foreground color", "down    = Message background color", "enter   = Accept colors"},
     {{Key::Up, 2, 0, 15}, {Key::Down, 3, 0, 7}},
     Draw_Messages},
    {{"Up      = Normal field foreground color", "Down    = Normal field background color",
      "Left    = Highlighted field foreground color", "Right   = Highlighted field background color",
      "Enter   = Accept colors"},
     {{Key::Up, 6, 0, 15}, {Key::Down, 7, 0, 7}, {Key::Left, 4, 0, 15}, {Key::Right, 5, 0, 7}},
     Draw_Fields},
    {{"Up      = Normal selection list foreground color", "Down    = Normal selection list background color",
      "Left    = Highlighted selection foreground color", "Right   = Highlighted selection background color",
      "Pg Up   = Box border foreground color", "Pg Dn   = Box border background color",
      "Home    = Box border type", "End     = 1st capital letter color", "Enter   = Accept colors"},
     {{Key::Up, 17, 0, 15},
      {Key::Down, 16, 0, 7},
      {Key::Left, 18, 0, 15},
      {Key::Right, 19, 0, 7},
      {Key::PgUp, 13, 0, 15},
      {Key::PgDn, 14, 0, 7},
      {Key::Home, 12, 1, 4},
      {Key::End, 15, 0, 15}},
     Draw_Pick_List},
    {{"Up    = Box foreground color", "Down  = Box background color", "Left  = Box header message color",
      "Right = Box type", "Enter = Accept colors"},
     {{Key::Up, 8, 0, 15}, {Key::Down, 10, 0, 7}, {Key::Left, 9, 0, 15}, {Key::Right, 11, 1, 4}},
     Draw_Box},
    {{}, {}, nullptr},   // pick 6 is the Menu Colors menu
    {{"Up    = Window foreground color", "Down  = Window background color", "Right = Window type",
      "Enter = Accept colors"},
     {{Key::Up, 34, 0, 15}, {Key::Down, 35, 0, 7}, {Key::Right, 36, 1, 4}},
     Draw_Window},
};

void Run_Color_Screen(const ColorScreenRec& screen)
{
    // No clock here: its place on row 3 is where the screen's key lines are.
    Idle_Paused no_clock;
    Console_Clear();
    Console_Write_Line("Press the arrow keys");
    Console_Write_Line();
    for (const char* line : screen.Lines) Console_Write_Line(line);
    screen.Draw(0);
    for (;;) {
        KeyCode key = Next_Key();
        // Both keys keep the values reached so far in memory; nothing is put back here.
        if (key == Key::Enter || key == Key::Esc) break;
        for (const SlotKeyRec& k : screen.Keys) {
            if (k.Key != key) continue;
            Raise_Slot(k.Slot, k.Min, k.Max);
            screen.Draw(key);
        }
    }
    // Draw_Window is the one sample that leaves a popup open.
    if (screen.Draw == Draw_Window) Close_Popup();
}

// Both colour menus are built like the program's menus, but from the table in memory.
void Build_Color_Menu(const char* title, const std::vector<const char*>& topics)
{
    // The menu is built afresh on every round, so a menu colour raised a moment ago shows in the
    // next drawing. Topics count from 1: topics[0] goes to Topic[1].
    Init_Menu(Menu);
    Apply_Menu_Colors();
    Menu.Title_Line1 = "Ledgerly";
    Menu.Title_Line2 = title;
    for (size_t i = 0; i < topics.size(); ++i) Menu.Topic[i + 1] = topics[i];
    Menu.Total_Picks = static_cast<int16_t>(topics.size());
}

const std::vector<const char*> Config_Topics = {
    "Colors for normal screens", "Colors for messages", "Colors for fields",
    "Colors for pick lists", "Colors for boxes", "Colors for menus",
    "Colors for windows", "Quit - save menu color changes", "Quit - do not save changes"};

const std::vector<const char*> Menu_Color_Topics = {
    "Normal menu selection list foreground color", "Normal menu selection list background color",
    "Highlighted menu item foreground color", "Highlighted item background color",
    "Menu box color", "Menu box type", "Accept menu colors"};

struct MenuSlotRec {
    int Slot, Min, Max;
};
// In the order of the first six Menu_Color_Topics, not of the slots: pick 1 raises slot 24, pick 3
// raises slot 22. The seventh topic has no entry because Menu_Colors returns on it.
const MenuSlotRec Menu_Color_Slots[6] = {{24, 0, 15}, {25, 0, 7}, {22, 0, 15}, {23, 0, 7}, {26, 0, 15}, {28, 0, 9}};

void Menu_Colors()
{
    // Declared outside the loop, so the menu is handed the last pick again and repeated presses
    // can step the same colour.
    int16_t choice = 3, code = 0;
    for (;;) {
        Console_Clear();
        Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Select_Prompt);
        Build_Color_Menu("Menu Colors", Menu_Color_Topics);
        Run_Menu(Menu, false, choice, code);
        // The range is tested before the pick is used as an index, which keeps choice - 1 within
        // 0..5.
        if (choice == 7 || choice < 1 || choice > 7) return;
        if (code != 0) continue;
        const MenuSlotRec& s = Menu_Color_Slots[choice - 1];
        Raise_Slot(s.Slot, s.Min, s.Max);
    }
}

}  // namespace

void Change_Colors()
{
    // Starts from the saved table, dropping changes still only in memory.
    Load_Colors();
    int16_t choice = 9, code = 0;
    for (;;) {
        Text_Color(Colors[Role::Screen_Fg]);
        Text_Background(Colors[Role::Screen_Bg]);
        Console_Clear();
        Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Select_Prompt);
        Build_Color_Menu("Colors Configuration Menu", Config_Topics);
        Run_Menu(Menu, false, choice, code);
        if (code != 0) {
            if (choice == 8 || choice == 9) return;   // Esc never saves
            continue;
        }
        if (choice == 8) {
            Save_Colors();
            Load_Colors();
            return;
        }
        // Pick 8 has returned above, so this lets 1..7 through and ends on 9 or anything out of
        // range.
        if (choice < 1 || choice > 8) return;
        if (choice == 6) Menu_Colors();
        else Run_Color_Screen(Color_Screens[choice - 1]);
        choice = 9;
    }
}
