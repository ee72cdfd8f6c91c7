// Screen writing, frames, pop-up windows, screen slots, messages and the cursor, checked on the cells.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace {

// Checks the text-screen routines by calling them and reading back characters, attributes and the
// cursor from an 80 by 25 grid whose columns and rows count from 1. Tests of restoring or clipping
// first fill the grid with a pattern, take a snapshot, run the call and compare the cells with
// that snapshot. The tests of waiting calls run them under a key script: with no keys the run
// stops during the wait, so the message can be inspected; with a key the call returns and its
// clean-up is checked. Expected attributes are background times 16 plus foreground, so 14 on 1 is
// 30.
class Screen : public Headless {
protected:
    // Every cell different, so a restore that misses or shifts a cell shows.
    static void Fill_Pattern()
    {
        // The attribute r * 7 + c peaks at 25 * 7 + 80 = 255, so it never wraps. Characters run
        // from '0' to 'z', never a blank, so a cleared cell always differs from the pattern.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                Display_Cell(c, r) = CellRec{static_cast<uint8_t>('0' + (r * 80 + c) % 75),
                                             static_cast<uint8_t>((r * 7 + c) % 256)};
    }
    // Two bytes per cell, row by row, character before attribute. The character of column c, row r
    // is therefore at ((r - 1) * 80 + c - 1) * 2, the index the tests below work out by hand.
    static std::vector<uint8_t> Snapshot()
    {
        std::vector<uint8_t> s;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                s.push_back(Char_At(c, r));
                s.push_back(Attr_At(c, r));
            }
        return s;
    }
    static void Expect_Cursor(int col, int row, int top, int bottom)
    {
        int c, r, t, b;
        Read_Cursor(c, r, t, b);
        EXPECT_EQ(c, col);
        EXPECT_EQ(r, row);
        EXPECT_EQ(t, top);
        EXPECT_EQ(b, bottom);
    }
};

TEST_F(Screen, MakeAttrPutsBackgroundInTheHighNibble)
{
    EXPECT_EQ(Make_Attr(14, 1), 30);
    EXPECT_EQ(Make_Attr(0, 7), 112);
    EXPECT_EQ(Make_Attr(15, 15), 255);
    EXPECT_EQ(Make_Attr(7, 8), 135);   // blink bit
    // 16 * 16 + 3 = 259, which leaves 3 in eight bits.
    EXPECT_EQ(Make_Attr(3, 16), 3);    // kept to eight bits
}

TEST_F(Screen, PutTextWritesCharactersAndColourWithoutMovingTheCursor)
{
    Goto_Cell(5, 5);
    Put_Text(10, 3, 14, 1, "Ledgerly");
    EXPECT_EQ(Screen_Text(10, 3, 8), "Ledgerly");
    EXPECT_EQ(Attr_At(10, 3), 30);
    // Eight characters from column 10 end at column 17, so 18 and 9 are the first cells outside
    // and must keep attribute 7.
    EXPECT_EQ(Attr_At(17, 3), 30);
    EXPECT_EQ(Attr_At(18, 3), 7);
    EXPECT_EQ(Attr_At(9, 3), 7);
    Expect_Cursor(5, 5, 6, 7);
}

TEST_F(Screen, PutTextWritesAtMostEightyCharactersAndNeverWraps)
{
    Put_Text(1, 5, 15, 0, std::string(100, 'x'));
    EXPECT_EQ(Row_Text(5), std::string(80, 'x'));
    EXPECT_EQ(Char_At(1, 6), ' ');
    // Only columns 71 to 80 are left for the 20 characters, so ten are written and ten dropped.
    Put_Text(71, 8, 15, 0, std::string(20, 'y'));
    EXPECT_EQ(Screen_Text(71, 8, 10), std::string(10, 'y'));
    EXPECT_EQ(Char_At(1, 9), ' ');
    Put_Text(1, 25, 15, 0, std::string(81, 'z'));   // nothing beyond the last row is touched
    EXPECT_EQ(Row_Text(25), std::string(80, 'z'));
}

