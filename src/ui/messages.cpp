/*
 * Shows a message over the screen and takes it away before returning, so each Open_Popup is paired
 * with a Close_Popup. Message_Box is the general form and ends on a key, while Date_Complaint
 * reads no key and ends by itself after a delay.
 */
#include "ui/messages.h"

#include "platform/sound.h"
#include "ui/colors.h"
#include "ui/screen.h"

KeyCode Message_Box(int x1, int y1, int x2, int y2, const std::vector<MessageLine>& lines, Message_Wait wait)
{
    Open_Popup(x1, y1, x2, y2, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    for (const MessageLine& l : lines) {
        if (l.Col == 0) Put_Centred(l.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], l.Text);
        else Put_Text(l.Col, l.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], l.Text);
    }
    KeyCode key = Next_Key();
    // Any_Key is satisfied by the first code from Next_Key, a mouse code included. Enter discards
    // everything else, clicks too.
    if (wait == Message_Wait::Enter)
        while (key != Key::Enter) key = Next_Key();
    Close_Popup();
    return key;
}

void Bad_Or_Missing_File()
{
    Message_Box(20, 9, 60, 15,
                {{22, 10, "   Error !      Bad or Missing file.  "},
                 {22, 11, "     Make sure that all files have    "},
                 {22, 12, "             been created.            "},
                 {22, 14, "      Press <enter> to continue.      "}},
                Message_Wait::Enter);
}

void Date_Complaint(const std::string& text)
{
    Open_Popup(20, 10, 60, 12, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Text(23, 11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], text);
    Error_Beep();
    Error_Beep();
    // The wait keeps the text readable; closing straight after the beeps would remove it at once.
    Sound_Delay(2000);
    Close_Popup();
}
