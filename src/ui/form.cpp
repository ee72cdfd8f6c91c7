// Form set-up, the key loop, moving between fields and the fatal set-up errors.
#include "ui/form.h"

#include <new>

#include "platform/host.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// The form engine's tables: table t is Tables[t - 1]; Active is 1-based; Created once
// Create_Tables has been called.
struct Form_Tables {
    std::vector<InputTable> Tables;
    int Active = 1;
    bool Created = false;
};
Form_Tables Forms;
}  // namespace

int Input_Table_Count() { return Forms.Created ? static_cast<int>(Forms.Tables.size()) : 0; }

InputTable& Active_Input_Table() { return Forms.Tables[static_cast<size_t>(Forms.Active - 1)]; }

static std::string Fatal_Text(int code, int v)
{
    std::string n = Int_Text(v);
    switch (code) {
    case 1: return "Error 1: Invalid value of " + n + " in Create_Fields with a MaxInputFields of " + Int_Text(MaxInputFields);
    // The free amount is not known to the program; the size asked for is.
    case 2: return "Error 2 : Insufficient Memory on Heap. Available 0. Required " + n;
    case 3: return "Error 3 : Field operation not allowed before before Create_Fields";
    case 4: return "Error 4 : Field ID: " + n + " out of range";
    case 5: return "Error 5 : cannot change fields, invalid target field ID: " + n;
    case 6: return "Error 6 : Invalid X or Y value defined in Add_Field ID: " + n;
    case 7: return "Error 7 : Cannot Add_message before calling Add_Field";
    case 8: return "Error 8 : Cannot Add_Message, invalid Field ID: " + n;
    case 9: return "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: " + n;
    case 10: return "Error 10 : Cannot Dispose_fields, no fields exist";
    case 11: return "Error 11 : Cannot Create_Fields - fields already created, reset with Dispose_fields";
    case 12: return "Error 12 : Use Create_Tables before Activate_Table";
    case 13: return "Error 13 : Cannot Activate_Table - Table outside range";
    case 14: return "Error 14 : call Create_Tables or Create_Fields first";
    default: return "Aborting";
    }
}

// Does not return, and the callers count on it: after a failed check they go on to use the table
// or field with no further test.
void Form_Fatal(int code, int value)
{
    Put_Text(1, 12, 0, 7, Fatal_Text(code, value));
    Next_Key();
    Halt(10);
}

static void Need_Tables()
{
    if (!Forms.Created) Form_Fatal(14);
}

// The common check of every operation that names a field.
static InputField& Checked_Field(int field)
{
    Need_Tables();
    InputTable& t = Active_Input_Table();
    if (!t.Fields_Created) Form_Fatal(3);
    if (field < 1 || field > t.N) Form_Fatal(4, field);
    return t.Fields[static_cast<size_t>(field - 1)];
}

// Works once per field, as Bound stays on until Create_Fields makes new fields. Options set before
// a binding, or left from an earlier one, are therefore not reset by the next binding.
static void Field_Defaults(InputField& f)
{
    if (f.Bound) return;
    f.May_Be_Empty = true;
    f.Blank_When_Zero = true;
    f.Right_Justified = false;
    f.Clear_On_First_Key = false;
    f.Allowed = Unrestricted_Set();
    f.Refused = Unrestricted_Set();
    f.Bound = true;
}

// For decimal fields whose picture was given with a point: its place is fixed, but a # slot would
// otherwise accept a typed one as numeric.
static CharSet Point_Only()
{
    CharSet s;
    s.set('.');
    return s;
}

void Reset_Form_Engine()
{
    Forms.Tables.clear();
    Forms.Active = 1;
    Forms.Created = false;
    First_Key = false;
}

void Create_Tables(int count)
{
    if (count < 1 || count > MaxInputTables) return;
    // Emptying first gives every table its defaults; resize alone would keep old tables with their
    // fields and hooks.
    Forms.Tables.clear();
    try {
        Forms.Tables.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        Form_Fatal(2, static_cast<int>(sizeof(InputTable)));
    }
    Forms.Active = 1;
    Forms.Created = true;
}