TEST_F(Screen, PutCentredAndPutBetweenPlaceTheText)
{
    struct Case {
        int Len;
        int Col;
    };
    // The expected column is 40 - Len / 2 in whole numbers: 11 gives 40 - 5 = 35, and 79 gives 40
    // - 39 = 1. Odd and even lengths are both here because 10 and 11 share a column.
    const Case cases[] = {{11, 35}, {10, 35}, {1, 40}, {2, 39}, {78, 1}, {79, 1}};
    for (const auto& c : cases) {
        Display_Clear(7);
        Put_Centred(2, 0, 7, std::string(static_cast<size_t>(c.Len), 'c'));
        EXPECT_EQ(Char_At(c.Col, 2), 'c') << c.Len;
        EXPECT_EQ(Char_At(c.Col + c.Len - 1, 2), 'c') << c.Len;
        // Text starting in column 1 has no cell to its left to check.
        if (c.Col > 1) {
            EXPECT_EQ(Char_At(c.Col - 1, 2), ' ') << c.Len;
        }
        EXPECT_EQ(Attr_At(c.Col, 2), 112) << c.Len;
    }
    Put_Between(10, 19, 4, 15, 0, "abcd");   // 10 columns, 4 characters: from column 13
    EXPECT_EQ(Screen_Text(12, 4, 6), " abcd ");
    // Six characters in four columns run on to column 15: the text is not cut at x2.
    Put_Between(10, 13, 6, 15, 0, "abcdef");   // too long: from x1
    EXPECT_EQ(Screen_Text(9, 6, 8), " abcdef ");
}

TEST_F(Screen, PutCentredOfAnOverlongTextKeepsItsStart)
{
    // The text is 90 characters long, so centring would give 40 - 45 = -5. It has to start in
    // column 1 instead, and row 4 must not receive the part that would lie before it.
    Put_Centred(5, 15, 0, " Data Directory is: " + std::string(70, 'd'));
    EXPECT_EQ(Screen_Text(1, 5, 20), " Data Directory is: ");
    EXPECT_EQ(Char_At(1, 4), ' ');
}

TEST_F(Screen, ClearAreaCutsAtColumnEighty)
{
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    // The right edge lies ten columns past the screen. Without the cut, row 3 would run on into
    // columns 1 to 10 of row 4, and row 4 into row 5.
    Clear_Area(70, 3, 90, 4, 14, 1);
    for (int r = 3; r <= 4; ++r)
        for (int c = 70; c <= 80; ++c) {
            EXPECT_EQ(Char_At(c, r), ' ');
            EXPECT_EQ(Attr_At(c, r), 30);
        }
    EXPECT_EQ(Char_At(69, 3), before[((3 - 1) * 80 + 68) * 2]);
    EXPECT_EQ(Char_At(1, 5), before[((5 - 1) * 80) * 2]);   // no spill into the next row
    EXPECT_EQ(Char_At(1, 4), before[((4 - 1) * 80) * 2]);

    std::vector<uint8_t> now = Snapshot();
    Clear_Area(1, 10, 80, 9, 14, 1);   // y2 < y1: nothing
    EXPECT_EQ(Snapshot(), now);
}

TEST_F(Screen, ClearRowAndRecolourArea)
{
    Fill_Pattern();
    Clear_Row(7, 11, 4);
    EXPECT_EQ(Row_Text(7), std::string(80, ' '));
    EXPECT_EQ(Attr_At(1, 7), 75);
    EXPECT_EQ(Attr_At(80, 7), 75);
    Put_Text(5, 9, 7, 0, "keep");
    // Only attributes change, to 2 * 16 + 15 = 47. Column 9 is just outside and still has its
    // pattern value, 9 * 7 + 9 = 72.
    Recolour_Area(5, 9, 8, 10, 15, 2);
    EXPECT_EQ(Screen_Text(5, 9, 4), "keep");
    EXPECT_EQ(Attr_At(5, 9), 47);
    EXPECT_EQ(Attr_At(8, 10), 47);
    EXPECT_NE(Attr_At(9, 9), 47);
}

TEST_F(Screen, RepeatCharCounts)
{
    EXPECT_EQ(Repeat_Char(5, '-'), "-----");
    EXPECT_EQ(Repeat_Char(80, '-'), std::string(80, '-'));
    // A count above 80 gives a single character, not 80 of them; zero and negative counts give an
    // empty string.
    EXPECT_EQ(Repeat_Char(81, '-'), "-");
    EXPECT_EQ(Repeat_Char(0, '-'), "");
    EXPECT_EQ(Repeat_Char(-3, '-'), "");
}

