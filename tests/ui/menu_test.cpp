// The menu engine: layout, prefixes, drawing and the key loop, checked on the screen and the result.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

// Runs menus with scripted keys and checks the pick and code they give back and the cells they
// draw. Plain_Menu fills a record, Run_Menu_With types the keys and runs the menu, and
// Find_On_Screen locates the result. An empty script leaves the menu drawn and waiting, which is
// how the layout is examined. Fill_Pattern and Snapshot show which cells a menu left untouched. A
// menu that is not a popup stays on the screen, so a test that searches the screen after several
// runs may have to clear it between them.
class Menu : public Headless {};

std::string Two_Digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Topics "T01", "T02", ...: short, distinct, easy to find on the screen.
MenuRec Plain_Menu(int picks)
{
    MenuRec m;
    // Must come first: Init_Menu empties the topics and sets Total_Picks to 0.
    Init_Menu(m);
    m.Total_Picks = static_cast<int16_t>(picks);
    // Picks are numbered from 1, and so are the entries of Topic.
    for (int i = 1; i <= picks; ++i) m.Topic[i] = "T" + Two_Digits(i);
    return m;
}

struct Outcome {
    int16_t Choice = 0;
    // Starts at a value no test expects, so a menu that never sets its code is noticed.
    int16_t Code = -1;
    RunResult Result;
};

Outcome Run_Menu_With(const MenuRec& m, const std::string& keys, int start, bool popup = false)
{
    Type(keys);
    Outcome o;
    // Goes in as the pick highlighted first and comes back as the pick chosen, through the same
    // reference.
    o.Choice = static_cast<int16_t>(start);
    o.Result = ::Run([&] { Run_Menu(m, popup, o.Choice, o.Code); });
    return o;
}

// First cell (col, row) where the UTF-8 text appears on the screen; (0, 0) when it does not.
std::pair<int, int> Find_On_Screen(const std::string& text)
{
    for (int r = 1; r <= 25; ++r) {
        std::string row = Row_Text(r);
        auto at = row.find(text);
        if (at == std::string::npos) continue;
        std::string before = row.substr(0, at);
        int col = 1;
        // Counts characters and not bytes: bytes of the form 10xxxxxx continue a character. "│ "
        // before the text is four bytes but two cells, so the text starts at column 3.
        for (unsigned char ch : before)
            if ((ch & 0xC0) != 0x80) ++col;
        return {col, r};
    }
    return {0, 0};
}

// Neighbouring cells get different letters and attributes, so a cell that was moved or overwritten
// shows. Cell (1, 1) gets 'a' + 2 = 'c' and attribute 4. Only small letters are used, so the
// pattern cannot be taken for a topic, a blank or a frame.
void Fill_Pattern()
{
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            Display_Cell(c, r) = CellRec{static_cast<uint8_t>('a' + (r + c) % 26), static_cast<uint8_t>((r * 3 + c) % 256)};
}

// Holds two bytes for each cell, row by row: the character of (c, r) is at ((r - 1) * 80 + c - 1)
// * 2 and its attribute follows, 4000 bytes in all.
std::vector<uint8_t> Snapshot()
{
    std::vector<uint8_t> s;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            s.push_back(Char_At(c, r));
            s.push_back(Attr_At(c, r));
        }
    return s;
}

struct Key_Case {
    const char* Name;
    int Picks;
    int Per_Line;
    // 1 gives digits, 2 letters, 3 function keys and 4 a hot letter within the topic; 0 gives no
    // prefix.
    int Prefix;
    int Allow_Esc;
    int Start;
    const char* Keys;
    int Choice;
    // 0 when a pick was chosen, 1 when the menu was left with Esc or the right button.
    int Code;
};

