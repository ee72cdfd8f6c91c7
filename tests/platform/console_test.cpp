// The console: text at the cursor in the current colours, scrolling at the bottom, line input.
#include <string>

#include "harness.h"
#include "platform/console.h"
#include "platform/display.h"
#include "ui/keys.h"

namespace {

// Writes to the console and reads lines from scripted keys, then compares the screen cells,
// colours and cursor with what a text terminal would show. Output and echoed input share one
// cursor and one current colour pair, which are global, so SetUp puts them back before a test
// moves the cursor or picks its own. Reading runs inside ::Run, which tells a finished line from
// one still waiting when the keys end. The tests cover wrapping, scrolling, editing keys, giving
// up with Esc and the idle hook.
std::string Pad_Line(const std::string& text) { return text + std::string(4 - text.size(), ' '); }

class Console : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Display_Cursor = CursorRec{};
        Text_Color(7);
        Text_Background(0);
    }
    static void Expect_Cursor(int col, int row)
    {
        EXPECT_EQ(Display_Cursor.Col, col);
        EXPECT_EQ(Display_Cursor.Row, row);
    }
};

TEST_F(Console, ClearFillsTheScreenInTheCurrentColours)
{
    // Puts a character straight into the screen memory, so the clear has something to remove.
    Display_Cell(40, 12) = CellRec{'x', 7};
    Text_Color(14);
    Text_Background(1);
    Console_Goto(30, 9);
    Console_Clear();
    EXPECT_EQ(Char_At(40, 12), ' ');
    // The attribute is the text colour plus 16 times the background: 14 + 16 * 1 = 30.
    EXPECT_EQ(Attr_At(40, 12), 30);
    EXPECT_EQ(Attr_At(80, 25), 30);
    Expect_Cursor(1, 1);
}

TEST_F(Console, WriteGoesAtTheCursorAndMovesIt)
{
    Text_Color(15);
    Text_Background(4);
    Console_Goto(10, 5);
    Console_Write("Press <Enter>");
    EXPECT_EQ(Screen_Text(10, 5, 13), "Press <Enter>");
    EXPECT_EQ(Attr_At(10, 5), 79);
    // Thirteen characters from column 10 leave the cursor at 23.
    Expect_Cursor(23, 5);
    Console_Write_Line(" now");
    Expect_Cursor(1, 6);
    Console_Write_Line();
    Expect_Cursor(1, 7);
    Console_Goto(0, 3);   // off the screen: ignored
    Expect_Cursor(1, 7);
}

TEST_F(Console, WritingPastTheLastColumnWraps)
{
    Console_Goto(75, 2);
    // Columns 75 to 80 take six letters; the other two go to the start of row 3 and leave the
    // cursor at column 3.
    Console_Write("abcdefgh");
    EXPECT_EQ(Screen_Text(75, 2, 6), "abcdef");
    EXPECT_EQ(Screen_Text(1, 3, 2), "gh");
    Expect_Cursor(3, 3);
}

TEST_F(Console, TheBottomRowScrollsTheScreenUp)
{
    Text_Color(7);
    Text_Background(0);
    Console_Goto(1, 1);
    Console_Write("top");
    Console_Goto(1, 24);
    Console_Write("second last");
    Console_Goto(1, 25);
    // Changed before the scroll, because the new bottom row is filled in the colours current at
    // that moment.
    Text_Background(2);
    Console_Write_Line("last");
    Expect_Cursor(1, 25);
    // The scroll moves the rows up by one, so the text on row 1 is lost and row 24 moves to 23.
    EXPECT_EQ(Screen_Text(1, 1, 3), "   ");
    EXPECT_EQ(Screen_Text(1, 23, 11), "second last");
    EXPECT_EQ(Screen_Text(1, 24, 4), "last");
    EXPECT_EQ(Row_Text(25), std::string(80, ' '));
    EXPECT_EQ(Attr_At(1, 25), 7 + 16 * 2);

    Console_Write("x\r\ny");   // carriage return and line feed on the bottom row
    EXPECT_EQ(Screen_Text(1, 24, 1), "x");
    EXPECT_EQ(Screen_Text(1, 25, 1), "y");
}

