#include "ui/frames.h"

#include <string>

#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/screen.h"

void Draw_Status_Line()
{
    Put_Text(26, 2, 15, 15, std::string(29, ' '));
    Put_Centred(2, 0, 7, " " + Long_Date() + " ");
    Put_Text(26, 3, 1, 1, std::string(29, ' '));
    Clock_Col = 34;
    Clock_Row = 3;
    Clock_Fg = 15;
    Clock_Bg = 1;
    Set_Idle_Hook(Show_Clock);
}

void Entry_Frame()
{
    Draw_Frame(1, 1, 80, 25, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Frame(4, 6, 76, 17, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Frame(4, 19, 76, 21, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Status_Line();
}
