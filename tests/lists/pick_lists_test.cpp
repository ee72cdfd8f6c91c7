// Pick lists: loading the list files, the box on the screen, the keys, and the pickers' results.
#include "harness.h"

#include <vector>

#include "data/datafiles.h"
#include "platform/display.h"
#include "ui/colors.h"
#include "data/entry_state.h"
#include "lists/lists.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {
// Loads list files into the pick lists, runs the pickers on scripted keys and clicks, and checks
// the choice, the drawn cells and the restored screen. Load_Name_List and Load_Account_List fill
// the lists that Pick_Name and Pick_Account then show, and the choice usually travels to the test
// through Result. A script ending in Enter, Esc or a click lets the picker return and put the
// screen back; one that runs out leaves the box open, so its characters and colours can be read.
// Two tests go around the files, one using Pick_List directly and one starting from emptied lists.
class PickList : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "";
        Build_File_Names();
    }
    // Writes the suppliers file and loads it.
    static void Suppliers(const std::vector<std::string>& names)
    {
        std::string bytes;
        for (const auto& n : names) bytes += n + "\r\n";
        Write_Bytes("Creditor.Dat", bytes);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Load_Name_List("Creditor.Dat"));
    }
};

// Two names with a leading S let a letter key go round, and the S inside ACME Supply must not
// count as its hot letter.
const std::vector<std::string> Three = {"Smith Co", "ACME Supply", "Sears"};

std::vector<std::string> Twenty()
{
    std::vector<std::string> v;
    // The zero in front keeps the entries from Item 01 to Item 20 at seven characters, so the box
    // width and the compared text have one length.
    for (int i = 1; i <= 20; ++i) v.push_back("Item " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return v;
}

// At namespace scope, so lambdas without captures can store the pick here.
std::string Result;
}  // namespace

