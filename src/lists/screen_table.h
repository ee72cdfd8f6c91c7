// Screens as tables: a title, the rows of the form (label, row, picture, options, message and the
// text of the screen's record each row is bound to) and help lines. One engine draws such a screen
// on the entry frame and builds its form; the list entry, list editing and backup screens are
// rows of data run by it, not code of their own.
#pragma once
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/keys.h"
#include "ui/messages.h"

// Field options as the form engine's bits; Field_Defaults leaves the defaults of a first binding.
constexpr int Field_Defaults = -1;

template <class Rec>
struct Screen_Row {
    int Label_Col;
    int Row;
    const char* Label;
    int Field_Col;
    std::string Picture;
    int Options;             // Opt_ bits, or Field_Defaults
    int Message_Col;         // 0 = centred
    const char* Message;     // shown on row 20 while the field is current
    std::string Rec::*Var;   // the text of the record the field is bound to
};

template <class Rec>
struct Screen_Table {
    const char* Title;                   // centred on row 6
    std::vector<Screen_Row<Rec>> Rows;   // fields in row order; links follow it
    std::vector<MessageLine> Help;       // drawn in the message colours after the form is built
    bool Esc_Ends;                       // whether Esc ends the input
};

// The entry frame on a cleared screen, the title and one label.
void Draw_Screen_Frame(const char* title);
void Draw_Screen_Label(int col, int row, const char* label);
void Draw_Screen_Help(const std::vector<MessageLine>& help);
// Table 1, active, in the entry colours, with count fields.
void Begin_Screen_Form(int count, bool esc_ends);
// One field bound to var; prev and next are its links (a single field links to itself).
void Add_Screen_Field(int field, int prev, int next, int col, int row, std::string& var, const std::string& picture,
                      int options, int message_col, const char* message);

// Draws the screen and builds its form bound to rec (message row 21). The caller sets its key
// hook, if any, and runs the form.
template <class Rec>
void Build_Screen(const Screen_Table<Rec>& table, Rec& rec)
{
    Draw_Screen_Frame(table.Title);
    for (const auto& r : table.Rows) Draw_Screen_Label(r.Label_Col, r.Row, r.Label);
    int n = static_cast<int>(table.Rows.size());
    Begin_Screen_Form(n, table.Esc_Ends);
    for (int k = 1; k <= n; ++k) {
        const auto& r = table.Rows[static_cast<size_t>(k - 1)];
        Add_Screen_Field(k, k == 1 ? n : k - 1, k == n ? 1 : k + 1, r.Field_Col, r.Row, rec.*(r.Var), r.Picture,
                         r.Options, r.Message_Col, r.Message);
    }
    Set_Message_Row(21);
    Draw_Screen_Help(table.Help);
}

// Draws the screen, runs its form from the first field to F10 or Esc, and says whether Esc (or
// the right button) ended it.
template <class Rec>
bool Run_Screen_Escaped(const Screen_Table<Rec>& table, Rec& rec)
{
    Build_Screen(table, rec);
    bool escaped = false;
    Set_Key_Hook([&escaped](KeyCode& key, int&, int&) {
        if (key == Key::Esc || key == Key::Right_Button) escaped = true;
    });
    Run_Form(1);
    return escaped;
}