TEST_F(Console, ReadLineEchoesAndEditsWithBackspace)
{
    Console_Goto(5, 10);
    // Backspace takes the c off both the line and the screen, and the d is written in its place.
    Type("abc{BS}d{Enter}");
    std::string line;
    EXPECT_TRUE(::Run([&] { line = Console_Read_Line(); }).Returned);
    EXPECT_EQ(line, "abd");
    EXPECT_EQ(Screen_Text(5, 10, 4), "abd ");
    Expect_Cursor(1, 11);
}

TEST_F(Console, ReadLineIgnoresWhatIsNoText)
{
    struct Case {
        const char* Keys;
        int Max;
        const char* Line;
    };
    // Backspace on an empty line, function keys, Tab and clicks add nothing, and letters beyond
    // Max are dropped while Enter still ends the line.
    const Case cases[] = {
        {"{BS}{BS}y{Enter}", 127, "y"},          {"{F1}{Up}{Tab}n{Enter}", 127, "n"},
        {"{Click}{RClick}Y{Enter}", 127, "Y"},    {"abcdef{Enter}", 3, "abc"},
        {"{Enter}", 127, ""},                     {"ab{BS}{BS}{BS}c{Enter}", 127, "c"},
    };
    for (const auto& c : cases) {
        // Also takes the cursor back to (1, 1), where the echo is then looked for.
        Console_Clear();
        Type(c.Keys);
        std::string line;
        EXPECT_TRUE(::Run([&] { line = Console_Read_Line(c.Max); }).Returned) << c.Keys;
        EXPECT_EQ(line, c.Line) << c.Keys;
        // Pad_Line fills up to four columns, so stray echo shows. Its text must not be longer than
        // four, since the pad count is unsigned.
        EXPECT_EQ(Screen_Text(1, 1, 4), Pad_Line(c.Line)) << c.Keys;
    }
}

TEST_F(Console, EscGivesTheLineUpAndTakesItsEchoAway)
{
    struct Case {
        const char* Keys;
        const char* Text;
        // Tells a line given up from an empty one, as both come back with empty text.
        bool Escaped;
    };
    const Case cases[] = {
        {"abc{Esc}", "", true},
        {"{Esc}", "", true},
        {"{Enter}", "", false},
        {"y{Enter}", "y", false},
    };
    for (const auto& c : cases) {
        Console_Clear();
        Console_Goto(5, 10);
        Type(c.Keys);
        Line_Answer answer{};
        EXPECT_TRUE(::Run([&] { answer = Console_Read_Answer(); }).Returned) << c.Keys;
        EXPECT_EQ(answer.Text, c.Text) << c.Keys;
        EXPECT_EQ(answer.Escaped, c.Escaped) << c.Keys;
        EXPECT_EQ(Screen_Text(5, 10, 3), Pad_Line(c.Text).substr(0, 3)) << c.Keys;
        // Esc moves on to the next row just as Enter does.
        Expect_Cursor(1, 11);
    }
}

int Idle_Calls = 0;
void Count_Idle() { ++Idle_Calls; }

TEST_F(Console, ReadLineDoesNotRunTheIdleHook)
{
    Set_Idle_Hook(Count_Idle);
    // The wait gives the hook time in which it would be called if line input ran it.
    Type("{Wait 5}ab{Enter}");
    std::string line;
    EXPECT_TRUE(::Run([&] { line = Console_Read_Line(); }).Returned);
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(Idle_Calls, 0);
}

TEST_F(Console, ReadLineWaitsForEnter)
{
    Console_Goto(1, 1);
    Type("abc");
    // Without Enter the read does not return, though the letters are already echoed.
    EXPECT_TRUE(::Run([] { Console_Read_Line(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(1, 1, 3), "abc");
}

}  // namespace
