// Inside one field: pictures, display, cursor, typing, deleting, loading, storing and validation,
// driven by key scripts on the headless screen.
#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "ui/field.h"
#include "ui/form.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {

// Exercises a single input field through the form engine: a test binds a variable to a picture,
// scripts the keys, runs the form and compares screen cells, variable, beeps and cursor. Text_Form
// and Money_Form rebuild a one-field form around the shared variables Text_Var and Money, so the
// cases of a table start clean. A picture mixes slots that take characters with literals that are
// shown but not stored. Returned means the form was left; Script_Ran_Out means it still held the
// user, often at a message waiting for a key.
const int Col = 10, Row = 5;
const std::string Pad = "\u00B7";   // the pad character as the harness shows it

// Built by appending, because the pad is two bytes in UTF-8 and the string constructor that
// repeats a char cannot make it.
std::string Pads(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += Pad;
    return s;
}

// Outside the tests because the form writes through its binding to the variable, which therefore
// has to outlive the function that builds the form.
std::string Text_Var;
Real48 Money;

Real48 R(double v) { return Real48_From_Double(v); }

// One field at (Col, Row), linked to itself.
void One_Field_Form()
{
    // Clears what an earlier form left. The table has to exist and be active before fields are
    // created in it, and a field has to be added before it is bound.
    Reset_Form_Engine();
    Create_Tables(1);
    Activate_Table(1);
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, Col, Row);
}

void Text_Form(const std::string& picture, const std::string& initial, int options = -1)
{
    Text_Var = initial;
    One_Field_Form();
    Bind_Text_Field(1, Text_Var, picture);
    // A negative value skips the call, so the options from binding stay in force.
    if (options >= 0) Set_Field_Options(1, options, Unrestricted_Set(), Unrestricted_Set());
}

// With both limits left at zero the field is not held to the range 0 to 0: the cases below store
// 12.34 and -5.00 that way.
void Money_Form(double initial, Real48 lo = {}, Real48 hi = {})
{
    Money = R(initial);
    One_Field_Form();
    Bind_Decimal_Field(1, Money, "######.##", lo, hi);
    Set_Field_Options(1, 7, Unrestricted_Set(), Unrestricted_Set());
}

class Field : public Headless {};

// ---- decimal fields ----

struct MoneyCase {
    const char* what;
    double initial;
    const char* keys;
    std::string shown;   // the field after the input ended
    double stored;
    int beeps;
};

