// Stand-in until the full menu tree is built: the main menu's topics, and Quit.
#include "shell/menu_tree.h"

#include "platform/cp437.h"
#include "shell/spine.h"

void Build_Main_Menu()
{
    Menu.Title_Line2 = "Main Menu";
    static const char* topics[12] = {
        " Transaction Menu", " Reports Menu", " ───────────────────────────────── ",
        " Miscellaneous Features Menu", " Transaction Maintenance Menu", " Help Screen",
        " ───────────────────────────────── ", " SetUp Menu", " Customers/Suppliers/Accounts Menu",
        " Sort Files Menu", " Users Manual - Documentation", " Quit/Return to DOS"};
    for (int i = 0; i < 12; ++i) Menu.Topic[i + 1] = Cp437(topics[i]);
    Menu.Total_Picks = 12;
    Menu.Left_Col = 2;
    Menu.Top_Row = 7;
}

void Run_Main_Menu_Pick(int16_t, int16_t) {}