void Activate_Table(int table)
{
    if (!Forms.Created) Form_Fatal(12);
    if (table < 1 || table > static_cast<int>(Forms.Tables.size())) Form_Fatal(13);
    Forms.Active = table;
}

void Set_Form_Colors(int active_fg, int active_bg, int idle_fg, int idle_bg, int message_fg, int message_bg)
{
    Need_Tables();
    InputTable& t = Active_Input_Table();
    t.Active_Fg = active_fg;
    t.Active_Bg = active_bg;
    t.Idle_Fg = idle_fg;
    t.Idle_Bg = idle_bg;
    t.Message_Fg = message_fg;
    t.Message_Bg = message_bg;
}

void Set_Form_Colors_From_Table()
{
    Set_Form_Colors(Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg], Colors[Role::Field_Idle_Fg],
                    Colors[Role::Field_Idle_Bg], Colors[Role::Message_Fg], Colors[Role::Message_Bg]);
}

void Set_Esc_Ends(bool on)
{
    Need_Tables();
    Active_Input_Table().Esc_Ends = on;
}

// Only the fields start anew: the table's colours, message row, hook and insert mode stay. Without
// tables it makes one itself.
void Create_Fields(int n)
{
    if (!Forms.Created) Create_Tables(1);
    if (n < 1 || n > MaxInputFields) Form_Fatal(1, n);
    InputTable& t = Active_Input_Table();
    t.Fields.clear();
    try {
        t.Fields.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        Form_Fatal(2, static_cast<int>(sizeof(InputField)));
    }
    // A link nobody sets keeps the user in the field rather than ending the input.
    for (int k = 1; k <= n; ++k) {
        InputField& f = t.Fields[static_cast<size_t>(k - 1)];
        f.Up = f.Down = f.Left = f.Right = k;
    }
    t.N = n;
    t.Current = 1;
    t.Fields_Created = true;
    t.Fields_Displayed = false;
}

void Add_Field(int field, int up, int down, int left, int right, int column, int row)
{
    InputField& f = Checked_Field(field);
    if (column < 1 || column > Screen_Cols || row < 1 || row > Screen_Rows) Form_Fatal(6, field);
    int n = Active_Input_Table().N;
    // A link outside 0..n is passed over and the one already there stays, which after
    // Create_Fields is the field itself. 0 is accepted and ends the input when followed.
    if (up >= 0 && up <= n) f.Up = up;
    if (down >= 0 && down <= n) f.Down = down;
    if (left >= 0 && left <= n) f.Left = left;
    if (right >= 0 && right <= n) f.Right = right;
    f.Column = column;
    f.Row = row;
    // The cursor column counts from Column, so it is worked out again in case the field was bound
    // before it was placed.
    Cursor_To_End(f);
}

// The field keeps a pointer to variable, which must live as long as the form is used. Slots are
// counted after the picture is cut, and Load_Field comes last because it needs slots and
// justification to fit the text.
void Bind_Text_Field(int field, std::string& variable, const std::string& picture)
{
    InputField& f = Checked_Field(field);
    f.Kind = Field_Kind::Text;
    f.Text_Var = &variable;
    f.Decimal_Var = nullptr;
    f.Picture = Left_Part(picture, 80);
    f.Slots = Count_Slots(f.Picture);
    f.Decimals = -1;
    Field_Defaults(f);
    Load_Field(f);
}

