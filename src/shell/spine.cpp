// Start-up, the main screen, the main loop and the way out.
#include "shell/spine.h"

#include "cli/cli.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "ui/colors.h"
#include "shell/books_lock.h"
#include "shell/company.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "data/entry_state.h"
#include "lists/lists.h"
#include "reports/report_frame.h"
#include "ui/frames.h"
#include "shell/menu_tree.h"
#include "shell/printer_choice.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/picklist.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

// Carries the program from start-up to exit. Main calls Start_Up, repeats Main_Loop_Pass until it
// returns false, then puts back the screen saved in slot 4. A pass reloads the colours, redraws
// the main screen, fills the shared Menu and runs one pick, so changes made by that pick show on
// the next pass. Submenus reuse the same Menu, which is why nothing in it is kept between passes.
MenuRec Menu;
namespace {
int16_t Main_Menu_Choice = 0, Main_Menu_Code = 0;   // the main menu's last pick
}  // namespace


void Set_Menu_Defaults()
{
    Load_Colors();
    Text_Background(Colors[Role::Screen_Bg]);
    Text_Color(Colors[Role::Screen_Fg]);
    Apply_Menu_Colors();
}

// Works from the colours already in memory and also resets the box position, so a menu with its
// own place must set it afterwards.
void Apply_Menu_Colors()
{
    Menu.Picks_Per_Line = 1;
    Menu.Prefix_Style = 2;
    Menu.Left_Col = 0;
    Menu.Top_Row = 4;
    Menu.Box_Style = Colors[Role::Menu_Style];
    Menu.High_Fg = Colors[Role::Menu_High_Fg];
    Menu.High_Bg = Colors[Role::Menu_High_Bg];
    Menu.Low_Fg = Colors[Role::Menu_Low_Fg];
    Menu.Low_Bg = Colors[Role::Menu_Low_Bg];
    Menu.Box_Fg = Colors[Role::Menu_Frame_Fg];
    Menu.Gap = 2;
    Menu.Allow_Esc = 1;
}

namespace {
// Changes the text colour and leaves it changed; the background is the caller's. Byte 4 is the
// diamond in code page 437.
void Diamond(int col, int row, int fg)
{
    Text_Color(fg);
    Console_Goto(col, row);
    Console_Write("\x04");
}
}  // namespace

void Draw_Main_Screen()
{
    Text_Background(Colors[Role::Screen_Bg]);
    Console_Clear();
    Show_Data_Dir();
    Draw_Status_Line();
    Put_Text(26, 1, 15, 4, Joined("    American Version  ", Ledgerly_Version, "    "));
    Text_Background(Colors[Role::Screen_Bg]);
    Diamond(10, 3, 12);
    Diamond(72, 3, 12);
    for (int col : {9, 12, 70, 73}) Diamond(col, 3, 10);
    Diamond(11, 3, 14);
    Diamond(71, 3, 14);
    Diamond(64, 19, 10);
    Diamond(64, 23, 10);
    for (int row : {20, 22}) {
        Diamond(63, row, 14);
        Diamond(65, row, 14);
    }
    Diamond(62, 21, 12);
    Diamond(66, 21, 12);
    // Undoes the colour left by the last diamond.
    Text_Color(Colors[Role::Screen_Fg]);
}

bool Main_Loop_Pass()
{
    Set_Menu_Defaults();
    Draw_Main_Screen();
    Hold_Books_Lock();   // the company screen may have named another data directory
    Heal_Books_Once();
    Init_Menu(Menu);
    Set_Menu_Defaults();
    Build_Main_Menu();
    Main_Menu_Choice = Main_Menu_Quit;
    Run_Menu(Menu, false, Main_Menu_Choice, Main_Menu_Code);
    Goto_Cell(1, 1);
    // Esc with Quit highlighted gives a nonzero code, so it does not end the program.
    if (Main_Menu_Choice == Main_Menu_Quit && Main_Menu_Code == 0) {
        if (Screen_Saved(1)) {
            Restore_Screen(1);
            Drop_Screen(1);
        }
        return false;
    }
    Run_Main_Menu_Pick(Main_Menu_Choice, Main_Menu_Code);
    return true;
}

// Puts the shared state back to its starting values, so a new start does not depend on what ran
// before.
void Reset_Program_State()
{
    // In the order start-up sets the engines up: the window kit, the clock, forms.
    Window_Kit_Init();
    Clock_Defaults();
    Reset_Form_Engine();
    Default_Colors();
    Today_Text = Day_Number_Text(Today_Number(), 1);
    Reset_Company();
    Release_Books_Lock();
    DataDir = "";
    // Follows the emptied DataDir, so the names no longer point into the former directory.
    Build_File_Names();
    Reset_Entry_State();
    Reset_Lists();
    LastKey = 0;
    Printer_Use(Printer_Dest{});
    Menu = MenuRec{};
    Main_Menu_Choice = Main_Menu_Code = 0;
    Menu_Choice = Menu_Code = 0;
}

void Start_Up()
{
    Files_Init();
    Keys_Init();
    Reset_Program_State();
    Printer_Open();
    // Taken before the first clear, while the screen still shows what was there before; Main
    // restores it on the way out.
    Save_Screen(4);
    Load_Colors();
    Text_Color(Colors[Role::Screen_Fg]);
    Text_Background(Colors[Role::Screen_Bg]);
    Console_Clear();
    Today_Text = Day_Number_Text(Today_Number(), 1);
    Load_Printer_Choice();
    // Comes before the lock, because the company data decides which data directory is to be held.
    Load_Company();
    // Nothing in the data directory is touched before this copy holds it.
    Hold_Books_Lock();
    Heal_Books_Once();   // before the leftovers go: a restore's copies may be what finishes it
    Clear_Leftovers();
}

int Main()
{
    Start_Up();
    Load_Colors();
    Text_Color(Colors[Role::Screen_Fg]);
    Text_Background(Colors[Role::Screen_Bg]);
    Console_Clear();
    Today_Text = Day_Number_Text(Today_Number(), 1);
    while (Main_Loop_Pass()) {}
    Restore_Screen(4);
    Drop_Screen(4);
    return 0;
}
