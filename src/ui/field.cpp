// The field-entry engine inside one field.
#include "ui/field.h"

#include "platform/cp437.h"

#include <cmath>

#include "platform/sound.h"
#include "ui/dates.h"
#include "ui/screen.h"
#include "core/text.h"

// Edits the text of one field through its picture and carries it between the screen and the bound
// variable. Load_Field turns the variable into Text, which holds only the characters on slots; the
// editing keys change Text and Cursor_Index; Field_Display lays Text over the picture; Store_Field
// writes the result back. Store_Field checks nothing and turns an unreadable number into 0, so
// Validate_Field has to come first where bad input must be caught. Cursor_Column is derived from
// Cursor_Index, the text length and the justification, and is worked out again after each change.
// First_Key is shared with the key loop.
bool First_Key = false;

// Bit 0 alone serves as the marker, because character 0 is refused as typing anyway. An empty set
// is not the same: as Allowed it lets no character be typed.
CharSet Unrestricted_Set()
{
    CharSet s;
    s.set(0);
    return s;
}

bool Set_Is_Restricted(const CharSet& set) { return !(set.count() == 1 && set.test(0)); }

bool Is_Slot_Char(char ch) { return ch == '#' || ch == '@' || ch == '*' || ch == '!'; }

int Count_Slots(const std::string& picture)
{
    int n = 0;
    for (char c : picture)
        if (Is_Slot_Char(c)) ++n;
    return n;
}

static int Text_Len(const InputField& f) { return static_cast<int>(f.Text.size()); }

// 0-based position in the picture of slot k (1-based); -1 when there is no such slot.
static int Slot_Offset(const InputField& f, int k)
{
    int seen = 0;
    for (size_t i = 0; i < f.Picture.size(); ++i)
        if (Is_Slot_Char(f.Picture[i]) && ++seen == k) return static_cast<int>(i);
    return -1;
}

// The slot the cursor stands on, 1..slots (0 when the picture has none).
static int Cursor_Slot(const InputField& f)
{
    if (f.Slots == 0) return 0;
    // Right-justified text fills the last slots, so the index is shifted by the free slots in
    // front: with 6 slots and 4 characters, index 4 is slot 6 and index 0 is slot 2, the last free
    // one.
    int slot = f.Right_Justified ? f.Slots - Text_Len(f) + f.Cursor_Index : f.Cursor_Index;
    if (slot < 1) slot = 1;
    if (slot > f.Slots) slot = f.Slots;
    return slot;
}

static void Update_Cursor_Column(InputField& f)
{
    int off = Slot_Offset(f, Cursor_Slot(f));
    f.Cursor_Column = f.Column + (off < 0 ? 0 : off);
}

std::string Field_Display(const InputTable& table, const InputField& f)
{
    std::string out = f.Picture;
    int len = Text_Len(f);
    // With 5 slots and the text 123 the shift is 2: slots 1 and 2 show the pad character and slot
    // 3 shows the 1.
    int shift = f.Right_Justified ? f.Slots - len : 0;
    int slot = 0;
    for (char& c : out) {
        if (!Is_Slot_Char(c)) continue;
        ++slot;
        int i = slot - shift;   // 1-based text character on this slot
        c = (i >= 1 && i <= len) ? f.Text[static_cast<size_t>(i - 1)] : static_cast<char>(table.Pad_Char);
    }
    return out;
}

void Draw_Field(const InputTable& table, InputField& f, bool active)
{
    if (active)
        Put_Text(f.Column, f.Row, table.Active_Fg, table.Active_Bg, Field_Display(table, f));
    else
        Put_Text(f.Column, f.Row, table.Idle_Fg, table.Idle_Bg, Field_Display(table, f));
}

void Place_Field_Cursor(const InputField& f) { Goto_Cell(f.Cursor_Column, f.Row); }

// Right-justified, the end is on the last character, or index 0 when the text is empty.
// Left-justified, it is the slot after the last character, held to the last slot when the field is
// full.
void Cursor_To_End(InputField& f)
{
    int len = Text_Len(f);
    if (f.Right_Justified) {
        f.Cursor_Index = len;
    } else {
        int i = len + 1;
        if (i > f.Slots) i = f.Slots;
        if (i < 1) i = 1;
        f.Cursor_Index = i;
    }
    Update_Cursor_Column(f);
}

void Cursor_Slot_Right(InputField& f)
{
    int len = Text_Len(f);
    bool can = f.Right_Justified ? f.Cursor_Index < len : (f.Cursor_Index <= len && f.Cursor_Index < f.Slots);
    if (!can) return;
    ++f.Cursor_Index;
    Update_Cursor_Column(f);
}

// Returns whether the cursor moved.
static bool Step_Left(InputField& f)
{
    if (f.Cursor_Index > 1) {
        --f.Cursor_Index;
    } else if (f.Right_Justified && f.Cursor_Index == 1 && Text_Len(f) < f.Slots) {
        // Index 0 needs a free slot in front of right-justified text; there a character can be put
        // before the first one.
        f.Cursor_Index = 0;
    } else {
        return false;
    }
    Update_Cursor_Column(f);
    return true;
}