void Bind_Decimal_Field(int field, Real48& variable, const std::string& picture, Real48 minimum, Real48 maximum)
{
    InputField& f = Checked_Field(field);
    f.Kind = Field_Kind::Decimal;
    // The defaults come before the picture is read, because they would undo the right
    // justification and the refused point set further down.
    Field_Defaults(f);
    f.Decimal_Var = &variable;
    f.Text_Var = nullptr;
    std::string pic = picture.empty() ? std::string(12, '#') : Left_Part(picture, 80);
    // Last_Pos counts from 1: ######.## has its point at 7 of 9, which gives 2 decimals. A point
    // at the very end is dropped and means 0 decimals, whole numbers only. Without a point the
    // result is -1, and the user may type one.
    int point = Last_Pos('.', pic);
    if (point == 0) {
        f.Decimals = -1;
    } else if (point == static_cast<int>(pic.size())) {
        pic.pop_back();
        f.Decimals = 0;
    } else {
        f.Decimals = static_cast<int>(pic.size()) - point;
    }
    f.Picture = pic;

    double lo = Real48_To_Double(minimum), hi = Real48_To_Double(maximum);
    const double Limit = 1.7e37;
    // An upper limit of 0, or one below the lower limit, counts as none, and two zeros mean no
    // limits. So 0 and 0 give -1.7e37 to 1.7e37, 0 and 100 stay as they are, and 10 and 5 give 10
    // to 1.7e37.
    double max_set = (hi != 0 && hi >= lo) ? hi : Limit;
    double min_set = (!(lo == 0 && hi == 0) && lo <= max_set) ? lo : -Limit;
    f.Maximum = max_set == hi ? maximum : Real48_From_Double(max_set);
    f.Minimum = min_set == lo ? minimum : Real48_From_Double(min_set);

    // The digits are held without the point, so they must line up from the right: 1250 in ###.##
    // shows 12.50, while left-justified it would show 125.0.
    if (f.Decimals >= 1) f.Right_Justified = true;
    if (f.Decimals >= 0) f.Refused = Point_Only();
    f.Slots = Count_Slots(f.Picture);
    Load_Field(f);
}

void Set_Field_Options(int field, int option_bits, const CharSet& allowed, const CharSet& refused)
{
    InputField& f = Checked_Field(field);
    bool decimal = f.Kind == Field_Kind::Decimal;
    // Each call replaces all the options, and a missing bit switches its option off: 7 is 1 + 2 +
    // 4, so clearing on the first key goes off.
    f.May_Be_Empty = (option_bits & Opt_May_Be_Empty) != 0;
    f.Blank_When_Zero = (option_bits & Opt_Blank_When_Zero) != 0;
    f.Clear_On_First_Key = (option_bits & Opt_Clear_On_First_Key) != 0;
    f.Right_Justified = (option_bits & Opt_Right_Justify) != 0 || (decimal && f.Decimals >= 1);
    f.Allowed = allowed;
    // A restricted set from the caller takes the place of the refused point, so it has to hold the
    // point itself where that must stay refused.
    f.Refused = (decimal && f.Decimals >= 0 && !Set_Is_Restricted(refused)) ? Point_Only() : refused;
    Load_Field(f);
    f.Bound = true;
}

void Add_Message(int field, int column, int row, const std::string& text)
{
    InputField& f = Checked_Field(field);
    if (column < 0 || column > Screen_Cols || row < 1 || row > Screen_Rows) Form_Fatal(9, field);
    f.Message = Left_Part(text, 80);
    f.Message_Column = column;
    f.Message_Row = row;
    f.Has_Message = true;
}

void Set_Message_Row(int row)
{
    Need_Tables();
    if (row < 1 || row > Screen_Rows) return;   // a row off the screen would lose the messages
    Active_Input_Table().Message_Row = row;
}

// The table keeps the hook through later runs and through Create_Fields, so whatever it captures
// by reference must live as long.
void Set_Key_Hook(Key_Hook_Proc hook)
{
    Need_Tables();
    Active_Input_Table().Key_Hook = hook;
}

// ---- running a form ----

static InputField& Field_No(InputTable& t, int k) { return t.Fields[static_cast<size_t>(k - 1)]; }

static void Set_Cursor_Shape(const InputTable& t)
{
    if (t.Insert_Mode)
        Cursor_Underline();
    else
        Cursor_Block();
}

static void Enter_Current(InputTable& t)
{
    InputField& f = Field_No(t, t.Current);
    Draw_Field(t, f, true);
    Show_Field_Message(t, f);
    Place_Field_Cursor(f);
}

static void Reload_All(InputTable& t)
{
    for (int k = 1; k <= t.N; ++k) {
        Load_Field(Field_No(t, k));
        Draw_Field(t, Field_No(t, k), k == t.Current);
    }
}