TEST_F(Field, MoneyEntry)
{
    // The picture has eight slots and a point. Digits enter at the right: 1234 becomes 12.34, and
    // 1 typed after 2.50 makes 25.01. The cursor starts on the last slot, so Backspace in 12.34
    // removes the 3 and leaves 1.24. 123456.78 fills the eight slots, so one more digit beeps.
    const std::vector<MoneyCase> cases = {
        {"digits enter from the right", 0, "1234{F10}", Pads(4) + "12.34", 12.34, 0},
        {"minus sign in a # slot", 0, "-500{F10}", Pads(4) + "-5.00", -5.00, 0},
        {"point ignored silently", 0, "12.34{F10}", Pads(4) + "12.34", 12.34, 0},
        {"0 then 5", 0, "05{F10}", Pads(6) + ".05", 0.05, 0},
        {"letter in a # slot beeps", 0, "x1234{F10}", Pads(4) + "12.34", 12.34, 1},
        {"loaded value without its point", 2.5, "{F10}", Pads(5) + "2.50", 2.5, 0},
        {"blank when zero", 0, "{F10}", Pads(6) + "." + Pads(2), 0, 0},
        {"typing appends at the right", 2.5, "1{F10}", Pads(4) + "25.01", 25.01, 0},
        {"backspace removes the digit left of the cursor", 12.34, "{BS}{F10}", Pads(5) + "1.24", 1.24, 0},
        {"index 0 in overwrite mode puts a digit in front", 12.34, "{Home}{Home}{Ins}9{F10}", Pads(3) + "912.34", 912.34, 0},
        {"overwrite replaces under the cursor", 12.34, "{Left}{Ins}7{F10}", Pads(4) + "12.74", 12.74, 0},
        {"del at the cursor keeps the column", 12.34, "{Left}{Del}{F10}", Pads(5) + "1.24", 1.24, 0},
        {"full field in insert mode beeps", 12345678.0 / 100, "9{F10}", "123456.78", 123456.78, 1},
        {"alt-d empties the field", 12.34, "{Alt-D}{F10}", Pads(6) + "." + Pads(2), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Money_Form(c.initial);
        // The form is rebuilt for each case but the beep count runs on, so the case is judged by
        // the difference.
        int beeps_before = Beep_Count();
        Type(c.keys);
        RunResult r = ::Run([] { Run_Form(1); });
        EXPECT_TRUE(r.Returned);
        EXPECT_EQ(Screen_Text(Col, Row, 9), c.shown);
        EXPECT_NEAR(Real48_To_Double(Money), c.stored, 1e-6);   // a Real48 holds about 12 digits
        EXPECT_EQ(Beep_Count() - beeps_before, c.beeps);
    }
}

TEST_F(Field, SingleDigitIsNotANumber)
{
    Money_Form(0);
    Type("1{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);   // waiting on the message
    // The lone digit stands in the last slot with a pad between it and the point, which is not a
    // number. Typing 05 gives .05 and is accepted.
    EXPECT_EQ(Screen_Text(Col, Row, 9), Pads(6) + "." + Pad + "1");
    std::string msg = "Invalid number - press any key ... and make correction!";
    // The message has 55 characters, so it starts at (80 - 55) / 2 + 1 = 13, with 12 blanks before
    // it and 13 after.
    int start = (80 - static_cast<int>(msg.size())) / 2 + 1;
    EXPECT_EQ(Row_Text(24), std::string(static_cast<size_t>(start - 1), ' ') + msg +
                                std::string(static_cast<size_t>(80 - start + 1 - static_cast<int>(msg.size())), ' '));
    // Column 1 lies outside the centred text, so this shows that the message colours fill the row
    // to its edge.
    EXPECT_EQ(Fg_At(1, 24), 14);
    EXPECT_EQ(Bg_At(1, 24), 4);
    EXPECT_EQ(Beep_Count(), 1);
    EXPECT_EQ(Beep_Count_At(750), 1);
}

TEST_F(Field, MessageRowIsPutBackAndFieldStaysForCorrection)
{
    Money_Form(0);
    // Text in a colour of its own under the message makes it visible whether both characters and
    // colours come back.
    Put_Text(1, 24, 2, 0, "underneath");
    // the message is dismissed with x, F10 then costs its own beep, the user corrects and leaves
    Type("1{F10}x{Del}25{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(Screen_Text(1, 24, 10), "underneath");
    EXPECT_EQ(Fg_At(1, 24), 2);
    EXPECT_NEAR(Real48_To_Double(Money), 0.25, 1e-9);
    EXPECT_EQ(Beep_Count(), 2);
}

TEST_F(Field, EscOnTheMessageRestoresTheVariable)
{
    Money_Form(7.25);
    // two backspaces leave a lone 5 after the point: invalid; Esc undoes the edit
    Type("{BS}{BS}{F10}{Esc}{Right}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(Col, Row, 9), Pads(5) + "7.25");
    EXPECT_NEAR(Real48_To_Double(Money), 7.25, 1e-9);
    // Esc on the message gives up the edit, not the form: the same field is still current.
    EXPECT_EQ(Active_Input_Table().Current, 1);
    // the cursor is on the last slot again
    int c, rw, top, bottom;
    Read_Cursor(c, rw, top, bottom);
    EXPECT_EQ(c, Col + 8);
    EXPECT_EQ(rw, Row);
}

TEST_F(Field, RangeMessage)
{
    Money_Form(0, R(1), R(100));
    // 50000 means 500.00, above the limit of 100. The variable keeps its 0, since a refused value
    // is not stored.
    Type("50000{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(24).find("Error value must be in the range 1.00 to 100.00 - press any key & correct"),
              std::string::npos);
    EXPECT_NEAR(Real48_To_Double(Money), 0, 1e-9);
}

TEST_F(Field, RangeLimitsAreInclusive)
{
    Money_Form(0, R(1), R(999999.99));
    // Eight nines fill the picture and equal the upper limit exactly, which must still be
    // accepted.
    Type("99999999{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(Real_Text(Money, 2), "999999.99");
}


// ---- text fields ----

struct TextCase {
    const char* what;
    const char* picture;
    const char* initial;
    int options;         // -1: the defaults
    const char* keys;
    std::string shown;
    const char* stored;
    int beeps;
};

TEST_F(Field, TextEntry)
{
    // The variable holds the slots without the literals: 031591 is shown as 03/15/1991 in
    // ##/##/19##. A character its slot refuses beeps and is dropped, and typing goes on, so a1b
    // leaves ab. With option 8 the first typed key replaces the old text, unless a cursor key came
    // before it.
    const std::vector<TextCase> cases = {
        {"! turns letters to upper case", "!!!!", "", -1, "ab1{F10}", "AB1" + Pad, "AB1", 0},
        {"@ takes letters only", "@@@", "", -1, "a1b{F10}", "ab" + Pad, "ab", 1},
        {"literals are skipped", "##/##/19##", "", -1, "031591{F10}", "03/15/1991", "031591", 0},
        {"typing a non-digit into # beeps", "##", "", -1, "x{F10}", Pads(2), "", 1},
        {"one slot takes the new character in insert mode", "!", "X", -1, "y{F10}", "Y", "Y", 0},
        {"a full field beeps in insert mode", "**", "ab", -1, "c{F10}", "ab", "ab", 1},
        {"insert in the middle", "*****", "ac", -1, "{Home}{Right}b{F10}", "abc" + Pads(2), "abc", 0},
        {"overwrite", "***", "abc", -1, "{Home}{Ins}x{F10}", "xbc", "xbc", 0},
        {"backspace at the first character does nothing", "***", "abc", -1, "{Home}{BS}{F10}", "abc", "abc", 0},
        {"backspace deletes left of the cursor", "****", "abc", -1, "{BS}{F10}", "ab" + Pads(2), "ab", 0},
        {"del behind the text does nothing", "****", "abc", -1, "{End}{Del}{F10}", "abc" + Pad, "abc", 0},
        {"del at the cursor", "***", "abc", -1, "{Home}{Del}{F10}", "bc" + Pad, "bc", 0},
        {"right-justified code field", "##", "", 5, "7{F10}", Pad + "7", "7", 0},
        {"first key clears the date", "##/##/19##", "031591", 8, "1{F10}", "1" + Pad + "/" + Pads(2) + "/19" + Pads(2), "1", 0},
        {"a key before typing edits in place", "##/##/19##", "031591", 8, "{Home}{Right}{Ins}4{F10}", "04/15/1991", "041591", 0},
        {"a text longer than the slots is cut", "***", "abcdef", -1, "{F10}", "abc", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text_Form(c.picture, c.initial, c.options);
        int beeps_before = Beep_Count();
        Type(c.keys);
        RunResult r = ::Run([] { Run_Form(1); });
        EXPECT_TRUE(r.Returned);
        // The picture's length is the width on the screen, so the expected text has to cover
        // literals and pads too.
        EXPECT_EQ(Screen_Text(Col, Row, static_cast<int>(std::string(c.picture).size())), c.shown);
        EXPECT_EQ(Text_Var, c.stored);
        EXPECT_EQ(Beep_Count() - beeps_before, c.beeps);
    }
}

TEST_F(Field, RequiredTextFieldCannotBeLeftEmpty)
{
    Text_Form("##/##/19##", "", 8);
    Type("{Enter}{Tab}{Down}{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    // None of the four keys leaves the form while the field is empty, so the script runs out
    // inside it.
    EXPECT_TRUE(r.Script_Ran_Out);
    // one beep for each leaving move; F10 beeps for the field and again as an unmatched key
    EXPECT_EQ(Beep_Count(), 5);
    EXPECT_EQ(Row_Text(24), std::string(80, ' '));   // text fields complain without a message
}

TEST_F(Field, CursorStandsOnTheSlotBehindTheText)
{
    Text_Form("##/##/19##", "", -1);
    Type("0315");
    ::Run([] { Run_Form(1); });
    int c, r, top, bottom;
    Read_Cursor(c, r, top, bottom);
    EXPECT_EQ(c, Col + 8);   // slot 5 is behind "19"
    EXPECT_EQ(r, Row);
}

TEST_F(Field, AltDStoresAtOnceEvenWhenEscEnds)
{
    // Esc leaves without storing an edit, so the empty variable shows that Alt-D had written to it
    // already.
    Text_Form("*****", "abc", -1);
    Type("{Alt-D}{Esc}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Text_Var, "");
}

// ---- field messages ----

std::string Seen_Row_20;
// Copies the row when a key arrives, before the form acts on it. That catches the message of field
// 1 before Enter moves on and removes it. The key arguments are references and are left as they
// are.
void Snap_Row_20(KeyCode&, int&, int&) { Seen_Row_20 = Row_Text(20); }

TEST_F(Field, MessageIsShownWhileCurrentAndCellsArePutBack)
{
    // Static, so that the strings outlast the test body while the form tables still refer to them.
    static std::string a, b;
    Reset_Form_Engine();
    Create_Tables(1);
    Activate_Table(1);
    Create_Fields(2);
    // The four numbers after the field number link to the neighbours, here field 2 in each
    // direction; the last two are column and row.
    Add_Field(1, 2, 2, 2, 2, 10, 5);
    Bind_Text_Field(1, a, "***");
    // Column 0 asks for a centred message, while a column above 0, as in the next test, is taken
    // literally.
    Add_Message(1, 0, 20, " Hello ");
    Add_Field(2, 1, 1, 1, 1, 10, 6);
    Bind_Text_Field(2, b, "***");
    Set_Key_Hook(Snap_Row_20);
    Put_Text(1, 20, 3, 0, std::string(80, 'z'));
    Type("{Enter}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);
    // while field 1 was current: centred at (80 - 7) div 2 = 36
    EXPECT_EQ(Seen_Row_20, std::string(35, 'z') + " Hello " + std::string(38, 'z'));
    // after moving to field 2 the cells are back, colours included
    EXPECT_EQ(Row_Text(20), std::string(80, 'z'));
    EXPECT_EQ(Fg_At(36, 20), 3);
    EXPECT_EQ(Bg_At(36, 20), 0);
}

TEST_F(Field, MessageColoursAndPosition)
{
    static std::string a;
    Reset_Form_Engine();
    Create_Tables(1);
    Activate_Table(1);
    // The last pair, 11 on 5, colours the messages, as the checks below show.
    Set_Form_Colors(15, 1, 1, 7, 11, 5);
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, 10, 5);
    Bind_Text_Field(1, a, "***");
    Add_Message(1, 6, 22, " Note ");
    ::Run([] { Run_Form(1); });
    EXPECT_EQ(Screen_Text(6, 22, 6), " Note ");
    EXPECT_EQ(Fg_At(6, 22), 11);
    // Column 11 is the last of the message's six cells, so its closing blank is coloured too.
    EXPECT_EQ(Bg_At(11, 22), 5);
}

// ---- what is displayed ----

TEST_F(Field, ActiveAndIdleColoursPadsAndLiterals)
{
    // Four of six digits, to show that the literals, the 19 included, are displayed before the
    // text reaches them.
    static std::string date = "0315", name;
    Reset_Form_Engine();
    Create_Tables(1);
    Activate_Table(1);
    Create_Fields(2);
    Add_Field(1, 2, 2, 2, 2, 10, 5);
    Bind_Text_Field(1, date, "##/##/19##");
    Add_Field(2, 1, 1, 1, 1, 10, 6);
    Bind_Text_Field(2, name, "!!!!");
    // Starting on field 2 leaves field 1 idle, so one run shows both colour pairs.
    RunResult r = ::Run([] { Run_Form(2); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(10, 5, 10), "03/15/19" + Pads(2));
    // The raw screen code of the pad, which the harness turns into the dot used in the text
    // comparisons.
    EXPECT_EQ(Char_At(18, 5), 250);
    EXPECT_EQ(Screen_Text(10, 6, 4), Pads(4));
    for (int c = 10; c < 20; ++c) {
        EXPECT_EQ(Attr_At(c, 5), 1 + 16 * 7) << c;   // idle
    }
    for (int c = 10; c < 14; ++c) {
        EXPECT_EQ(Attr_At(c, 6), 15 + 16 * 1) << c;  // active
    }
    EXPECT_EQ(Attr_At(14, 6), 7);                    // nothing past the picture
}


// ---- bad input is never a crash ----

TEST_F(Field, HugeExponentGetsTheRangeMessage)
{
    Money = R(3);
    One_Field_Form();
    Bind_Decimal_Field(1, Money, "######", Real48{}, Real48{});
    // An exponent can be typed, but a Real48 reaches only about 1.7E38, so 1E99 has to be refused
    // before it is converted.
    Type("{BS}1E99{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);
    std::string row = Row_Text(24);
    // Searching backwards from position 0 can match at the very start of the row alone, so this is
    // a test for a beginning.
    EXPECT_EQ(row.rfind("Error value must be in the range ", 0), 0u) << row;
    EXPECT_EQ(Real48_To_Double(Money), 3.0);
}

TEST_F(Field, UnboundFieldTakesKeysWithoutHarm)
{
    // Nothing is bound to the field, so it has neither a picture nor a variable to edit.
    One_Field_Form();
    Type("abc{BS}{Del}{Home}{End}{Left}{Right}{Alt-D}{Enter}{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    // The three beeps are for a, b and c. The editing and cursor keys pass silently, and F10 still
    // leaves the form.
    EXPECT_EQ(Beep_Count(), 3);   // nothing can be typed into a field without slots
}
}  // namespace