TEST_F(Menu, AClickOnAPickChoosesItAndOneOutsideActsAsEnter)
{
    MenuRec m = Plain_Menu(5);
    m.Prefix_Style = 2;
    // Draws the menu once to find where its picks and frame are.
    Outcome probe = Run_Menu_With(m, "", 1);
    ASSERT_TRUE(probe.Result.Script_Ran_Out);
    auto [col4, row4] = Find_On_Screen("D T04");
    ASSERT_GT(col4, 0) << Screen_Dump();
    // The bar on top of the menu: four picks up and one line of frame.
    const int frame_col = col4, frame_row = row4 - 5;
    struct Case {
        const char* Name;
        std::string Keys;
        int Choice;
    };
    // The two cases with {Down} highlight pick 2 first, so a result of 2 shows that the click
    // acted as Enter. The click on the frame must do nothing at all, so an {Enter} follows to end
    // the menu on pick 1.
    const Case cases[] = {
        {"the fourth pick", "{Click " + std::to_string(col4 + 2) + "," + std::to_string(row4) + "}", 4},
        {"the marker cell left of a pick", "{Click " + std::to_string(col4 - 1) + "," + std::to_string(row4) + "}", 4},
        {"outside the menu: the highlighted pick", "{Down}{Click 79,24}", 2},
        {"without a pointer cell: the highlighted pick", "{Down}{Click}", 2},
        {"on the frame: nothing", "{Click " + std::to_string(frame_col) + "," + std::to_string(frame_row) + "}{Enter}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Outcome o = Run_Menu_With(m, c.Keys, 1);
        ASSERT_TRUE(o.Result.Returned) << Screen_Dump();
        EXPECT_EQ(o.Choice, c.Choice);
        EXPECT_EQ(o.Code, 0);
    }
}

TEST_F(Menu, KeysMoveTheHighlightAndChoose)
{
    // With two columns the six picks stand as 1 2, 3 4, 5 6. Down from the foot of a column goes
    // to the top of the next, so 5 leads to 2 and 6 to 1, and Up runs the same path backwards.
    // Mouse movements stop at the edges where the arrow keys wrap. A key that should be ignored is
    // followed by {Enter}, which shows that the highlight has not moved.
    const Key_Case cases[] = {
        {"one column: Down on the last goes to the first", 5, 1, 2, 1, 5, "{Down}{Enter}", 1, 0},
        {"one column: Up on the first goes to the last", 5, 1, 2, 1, 1, "{Up}{Enter}", 5, 0},
        {"Down twice", 5, 1, 2, 1, 1, "{Down}{Down}{Enter}", 3, 0},
        {"End", 5, 1, 2, 1, 2, "{End}{Enter}", 5, 0},
        {"Home", 5, 1, 2, 1, 4, "{Home}{Enter}", 1, 0},
        {"Left from the first wraps", 5, 1, 2, 1, 1, "{Left}{Enter}", 5, 0},
        {"Right from the last wraps", 5, 1, 2, 1, 5, "{Right}{Enter}", 1, 0},
        {"Space moves on", 5, 1, 2, 1, 2, "{Space}{Enter}", 3, 0},
        {"mouse down stops at the last", 5, 1, 2, 1, 5, "{MDown}{Enter}", 5, 0},
        {"mouse up stops at the first", 5, 1, 2, 1, 1, "{MUp}{Enter}", 1, 0},
        {"mouse down", 5, 1, 2, 1, 2, "{MDown}{Enter}", 3, 0},
        {"mouse up", 5, 1, 2, 1, 3, "{MUp}{Enter}", 2, 0},
        {"left click chooses", 5, 1, 2, 1, 3, "{Click}", 3, 0},
        {"Esc leaves with code 1", 5, 1, 2, 1, 3, "{Esc}", 3, 1},
        {"right click leaves with code 1", 5, 1, 2, 1, 2, "{RClick}", 2, 1},
        {"without Allow_Esc, Esc goes to the last pick", 5, 1, 2, 0, 2, "{Esc}{Enter}", 5, 0},
        {"without Allow_Esc, right click goes to the last pick", 5, 1, 2, 0, 2, "{RClick}{Enter}", 5, 0},
        {"two columns: Down on 5 goes to 2", 6, 2, 2, 1, 5, "{Down}{Enter}", 2, 0},
        {"two columns: Up on 1 goes to 6", 6, 2, 2, 1, 1, "{Up}{Enter}", 6, 0},
        {"two columns: Down on 1 goes to 3", 6, 2, 2, 1, 1, "{Down}{Enter}", 3, 0},
        {"two columns: Down on 6 goes to 1", 6, 2, 2, 1, 6, "{Down}{Enter}", 1, 0},
        {"two columns: Up on 4 goes to 2", 6, 2, 2, 1, 4, "{Up}{Enter}", 2, 0},
        {"two columns: mouse left in the first column stays", 6, 2, 2, 1, 3, "{MLeft}{Enter}", 3, 0},
        {"two columns: mouse left", 6, 2, 2, 1, 4, "{MLeft}{Enter}", 3, 0},
        {"two columns: mouse right", 6, 2, 2, 1, 1, "{MRight}{Enter}", 2, 0},
        {"two columns: mouse right in the last column stays", 6, 2, 2, 1, 2, "{MRight}{Enter}", 2, 0},
        {"letters: c chooses pick 3", 13, 1, 2, 1, 1, "c", 3, 0},
        {"letters: C chooses pick 3", 13, 1, 2, 1, 1, "C", 3, 0},
        {"letters: M chooses the last", 13, 1, 2, 1, 1, "m", 13, 0},
        {"letters: a letter past the last pick is ignored", 13, 1, 2, 1, 2, "n{Enter}", 2, 0},
        {"letters: digits are ignored", 13, 1, 2, 1, 2, "3{Enter}", 2, 0},
        {"ten picks: F7 chooses 7", 10, 1, 1, 1, 1, "{F7}", 7, 0},
        {"ten picks: F10 chooses 10", 10, 1, 1, 1, 1, "{F10}", 10, 0},
        {"ten picks: digit 4 chooses 4", 10, 1, 1, 1, 1, "4", 4, 0},
        {"ten picks: digit 0 is ignored", 10, 1, 1, 1, 2, "0{Enter}", 2, 0},
        {"digits: 9 of 9", 9, 1, 1, 1, 1, "9", 9, 0},
        {"digits: F-keys are ignored", 9, 1, 1, 1, 1, "{F2}{Enter}", 1, 0},
        {"digits: a digit past the last pick is ignored", 4, 1, 1, 1, 2, "7{Enter}", 2, 0},
        {"function keys: F9 of 9", 9, 1, 3, 1, 1, "{F9}", 9, 0},
        {"function keys: digits too", 9, 1, 3, 1, 1, "5", 5, 0},
        {"function keys: F5 of 4 is ignored", 4, 1, 3, 1, 1, "{F5}{Enter}", 1, 0},
        {"27 picks: letters do nothing", 27, 2, 2, 1, 2, "a{Enter}", 2, 0},
        {"other keys do nothing", 5, 1, 2, 1, 2, "{F1}{Tab}{PgDn}{Del}{Enter}", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case that ends before its script does must not leave keys for the next one.
        Keys_Clear();
        MenuRec m = Plain_Menu(c.Picks);
        m.Picks_Per_Line = static_cast<uint8_t>(c.Per_Line);
        m.Prefix_Style = static_cast<uint8_t>(c.Prefix);
        m.Allow_Esc = static_cast<uint8_t>(c.Allow_Esc);
        Outcome o = Run_Menu_With(m, c.Keys, c.Start);
        EXPECT_TRUE(o.Result.Returned);
        EXPECT_EQ(o.Choice, c.Choice);
        EXPECT_EQ(o.Code, c.Code);
    }
}

TEST_F(Menu, HotLetterSearchStartsAtTheCurrentPick)
{
    MenuRec m;
    Init_Menu(m);
    // The hot letter is the first capital of a topic, so "gamma Ray" answers to r and not to g.
    m.Prefix_Style = 4;
    m.Total_Picks = 4;
    m.Topic[1] = "Alpha";
    m.Topic[2] = "Beta";
    m.Topic[3] = "Also";
    m.Topic[4] = "gamma Ray";
    struct Case {
        int Start;
        const char* Keys;
        int Choice;
    };
    // The search includes the current pick and wraps: a from 1 stays on Alpha, from 2 finds Also,
    // and from 4 comes round to Alpha. g matches nothing, so {Enter} chooses pick 1.
    const Case cases[] = {{1, "a", 1}, {2, "a", 3}, {4, "a", 1}, {3, "b", 2}, {1, "r", 4}, {1, "g{Enter}", 1}};
    for (const auto& c : cases) {
        Outcome o = Run_Menu_With(m, c.Keys, c.Start);
        EXPECT_EQ(o.Choice, c.Choice) << c.Keys << " from " << c.Start;
        EXPECT_EQ(o.Code, 0);
    }
    // The hot letter of a normal pick stands out in the highlight colour.
    Run_Menu_With(m, "", 1);
    auto [col, row] = Find_On_Screen("gamma Ray");
    ASSERT_NE(row, 0);
    // The R is the seventh character, six cells after the g. Pick 1 holds the highlight, so the
    // letter has the highlight foreground on the normal background.
    EXPECT_EQ(Fg_At(col + 6, row), m.High_Fg);
    EXPECT_EQ(Bg_At(col + 6, row), m.Low_Bg);
    EXPECT_EQ(Fg_At(col, row), m.Low_Fg);
}

TEST_F(Menu, TenPicksWithDigitsShowFunctionKeyPrefixes)
{
    MenuRec m = Plain_Menu(10);
    m.Box_Style = 1;
    EXPECT_TRUE(Run_Menu_With(m, "", 1).Result.Script_Ran_Out);
    // No single digit can stand for 10, so ten picks change to function keys. The short names are
    // padded to the width of "F10".
    for (int i = 1; i <= 9; ++i) EXPECT_NE(Find_On_Screen("F" + std::to_string(i) + "  T0" + std::to_string(i)).second, 0) << i;
    EXPECT_NE(Find_On_Screen("F10 T10").second, 0);
}

TEST_F(Menu, ThirteenPicksShowLetterPrefixes)
{
    MenuRec m = Plain_Menu(13);
    m.Prefix_Style = 2;
    EXPECT_TRUE(Run_Menu_With(m, "", 1).Result.Script_Ran_Out);
    const char* letters = "ABCDEFGHIJKLM";
    for (int i = 1; i <= 13; ++i)
        EXPECT_NE(Find_On_Screen(std::string(1, letters[i - 1]) + " T" + Two_Digits(i)).second, 0) << i;
    // M is the thirteenth letter, so no N may appear as a prefix.
    EXPECT_EQ(Find_On_Screen("N ").second, 0);
}

TEST_F(Menu, TwentySevenPicksShowNoPrefixes)
{
    MenuRec m = Plain_Menu(27);
    // Three to a line makes nine lines; in a single column, 27 picks would not fit on the 25 rows.
    m.Picks_Per_Line = 3;
    m.Prefix_Style = 2;
    EXPECT_TRUE(Run_Menu_With(m, "", 1).Result.Script_Ran_Out);
    for (int i = 1; i <= 27; ++i) {
        auto [col, row] = Find_On_Screen("T" + Two_Digits(i));
        ASSERT_NE(row, 0) << i;
        // The cell before the topic holds the marker or a blank. With prefixes on, the marker
        // would stand further left, before the letter.
        EXPECT_EQ(Screen_Text(col - 1, row, 1), i == 1 ? "►" : " ") << i;
    }
}

TEST_F(Menu, CentredMenuGeometryAndColours)
{
    MenuRec m;
    Init_Menu(m);
    m.Total_Picks = 3;
    // Nineteen letters and a digit, so each pick is 20 characters wide and can be told from the
    // others.
    for (int i = 1; i <= 3; ++i) m.Topic[i] = std::string(19, static_cast<char>('a' + i - 1)) + std::to_string(i);
    m.Prefix_Style = 0;
    m.Gap = 2;
    m.Box_Style = 1;
    m.High_Fg = 15, m.High_Bg = 4, m.Low_Fg = 3, m.Low_Bg = 0, m.Box_Fg = 14;
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    EXPECT_TRUE(Run_Menu_With(m, "", 2).Result.Script_Ran_Out);

    // Width 2 x 2 + 21 + 2 = 27 from column 26: the frame's corners stand at 26 and 26 + 27.
    EXPECT_EQ(Screen_Text(26, 11, 1), "┌");
    EXPECT_EQ(Screen_Text(53, 11, 1), "┐");
    EXPECT_EQ(Screen_Text(26, 15, 1), "└");
    EXPECT_EQ(Screen_Text(53, 15, 1), "┘");
    for (int c = 27; c <= 52; ++c) EXPECT_EQ(Screen_Text(c, 11, 1), "─") << c;
    EXPECT_EQ(Attr_At(26, 11), 14);
    // picks from column 30 on rows 12 to 14, the second highlighted with its marker
    EXPECT_EQ(Screen_Text(30, 12, 20), std::string(19, 'a') + "1");
    EXPECT_EQ(Screen_Text(30, 13, 20), std::string(19, 'b') + "2");
    EXPECT_EQ(Screen_Text(30, 14, 20), std::string(19, 'c') + "3");
    EXPECT_EQ(Screen_Text(29, 13, 1), "►");
    // The marker takes the frame's foreground on the highlight's background, 14 + 64 = 78, while
    // the pick beside it is 15 + 64 = 79.
    EXPECT_EQ(Attr_At(29, 13), 14 + 16 * 4);
    EXPECT_EQ(Attr_At(30, 13), 15 + 16 * 4);
    EXPECT_EQ(Attr_At(49, 13), 15 + 16 * 4);
    EXPECT_EQ(Screen_Text(29, 12, 1), " ");
    EXPECT_EQ(Attr_At(30, 12), 3);
    EXPECT_EQ(Attr_At(50, 12), 3);
    EXPECT_EQ(Screen_Text(50, 12, 3), "   ");
    // nothing outside the menu area is touched
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // The menu's own area: three picks and two frame rows, from corner to corner. Five
            // rows centred on 25 start at (25 - 5) / 2 + 1 = 11.
            if (r >= 11 && r <= 15 && c >= 26 && c <= 53) continue;
            size_t i = static_cast<size_t>(((r - 1) * 80 + (c - 1)) * 2);
            ASSERT_EQ(Char_At(c, r), before[i]) << c << "," << r;
            ASSERT_EQ(Attr_At(c, r), before[i + 1]) << c << "," << r;
        }
}

TEST_F(Menu, FramedMenuWithATitleAtAFixedPlace)
{
    const char* topics[] = {" Transaction Menu", " Reports Menu", " ───────────────────────────────── ",
                            " Miscellaneous Features Menu", " Transaction Maintenance Menu", " Help Screen",
                            " ───────────────────────────────── ", " SetUp Menu", " Customers/Suppliers/Accounts Menu",
                            " Sort Files Menu", " Users Manual - Documentation", " Quit/Return to DOS"};
    MenuRec m;
    Init_Menu(m);
    m.Title_Line2 = "Main Menu";
    // The screen holds one code page 437 byte for each cell, so the UTF-8 rules must be converted
    // or they would take three cells for each line character.
    for (int i = 0; i < 12; ++i) m.Topic[i + 1] = Cp437(topics[i]);
    m.Total_Picks = 12;
    m.Prefix_Style = 2;
    // A set column and row pin the top left corner there; left at 0, they have the menu centred.
    m.Left_Col = 2;
    m.Top_Row = 7;
    m.Box_Style = 4;
    m.Gap = 2;
    m.High_Fg = 15, m.High_Bg = 4, m.Low_Fg = 3, m.Low_Bg = 0, m.Box_Fg = 14;
    Outcome o = Run_Menu_With(m, "c", 12);
    EXPECT_EQ(o.Choice, 3);   // a separator is an ordinary pick
    EXPECT_EQ(o.Code, 0);

    // The menu of the run before is still on the screen and would satisfy the checks below by
    // itself.
    Display_Clear(7);
    EXPECT_TRUE(Run_Menu_With(m, "", 12).Result.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(2, 7, 1), "╒");
    EXPECT_EQ(Screen_Text(46, 7, 1), "╕");
    EXPECT_EQ(Screen_Text(2, 23, 1), "╘");
    EXPECT_EQ(Screen_Text(46, 23, 1), "╛");
    // Centred between the side lines: 43 cells from column 3, so (43 - 9) / 2 = 17 cells further,
    // at column 20.
    EXPECT_EQ(Screen_Text(20, 8, 9), "Main Menu");
    EXPECT_EQ(Attr_At(20, 8), 15);
    EXPECT_EQ(Screen_Text(3, 9, 43), std::string(43, ' '));
    // The two blanks are the one after the prefix and the one that begins the topic.
    EXPECT_EQ(Screen_Text(6, 10, 19), "A  Transaction Menu");
    EXPECT_EQ(Screen_Text(6, 12, 6), "C  ───");
    EXPECT_EQ(Screen_Text(6, 21, 21), "L  Quit/Return to DOS");
    EXPECT_EQ(Screen_Text(5, 21, 1), "►");
    EXPECT_EQ(Attr_At(6, 21), 15 + 16 * 4);
    EXPECT_EQ(Attr_At(42, 21), 15 + 16 * 4);   // the highlight covers the padded width
    EXPECT_EQ(Attr_At(6, 10), 3);
}

TEST_F(Menu, BarStyleDrawsItsRulesAndAShadow)
{
    MenuRec m = Plain_Menu(3);   // style 5, gap 5, digits, centred
    m.Title_Line1 = "Ledgerly";
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    EXPECT_TRUE(Run_Menu_With(m, "", 1).Result.Script_Ran_Out);
    // "1 T01": width 2 x 5 + 6 + 1 = 17 from column 31, right edge 48; 9 rows from row 9.
    auto [col, row] = Find_On_Screen("1 T01");
    // Frame column 31, then the gap of 5 and the marker cell, so 31 + 1 + 5 + 1 = 38.
    EXPECT_EQ(col, 38);
    EXPECT_EQ(row, 13);
    EXPECT_EQ(Screen_Text(31, 9, 18), "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(Attr_At(31, 9), 12 + 16 * 1);
    EXPECT_EQ(Screen_Text(31, 11, 18), "──────────────────");
    // The title is centred over the 18 columns of the bar: 31 + (18 - 8) / 2 = 36.
    EXPECT_EQ(Screen_Text(36, 10, 8), "Ledgerly");
    EXPECT_EQ(Attr_At(36, 10), 15 + 16 * 1);
    // The shadow lies one column to the left and one row down: it starts on row 10, not on row 9,
    // and runs along row 17 as far as column 46.
    for (int r = 10; r <= 17; ++r) {
        EXPECT_EQ(Char_At(30, r), ' ') << r;
        EXPECT_EQ(Attr_At(30, r), 7) << r;
    }
    EXPECT_EQ(Screen_Text(31, 17, 16), std::string(16, ' '));
    EXPECT_EQ(Attr_At(46, 17), 7);
    // Column 47 is the first cell past the end of the shadow, and the check after it looks at the
    // cell above the shadow's start; both keep the pattern.
    EXPECT_EQ(Char_At(47, 17), before[((17 - 1) * 80 + 46) * 2]);
    EXPECT_EQ(Char_At(30, 9), before[((9 - 1) * 80 + 29) * 2]);
}

TEST_F(Menu, AFrameStyleAboveNineDrawsNoFrame)
{
    MenuRec m = Plain_Menu(3);
    m.Box_Style = 12;
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    EXPECT_TRUE(Run_Menu_With(m, "", 1).Result.Script_Ran_Out);
    // "1 T01": 16 wide from column 32, three rows from row 12, no border rows
    EXPECT_EQ(Find_On_Screen("1 T01"), std::make_pair(38, 12));
    EXPECT_EQ(Find_On_Screen("3 T03"), std::make_pair(38, 14));
    EXPECT_EQ(Screen_Text(32, 12, 6), "     ►");
    // The cells just above, below and to the left must still hold the pattern.
    EXPECT_EQ(Char_At(32, 11), before[((11 - 1) * 80 + 31) * 2]);
    EXPECT_EQ(Char_At(32, 15), before[((15 - 1) * 80 + 31) * 2]);
    EXPECT_EQ(Char_At(31, 12), before[((12 - 1) * 80 + 30) * 2]);
}

TEST_F(Menu, KeyHookSeesEveryKeyAndCanEndTheMenu)
{
    // Static, so the hook can reach it without capturing anything; it is cleared because it would
    // keep its contents if the test were repeated.
    static std::vector<int> seen;
    seen.clear();
    MenuRec m = Plain_Menu(5);
    m.Key_Hook = [](KeyCode& key, int16_t choice, int16_t& exit_code) {
        // Packs the key and the highlighted pick into one number, which stays readable while picks
        // are below 100. The hook runs before the menu acts, so {Down} is seen with pick 1 and q
        // with pick 2.
        seen.push_back(key * 100 + choice);
        if (key == 'q') {
            key = 0;
            // An exit code set by the hook ends the menu and comes back as its code, with the
            // highlighted pick as the choice.
            exit_code = 7;
        }
        if (key == 'x') key = Key::Enter;
    };
    Outcome o = Run_Menu_With(m, "{Down}q", 1);
    EXPECT_EQ(o.Choice, 2);
    EXPECT_EQ(o.Code, 7);
    EXPECT_EQ(seen, (std::vector<int>{Key::Down * 100 + 1, 'q' * 100 + 2}));

    o = Run_Menu_With(m, "{Down}{Down}x", 1);
    EXPECT_EQ(o.Choice, 3);
    EXPECT_EQ(o.Code, 0);
}

TEST_F(Menu, PopupMenuRestoresTheScreenAndTheCursor)
{
    Fill_Pattern();
    Goto_Cell(10, 20);
    Cursor_Underline();
    std::vector<uint8_t> before = Snapshot();
    MenuRec m = Plain_Menu(4);
    m.Box_Style = 7;

    EXPECT_TRUE(Run_Menu_With(m, "", 1, true).Result.Script_Ran_Out);
    EXPECT_NE(Find_On_Screen("1 T01").second, 0);
    // The script ran out inside the menu, so its popup is still open and the cursor is still
    // hidden.
    EXPECT_EQ(Popups_Open(), 1);
    EXPECT_EQ(Display_Cursor.Top, 0);   // hidden while the menu waits
    EXPECT_EQ(Display_Cursor.Bottom, 0);
    EXPECT_EQ(Mouse_Step_X, 2);

    // Forgets the popup left open by the first run. The pattern and cursor are then set up again
    // as they were, so the first snapshot still serves for the comparison.
    Window_Kit_Init();
    Fill_Pattern();
    Goto_Cell(10, 20);
    Cursor_Underline();
    Outcome o = Run_Menu_With(m, "{Down}{Enter}", 1, true);
    EXPECT_EQ(o.Choice, 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_EQ(Display_Cursor.Col, 10);
    EXPECT_EQ(Display_Cursor.Row, 20);
    EXPECT_EQ(Display_Cursor.Top, 6);
    EXPECT_EQ(Display_Cursor.Bottom, 7);
}

TEST_F(Menu, NonPopupMenuStaysOnTheScreenAndGivesTheCursorShapeBack)
{
    Cursor_Block();
    MenuRec m = Plain_Menu(4);
    Outcome o = Run_Menu_With(m, "{Enter}", 1);
    EXPECT_EQ(o.Choice, 1);
    EXPECT_NE(Find_On_Screen("1 T01").second, 0);
    EXPECT_EQ(Display_Cursor.Top, 0);
    EXPECT_EQ(Display_Cursor.Bottom, 7);
}

TEST_F(Menu, AMenuTooTallForTheScreenLosesItsLastPicks)
{
    // 0 has the menu centred and 4 asks for row 4; in both cases it is too tall and is moved up to
    // row 1. The two frame rows leave 25 - 2 = 23 rows, so picks 24 to 30 cannot be reached.
    for (int top : {0, 4}) {
        SCOPED_TRACE(top);
        Display_Clear(7);
        MenuRec m = Plain_Menu(30);   // no prefixes above 26 picks
        m.Box_Style = 1;
        m.Gap = 2;
        m.Top_Row = static_cast<uint8_t>(top);
        Outcome o = Run_Menu_With(m, "{End}{Enter}", 1);
        EXPECT_EQ(o.Choice, 23);
        EXPECT_EQ(Find_On_Screen("T24").second, 0);
        EXPECT_EQ(Find_On_Screen("T01").second, 2);
        EXPECT_EQ(Find_On_Screen("T23").second, 24);
        EXPECT_EQ(Find_On_Screen("┌").second, 1);
        EXPECT_EQ(Find_On_Screen("└").second, 25);

        // Up wraps to pick 23, the last one shown, and not to pick 30.
        o = Run_Menu_With(m, "{Up}{Enter}", 1);
        EXPECT_EQ(o.Choice, 23);
        o = Run_Menu_With(m, "{Enter}", 30);   // a start past the reachable picks lands on the last of them
        EXPECT_EQ(o.Choice, 23);
    }
}

// No key is queued, so a menu that waited for one would end with Script_Ran_Out. The code is the
// same 1 that Esc gives.
TEST_F(Menu, AMenuWithoutPicksReturnsAtOnce)
{
    MenuRec m = Plain_Menu(0);
    Outcome o = Run_Menu_With(m, "", 1);
    EXPECT_TRUE(o.Result.Returned);
    EXPECT_EQ(o.Code, 1);
}

TEST_F(Menu, InitMenuDefaults)
{
    MenuRec m;
    // Filled with other values first, to show that Init_Menu clears a used record.
    m.Title_Line1 = "x";
    m.Topic[1] = "y";
    m.Total_Picks = 4;
    Init_Menu(m);
    EXPECT_EQ(m.Title_Line1, "");
    EXPECT_EQ(m.Topic[1], "");
    EXPECT_EQ(m.Total_Picks, 0);
    EXPECT_EQ(m.Picks_Per_Line, 1);
    EXPECT_EQ(m.Prefix_Style, 1);
    EXPECT_EQ(m.Box_Style, 5);
    EXPECT_EQ(m.Gap, 5);
    EXPECT_EQ(m.Allow_Esc, 1);
    EXPECT_EQ((std::vector<int>{m.High_Fg, m.High_Bg, m.Low_Fg, m.Low_Bg, m.Box_Fg}),
              (std::vector<int>{15, 4, 7, 1, 12}));
    // Init_Menu looks at this flag when it is called, so the record must be initialised again:
    // without colour the backgrounds are 0 and the frame is 15.
    Display_Colour = false;
    Init_Menu(m);
    EXPECT_EQ((std::vector<int>{m.High_Fg, m.High_Bg, m.Low_Fg, m.Low_Bg, m.Box_Fg}),
              (std::vector<int>{15, 0, 7, 0, 15}));
    // A global flag, put back so that the tests that follow draw in colour.
    Display_Colour = true;
}

}  // namespace
