// The engine of the screen tables: frame, title, labels, help lines and the form.
#include "lists/screen_table.h"

#include "platform/console.h"
#include "ui/colors.h"
#include "ui/frames.h"
#include "ui/screen.h"

void Draw_Screen_Frame(const char* title)
{
    // The menu that started the screen is still on it; the frame alone would not cover it.
    Text_Color(Colors[Role::Screen_Fg]);
    Text_Background(Colors[Role::Screen_Bg]);
    Console_Clear();
    Entry_Frame();
    Put_Centred(6, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], title);
}

void Draw_Screen_Label(int col, int row, const char* label)
{
    Put_Text(col, row, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], label);
}

void Draw_Screen_Help(const std::vector<MessageLine>& help)
{
    for (const MessageLine& line : help) {
        if (line.Col == 0)
            Put_Centred(line.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], line.Text);
        else
            Put_Text(line.Col, line.Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], line.Text);
    }
}

void Begin_Screen_Form(int count, bool esc_ends)
{
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors_From_Table();
    Set_Esc_Ends(esc_ends);
    Create_Fields(count);
}

void Add_Screen_Field(int field, int prev, int next, int col, int row, std::string& var, const std::string& picture,
                      int options, int message_col, const char* message)
{
    Add_Field(field, prev, next, prev, next, col, row);
    Bind_Text_Field(field, var, picture);
    if (options != Field_Defaults) Set_Field_Options(field, options, Unrestricted_Set(), Unrestricted_Set());
    if (message) Add_Message(field, message_col, 20, message);
}
