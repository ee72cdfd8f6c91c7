// The report frame: the printer prompt.
#include "reports/report_frame.h"

#include "platform/printer.h"
#include "platform/sound.h"
#include "ui/dates.h"
#include "ui/screen.h"

KeyCode LastKey = 0;

namespace {
// The screen copy taken while the not-ready notice is shown; slot 1 belongs to the pick lists
// and slot 4 to the user's screen.
constexpr int Prompt_Slot = 2;

KeyCode Start_Or_Exit(int row)
{
    Put_Text(20, row, 14, 1, " Press <ENTER> to start printing.         ");
    Put_Text(20, row + 1, 14, 1, " Press <ESC> to exit without printing.    ");
    return Next_Key();
}
}  // namespace

void Ask_To_Print()
{
    KeyCode key;
    if (Printer_Ready()) {
        Open_Popup(15, 10, 66, 13, 3, 6, 2);
        key = Start_Or_Exit(11);
        Close_Popup();
    } else {
        Save_Screen(Prompt_Slot);
        Open_Popup(17, 9, 63, 13, 6, 3, 2);
        Put_Centred(11, 14, 1, " Please check printer - it's not ready. ");
        Sound_Delay(3000);
        Open_Popup(17, 14, 63, 17, 2, 14, 2);
        key = Start_Or_Exit(15);
        Close_Popup();
        Close_Popup();
        Restore_Screen(Prompt_Slot);
        Drop_Screen(Prompt_Slot);
    }
    LastKey = key;
}
