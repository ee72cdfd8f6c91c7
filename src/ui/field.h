// The field-entry engine, inside one field: the form and field records, pictures, the display of a
// field, the cursor, the editing keys, loading and storing a field's variable, validation and the
// field and validation messages. The tables themselves and the key loop are in ui/form.h.
//
// Owns: First_Key (the engine-wide first-key flag).
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/money.h"
#include "platform/display.h"
#include "ui/keys.h"

constexpr int MaxInputFields = 40;
constexpr uint8_t Field_Pad_Char = 250;

// A set of characters; the set holding only character 0 means "unrestricted".
using CharSet = std::bitset<256>;
CharSet Unrestricted_Set();
bool Set_Is_Restricted(const CharSet& set);

enum class Field_Kind { None, Text, Decimal };

// A key hook: may change the key (0 swallows it), the field number (0..n) and the refresh action.
// It carries its own context (the record its pick lists fill, say) as a capturing lambda.
using Key_Hook_Proc = std::function<void(KeyCode& key, int& field, int& refresh)>;

struct InputField {
    int Up = 0, Down = 0, Left = 0, Right = 0;   // links, 0 ends the input
    int Column = 1, Row = 1;                     // first picture character
    std::string Message;                         // at most 80 characters
    int Message_Column = 0, Message_Row = 0;     // column 0 = centred
    bool Has_Message = false;
    std::vector<CellRec> Under_Message;          // cells saved while the message is shown
    Field_Kind Kind = Field_Kind::None;
    std::string* Text_Var = nullptr;
    Real48* Decimal_Var = nullptr;
    std::string Picture;                         // at most 80 characters
    int Slots = 0;
    std::string Text;                            // one character per slot, no literals
    int Cursor_Index = 1;
    int Cursor_Column = 1;
    bool Right_Justified = false;
    int Decimals = -1;                           // -1: the picture has no point
    bool May_Be_Empty = true;
    bool Blank_When_Zero = true;
    bool Clear_On_First_Key = false;
    CharSet Allowed = Unrestricted_Set();
    CharSet Refused = Unrestricted_Set();
    bool Bound = false;
    Real48 Minimum, Maximum;
};

// How the last run of a form ended.
enum class Form_End { Link, End_Key, Esc, Hook };

struct InputTable {
    std::vector<InputField> Fields;              // field k is Fields[k - 1]
    int N = 0;
    int Current = 1;
    int Active_Fg = 15, Active_Bg = 1;
    int Idle_Fg = 1, Idle_Bg = 7;
    int Message_Fg = 14, Message_Bg = 4;
    bool Esc_Ends = true;
    bool Fields_Created = false;
    bool Fields_Displayed = false;
    uint8_t Pad_Char = Field_Pad_Char;
    int Message_Row = 24;
    bool Insert_Mode = true;
    Key_Hook_Proc Key_Hook;                      // empty: does nothing
    KeyCode End_Key = Key::F10;
    Form_End Ended_By = Form_End::Link;
};

// On while the current field has just been entered and no key has been handled in it.
extern bool First_Key;

enum class Field_Check { Valid, Invalid, Undone };

bool Is_Slot_Char(char ch);
int Count_Slots(const std::string& picture);
// The field as drawn: literals, text characters and pad characters, as long as the picture.
std::string Field_Display(const InputTable& table, const InputField& field);
void Draw_Field(const InputTable& table, InputField& field, bool active);
void Place_Field_Cursor(const InputField& field);   // the hardware cursor on the cursor column

void Cursor_To_End(InputField& field);
void Cursor_Slot_Left(InputField& field);
void Cursor_Slot_Right(InputField& field);
void Cursor_To_Home(InputField& field);

void Type_Field_Char(const InputTable& table, InputField& field, uint8_t ch);
void Delete_Before_Cursor(InputField& field);
void Delete_At_Cursor(InputField& field);
void Clear_Field(const InputTable& table, InputField& field);

void Load_Field(InputField& field);
void Store_Field(const InputTable& table, InputField& field);
Field_Check Validate_Field(const InputTable& table, InputField& field);

// A line centred on the table's message row in the message colours until a key; returns the key.
KeyCode Form_Flash(const InputTable& table, const std::string& text);
void Show_Field_Message(const InputTable& table, InputField& field);
void Hide_Field_Message(InputField& field);

void Field_Beep();