TEST_F(PickList, KeysMoveTheHighlight)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Entries;
        const char* Keys;
        int Choice;
    };
    // Letter keys look for an entry's first capital. The first name has none and so cannot be
    // reached by letter, though typing s still finds Sears.
    std::vector<std::string> small = {"smith co", "Sears"};
    // Choice counts from 1, and the highlight starts on entry 1. Three entries wrap round with the
    // arrow keys but not with the mouse wheel; twenty do not wrap. A page is 15 entries: PgDn goes
    // from 1 to 16 and then stops at 20, and PgUp goes from 20 to 5. Pressing s on Smith Co passes
    // over ACME Supply, whose first capital is A, and lands on 3.
    const Case cases[] = {
        {"3: Up on the first wraps to the last", Three, "{Up}{Enter}", 3},
        {"3: Down on the last wraps to the first", Three, "{Down}{Down}{Down}{Enter}", 1},
        {"3: mouse up on the first stays", Three, "{MUp}{Enter}", 1},
        {"3: PgDn goes to the last", Three, "{PgDn}{Enter}", 3},
        {"3: End then PgUp goes to the first", Three, "{End}{PgUp}{Enter}", 1},
        {"3: s finds Sears", Three, "s{Enter}", 3},
        {"3: s again goes round to Smith Co", Three, "sS{Enter}", 1},
        {"3: A finds ACME Supply", Three, "a{Enter}", 2},
        {"3: a letter no entry has does nothing", Three, "{Down}x{Enter}", 2},
        {"3: Esc returns the highlighted entry", Three, "{Down}{Esc}", 2},
        {"3: the right button too", Three, "{Down}{Down}{RClick}", 3},
        {"3: Left, Right and function keys do nothing", Three, "{Down}{Left}{Right}{F1}{Enter}", 2},
        {"20: Up on the first does not wrap", Twenty(), "{Up}{Enter}", 1},
        {"20: Down on the last does not wrap", Twenty(), "{End}{Down}{Enter}", 20},
        {"20: PgDn from the first", Twenty(), "{PgDn}{Enter}", 16},
        {"20: PgDn twice reaches the last", Twenty(), "{PgDn}{PgDn}{Enter}", 20},
        {"20: PgUp from the last", Twenty(), "{End}{PgUp}{Enter}", 5},
        {"20: Home", Twenty(), "{PgDn}{Home}{Enter}", 1},
        {"small letters: never found", small, "s{Enter}", 2},
        {"small letters: from Sears nothing else matches", small, "ss{Enter}", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Suppliers(c.Entries);
        Type(c.Keys);
        RunResult r = ::Run([] { Result = Pick_Name(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        // The choice counts from 1 and the vector from 0.
        EXPECT_EQ(Result, c.Entries[static_cast<size_t>(c.Choice - 1)]);
        // Once the picker has returned, the screen it saved must no longer be held.
        EXPECT_FALSE(Screen_Saved(1));
    }
}

TEST_F(PickList, ThreeEntriesOnTheScreen)
{
    Suppliers(Three);
    // Without Enter the box stays open, with the second entry highlighted.
    Type("{Down}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    // Box from (48, 5) to (48 + 12 + 5, 9): five rows, the text column one wider than "ACME Supply".
    EXPECT_EQ(Char_At(48, 5), 0xC9);
    EXPECT_EQ(Char_At(65, 9), 0xBC);
    EXPECT_EQ(Attr_At(48, 5), Make_Attr(Colors[Role::Pick_Frame_Fg], Colors[Role::Pick_Frame_Bg]));
    EXPECT_EQ(Char_At(65, 6), 0xBA);   // no scroll arrows
    EXPECT_EQ(Char_At(65, 8), 0xBA);
    // The 16 cells between the frames are three for the marker and its gap, twelve for the text
    // column and one for the right marker.
    EXPECT_EQ(Screen_Text(49, 6, 16), "   Smith Co     ");
    EXPECT_EQ(Attr_At(49, 6), Make_Attr(Colors[Role::Pick_Low_Fg], Colors[Role::Pick_Low_Bg]));
    EXPECT_EQ(Attr_At(52, 6), Make_Attr(Colors[Role::Pick_Hot_Fg], Colors[Role::Pick_Low_Bg]));   // hot letter S
    EXPECT_EQ(Char_At(49, 7), 26);
    EXPECT_EQ(Screen_Text(50, 7, 14), "  ACME Supply ");
    EXPECT_EQ(Char_At(64, 7), 27);
    // On the highlighted row the hot letter loses its own colour: the A at column 52 looks like
    // the rest of the entry.
    EXPECT_EQ(Attr_At(52, 7), Make_Attr(Colors[Role::Pick_High_Fg], Colors[Role::Pick_High_Bg]));
    // Column 56 holds the last letter of Sears, which is in the plain colour because only the hot
    // letter stands out.
    EXPECT_EQ(Attr_At(56, 8), Make_Attr(Colors[Role::Pick_Low_Fg], Colors[Role::Pick_Low_Bg]));
    EXPECT_EQ(Screen_Text(16, 22, 49), " Use the Arrow key or HighLighted letter of name ");
    EXPECT_EQ(Screen_Text(16, 23, 49), " to highlight selection, then press <Enter>      ");
    EXPECT_EQ(Attr_At(16, 22), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    EXPECT_EQ(Display_Cursor.Top, 0);   // hidden while the list runs
}

TEST_F(PickList, TwentyEntriesScroll)
{
    Suppliers(Twenty());
    std::string keys;
    // Fifteen moves from entry 1 reach 16, one more than the 15 rows can show, so the list scrolls
    // by one.
    for (int i = 0; i < 15; ++i) keys += "{Down}";
    Type(keys);
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    // 15 rows from row 6; entry 16 highlighted on the last row, entries 2..16 shown.
    EXPECT_EQ(Char_At(48, 21), 0xC8);
    EXPECT_EQ(Screen_Text(52, 6, 7), "Item 02");
    EXPECT_EQ(Screen_Text(52, 20, 7), "Item 16");
    EXPECT_EQ(Char_At(49, 20), 26);
    // The text column is 8 wide here, so the right frame is at 48 + 8 + 5 = 61, and the arrows
    // take the place of its line.
    EXPECT_EQ(Char_At(61, 6), 24);    // arrow up at the top right
    EXPECT_EQ(Char_At(61, 20), 25);   // and down, more below
    EXPECT_EQ(Attr_At(61, 6), Make_Attr(Colors[Role::Pick_Frame_Fg], Colors[Role::Pick_Frame_Bg]));
}

TEST_F(PickList, PageDownFromTheFirstOfTwenty)
{
    Suppliers(Twenty());
    // The highlight goes to 16, but the shown part stops at entries 6 to 20 so that the page stays
    // full. Entry 16 is then on row 6 + 10 = 16.
    Type("{PgDn}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(52, 6, 7), "Item 06");
    EXPECT_EQ(Screen_Text(52, 20, 7), "Item 20");
    EXPECT_EQ(Char_At(49, 16), 26);   // entry 16
    EXPECT_EQ(Char_At(61, 6), 24);
    EXPECT_EQ(Char_At(61, 20), 0xBA);   // nothing below: the frame line again
}

TEST_F(PickList, ScreenIsRestoredAfterTheList)
{
    Suppliers(Three);
    Put_Text(1, 7, 14, 2, "what was on the screen before the list opened");
    // Copies the 80 by 25 cells with their colours, so a change anywhere on the screen is noticed.
    std::vector<CellRec> before(&Display[0][0], &Display[0][0] + 80 * 25);
    Type("{Enter}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Returned);
    std::vector<CellRec> after(&Display[0][0], &Display[0][0] + 80 * 25);
    for (size_t i = 0; i < before.size(); ++i) {
        // ASSERT stops at the first differing cell instead of reporting up to 2000 of them.
        ASSERT_EQ(before[i].Ch, after[i].Ch) << i;
        ASSERT_EQ(before[i].Attr, after[i].Attr) << i;
    }
    EXPECT_NE(Display_Cursor.Top, 0);   // the normal cursor is back
}

TEST_F(PickList, LongLineIsCutToTwentyFiveCharacters)
{
    // Forty characters, of which the list keeps the first 25, up to the y.
    std::string line = "Abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    Write_Bytes("Creditor.Dat", line + "\r\nBrown\r\n");
    ASSERT_TRUE(Load_Name_List("Creditor.Dat"));
    EXPECT_EQ(Name_Picks().Count, 2);
    EXPECT_EQ(Name_Picks().Entries[1], line.substr(0, 25));
    Type("{Down}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    EXPECT_EQ(Char_At(79, 5), 0xBB);   // 26 columns of text: the box reaches column 79
    EXPECT_EQ(Screen_Text(52, 6, 26), line.substr(0, 25) + " ");
    // The cut is made only in memory; the file keeps the whole line.
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), line + "\r\nBrown\r\n");
}

TEST_F(PickList, EmptyFileGivesOneEmptyEntry)
{
    Write_Bytes("Customer.Dat", "");
    ASSERT_TRUE(Load_Name_List("Customer.Dat"));
    EXPECT_EQ(Name_Picks().Count, 1);
    Type("{Enter}");
    // A value no empty list could give, so the empty string below must come from the picker.
    Result = "x";
    ASSERT_TRUE(::Run([] { Result = Pick_Name(); }).Returned);
    EXPECT_EQ(Result, "");
}

TEST_F(PickList, MissingFileShowsTheWindowAndKeepsTheList)
{
    Suppliers(Three);
    EntryStatus = Entry_Status::None;
    // Neither x nor Esc closes the error window, so the keys run out while it is still up.
    Type("x{Esc}");
    ASSERT_TRUE(::Run([] { Load_Name_List("Customer.Dat"); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), "   Error !      Bad or Missing file.  ");
    EXPECT_EQ(Screen_Text(22, 14, 38), "      Press <enter> to continue.      ");
    EXPECT_EQ(Attr_At(22, 11), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    EXPECT_EQ(Char_At(20, 9), 0xC9);   // window style Colors[Role::Popup_Style] = 2

    // The run above stopped with its window open; starting the windows afresh lets the count of
    // open ones come back to 0 below.
    Window_Kit_Init();
    // Set to true so that the false below can only come from the failed load.
    bool ok = true;
    Type("{Enter}");
    ASSERT_TRUE(::Run([&] { ok = Load_Account_List(); }).Returned);
    EXPECT_FALSE(ok);
    EXPECT_EQ(EntryStatus, Entry_Status::Give_Up);
    EXPECT_EQ(Popups_Open(), 0);
    // The failed load of Customer.Dat did not touch the name list: the three suppliers are still
    // in it.
    EXPECT_EQ(Name_Picks().Count, 3);
    EXPECT_EQ(Name_Picks().Entries[2], "ACME Supply");
}

TEST_F(PickList, AccountListAndItsOwnHelpLine)
{
    // The Ctrl-Z after the last line end must not count as a third entry.
    Write_Bytes("Accounts.Dat", "03 Advertising\r\n04 Rent\r\n\x1A");
    ASSERT_TRUE(Load_Account_List());
    EXPECT_EQ(Account_Picks().Count, 2);
    Type("r");
    ASSERT_TRUE(::Run([] { Pick_Account(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(16, 23, 49), "   to highlight selection, then press <Enter>    ");
    EXPECT_EQ(Char_At(49, 7), 26);   // "04 Rent" found by its R
    // The first run stopped on entry 2, but a new one starts on the first entry again, so Enter
    // alone gives 03 Advertising.
    Type("{Enter}");
    ASSERT_TRUE(::Run([] { Result = Pick_Account(); }).Returned);
    EXPECT_EQ(Result, "03 Advertising");
}

TEST_F(PickList, MoreThanTwoHundredLinesAreCutAndTheUserIsTold)
{
    std::string bytes;
    // Thirty lines more than the list holds; Name 200 is the last one kept.
    for (int i = 1; i <= 230; ++i) bytes += "Name " + std::to_string(i) + "\r\n";
    Write_Bytes("Creditor.Dat", bytes);
    ASSERT_TRUE(Load_Name_List("Creditor.Dat"));
    EXPECT_EQ(Name_Picks().Count, 200);
    EXPECT_EQ(Name_Picks().Entries[200], "Name 200");
    Type("{End}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    EXPECT_NE(Row_Text(24).find("more than 200"), std::string::npos) << Row_Text(24);
    // End puts the last kept entry on the bottom row of the box, row 20.
    EXPECT_EQ(Screen_Text(52, 20, 8), "Name 200");

    Display_Clear(7);   // the first list never ended, so nothing restored its screen
    // A short list loaded after the cut one must also take the notice away.
    Suppliers(Three);
    Type("{Down}");
    ASSERT_TRUE(::Run([] { Pick_Name(); }).Script_Ran_Out);
    EXPECT_EQ(Row_Text(24).find("more than 200"), std::string::npos);
}

TEST_F(PickList, EngineDefaultsCentreTheBoxAndTickEntries)
{
    // Static, like the settings and the result, so the lambdas can use them without capturing.
    static const std::string entries[4] = {"One", "Two", "Three", "Four"};
    static Pick_Settings pick;
    static Pick_Result picked;
    pick = Pick_Defaults();
    // One is ticked, then Three gets three presses of Space: on, off and on again.
    Type("{Space}{Down}{Down}{Space}{Space}{Space}");
    ASSERT_TRUE(::Run([] { picked = Pick_List(pick, entries, 25, 4); }).Script_Ran_Out);
    // Text column 6 wide, box 12: columns 34..45 from row 7.
    EXPECT_EQ(Char_At(34, 7), 0xDA);
    EXPECT_EQ(Char_At(45, 12), 0xD9);
    EXPECT_EQ(Char_At(36, 8), 251);   // "One" ticked
    EXPECT_EQ(Char_At(35, 10), 16);   // "Three" highlighted, ticked
    EXPECT_EQ(Char_At(36, 10), 251);
    EXPECT_EQ(Char_At(44, 10), 17);
    EXPECT_EQ(Attr_At(35, 10), Make_Attr(15, 4));

    pick.Allow_Esc = false;
    // With Allow_Esc off the Esc is passed over, so Down still moves to the second entry and the
    // click chooses it.
    Type("{Space}{Esc}{Down}{Click}");
    ASSERT_TRUE(::Run([] { picked = Pick_List(pick, entries, 25, 4); }).Returned);
    EXPECT_EQ(picked.Choice, 2);
    EXPECT_EQ(picked.Last_Key, 133);
    EXPECT_TRUE(picked.Ticks[1]);
    EXPECT_FALSE(picked.Ticks[2]);

    pick.Col = 60;
    // Col now gives the right edge, so a box 12 wide starts at 60 - 12 + 1 = 49. The box can still
    // be read after the return: with these settings Pick_List does not restore the screen, as
    // Pick_Name does.
    pick.Anchor_Left = false;
    Type("{Enter}");
    ASSERT_TRUE(::Run([] { picked = Pick_List(pick, entries, 25, 4); }).Returned);
    EXPECT_EQ(Char_At(49, 7), 0xDA);   // right edge at 60
    EXPECT_EQ(Char_At(60, 7), 0xBF);
}

TEST_F(PickList, NoEntriesShowNothing)
{
    Reset_Lists();
    // No keys are queued, so the picker has to return without waiting for one.
    ASSERT_TRUE(::Run([] { Result = Pick_Name(); }).Returned);
    EXPECT_EQ(Result, "");
}

TEST_F(PickList, AClickOnAnEntryChoosesItAndOneOutsideActsAsEnter)
{
    // The three-entry box runs from (48, 5) to (65, 9); its entries are on rows 6 to 8.
    struct Case {
        const char* Name;
        const char* Keys;
        int Choice;
    };
    // Clicks give column, then row. The last case hits the left, top and bottom frame, and the
    // Down and Enter after it show that the list was still running with entry 1 highlighted.
    const Case cases[] = {
        {"a click on the third entry", "{Click 55,8}", 3},
        {"a click on the first entry's marker cell", "{Down}{Click 49,6}", 1},
        {"a click outside the box: the highlighted entry", "{Down}{Click 10,20}", 2},
        {"a click from a terminal that does not say where", "{Down}{Click}", 2},
        {"a click on the frame does nothing", "{Click 48,7}{Click 55,5}{Click 55,9}{Down}{Enter}", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Suppliers(Three);
        Type(c.Keys);
        ASSERT_TRUE(::Run([] { Result = Pick_Name(); }).Returned) << Screen_Dump();
        EXPECT_EQ(Result, Three[static_cast<size_t>(c.Choice - 1)]);
    }
}

TEST_F(PickList, AClickInAScrolledListChoosesTheLineShown)
{
    Suppliers(Twenty());
    // Entries 2..16 shown on rows 6..20 after fifteen moves down; row 8 shows entry 4.
    std::string keys;
    for (int i = 0; i < 15; ++i) keys += "{Down}";
    Type(keys + "{Click 53,8}");
    ASSERT_TRUE(::Run([] { Result = Pick_Name(); }).Returned) << Screen_Dump();
    // Row 8 is two below the first row, which shows entry 2, so the click gives entry 4; without
    // counting the scroll it would give Item 03.
    EXPECT_EQ(Result, "Item 04");
}