TEST_F(Screen, FramesOfEveryStyle)
{
    struct Case {
        int Style;
        const char* Tl;
        const char* Tr;
        const char* Bl;
        const char* Br;
        const char* H;
        const char* V;
    };
    // Styles 1 to 4 choose line sets: 3 has single horizontals with double verticals, 4 the
    // reverse. For 5, 65 and 219 the style number is itself the code page 437 character used for
    // the whole frame.
    const Case cases[] = {
        {0, " ", " ", " ", " ", " ", " "},       {1, "┌", "┐", "└", "┘", "─", "│"},
        {2, "╔", "╗", "╚", "╝", "═", "║"},       {3, "╓", "╖", "╙", "╜", "─", "║"},
        {4, "╒", "╕", "╘", "╛", "═", "│"},       {5, "♣", "♣", "♣", "♣", "♣", "♣"},
        {65, "A", "A", "A", "A", "A", "A"},       {219, "█", "█", "█", "█", "█", "█"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Style);
        Clear_Area(1, 1, 80, 25, 7, 0);
        // The inside gets attribute 112, unlike the frame's 30 and the surroundings' 7, so a frame
        // that paints one cell too far shows on either side.
        Clear_Area(11, 6, 19, 8, 0, 7);
        Put_Text(12, 7, 0, 7, "in");
        Draw_Frame(10, 5, 20, 9, 14, 1, c.Style);
        std::string h;
        // Columns 10 to 20 leave nine cells between the corners. The line characters take several
        // bytes in UTF-8, so the string is built by appending.
        for (int i = 0; i < 9; ++i) h += c.H;
        EXPECT_EQ(Screen_Text(10, 5, 11), c.Tl + h + c.Tr);
        EXPECT_EQ(Screen_Text(10, 9, 11), c.Bl + h + c.Br);
        for (int r = 6; r <= 8; ++r) {
            EXPECT_EQ(Screen_Text(10, r, 1), c.V);
            EXPECT_EQ(Screen_Text(20, r, 1), c.V);
            EXPECT_EQ(Attr_At(10, r), 30);
            EXPECT_EQ(Attr_At(20, r), 30);
        }
        EXPECT_EQ(Attr_At(10, 5), 30);
        EXPECT_EQ(Attr_At(20, 9), 30);
        // the inside is untouched, the outside too
        EXPECT_EQ(Screen_Text(11, 7, 4), " in ");
        EXPECT_EQ(Attr_At(11, 7), 112);
        EXPECT_EQ(Char_At(21, 5), ' ');
        EXPECT_EQ(Attr_At(21, 5), 7);
        EXPECT_EQ(Attr_At(10, 10), 7);
    }
}

TEST_F(Screen, FilledFrameClearsTheInside)
{
    Fill_Pattern();
    Draw_Filled_Frame(3, 3, 8, 6, 15, 4, 1);
    EXPECT_EQ(Screen_Text(3, 3, 6), "┌────┐");
    EXPECT_EQ(Screen_Text(3, 4, 6), "│    │");
    EXPECT_EQ(Screen_Text(3, 5, 6), "│    │");
    EXPECT_EQ(Screen_Text(3, 6, 6), "└────┘");
    EXPECT_EQ(Attr_At(5, 5), 79);
}

TEST_F(Screen, DrawVerticalByStyle)
{
    struct Case {
        int Style;
        const char* Ch;
    };
    // Styles 6 to 9 also give lines here, but not as frame styles 1 to 4 shifted by five: 8 is
    // single and 9 double, while frame style 3 has double sides and 4 single. 10 is drawn as its
    // own character code.
    const Case cases[] = {{0, " "}, {1, "│"}, {4, "│"}, {6, "│"}, {8, "│"}, {2, "║"}, {3, "║"},
                          {7, "║"}, {9, "║"}, {5, "♣"}, {10, "◙"}, {65, "A"}};
    for (const auto& c : cases) {
        Display_Clear(7);
        Draw_Vertical(40, 12, 9, 14, 1, c.Style);   // drawn from the smaller row whichever comes first
        for (int r = 9; r <= 12; ++r) {
            EXPECT_EQ(Screen_Text(40, r, 1), c.Ch) << c.Style << " row " << r;
            EXPECT_EQ(Attr_At(40, r), 30);
        }
        EXPECT_EQ(Attr_At(40, 8), 7);
        EXPECT_EQ(Attr_At(40, 13), 7);
    }
}

