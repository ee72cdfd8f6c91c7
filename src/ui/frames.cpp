/*
 * Paints the date band and keeps it current while the program waits for a key. Draw_Status_Line
 * draws both rows, sets the shared clock globals and installs Show_Status_Clock as the idle hook,
 * which Next_Key then runs on every pass of its wait. Band.Day holds the day last drawn, so the
 * date is repainted only when the day number changes.
 */
#include "ui/frames.h"

#include <cstdint>
#include <string>

#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// The day the date band shows.
struct Status_Band {
    uint16_t Day = 0;
};
Status_Band Band;

void Draw_Date_Band()
{
    Put_Text(26, 2, 15, 15, std::string(29, ' '));
    Put_Centred(2, 0, 7, Joined(" ", Long_Date(), " "));
    Band.Day = Today_Number();
}
}  // namespace

void Draw_Status_Line()
{
    Draw_Date_Band();
    Put_Text(26, 3, 1, 1, std::string(29, ' '));
    Clock_Col = 34;
    Clock_Row = 3;
    Clock_Fg = 15;
    Clock_Bg = 1;
    Set_Idle_Hook(Show_Status_Clock);
}

void Show_Status_Clock()
{
    if (Today_Number() != Band.Day) Draw_Date_Band();
    Show_Clock();
}

void Entry_Frame()
{
    Draw_Frame(1, 1, 80, 25, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Frame(4, 6, 76, 17, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Frame(4, 19, 76, 21, Colors[Role::Box_Fg], Colors[Role::Box_Bg], Colors[Role::Box_Style]);
    Draw_Status_Line();
}
