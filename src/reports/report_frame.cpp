// The report frame: the printer prompt.
#include "reports/report_frame.h"

#include "platform/printer.h"
#include "platform/sound.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/messages.h"
#include "ui/screen.h"

// Asks the user whether to print, and ends a printout with a window telling how it went.
// Ask_To_Print returns nothing: the answering key is left in LastKey, which the caller tests
// before printing. A printout then runs from Begin_Printout to either End_Printout or
// Drop_Printout. End_Printout turns the outcome into a message and, on failure, offers to write
// the same bytes to the file LPT1.
KeyCode LastKey = 0;

namespace {
// The screen copy taken while the not-ready notice is shown; slot 1 belongs to the pick lists
// and slot 4 to the user's screen.
constexpr int Prompt_Slot = 2;

// The key is returned unchecked, whichever it is, so telling Esc from the rest is left to the
// reader of LastKey.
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
        // Two popups are open here, the notice and the question, so two closes come before the
        // saved screen goes back.
        Close_Popup();
        Close_Popup();
        Restore_Screen(Prompt_Slot);
        Drop_Screen(Prompt_Slot);
    }
    LastKey = key;
}

void Begin_Printout(const std::string& name) { Printout_Begin(name); }

void Drop_Printout() { Printout_Drop(); }

namespace {
// A text fitted to the printout windows: at most 56 characters, with a space either side.
std::string Window_Line(const std::string& text)
{
    // The end of a long text is kept, since a path's file name stands there: 60 characters become
    // "..." and the last 51, which makes 54.
    std::string line = text.size() > 54 ? "..." + text.substr(text.size() - 51) : text;
    return " " + line + " ";
}

std::string Base_Name(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Yes_Or_No()
{
    // Other keys are ignored and the wait goes on; Esc counts as No.
    for (;;) {
        KeyCode key = Next_Key();
        if (key == 'Y' || key == 'y') return true;
        if (key == 'N' || key == 'n' || key == Key::Esc) return false;
    }
}
}  // namespace

bool End_Printout()
{
    Printout_Result r = Printout_End();
    switch (r.Outcome) {
    case Printout_Outcome::Written: return true;
    case Printout_Outcome::Sent:
        Message_Box(10, 9, 70, 14,
                    {{0, 10, " The printout was sent to the printer. "}, {0, 11, Window_Line(r.Said)},
                     {0, 13, " Press any key to continue. "}},
                    Message_Wait::Any_Key);
        return true;
    case Printout_Outcome::Saved:
        Message_Box(10, 9, 70, 14,
                    {{0, 10, " The printout was saved as " + Base_Name(r.Said) + " "},
                     {0, 11, Window_Line("in " + Printer_In_Use().Folder)},
                     {0, 13, " Press any key to continue. "}},
                    Message_Wait::Any_Key);
        return true;
    // The one case that leaves the switch, to reach the question below.
    case Printout_Outcome::Failed: break;
    }
    Error_Beep();
    Open_Popup(10, 9, 70, 14, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Centred(10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " The printout could not be printed: ");
    Put_Centred(11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Window_Line(r.Said));
    Put_Centred(13, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Write it to the file LPT1 instead? (Y/N) ");
    bool to_file = Yes_Or_No();
    Close_Popup();
    if (!to_file) return false;
    // The bytes are asked for after Printout_End, so they must still be held then. A result of 0
    // means written.
    if (Printer_Write_Lpt1(Printout_Bytes()) == 0) return true;
    Message_Box(10, 9, 70, 13, {{0, 10, " The file LPT1 cannot be written either. "}, {0, 12, " Press any key to continue. "}},
                Message_Wait::Any_Key);
    return false;
}
