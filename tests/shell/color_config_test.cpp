// The colour configuration screens: keys, wrap-around, samples, saving and dropping changes.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/keyboard.h"
#include "shell/color_config.h"
#include "ui/colors.h"
#include "ui/frames.h"
#include "ui/keys.h"
#include "shell/menu_tree.h"
#include "ui/screen.h"

namespace {

// Besides returning the expected file bytes, this resets the global Colors table, so a test must
// check Colors before it calls this again.
std::string Default_Table()
{
    Default_Colors();
    // The whole file is compared byte by byte, so this slot needs a fixed value too.
    Colors[Role::Unused_27] = 0;
    return std::string(reinterpret_cast<const char*>(Colors), Color_Slots);
}

// The text may stand anywhere in the row; its column is not checked.
bool Row_Has(int row, const std::string& text) { return Row_Text(row).find(text) != std::string::npos; }

}  // namespace

class ColorConfig : public Headless {};

TEST_F(ColorConfig, MenuShowsItsPicksWithTheHighlightOnDoNotSave)
{
    ::Run(Change_Colors);
    EXPECT_TRUE(Row_Has(5, "Ledgerly"));
    EXPECT_TRUE(Row_Has(6, "Colors Configuration Menu"));
    const char* topics[] = {"Colors for normal screens", "Colors for messages", "Colors for fields",
                            "Colors for pick lists", "Colors for boxes", "Colors for menus",
                            "Colors for windows", "Quit - save menu color changes", "Quit - do not save changes"};
    // The picks take rows 8 to 16 and the letters A to I, so pick 9 is the row whose background is
    // checked below.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Row_Has(8 + i, std::string(1, static_cast<char>('A' + i)) + " " + topics[i])) << Screen_Dump();
    EXPECT_EQ(Row_Text(23).substr(12, 54), " Use letter keys or highlight selection & press Enter ");
    EXPECT_EQ(Bg_At(40, 16), 4) << "highlight on pick 9" << Screen_Dump();
}

TEST_F(ColorConfig, EverySlotWrapsPastItsMaximum)
{
    struct Case {
        const char* Open;   // keys that reach the screen or menu
        const char* Key;
        int Slot, Min, Max;
    };
    // In these rows foregrounds run from 0 to 15 and backgrounds from 0 to 7. The box and window
    // types in slots 11, 12 and 36 start at 1, so they must wrap to 1 and not to 0.
    const Case cases[] = {
        {"A", "{Up}", 0, 0, 15},      {"A", "{Down}", 1, 0, 7},     {"B", "{Up}", 2, 0, 15},
        {"B", "{Down}", 3, 0, 7},     {"C", "{Up}", 6, 0, 15},      {"C", "{Down}", 7, 0, 7},
        {"C", "{Left}", 4, 0, 15},    {"C", "{Right}", 5, 0, 7},    {"D", "{Up}", 17, 0, 15},
        {"D", "{Down}", 16, 0, 7},    {"D", "{Left}", 18, 0, 15},   {"D", "{Right}", 19, 0, 7},
        {"D", "{PgUp}", 13, 0, 15},   {"D", "{PgDn}", 14, 0, 7},    {"D", "{Home}", 12, 1, 4},
        {"D", "{End}", 15, 0, 15},    {"E", "{Up}", 8, 0, 15},      {"E", "{Down}", 10, 0, 7},
        {"E", "{Left}", 9, 0, 15},    {"E", "{Right}", 11, 1, 4},   {"G", "{Up}", 34, 0, 15},
        {"G", "{Down}", 35, 0, 7},    {"G", "{Right}", 36, 1, 4},   {"F", "A", 24, 0, 15},
        {"F", "B", 25, 0, 7},         {"F", "C", 22, 0, 15},        {"F", "D", 23, 0, 7},
        {"F", "E", 26, 0, 15},        {"F", "F", 28, 0, 9},
    };
    for (const Case& c : cases) {
        // One key press is tried from three starting values. For slot 12, with its range of 1 to
        // 4, a start of 4 gives 1, a start of 1 gives 2, and 200 gives 1.
        for (int start : {c.Max, c.Min, 200}) {   // 200: a value out of range in the file
            std::string table = Default_Table();
            table[c.Slot] = static_cast<char>(start);
            // Default_Table has just put the defaults into memory, so the starting value can reach
            // the screens only through this file.
            Write_Bytes("Tallix.Cfg", table);
            Keys_Clear();
            // Colour screens end with Enter; the Menu Colors menu with G (accept).
            std::string leave = std::string(c.Open) == "F" ? "G" : "{Enter}";
            // The script opens the screen, presses the key once, accepts, and saves with H. For
            // slot 0 it is "A{Up}{Enter}H", and for slot 24 it is "FAGH".
            Type(std::string(c.Open) + c.Key + leave + "H");
            RunResult r = ::Run(Change_Colors);
            // Without a normal return nothing need have been saved, and the checks on the file
            // below would only mislead.
            ASSERT_TRUE(r.Returned) << c.Open << c.Key << Screen_Dump();
            int expected = start == c.Max || start == 200 ? c.Min : c.Min + 1;
            std::string saved = Read_Bytes("Tallix.Cfg");
            ASSERT_EQ(saved.size(), 37u);
            EXPECT_EQ(static_cast<uint8_t>(saved[c.Slot]), expected) << "slot " << c.Slot << " from " << start;
            // With the one expected change made in the table, comparing all the bytes shows that
            // no other slot moved.
            table[c.Slot] = static_cast<char>(expected);
            EXPECT_EQ(To_Hex(saved), To_Hex(table)) << "only slot " << c.Slot << " changes";
        }
    }
}