void Cursor_Slot_Left(InputField& f) { Step_Left(f); }

void Cursor_To_Home(InputField& f)
{
    while (Step_Left(f)) {
    }
}

static bool In_Numeric_Class(uint8_t c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e'; }

static bool In_Letter_Class(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == ',' || c == '.' || c == ':' ||
           c == ';' || Cp437_Is_Letter(c);
}

void Type_Field_Char(const InputTable& table, InputField& f, uint8_t ch)
{
    // Every character code page 437 can hold is taken as its byte (the data files hold that code
    // page); only the controls, 127 and the no-break space are not characters to type.
    if (ch < 32 || ch == 127 || ch == 255) return;
    int off = Slot_Offset(f, Cursor_Slot(f));
    char slot = off < 0 ? '\0' : f.Picture[static_cast<size_t>(off)];
    // Capitals are made before the sets are tested, so a ! slot needs only the capitals in
    // Allowed.
    if (slot == '!' && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (slot == '!') ch = Cp437_Upper(ch);
    if (Set_Is_Restricted(f.Allowed) && !f.Allowed.test(ch)) return;
    if (Set_Is_Restricted(f.Refused) && f.Refused.test(ch)) return;
    bool suits = slot == '#' ? In_Numeric_Class(ch) : slot == '@' ? In_Letter_Class(ch) : slot != '\0';
    if (!suits) {
        Field_Beep();
        return;
    }
    // Only an accepted character clears the old content; one refused above leaves it alone.
    // Clear_Field also moves the cursor, so the length is read after this step.
    if (First_Key) {
        First_Key = false;
        if (f.Clear_On_First_Key) Clear_Field(table, f);
    }
    int len = Text_Len(f);
    char c = static_cast<char>(ch);
    if (table.Insert_Mode) {
        if (len < f.Slots) {
            if (f.Right_Justified) {
                // The cursor stays on the character just typed while the text grows to the left:
                // 12 with index 2 becomes 123 with index 3, in the same column.
                ++f.Cursor_Index;
                f.Text.insert(static_cast<size_t>(f.Cursor_Index - 1), 1, c);
                Update_Cursor_Column(f);
            } else {
                int at = f.Cursor_Index < 1 ? 1 : f.Cursor_Index;
                f.Text.insert(static_cast<size_t>(at - 1), 1, c);
                Cursor_Slot_Right(f);
            }
        } else if (f.Slots == 1) {
            f.Text = std::string(1, c);
        } else {
            Field_Beep();
        }
        return;
    }
    // In overwrite mode index 0 has no character to replace, so the new one goes in front. Text
    // and index both grow by one, which keeps the column.
    if (f.Right_Justified && f.Cursor_Index == 0) {
        if (len >= f.Slots) return;
        f.Text.insert(0, 1, c);
        f.Cursor_Index = 1;
        Update_Cursor_Column(f);
        return;
    }
    int at = f.Cursor_Index < 1 ? 1 : f.Cursor_Index;
    if (at <= len)
        f.Text[static_cast<size_t>(at - 1)] = c;
    else if (len < f.Slots)
        f.Text.push_back(c);
    else
        return;
    Cursor_Slot_Right(f);
}

void Delete_Before_Cursor(InputField& f)
{
    if (f.Cursor_Index <= 1) return;
    // Right-justified, the cursor stands on a character and the one before it goes: 123 with index
    // 3 becomes 13 with index 2, still on the 3.
    if (f.Right_Justified) {
        f.Text.erase(static_cast<size_t>(f.Cursor_Index - 2), 1);
        --f.Cursor_Index;
        Update_Cursor_Column(f);
        return;
    }
    Step_Left(f);
    if (f.Cursor_Index <= Text_Len(f)) f.Text.erase(static_cast<size_t>(f.Cursor_Index - 1), 1);
    Update_Cursor_Column(f);
}

void Delete_At_Cursor(InputField& f)
{
    if (f.Cursor_Index <= 0 || f.Cursor_Index > Text_Len(f)) return;
    f.Text.erase(static_cast<size_t>(f.Cursor_Index - 1), 1);
    // Lowering the index along with the length keeps the cursor in its column: 123 with index 3
    // becomes 12 with index 2.
    if (f.Right_Justified) --f.Cursor_Index;
    Update_Cursor_Column(f);
}

// The variable changes at once and without validation, so ending the form with Esc does not bring
// the old value back.
void Clear_Field(const InputTable& table, InputField& f)
{
    f.Text.clear();
    Store_Field(table, f);
    Cursor_To_End(f);
}

// Cuts a loaded text to the slots, keeping the characters the display shows.
static std::string Fit_To_Slots(const InputField& f, const std::string& text)
{
    size_t slots = static_cast<size_t>(f.Slots);
    if (text.size() <= slots) return text;
    return f.Right_Justified ? text.substr(text.size() - slots) : text.substr(0, slots);
}

void Load_Field(InputField& f)
{
    if (f.Kind == Field_Kind::Text && f.Text_Var) {
        f.Text = Fit_To_Slots(f, *f.Text_Var);
    } else if (f.Kind == Field_Kind::Decimal && f.Decimal_Var) {
        Real48 v = *f.Decimal_Var;
        std::string s;
        if (!(f.Blank_When_Zero && Real48_Is_Zero(v))) {
            if (f.Decimals >= 0) {
                s = Real_Text(v, f.Decimals);
                // The point is a literal of the picture and must not take a slot: 12.50 is held as
                // 1250, and ###.## shows the point again.
                s = Strip_Char(s, 'A', '.');
            } else {
                s = Real_Text(v, 255);   // plain notation, trailing zeros dropped
            }
        }
        f.Text = Fit_To_Slots(f, s);
    }
    Cursor_To_End(f);
}

static std::string Number_Text(const InputTable& table, const InputField& f)
{
    return Strip_Char(Field_Display(table, f), 'B', static_cast<char>(table.Pad_Char));
}

void Store_Field(const InputTable& table, InputField& f)
{
    if (f.Kind == Field_Kind::Text && f.Text_Var) {
        *f.Text_Var = f.Text;
    } else if (f.Kind == Field_Kind::Decimal && f.Decimal_Var) {
        double v = 0;
        if (!Parse_Real(Number_Text(table, f), v) || !std::isfinite(v)) v = 0;
        *f.Decimal_Var = Real48_From_Double(v);
    }
}

// The value as it will be held: rounded to a Real48 where it fits one.
static double As_Held(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e38) return v;
    return Real48_To_Double(Real48_From_Double(v));
}

static std::string Limit_Text(const InputField& f, Real48 limit)
{
    return Real_Text(limit, f.Decimals >= 0 ? f.Decimals : 255);
}

Field_Check Validate_Field(const InputTable& table, InputField& f)
{
    // Tested before the range, so an optional field may be left blank even when 0 lies below its
    // minimum.
    if (f.Text.empty() && f.May_Be_Empty) return Field_Check::Valid;
    if (f.Kind != Field_Kind::Decimal) {
        if (!f.Text.empty()) return Field_Check::Valid;
        Field_Beep();
        return Field_Check::Invalid;
    }
    std::string message;
    double v = 0;
    if (!Parse_Real(Number_Text(table, f), v)) {
        message = "Invalid number - press any key ... and make correction!";
    } else {
        // The limits are Real48 values, so the typed number is rounded the same way first;
        // otherwise one typed equal to a limit could fail by the digits lost.
        double held = As_Held(v);
        if (held > Real48_To_Double(f.Maximum) || held < Real48_To_Double(f.Minimum))
            message = Left_Part("Error value must be in the range " + Limit_Text(f, f.Minimum) + " to " +
                                    Limit_Text(f, f.Maximum) + " - press any key & correct",
                                80);
    }
    if (message.empty()) return Field_Check::Valid;
    Field_Beep();
    // Esc at the message gives up the typed text for the variable's value. Undone is still not
    // Valid, so Move_To stays in the field.
    if (Form_Flash(table, message) == Key::Esc) {
        Load_Field(f);
        return Field_Check::Undone;
    }
    return Field_Check::Invalid;
}

KeyCode Form_Flash(const InputTable& table, const std::string& text)
{
    return Flash_Message(1, table.Message_Row, table.Message_Fg, table.Message_Bg, Centre_In(text, 80, ' '));
}

void Show_Field_Message(const InputTable& table, InputField& f)
{
    if (!f.Has_Message) return;
    int len = static_cast<int>(f.Message.size());
    if (f.Message_Column == 0) {
        f.Message_Column = (80 - len) / 2;
        if (f.Message_Column < 1) f.Message_Column = 1;   // an 80-character message starts in column 1
    }
    // The cells are saved before the message is written. Hide_Field_Message must run before the
    // next call, or the message itself would be saved as background.
    f.Under_Message.clear();
    for (int c = f.Message_Column; c < f.Message_Column + len && c <= Screen_Cols; ++c)
        f.Under_Message.push_back(Display_Cell(c, f.Message_Row));
    Put_Text(f.Message_Column, f.Message_Row, table.Message_Fg, table.Message_Bg, f.Message);
}

void Hide_Field_Message(InputField& f)
{
    if (!f.Has_Message) return;
    for (size_t i = 0; i < f.Under_Message.size(); ++i)
        Display_Cell(f.Message_Column + static_cast<int>(i), f.Message_Row) = f.Under_Message[i];
    f.Under_Message.clear();
}

void Field_Beep()
{
    Sound_Tone(750);
    Sound_Delay(150);
    Sound_Silence();
}