TEST_F(Screen, PopupRestoresCellsAndCursor)
{
    Fill_Pattern();
    Goto_Cell(5, 6);
    Shape_Cursor(6, 7);
    std::vector<uint8_t> before = Snapshot();
    Open_Popup(10, 5, 30, 10, 14, 1, 2);
    EXPECT_EQ(Screen_Text(10, 5, 3), "╔══");
    EXPECT_EQ(Screen_Text(28, 10, 3), "══╝");
    EXPECT_EQ(Screen_Text(11, 6, 19), std::string(19, ' '));
    EXPECT_EQ(Attr_At(20, 8), 30);
    EXPECT_EQ(Popups_Open(), 1);
    // Position, shape and contents are all changed while the window is open, so the checks after
    // closing pass only if each one is put back.
    Goto_Cell(12, 7);
    Cursor_Off();
    Put_Text(12, 7, 15, 1, "inside");
    Close_Popup();
    EXPECT_EQ(Snapshot(), before);
    Expect_Cursor(5, 6, 6, 7);
    EXPECT_EQ(Popups_Open(), 0);
    Close_Popup();   // none open: nothing happens
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Screen, PopupShadowStyles)
{
    // Styles 5 to 9 are frame styles 0 to 4 with a shadow to the left and below. For this window
    // it fills column 9 from row 6 to 11, and row 11 as far as column 28, two short of the right
    // edge.
    for (int style = 5; style <= 9; ++style) {
        SCOPED_TRACE(style);
        Fill_Pattern();
        std::vector<uint8_t> before = Snapshot();
        Open_Popup(10, 5, 30, 10, 14, 1, style);
        const char* corner[] = {" ", "┌", "╔", "╓", "╒"};
        EXPECT_EQ(Screen_Text(10, 5, 1), corner[style - 5]);
        for (int r = 6; r <= 11; ++r) {
            EXPECT_EQ(Screen_Text(9, r, 1), "█");
            EXPECT_EQ(Attr_At(9, r), 8);
        }
        EXPECT_EQ(Screen_Text(10, 11, 19), Cp437_To_Utf8(std::string(19, '\xDB')));
        EXPECT_EQ(Attr_At(28, 11), 8);
        // what the shadow does not cover stays as it was
        EXPECT_EQ(Char_At(9, 5), before[((5 - 1) * 80 + 8) * 2]);
        EXPECT_EQ(Char_At(29, 11), before[((11 - 1) * 80 + 28) * 2]);
        EXPECT_EQ(Char_At(31, 11), before[((11 - 1) * 80 + 30) * 2]);
        Close_Popup();
        EXPECT_EQ(Snapshot(), before);
    }
    // At the left edge there is no room for a shadow: the frame alone.
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    // The shadow's column would be 0. The row below the window is then left alone too, which the
    // check at column 2, row 11 shows.
    Open_Popup(1, 5, 20, 10, 14, 1, 7);
    EXPECT_EQ(Screen_Text(1, 5, 1), "╔");
    EXPECT_EQ(Char_At(2, 11), before[((11 - 1) * 80 + 1) * 2]);
    Close_Popup();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Screen, TheEleventhPopupIsDrawnButNotSaved)
{
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    // Ten overlapping windows fill the save space without an error; the next one sets error 2.
    for (int i = 0; i < 10; ++i) Open_Popup(1 + i, 1 + i, 40 + i, 12 + i, 14, 1, 1);
    EXPECT_EQ(Window_Kit_Error, 0);
    Open_Popup(20, 15, 40, 20, 15, 4, 2);   // inside the tenth
    EXPECT_EQ(Window_Kit_Error, 2);
    EXPECT_EQ(Screen_Text(20, 15, 1), "╔");
    // The unsaved window still needs its own close. Skipping it would leave the ten closes below
    // one short.
    Close_Popup();   // the unsaved one: nothing to put back, the tenth stays open
    EXPECT_EQ(Screen_Text(20, 15, 1), "╔");
    EXPECT_EQ(Popups_Open(), 10);
    // The eleventh lies within the tenth's area, so closing the tenth also removes what the
    // eleventh drew.
    for (int i = 0; i < 10; ++i) Close_Popup();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Screen, ScreenSlotsKeepCopiesAndRecordTheirErrors)
{
    Fill_Pattern();
    Goto_Cell(7, 8);
    Cursor_Block();
    std::vector<uint8_t> saved = Snapshot();
    // The slot keeps the cursor's position and shape along with the cells, which is why both are
    // changed before the restore.
    Save_Screen(3);
    EXPECT_TRUE(Screen_Saved(3));
    Display_Clear(7);
    Goto_Cell(1, 1);
    Cursor_Off();
    Restore_Screen(3);
    EXPECT_EQ(Snapshot(), saved);
    Expect_Cursor(7, 8, 0, 7);
    Display_Clear(7);
    Restore_Screen(3);   // the copy stays after a restore
    EXPECT_EQ(Snapshot(), saved);

    Display_Clear(7);
    Save_Screen(3);      // replaces the older copy
    Fill_Pattern();
    Restore_Screen(3);
    EXPECT_EQ(Row_Text(1), std::string(80, ' '));

    Drop_Screen(3);
    EXPECT_FALSE(Screen_Saved(3));
    struct Case {
        void (*Call)(int);
        int Slot;
        int Error;
    };
    // Slots 0 and 11 are out of range and give error 1. Slot 3 is valid but was just dropped, so
    // restoring it gives 7 and dropping it again gives 6.
    const Case cases[] = {{Save_Screen, 11, 1}, {Restore_Screen, 11, 1}, {Drop_Screen, 11, 1},
                          {Restore_Screen, 3, 7}, {Drop_Screen, 3, 6},  {Restore_Screen, 0, 1}};
    for (const auto& c : cases) {
        // Cleared for each case so that a code left by the previous one cannot pass for this
        // one's.
        Window_Kit_Error = 0;
        Fill_Pattern();
        std::vector<uint8_t> now = Snapshot();
        c.Call(c.Slot);
        EXPECT_EQ(Window_Kit_Error, c.Error) << "slot " << c.Slot;
        EXPECT_EQ(Snapshot(), now);
    }
}