TEST_F(ColorConfig, SixteenUpsBringTheForegroundBack)
{
    std::string keys = "A";
    // A foreground has sixteen values, so sixteen steps go once round: 14, 15, 0 and on up to 14
    // again.
    for (int i = 0; i < 16; ++i) keys += "{Up}";
    Type(keys + "{Esc}H");
    ::Run(Change_Colors);
    EXPECT_EQ(To_Hex(Read_Bytes("Tallix.Cfg")), To_Hex(Default_Table()));
}

TEST_F(ColorConfig, SaveWritesTheThirtySevenBytes)
{
    // With no file present the edit starts from the default colours, where the normal foreground
    // is 14; one Up makes it 15.
    ASSERT_FALSE(Exists("Tallix.Cfg"));
    Type("A{Up}{Enter}H");
    EXPECT_TRUE(::Run(Change_Colors).Returned);
    // This has to come before the call to Default_Table below, which sets the colours in memory
    // back to their defaults.
    EXPECT_EQ(Colors[Role::Screen_Fg], 15) << "the saved table is in force";
    std::string expected = Default_Table();
    expected[0] = 15;
    EXPECT_EQ(To_Hex(Read_Bytes("Tallix.Cfg")), To_Hex(expected));
}

TEST_F(ColorConfig, DoNotSaveLeavesTheFileAndTheNextMenuUsesOldColours)
{
    std::string table = Default_Table();
    Write_Bytes("Tallix.Cfg", table);
    // SetUp A opens the colours; normal foreground up, then "do not save"; SetUp is drawn again.
    Type("AA{Up}{Up}{Enter}I");
    ::Run(SetUp_Menu);
    EXPECT_EQ(Read_Bytes("Tallix.Cfg"), table);
    EXPECT_TRUE(Row_Has(6, "SetUp Menu")) << Screen_Dump();
    // Two Ups took the foreground from 14 through 15 to 0, so 14 here shows that the dropped
    // change no longer affects the drawing.
    EXPECT_EQ(Fg_At(1, 25), 14) << "cleared in the saved foreground";
    EXPECT_EQ(Colors[Role::Screen_Fg], 14);
}

