// Form set-up and navigation: the fatal set-up errors, links, the ways the input ends, the key hook,
// Alt-E, insert mode and the cursor shape.
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "ui/field.h"
#include "ui/form.h"
#include "ui/screen.h"

namespace {

// Drives the form engine with scripted keys and checks what it leaves on the screen, in the bound
// variables and in the active table. Type queues the keys; ::Run makes the call, and its RunResult
// tells whether the call returned, halted the program or was still waiting when the script ran
// out. That last ending is how a test looks at a form that is still open. The engine keeps its
// tables from one run to the next, and the bound variables and hook records are globals, so a
// set-up resets the engine first and then creates, places and binds the fields.
class Form : public Headless {};

// ---- fatal set-up errors ----

struct FatalCase {
    const char* what;
    std::function<void()> setup;
    // Exact text expected from column 1 of row 12; the check reads one cell more to prove that
    // nothing follows it.
    std::string line;
};

// At namespace scope, so the lambdas in the case table can bind it without capturing anything.
std::string Var;

TEST_F(Form, SetUpErrorsStopWithTheirLineOnRow12)
{
    auto u = Unrestricted_Set();
    const std::vector<FatalCase> cases = {
        {"activate before tables", [] { Activate_Table(1); }, "Error 12 : Use Create_Tables before Activate_Table"},
        {"activate outside range", [] { Create_Tables(2); Activate_Table(3); },
         "Error 13 : Cannot Activate_Table - Table outside range"},
        {"colours before tables", [] { Set_Form_Colors(1, 2, 3, 4, 5, 6); },
         "Error 14 : call Create_Tables or Create_Fields first"},
        {"esc setting before tables", [] { Set_Esc_Ends(false); }, "Error 14 : call Create_Tables or Create_Fields first"},
        {"key hook before tables", [] { Set_Key_Hook(nullptr); }, "Error 14 : call Create_Tables or Create_Fields first"},
        {"run before tables", [] { Run_Form(1); }, "Error 14 : call Create_Tables or Create_Fields first"},
        {"field operation before tables", [] { Add_Field(1, 1, 1, 1, 1, 1, 1); },
         "Error 14 : call Create_Tables or Create_Fields first"},
        {"field operation before fields", [] { Create_Tables(1); Bind_Text_Field(1, Var, "***"); },
         "Error 3 : Field operation not allowed before before Create_Fields"},
        {"message before fields", [] { Create_Tables(1); Add_Message(1, 1, 1, "x"); },
         "Error 3 : Field operation not allowed before before Create_Fields"},
        {"no fields", [] { Create_Fields(0); },
         "Error 1: Invalid value of 0 in Create_Fields with a MaxInputFields of 40"},
        {"too many fields", [] { Create_Fields(41); },
         "Error 1: Invalid value of 41 in Create_Fields with a MaxInputFields of 40"},
        {"field 0", [] { Create_Fields(3); Bind_Text_Field(0, Var, "*"); }, "Error 4 : Field ID: 0 out of range"},
        {"field above n", [u] { Create_Fields(3); Set_Field_Options(4, 1, u, u); }, "Error 4 : Field ID: 4 out of range"},
        {"column 0", [] { Create_Fields(3); Add_Field(2, 1, 1, 1, 1, 0, 5); },
         "Error 6 : Invalid X or Y value defined in Add_Field ID: 2"},
        {"column 81", [] { Create_Fields(3); Add_Field(2, 1, 1, 1, 1, 81, 5); },
         "Error 6 : Invalid X or Y value defined in Add_Field ID: 2"},
        {"row 26", [] { Create_Fields(3); Add_Field(3, 1, 1, 1, 1, 5, 26); },
         "Error 6 : Invalid X or Y value defined in Add_Field ID: 3"},
        {"message column 81", [] { Create_Fields(2); Add_Message(2, 81, 20, "x"); },
         "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 2"},
        {"message row 0", [] { Create_Fields(2); Add_Message(1, 0, 0, "x"); },
         "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables outlive a case. Without the reset, "colours before tables" would find the two
        // tables made by the case before it and raise no error 14.
        Reset_Form_Engine();
        // Takes away the line of the case before; the tail of a longer text would otherwise show
        // behind a shorter one, and its colours could pass for new ones.
        Clear_Row(12, 7, 0);
        // The error line waits for a key before the program halts, so one key must be queued or
        // the run ends with Script_Ran_Out.
        Type("x");
        RunResult r = ::Run(c.setup);
        EXPECT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, 10);
        EXPECT_EQ(Screen_Text(1, 12, static_cast<int>(c.line.size()) + 1), c.line + " ");
        EXPECT_EQ(Fg_At(1, 12), 0);
        EXPECT_EQ(Bg_At(1, 12), 7);
    }
}

// With no key queued the script runs out inside the wait, so the halt has not happened yet.
TEST_F(Form, SetUpErrorWaitsForAKey)
{
    Reset_Form_Engine();
    RunResult r = ::Run([] { Activate_Table(1); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_FALSE(r.Halted);
}

// A bad count in Create_Tables is not fatal, unlike one in Create_Fields: 0 and 11 leave the table
// count at 0 and the call just returns.
TEST_F(Form, CreateFieldsMakesTheFirstTableAndBadCountsCreateNothing)
{
    Reset_Form_Engine();
    Create_Tables(0);
    EXPECT_EQ(Input_Table_Count(), 0);
    Create_Tables(11);
    EXPECT_EQ(Input_Table_Count(), 0);
    // With no table yet, Create_Fields makes one and activates it, which is why many set-ups below
    // call it straight after the reset.
    Create_Fields(2);
    EXPECT_EQ(Input_Table_Count(), 1);
    EXPECT_EQ(Active_Input_Table().N, 2);
}

// ---- running and navigation ----

std::string A, B, C;
// Bound by the decimal tests. Three_Fields clears only A, B and C, so this keeps its value from
// test to test unless it is set.
Real48 M;

// Three text fields in a column: Down/Enter go 1 -> 2 -> 3 -> 1, Up/Shift-Tab back.
void Three_Fields()
{
    A = B = C = "";
    Reset_Form_Engine();
    Create_Tables(1);
    Activate_Table(1);
    Create_Fields(3);
    // The arguments are field, up, down, left, right, column, row: field 1 goes up and left to 3,
    // down and right to 2, and stands at column 20, row 5.
    Add_Field(1, 3, 2, 3, 2, 20, 5);
    Add_Field(2, 1, 3, 1, 3, 20, 6);
    Add_Field(3, 2, 1, 2, 1, 20, 7);
    Bind_Text_Field(1, A, "****");
    Bind_Text_Field(2, B, "****");
    Bind_Text_Field(3, C, "****");
}

struct MoveCase {
    const char* keys;
    int start;
    // Also gives the row to look at, because Three_Fields puts field n on row 4 + n.
    int ends_in;
};

// The script runs out while the form waits in the field reached, so Current, the active colours
// and the cursor row must all agree. The empty scripts test the start alone: 0 and 4 lie outside
// the three fields and fall back to field 1, while 3 is taken as it is.
TEST_F(Form, KeysMoveAlongTheLinks)
{
    const std::vector<MoveCase> cases = {
        {"{Down}", 1, 2},       {"{Enter}", 1, 2},     {"{Tab}{Tab}", 1, 3},      {"{Ctrl-Right}", 3, 1},
        {"{Up}", 1, 3},         {"{Shift-Tab}", 2, 1}, {"{Ctrl-Left}", 1, 3},     {"{Click}", 1, 2},
        {"{MDown}", 2, 3},      {"{MUp}", 2, 1},       {"{MLeft}", 2, 1},         {"{MRight}", 2, 3},
        {"", 0, 1},             {"", 4, 1},            {"", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.start));
        Three_Fields();
        Type(c.keys);
        int start = c.start;
        RunResult r = ::Run([start] { Run_Form(start); });
        EXPECT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Active_Input_Table().Current, c.ends_in);
        // An attribute is foreground + 16 * background: the active field is 15 on 1, which is 31,
        // and an idle one is 1 on 7, which is 113.
        EXPECT_EQ(Attr_At(20, 4 + c.ends_in), 15 + 16 * 1);
        int col, row, top, bottom;
        Read_Cursor(col, row, top, bottom);
        EXPECT_EQ(row, 4 + c.ends_in);
    }
}

// The move to field 2 is what stores field 1; the form itself is still open when the script runs
// out.
TEST_F(Form, LeavingAFieldStoresItAndDrawsItIdle)
{
    Three_Fields();
    Type("ab{Down}");
    ::Run([] { Run_Form(1); });
    EXPECT_EQ(A, "ab");
    EXPECT_EQ(Attr_At(20, 5), 1 + 16 * 7);
}

TEST_F(Form, LinkOfZeroEndsAndStores)
{
    Three_Fields();
    // Placing field 2 again changes its right link to 0 and leaves its binding to B alone. {Enter}
    // follows the right link and not the down link, which is still 3, so it ends the form.
    Add_Field(2, 1, 3, 1, 0, 20, 6);
    Type("{Down}xy{Enter}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(B, "xy");
}

TEST_F(Form, EscEndsWithoutStoringEvenWhenInvalid)
{
    Three_Fields();
    Set_Field_Options(2, 0, Unrestricted_Set(), Unrestricted_Set());   // required
    B = "";
    // Down stores "ab" on leaving field 1. Esc then gets out of field 2 although it is required
    // and empty, a state in which an ordinary end would be refused.
    Type("ab{Down}{Esc}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(A, "ab");

    Three_Fields();
    A = "";
    Type("zz{Esc}");
    r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(A, "");   // the typed text was not stored
}

TEST_F(Form, EscBeepsWhenItDoesNotEnd)
{
    Three_Fields();
    Set_Esc_Ends(false);
    // With Esc switched off, Esc and the right click beep once each and the form stays open; q is
    // then typed, and {F10} stores it and ends the run.
    Type("{Esc}{RClick}q{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(A, "q");
    EXPECT_EQ(Beep_Count(), 2);
}

TEST_F(Form, UnknownKeysBeep)
{
    Three_Fields();
    // F1 and PgDn have no meaning in a text field and beep once each; {F10} is there only to make
    // the run return.
    Type("{F1}{PgDn}{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Beep_Count(), 2);
    EXPECT_EQ(Beep_Count_At(750), 2);   // the field's own tone, not the error beep
}

TEST_F(Form, F10InAnInvalidFieldGoesOn)
{
    Reset_Form_Engine();
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, 20, 5);
    // Limits of 0 and 0 bind the field without limits, so the complaint in this test does not come
    // from a range.
    Bind_Decimal_Field(1, M, "######.##", Real48{}, Real48{});
    // The first {F10} is refused and the form goes on. The x does not reach the value, and 1 and 9
    // fill the two decimal places, so the second {F10} stores 0.19.
    Type("1{F10}x9{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    // Binary floating point has no exact 0.19, hence the tolerance.
    EXPECT_NEAR(Real48_To_Double(M), 0.19, 1e-9);
    EXPECT_EQ(Beep_Count(), 2);   // the complaint and the unmatched end key
}

// ---- the key hook ----

int Hook_Calls;
// Field number handed to the hook on each call, in order. It outlives a test, so it has to be
// cleared together with Hook_Calls.
std::vector<int> Hook_Fields;

// The hook works through its references: F1 becomes Enter, and the refresh code makes the field
// reload A before that Enter is carried out. Without the refresh, leaving the field would store
// the typed text over "PICK".
void Pick_On_F1(KeyCode& key, int& field, int& refresh)
{
    ++Hook_Calls;
    Hook_Fields.push_back(field);
    if (key == Key::F1) {
        A = "PICK";
        key = Key::Enter;
        refresh = Refresh_Field;
    }
}

TEST_F(Form, HookSettingEnterWithRefreshOneReloadsThenLeaves)
{
    Three_Fields();
    Hook_Calls = 0;
    Hook_Fields.clear();
    Set_Key_Hook(Pick_On_F1);
    Type("zz{F1}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(A, "PICK");                       // stored from the reloaded text, not "zz"
    EXPECT_EQ(Screen_Text(20, 5, 4), "PICK");
    EXPECT_EQ(Active_Input_Table().Current, 2);
    // One call for each typed key: z, z and F1, all in field 1. The Enter put in by the hook is
    // not offered to it again, and the script ends before field 2 gets a key.
    EXPECT_EQ(Hook_Calls, 3);
    EXPECT_EQ(Hook_Fields, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Beep_Count(), 0);
}

// A key of 0 means nothing more is done with it. F2 and F4 leave the key as it is, so after the
// field number is dealt with the form still handles the key and beeps at it; F5 sets it to 0 and
// stays silent.
void Swallow_Or_Jump(KeyCode& key, int& field, int& refresh)
{
    if (key == 'q') key = 0;          // swallowed
    if (key == Key::F2) field = 3;     // jump
    if (key == Key::F3) field = 0;     // end through field 0
    if (key == Key::F4) field = 9;     // out of range: ignored
    if (key == Key::F5) { B = "NEW"; refresh = Refresh_All; key = 0; }
    if (key == Key::F6) { C = "END"; refresh = Refresh_All_And_End; }
}

struct HookCase {
    const char* keys;
    bool ends;
    // Stays 1 when the hook ends the form: neither field 0 nor Refresh_All_And_End moves the
    // current field.
    int current;
    const char* screen_b;
    int beeps;
};

TEST_F(Form, HookSwallowsMovesRefreshesAndEnds)
{
    const std::vector<HookCase> cases = {
        {"q", false, 1, "    ", 0},
        {"{F2}", false, 3, "    ", 1},      // moved, then F2 itself is an unknown key
        {"{F3}", true, 1, "    ", 0},
        {"{F4}", false, 1, "    ", 1},
        {"{F5}", false, 1, "NEW", 0},
        {"{F6}", true, 1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Three_Fields();
        Set_Key_Hook(Swallow_Or_Jump);
        // Beeps add up over the cases of the loop, so each case counts from here.
        int beeps = Beep_Count();
        Type(c.keys);
        RunResult r = ::Run([] { Run_Form(1); });
        EXPECT_EQ(r.Returned, c.ends);
        EXPECT_EQ(Active_Input_Table().Current, c.current);
        if (std::string(c.screen_b) == "NEW") {
            EXPECT_EQ(Screen_Text(20, 6, 3), "NEW");
        }
        EXPECT_EQ(Beep_Count() - beeps, c.beeps);
        EXPECT_EQ(Screen_Text(20, 5, 1), "\u00B7");   // field 1 never typed into
    }
    // Three_Fields clears C at the start of each case, so this holds only while the {F6} case is
    // the last one in the table.
    EXPECT_EQ(C, "END");
}

// ---- erase all ----

TEST_F(Form, AltEAskedAndAnswered)
{
    // Only Y and y erase. {Esc} answers the question and not the form, which is still open when
    // the script runs out.
    for (const char* answer : {"n", "{Esc}", "Y", "y"}) {
        SCOPED_TRACE(answer);
        bool yes = answer[0] == 'Y' || answer[0] == 'y';
        // Set again in every round, because a round answered with yes empties all three variables.
        A = "one";
        B = "two";
        M = Real48_From_Double(5.5);
        Reset_Form_Engine();
        Create_Fields(3);
        Add_Field(1, 3, 2, 3, 2, 20, 5);
        Add_Field(2, 1, 3, 1, 3, 20, 6);
        Add_Field(3, 2, 1, 2, 1, 20, 7);
        Bind_Text_Field(1, A, "****");
        Bind_Text_Field(2, B, "****");
        Bind_Decimal_Field(3, M, "###.##", Real48{}, Real48{});
        Set_Message_Row(21);
        // Starts the row blank, so the 80 blanks expected at the end show that the question was
        // taken away.
        Clear_Row(21, 7, 0);
        int beeps = Beep_Count();
        // Moves to field 3 first, so the two outcomes differ: yes goes back to field 1 and no
        // stays in 3.
        Type(std::string("{Down}{Down}{Alt-E}") + answer);
        RunResult r = ::Run([] { Run_Form(1); });
        EXPECT_TRUE(r.Script_Ran_Out);
        // The same single beep whichever answer is given.
        EXPECT_EQ(Beep_Count() - beeps, 1);
        EXPECT_EQ(A, yes ? "" : "one");
        EXPECT_EQ(B, yes ? "" : "two");
        EXPECT_NEAR(Real48_To_Double(M), yes ? 0.0 : 5.5, 1e-9);
        EXPECT_EQ(Active_Input_Table().Current, yes ? 1 : 3);
        EXPECT_EQ(Row_Text(21), std::string(80, ' '));   // the question is gone again
    }
}

TEST_F(Form, AltEQuestionOnTheMessageRow)
{
    Three_Fields();
    Set_Message_Row(21);
    Type("{Alt-E}");
    ::Run([] { Run_Form(1); });
    std::string q = "Erase all entries!  Are you sure? (Y/N)";
    // The question has 39 characters, so it is centred from (80 - 39) / 2 + 1 = 21.
    EXPECT_EQ(Screen_Text((80 - static_cast<int>(q.size())) / 2 + 1, 21, static_cast<int>(q.size())), q);
    EXPECT_EQ(Fg_At(1, 21), 14);
    EXPECT_EQ(Bg_At(1, 21), 4);
}

// ---- insert mode and the cursor shape ----

bool Block_Cursor()
{
    int c, r, top, bottom;
    Read_Cursor(c, r, top, bottom);
    return top == 0 && bottom != 0;
}

TEST_F(Form, InsSwitchesTheShapeAtOnceAndLastsIntoTheNextRun)
{
    Three_Fields();
    // An empty script stops the run at its first wait for a key, with the form drawn and the
    // cursor set.
    Type("");
    ::Run([] { Run_Form(1); });
    EXPECT_FALSE(Block_Cursor());
    Type("{Ins}");
    ::Run([] { Run_Form(1); });
    EXPECT_TRUE(Block_Cursor());
    // overwrite lasts across fields and into the next run of the same table
    Type("{Down}x{F10}");
    ::Run([] { Run_Form(1); });
    Type("");
    ::Run([] { Run_Form(2); });
    EXPECT_TRUE(Block_Cursor());
    // The block shape goes with overwriting, that is, with Insert_Mode off.
    EXPECT_FALSE(Active_Input_Table().Insert_Mode);
}

TEST_F(Form, SecondRunKeepsTheTextsOnTheScreen)
{
    Three_Fields();
    Type("ab{Down}cd{F10}");
    ::Run([] { Run_Form(1); });
    // Changed while no form is running: the next run still shows the old text and two empty slots,
    // since Run_Form does not read the variables again. The refresh codes of the key hook do.
    A = "changed";
    Type("");
    ::Run([] { Run_Form(1); });
    EXPECT_EQ(Screen_Text(20, 5, 4), "ab\u00B7\u00B7");
}

TEST_F(Form, SecondRunDrawsTheLastFieldIdleAndTakesItsMessageAway)
{
    // Column 0 centres a message from (80 - length) / 2: the third has 15 characters and starts at
    // column 32, the second has 5 and starts at 37.
    Three_Fields();
    Add_Message(1, 0, 20, " First field message here ");
    Add_Message(2, 0, 20, " Two ");
    Add_Message(3, 0, 20, " Third message ");
    // A row of z tells the text put back under a message from blanks, which an empty row could not
    // do.
    Put_Text(1, 20, 3, 0, std::string(80, 'z'));
    Type("{Down}{Down}{F10}");
    ::Run([] { Run_Form(1); });
    ASSERT_EQ(Attr_At(20, 7), 15 + 16 * 1);   // the last field keeps its look when the run ends
    ASSERT_EQ(Screen_Text(32, 20, 15), " Third message ");
    Type("{Down}");
    RunResult r = ::Run([] { Run_Form(1); });
    ASSERT_TRUE(r.Script_Ran_Out);
    // The first message covers columns 27 to 52, so any rest of it, or of the third, would show on
    // both sides of " Two ".
    EXPECT_EQ(Row_Text(20), std::string(36, 'z') + " Two " + std::string(39, 'z'));
    EXPECT_EQ(Attr_At(20, 5), 1 + 16 * 7);
    EXPECT_EQ(Attr_At(20, 6), 15 + 16 * 1);
    EXPECT_EQ(Attr_At(20, 7), 1 + 16 * 7);
}

// ---- set-up details ----

TEST_F(Form, AddFieldLinkAboveNKeepsTheOldLink)
{
    Reset_Form_Engine();
    Create_Fields(6);
    Add_Field(1, 2, 3, 4, 5, 10, 5);
    // With six fields, the up and left links of 9 are ignored and the old 2 and 4 stay. The links
    // 6 and 0 are taken, 0 being the link that ends the form.
    Add_Field(1, 9, 6, 9, 0, 10, 5);
    const InputField& f = Active_Input_Table().Fields[0];
    EXPECT_EQ(f.Up, 2);
    EXPECT_EQ(f.Down, 6);
    EXPECT_EQ(f.Left, 4);
    EXPECT_EQ(f.Right, 0);
}

TEST_F(Form, DecimalBindingRules)
{
    struct Case {
        const char* picture;
        double lo, hi;
        // Places after the point in the picture, 0 when it ends in a point and -1 when it has
        // none.
        int decimals;
        bool right;
        double min, max;
        // The # signs without the point: "######.##" gives 6 + 2 = 8. An empty picture gives 12.
        int slots;
    };
    const std::vector<Case> cases = {
        {"######.##", 0, 0, 2, true, -1.7e37, 1.7e37, 8},
        {"####.", 0, 0, 0, false, -1.7e37, 1.7e37, 4},
        {"###", 0, 0, -1, false, -1.7e37, 1.7e37, 3},
        {"", 0, 0, -1, false, -1.7e37, 1.7e37, 12},
        {"##.#", 1, 50, 1, true, 1, 50, 3},
        {"##.#", 5, 0, 1, true, 5, 1.7e37, 3},          // maximum 0: no upper limit
        {"##.#", 60, 50, 1, true, 60, 1.7e37, 3},       // maximum below the minimum: no upper limit
        {"##.#", -5, 0, 1, true, -5, 1.7e37, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.lo) + " " + std::to_string(c.hi));
        Reset_Form_Engine();
        Create_Fields(1);
        Bind_Decimal_Field(1, M, c.picture, Real48_From_Double(c.lo), Real48_From_Double(c.hi));
        const InputField& f = Active_Input_Table().Fields[0];
        EXPECT_EQ(f.Decimals, c.decimals);
        EXPECT_EQ(f.Right_Justified, c.right);
        EXPECT_EQ(f.Slots, c.slots);
        // Compares the ratio with 1, because a fixed tolerance means nothing near 1.7e37. No case
        // may expect a limit of 0 here, as it would be the divisor.
        EXPECT_NEAR(Real48_To_Double(f.Minimum) / c.min, 1.0, 1e-9);
        EXPECT_NEAR(Real48_To_Double(f.Maximum) / c.max, 1.0, 1e-9);
        // A picture with a point makes the field refuse some characters, even "####." with its 0
        // decimals; right justification needs at least one decimal.
        EXPECT_EQ(Set_Is_Restricted(f.Refused), c.decimals >= 0);
        // the options keep the money field right-justified and the point refused
        Set_Field_Options(1, 1, Unrestricted_Set(), Unrestricted_Set());
        EXPECT_EQ(f.Right_Justified, c.decimals >= 1);
        EXPECT_EQ(Set_Is_Restricted(f.Refused), c.decimals >= 0);
    }
}

TEST_F(Form, SecondBindingKeepsTheOptions)
{
    Reset_Form_Engine();
    Create_Fields(1);
    Bind_Text_Field(1, A, "###");
    // The options are bits. Bit 1, which lets a field stay empty, is left out, so the field is
    // required.
    Set_Field_Options(1, 8 | 4, Unrestricted_Set(), Unrestricted_Set());
    Bind_Text_Field(1, A, "####");
    const InputField& f = Active_Input_Table().Fields[0];
    EXPECT_TRUE(f.Clear_On_First_Key);
    EXPECT_TRUE(f.Right_Justified);
    EXPECT_FALSE(f.May_Be_Empty);
}

TEST_F(Form, AllowedCharactersBeepOutsideTheSet)
{
    Reset_Form_Engine();
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, 10, 5);
    A = "";
    Bind_Text_Field(1, A, "*****");
    CharSet digits;
    for (char c = '0'; c <= '9'; ++c) digits.set(static_cast<unsigned char>(c));
    CharSet no_five;
    no_five.set('5');
    Set_Field_Options(1, 1, digits, no_five);
    // After 1, a beeps and 5 is dropped silently. {Left} puts the cursor before the 1, 2 is
    // inserted there to give "21", Home beeps, and {F10} stores.
    Type("1a5{Left}2{Home}{F10}");
    RunResult r = ::Run([] { Run_Form(1); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(A, "21");   // "a" refused with a beep, "5" refused silently, Home refused with a beep
    EXPECT_EQ(Beep_Count(), 2);
}

struct RestrictedKeyCase {
    const char* keys;
    int ends_in;
    int beeps;
};

// With an allowed set, the editing and moving keys still work; every other key beeps, mouse moves included.
TEST_F(Form, AllowedSetLetsTheEditingKeysThrough)
{
    CharSet digits;
    for (char c = '0'; c <= '9'; ++c) digits.set(static_cast<unsigned char>(c));
    const std::vector<RestrictedKeyCase> cases = {
        {"{Enter}", 2, 0},     {"{Tab}", 2, 0},      {"{Ctrl-Right}", 2, 0}, {"{Down}", 2, 0},
        {"{Up}", 2, 0},        {"{Shift-Tab}", 2, 0}, {"{Ctrl-Left}", 2, 0},  {"{BS}{Del}{Left}{Right}", 1, 0},
        {"{Ins}{Alt-D}", 1, 0}, {"{Click}", 1, 1},    {"{MDown}", 1, 1},      {"{End}", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Reset_Form_Engine();
        Create_Fields(2);
        // All four links lead to field 2, so any moving key that is let through shows there,
        // whichever link it follows.
        Add_Field(1, 2, 2, 2, 2, 20, 5);
        Add_Field(2, 1, 1, 1, 1, 20, 6);
        A = "12";
        Bind_Text_Field(1, A, "*****");
        // Only field 1 gets the allowed set, so the beeps come from the field in which the script
        // starts.
        Set_Field_Options(1, 1, digits, Unrestricted_Set());
        Bind_Text_Field(2, B, "*****");
        int beeps = Beep_Count();
        Type(c.keys);
        RunResult r = ::Run([] { Run_Form(1); });
        EXPECT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Active_Input_Table().Current, c.ends_in);
        EXPECT_EQ(Beep_Count() - beeps, c.beeps);
    }
}

}  // namespace