TEST_F(Screen, FlashMessageShowsTheTextWhileWaitingAndRestoresIt)
{
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    // No key is scripted, so the run ends inside the wait with the message still on the screen.
    // The leading :: is needed because GoogleTest's Test class has a member called Run that would
    // hide the harness function.
    RunResult waiting = ::Run([] { Flash_Message(20, 24, 11, 4, "Press any key"); });
    EXPECT_TRUE(waiting.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 24, 13), "Press any key");
    EXPECT_EQ(Attr_At(20, 24), 75);

    // The interrupted call never put its cells back, so the pattern is laid again before the run
    // that returns.
    Fill_Pattern();
    Type("{F2}");
    uint8_t key = 0;
    EXPECT_TRUE(::Run([&] { key = Flash_Message(20, 24, 11, 4, "Press any key"); }).Returned);
    EXPECT_EQ(key, Key::F2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Screen, MessagePopupFramesTheTextAndRemovesItAfterAKey)
{
    Fill_Pattern();
    std::vector<uint8_t> before = Snapshot();
    EXPECT_TRUE(::Run([] { Message_Popup(20, 10, 14, 1, 2, "File not found"); }).Script_Ran_Out);
    // Fourteen characters plus two sides make a frame 16 columns wide and three rows high, with
    // its top left corner at the given position.
    EXPECT_EQ(Screen_Text(20, 10, 16), "╔══════════════╗");
    EXPECT_EQ(Screen_Text(20, 11, 16), "║File not found║");
    EXPECT_EQ(Screen_Text(20, 12, 16), "╚══════════════╝");
    EXPECT_EQ(Attr_At(21, 11), 30);

    // The first run stopped with its window still up, so the window state is started afresh before
    // the open count is checked.
    Window_Kit_Init();
    Fill_Pattern();
    Type("x");
    EXPECT_TRUE(::Run([] { Message_Popup(20, 10, 14, 1, 2, "File not found"); }).Returned);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(Screen, CursorPositionAndShapes)
{
    Goto_Cell(33, 12);
    Cursor_Underline();
    Expect_Cursor(33, 12, 6, 7);
    Cursor_Block();
    Expect_Cursor(33, 12, 0, 7);
    Cursor_Off();
    Expect_Cursor(33, 12, 0, 0);
    Shape_Cursor(3, 5);
    Expect_Cursor(33, 12, 3, 5);
    Goto_Cell(0, 30);   // off the screen: the cursor stays
    Expect_Cursor(33, 12, 3, 5);

    Display_Colour = false;
    Cursor_Underline();
    Expect_Cursor(33, 12, 12, 13);
    Cursor_Block();
    Expect_Cursor(33, 12, 0, 13);
    // The flag is shared, so it is set back for whatever runs next.
    Display_Colour = true;
}

}  // namespace