// Leaves the current field for field target; returns whether the input ended.
static bool Move_To(InputTable& t, int target)
{
    InputField& f = Field_No(t, t.Current);
    if (Validate_Field(t, f) != Field_Check::Valid) return false;
    Store_Field(t, f);
    Draw_Field(t, f, false);
    // Done before Enter_Current, or the next field could save this message as its background and
    // bring it back later.
    Hide_Field_Message(f);
    // Current stays on the field just left, so Current_Field still names it, and Ended_By keeps
    // the Link that Run_Form set.
    if (target == 0) return true;
    t.Current = target;
    Enter_Current(t);
    return false;
}

static void Erase_All(InputTable& t)
{
    Field_Beep();
    KeyCode answer = Form_Flash(t, "Erase all entries!  Are you sure? (Y/N)");
    if (answer != 'Y' && answer != 'y') return;
    Hide_Field_Message(Field_No(t, t.Current));
    for (int k = 1; k <= t.N; ++k) {
        InputField& f = Field_No(t, k);
        f.Text.clear();
        // Nothing is validated here, so a field that may not be empty can be emptied; it is
        // checked when the user leaves it.
        Store_Field(t, f);
    }
    for (int k = 1; k <= t.N; ++k) {
        Load_Field(Field_No(t, k));
        Draw_Field(t, Field_No(t, k), false);
    }
    t.Current = 1;
    Enter_Current(t);
}

// Keys that keep working in a field with a restricted Allowed set; Key_Step beeps at other keys
// outside the set before they reach Dispatch_Key.
static bool Is_Edit_Key(KeyCode k)
{
    switch (k) {
    case Key::Backspace: case Key::Tab: case Key::Enter: case Key::Esc: case Key::Shift_Tab:
    case Key::Alt_E: case Key::Alt_D: case Key::Up: case Key::Left: case Key::Right: case Key::Down:
    case Key::Ins: case Key::Del: case Key::Ctrl_Left: case Key::Ctrl_Right:
        return true;
    default:
        return false;
    }
}

// Carries out one key of the dispatch table; returns whether the input ended.
static bool Dispatch_Key(InputTable& t, KeyCode key)
{
    InputField& f = Field_No(t, t.Current);
    if (key >= 32 && key <= 126) {
        Type_Field_Char(t, f, key);
        return false;
    }
    if (key == Key::Char) {
        Type_Field_Char(t, f, Typed_Char());
        return false;
    }
    switch (key) {
    case Key::Enter: case Key::Tab: case Key::Ctrl_Right: case Key::Mouse_Right: case Key::Left_Button:
        return Move_To(t, f.Right);
    case Key::Shift_Tab: case Key::Ctrl_Left: case Key::Mouse_Left:
        return Move_To(t, f.Left);
    case Key::Up: case Key::Mouse_Up:
        return Move_To(t, f.Up);
    case Key::Down: case Key::Mouse_Down:
        return Move_To(t, f.Down);
    case Key::Esc: case Key::Right_Button:
        // The field is neither validated nor stored: the typed text stays in it, where
        // Store_Current_Field can still take it.
        if (t.Esc_Ends) {
            t.Ended_By = Form_End::Esc;
            return true;
        }
        Field_Beep();
        return false;
    case Key::Left: Cursor_Slot_Left(f); return false;
    case Key::Right: Cursor_Slot_Right(f); return false;
    case Key::Home: Cursor_To_Home(f); return false;
    case Key::End: Cursor_To_End(f); return false;
    case Key::Backspace: Delete_Before_Cursor(f); return false;
    case Key::Del: Delete_At_Cursor(f); return false;
    case Key::Ins:
        t.Insert_Mode = !t.Insert_Mode;
        Set_Cursor_Shape(t);
        return false;
    case Key::Alt_D: Clear_Field(t, f); return false;
    case Key::Alt_E: Erase_All(t); return false;
    default:
        Field_Beep();
        return false;
    }
}

