// Forms of the field-entry engine: setting a form up and running it.
//
// Usage (every entry screen builds its form anew, table 1):
//     Create_Tables(1);
//     Activate_Table(1);
//     Set_Form_Colors(Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg], Colors[Role::Field_Idle_Fg],
//                     Colors[Role::Field_Idle_Bg], Colors[Role::Message_Fg], Colors[Role::Message_Bg]);
//     Create_Fields(2);
//     Add_Field(1, 2, 2, 2, 2, 42, 9);             // field, up, down, left, right, column, row
//     Bind_Text_Field(1, Name, "!!!!!!!!!!");        // std::string variable
//     Add_Field(2, 1, 1, 1, 1, 42, 10);
//     Bind_Decimal_Field(2, Amount, "######.##", Real48{}, Real48{});   // Real48 variable, no limits
//     Set_Field_Options(2, 7, Unrestricted_Set(), Unrestricted_Set());
//     Add_Message(2, 0, 20, " Enter the amount. ");
//     Set_Message_Row(21);
//     Set_Key_Hook([&rec](KeyCode& key, int& field, int& refresh) { ... });   // context captured
//     Run_Form(1);                                   // F10 stores the current field, Esc does not
// then read Name and Amount. A second Run_Form on the same table keeps what is on the screen.
// A wrong set-up shows its line on row 12, waits for a key and ends the program with exit code 10.
//
// Owns: the tables, the number of the active one and whether tables exist.
#pragma once
#include <string>
#include <vector>

#include "core/money.h"
#include "ui/field.h"

constexpr int MaxInputTables = 10;

// Refresh actions a key hook may return.
constexpr int Refresh_None = 0, Refresh_Field = 1, Refresh_All = 2, Refresh_All_And_End = 99;

// Set-up option bits of Set_Field_Options.
constexpr int Opt_May_Be_Empty = 1, Opt_Blank_When_Zero = 2, Opt_Right_Justify = 4, Opt_Clear_On_First_Key = 8;

// The tables made by Create_Tables (0 before it has been called).
int Input_Table_Count();
// The active table (only valid once tables exist).
InputTable& Active_Input_Table();

void Reset_Form_Engine();
void Create_Tables(int count);
void Activate_Table(int table);
void Set_Form_Colors(int active_fg, int active_bg, int idle_fg, int idle_bg, int message_fg, int message_bg);
// The colours every entry screen takes from the colour table: fields and messages.
void Set_Form_Colors_From_Table();
void Set_Esc_Ends(bool on);
void Create_Fields(int n);
void Add_Field(int field, int up, int down, int left, int right, int column, int row);
void Bind_Text_Field(int field, std::string& variable, const std::string& picture);
void Bind_Decimal_Field(int field, Real48& variable, const std::string& picture, Real48 minimum, Real48 maximum);
void Set_Field_Options(int field, int option_bits, const CharSet& allowed, const CharSet& refused);
void Add_Message(int field, int column, int row, const std::string& text);
void Set_Message_Row(int row);
void Set_Key_Hook(Key_Hook_Proc hook);
void Run_Form(int start_field);
// How the last Run_Form of the active table ended.
Form_End Last_Form_End();
// After an input that ended without storing its field (Esc): validates and stores the current
// field as leaving it would. Not Valid: the field keeps its text (its message was shown) and the
// caller runs the form again from Current_Field().
Field_Check Store_Current_Field();
int Current_Field();

// The set-up error line on row 12, a wait for a key, exit code 10.
[[noreturn]] void Form_Fatal(int code, int value = 0);