TEST_F(ColorConfig, EscOnSaveLeavesWithoutSaving)
{
    Type("A{Up}{Enter}{Up}{Esc}");   // highlight from 9 up to 8, then Esc
    EXPECT_TRUE(::Run(Change_Colors).Returned);
    // The folder had no such file at the start, so its absence proves that Esc on the save pick
    // wrote nothing.
    EXPECT_FALSE(Exists("Tallix.Cfg"));
}

TEST_F(ColorConfig, EscElsewhereShowsTheMenuAgain)
{
    // Home moves the highlight to the first pick. Esc there does not return from Change_Colors, so
    // the script runs out with the menu on the screen.
    Type("{Home}{Esc}");
    RunResult r = ::Run(Change_Colors);
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_TRUE(Row_Has(6, "Colors Configuration Menu"));
}

TEST_F(ColorConfig, ScreensListTheirKeysAndDrawTheirSamples)
{
    Type("C");
    ::Run(Change_Colors);
    EXPECT_EQ(Row_Text(1).substr(0, 20), "Press the arrow keys");
    EXPECT_EQ(Row_Text(3).substr(0, 39), "Up      = Normal field foreground color");
    EXPECT_EQ(Row_Text(7).substr(0, 23), "Enter   = Accept colors");
    EXPECT_EQ(Screen_Text(20, 10, 40), " Field normal foreground and background ");
    EXPECT_EQ(Attr_At(20, 10), Make_Attr(14, 0));
    EXPECT_EQ(Screen_Text(20, 12, 45), " Highlighted field foreground and background ");
    Keys_Clear();
    // The caption of the second sample reads differently once a key has been pressed, so both
    // wordings are checked. Right also raises the highlighted background by one, to 5.
    Type("C{Right}");
    ::Run(Change_Colors);
    EXPECT_EQ(Screen_Text(20, 12, 45), " Field highlighted foreground and background ");
    EXPECT_EQ(Attr_At(20, 12), Make_Attr(15, 5));

    Keys_Clear();
    Type("D");
    ::Run(Change_Colors);
    EXPECT_EQ(Attr_At(50, 8), Make_Attr(0, 7)) << "frame" << Screen_Dump();
    EXPECT_EQ(Screen_Text(51, 9, 22), " Hilighted list item  ");
    EXPECT_EQ(Attr_At(51, 9), Make_Attr(10, 5));
    EXPECT_EQ(Screen_Text(51, 13, 22), " First Capital letter ");
    // The item text starts with a space at column 51, so column 52 holds the capital F in its own
    // colour and column 53 the first letter in the normal list colour.
    EXPECT_EQ(Attr_At(52, 13), Make_Attr(14, 0));
    EXPECT_EQ(Attr_At(53, 13), Make_Attr(15, 0));

    Keys_Clear();
    Type("E");
    ::Run(Change_Colors);
    EXPECT_EQ(Screen_Text(53, 10, 14), "] Box Header [");
    EXPECT_EQ(Attr_At(53, 10), Make_Attr(4, 3));
}

TEST_F(ColorConfig, TheColourScreensHaveNoClockOverTheirKeyLines)
{
    Draw_Status_Line();   // as the main loop leaves it: the clock runs in every wait
    Type("A{Wait 3}");
    ::Run(Change_Colors);
    // The key line is 40 characters long and the 40 spaces fill the row, so a clock drawn anywhere
    // on row 3 would fail the comparison.
    EXPECT_EQ(Row_Text(3), "Up      = Normal screen foreground color" + std::string(40, ' ')) << Screen_Dump();
    Keys_Clear();
    // The run above stopped inside a screen. This one leaves by Enter and the menu, so it can show
    // that the idle hook is back after a normal return.
    Type("A{Enter}I");
    EXPECT_TRUE(::Run(Change_Colors).Returned);
    EXPECT_EQ(Idle_Hook, &Show_Status_Clock) << "running again after the screens";
}