// One key step; returns whether the input ended.
static bool Key_Step(InputTable& t)
{
    int before = t.Current;
    KeyCode key = Next_Key();

    int field = t.Current;
    int refresh = Refresh_None;
    // The hook sees each key first, the end key and Esc included. Since t refers into the table
    // vector, a hook must not call Create_Tables or Reset_Form_Engine while the form runs.
    if (t.Key_Hook) t.Key_Hook(key, field, refresh);
    if (refresh == Refresh_Field) {
        Load_Field(Field_No(t, t.Current));
        Draw_Field(t, Field_No(t, t.Current), true);
    } else if (refresh == Refresh_All || refresh == Refresh_All_And_End) {
        Reload_All(t);
        if (refresh == Refresh_All_And_End) {
            // Ends at once: the key is not carried out and nothing is stored, as Reload_All has
            // already replaced the typed text by the variables.
            t.Ended_By = Form_End::Hook;
            return true;
        }
    }

    // A field number outside 0..n from the hook is ignored.
    if (field != t.Current && field >= 0 && field <= t.N)
        if (Move_To(t, field)) return true;

    // After a move made by the hook the key still acts, now in the new field; a hook that wants
    // only the move sets the key to 0. Only the current field is validated here, not those the
    // user never entered.
    if (key == t.End_Key) {
        InputField& f = Field_No(t, t.Current);
        if (Validate_Field(t, f) == Field_Check::Valid) {
            Store_Field(t, f);
            t.Ended_By = Form_End::End_Key;
            return true;
        }
    } else if (Set_Is_Restricted(Field_No(t, t.Current).Allowed) && !Field_No(t, t.Current).Allowed.test(key) &&
               !Is_Edit_Key(key)) {
        // A key set to 0 by the hook passes in silence. Returning here skips the change of
        // First_Key, so after a refused first key the next character can still clear the field.
        if (key != 0) Field_Beep();
        return false;
    }
    // An end key refused by validation matches no row of the table and beeps there.
    if (key != 0)
        if (Dispatch_Key(t, key)) return true;

    InputField& cur = Field_No(t, t.Current);
    Draw_Field(t, cur, true);
    Place_Field_Cursor(cur);
    // On only when this step changed the field. A cursor key pressed first turns it off, so the
    // content can then be edited instead of cleared.
    First_Key = t.Current != before;
    return false;
}

void Run_Form(int start_field)
{
    Need_Tables();
    InputTable& t = Active_Input_Table();
    if (!t.Fields_Created) Form_Fatal(3);
    // Only the first run after Create_Fields loads all the variables. Later runs keep the text of
    // the fields, so a variable changed in between does not show until its field is loaded again.
    if (!t.Fields_Displayed) {
        for (int k = 1; k <= t.N; ++k) {
            Load_Field(Field_No(t, k));
            Draw_Field(t, Field_No(t, k), false);
        }
        t.Fields_Displayed = true;
    } else {
        // The field the last run ended in still looks current and shows its message; left so,
        // a second highlight and pieces of that message would stay on screen during this run.
        InputField& last = Field_No(t, t.Current);
        Hide_Field_Message(last);
        Draw_Field(t, last, false);
    }
    t.Current = (start_field >= 1 && start_field <= t.N) ? start_field : 1;
    Enter_Current(t);
    First_Key = true;
    Set_Cursor_Shape(t);
    // Set beforehand, because Move_To reports an end through a 0 link without naming a reason; the
    // other ways out set their own.
    t.Ended_By = Form_End::Link;
    while (!Key_Step(t)) {
    }
}

Form_End Last_Form_End()
{
    Need_Tables();
    return Active_Input_Table().Ended_By;
}

Field_Check Store_Current_Field()
{
    Need_Tables();
    InputTable& t = Active_Input_Table();
    if (!t.Fields_Created) Form_Fatal(3);
    InputField& f = Field_No(t, t.Current);
    Field_Check check = Validate_Field(t, f);
    if (check == Field_Check::Valid) Store_Field(t, f);
    return check;
}

int Current_Field()
{
    Need_Tables();
    return Active_Input_Table().Current;
}