TEST_F(ColorConfig, WindowSampleIsClosedWhenTheScreenIsLeft)
{
    Type("G{Right}{Down}{Up}{Enter}");
    ::Run(Change_Colors);
    EXPECT_EQ(Popups_Open(), 0) << "closed on leaving";
    Keys_Clear();
    // Without Enter the script ends inside the screen. Three changes have been drawn by then, and
    // a window left behind by each redraw would raise the count above one.
    Type("G{Right}{Down}{Up}");
    ::Run(Change_Colors);
    EXPECT_EQ(Popups_Open(), 1) << "one sample window at a time";
}

TEST_F(ColorConfig, MenuColorsStartsOnItsThirdPickAndRedrawsInTheNewColours)
{
    Type("F");
    ::Run(Change_Colors);
    EXPECT_TRUE(Row_Has(6, "Menu Colors")) << Screen_Dump();
    EXPECT_TRUE(Row_Has(14, "G Accept menu colors"));
    // The picks start at row 8, so row 10 is pick 3, and row 11 in the second run is pick 4.
    EXPECT_EQ(Bg_At(40, 10), 4) << "highlight on pick 3" << Screen_Dump();
    Keys_Clear();
    Type("FD");   // highlighted background 4 -> 5, highlight stays on pick 4
    ::Run(Change_Colors);
    EXPECT_EQ(Bg_At(40, 11), 5) << Screen_Dump();
}

TEST_F(ColorConfig, EveryColourScreenListsItsKeys)
{
    struct Case {
        const char* Pick;
        std::vector<std::string> Lines;   // from row 3, after "Press the arrow keys" and an empty line
    };
    // The comparison is exact, so the small letters in "accept", "down" and "enter" and the
    // narrower key column of E and G are part of what is expected.
    const Case cases[] = {
        {"A",
         {"Up      = Normal screen foreground color", "Down    = Normal screen background color",
          "Enter   = accept colors"}},
        {"B", {"Up      = Message foreground color", "down    = Message background color", "enter   = Accept colors"}},
        {"C",
         {"Up      = Normal field foreground color", "Down    = Normal field background color",
          "Left    = Highlighted field foreground color", "Right   = Highlighted field background color",
          "Enter   = Accept colors"}},
        {"D",
         {"Up      = Normal selection list foreground color", "Down    = Normal selection list background color",
          "Left    = Highlighted selection foreground color", "Right   = Highlighted selection background color",
          "Pg Up   = Box border foreground color", "Pg Dn   = Box border background color",
          "Home    = Box border type", "End     = 1st capital letter color", "Enter   = Accept colors"}},
        {"E",
         {"Up    = Box foreground color", "Down  = Box background color", "Left  = Box header message color",
          "Right = Box type", "Enter = Accept colors"}},
        {"G",
         {"Up    = Window foreground color", "Down  = Window background color", "Right = Window type",
          "Enter = Accept colors"}},
    };
    for (const Case& c : cases) {
        // Each run ends with its screen still open, so windows and keys are reset before the next
        // pick.
        Window_Kit_Init();
        Keys_Clear();
        Type(c.Pick);
        ::Run(Change_Colors);
        EXPECT_EQ(Row_Text(1).substr(0, 21), "Press the arrow keys ") << c.Pick;
        EXPECT_EQ(Row_Text(2).substr(0, 40), std::string(40, ' ')) << c.Pick;
        // The space added after each line makes sure that the text ends there and is not the start
        // of a longer one.
        for (size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(Row_Text(static_cast<int>(3 + i)).substr(0, c.Lines[i].size() + 1), c.Lines[i] + " ")
                << c.Pick << Screen_Dump();
        // The row under the last key line must be empty on the left: A has three lines on rows 3
        // to 5, so row 6 is checked.
        EXPECT_EQ(Row_Text(static_cast<int>(3 + c.Lines.size())).substr(0, 40), std::string(40, ' ')) << c.Pick;
    }
}
