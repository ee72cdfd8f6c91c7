// Start-up, the main screen, the running clock and the way out.
#include "harness.h"

#include <filesystem>
#include <functional>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "shell/spine.h"

namespace {
class Spine : public Headless {
protected:
    void SetUp() override
    {
        // The base class has to prepare the test's surroundings before the record is written into
        // them.
        Headless::SetUp();
        // An empty company record, so the main screen comes up at once.
        Write_Bytes("Company.NFO", std::string(204, '\0'));
    }
};

// Foreground in the low four bits, background above them: white on red, 15 and 4, gives 15 + 64 =
// 79.
int Cell_Attr(int fg, int bg) { return fg + 16 * bg; }
}  // namespace

TEST_F(Spine, MainScreenLayoutWithDefaultColours)
{
    // No keys are typed, so Main stops at the menu and leaves the main screen up for the checks.
    RunResult r = Run_Headless([] { Main(); });
    ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();

    EXPECT_EQ(Screen_Text(26, 1, 29), "    American Version  3.8    ");
    EXPECT_EQ(Attr_At(26, 1), Cell_Attr(15, 4));
    // The date band: white from 26 to 54, the long date centred in black on grey.
    EXPECT_EQ(Attr_At(26, 2), Cell_Attr(15, 15));
    EXPECT_EQ(Attr_At(54, 2), Cell_Attr(15, 15));
    std::string date = " Friday March 15, 1991 ";
    // The text is 23 characters long, and 23 / 2 is 11 in whole numbers, so it starts at column 29
    // and ends at 51, with its middle on column 40.
    int col = 40 - static_cast<int>(date.size()) / 2;
    EXPECT_EQ(Screen_Text(col, 2, static_cast<int>(date.size())), date);
    EXPECT_EQ(Attr_At(col, 2), Cell_Attr(0, 7));
    // The clock runs at (34, 3), white on blue, in a blue band.
    EXPECT_EQ(Screen_Text(34, 3, 13), "10:00:00 a.m.");
    EXPECT_EQ(Attr_At(34, 3), Cell_Attr(15, 1));
    // Blue on blue: at its ends the band is plain colour, and only the clock itself uses white.
    EXPECT_EQ(Attr_At(26, 3), Cell_Attr(1, 1));
    EXPECT_EQ(Attr_At(54, 3), Cell_Attr(1, 1));
    EXPECT_NE(Row_Text(5).find(" Data Directory is: "), std::string::npos);
}

TEST_F(Spine, OrnamentsInTheirColours)
{
    Run_Headless([] { Main(); });
    struct Orn { int Col, Row, Fg; };
    // The groups on row 3 mirror each other about column 41, and the other eight form a ring
    // around column 64, row 21.
    const Orn ornaments[] = {{10, 3, 12}, {72, 3, 12}, {9, 3, 10},   {12, 3, 10},  {70, 3, 10},
                             {73, 3, 10}, {11, 3, 14}, {71, 3, 14},  {64, 19, 10}, {64, 23, 10},
                             {63, 20, 14}, {65, 20, 14}, {63, 22, 14}, {65, 22, 14}, {62, 21, 12}, {66, 21, 12}};
    for (const auto& o : ornaments) {
        SCOPED_TRACE(testing::Message() << "col " << o.Col << " row " << o.Row);
        EXPECT_EQ(Char_At(o.Col, o.Row), 4);
        EXPECT_EQ(Attr_At(o.Col, o.Row), Cell_Attr(o.Fg, 0));
    }
}

TEST_F(Spine, MainMenuDefaultsToStyleFourFramesAndQuitHighlighted)
{
    Run_Headless([] { Main(); });
    // Left column 2, top row 7: the frame's corner and the highlighted last pick.
    EXPECT_EQ(Screen_Text(2, 7, 1), "╒");
    EXPECT_EQ(Fg_At(2, 7), 14);
    // Rows count from 1, so 0 can stand for "not found" and stops the test before the row is used.
    int quit_row = 0;
    for (int row = 8; row <= 25; ++row)
        if (Row_Text(row).find("L  Quit/Return to DOS") != std::string::npos) quit_row = row;
    ASSERT_NE(quit_row, 0) << Screen_Dump();
    // The marker stands in column 5 and the letter in column 6, which is why the highlight colour
    // is read at column 6.
    EXPECT_EQ(Screen_Text(5, quit_row, 3), "►L ");
    EXPECT_EQ(Attr_At(6, quit_row), Cell_Attr(15, 4));
    EXPECT_NE(Row_Text(8).find("Main Menu"), std::string::npos);
}

TEST_F(Spine, ClockRunsWhileTheMenuWaits)
{
    // The test clock starts at 10:00:00, so three seconds of waiting at the menu must show as
    // 10:00:03.
    Type("{Wait 3}");
    Run_Headless([] { Main(); });
    EXPECT_EQ(Screen_Text(34, 3, 13), "10:00:03 a.m.");
}

TEST_F(Spine, EnterOrLQuitsWithExitCodeZero)
{
    // Enter works without moving because the highlight starts on Quit.
    for (const char* keys : {"{Enter}", "l", "L"}) {
        Type(keys);
        // Starts at -1, so a 0 afterwards can only have come from Main.
        int code = -1;
        RunResult r = Run_Headless([&] { code = Main(); });
        EXPECT_TRUE(r.Returned) << keys;
        EXPECT_EQ(code, 0) << keys;
    }
}

TEST_F(Spine, QuitPutsBackTheUsersScreenAndCursor)
{
    Display_Clear(0x07);
    // The screen gets one mark inside it and one in its last cell, with its own colour, so that a
    // copy that stops short is noticed.
    Display_Cell(5, 5).Ch = 'x';
    Display_Cell(80, 25) = CellRec{'$', 0x1E};
    Display_Cursor = CursorRec{12, 7, 0, 7};
    CellRec before[Screen_Rows][Screen_Cols];
    // Taken before Main runs, as Main draws over Display; the loops below compare character and
    // colour of every cell with it.
    std::copy(&Display[0][0], &Display[0][0] + Screen_Rows * Screen_Cols, &before[0][0]);
    Type("L");
    ASSERT_TRUE(Run_Headless([] { Main(); }).Returned);
    for (int r = 0; r < Screen_Rows; ++r)
        for (int c = 0; c < Screen_Cols; ++c) {
            ASSERT_EQ(Display[r][c].Ch, before[r][c].Ch) << r << "," << c;
            ASSERT_EQ(Display[r][c].Attr, before[r][c].Attr) << r << "," << c;
        }
    EXPECT_EQ(Display_Cursor.Col, 12);
    EXPECT_EQ(Display_Cursor.Row, 7);
    EXPECT_EQ(Display_Cursor.Top, 0);
    EXPECT_EQ(Display_Cursor.Bottom, 7);
}

TEST_F(Spine, ColourTableFromTallixCfgIsUsed)
{
    Default_Colors();
    Colors[Role::Menu_High_Fg] = 14;   // highlighted pick yellow
    Colors[Role::Menu_High_Bg] = 2;    // on green
    Colors[Role::Menu_Style] = 2;    // double frame
    Save_Colors();
    ASSERT_EQ(Read_Bytes("Tallix.Cfg").size(), 37u);
    // Puts the defaults back in memory, so the double frame and yellow on green can only come from
    // the saved file.
    Default_Colors();
    Run_Headless([] { Main(); });
    EXPECT_EQ(Screen_Text(2, 7, 1), "╔");
    int quit_row = 0;
    for (int row = 8; row <= 25; ++row)
        if (Row_Text(row).find("Quit/Return to DOS") != std::string::npos) quit_row = row;
    ASSERT_NE(quit_row, 0);
    EXPECT_EQ(Attr_At(6, quit_row), Cell_Attr(14, 2));
}

TEST_F(Spine, AColourTableThatCannotBeReadIsACleanRuntimeError)
{
    struct Case { const char* What; std::function<void()> Make; int Code; };
    const Case cases[] = {
        {"shorter than the table", [] { Write_Bytes("Tallix.Cfg", std::string(20, '\x01')); }, 100},
        {"a folder of that name", [] { std::filesystem::create_directory("Tallix.Cfg"); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears away either kind of leftover, file or folder, so that each case can make its own.
        std::filesystem::remove_all("Tallix.Cfg");
        c.Make();
        // Emptied so that the text checked below belongs to this run.
        Last_Runtime_Error.clear();
        RunResult r = Run_Headless([] { Main(); });
        ASSERT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, c.Code);
        EXPECT_NE(Last_Runtime_Error.find(std::to_string(c.Code)), std::string::npos) << Last_Runtime_Error;
        EXPECT_NE(Last_Runtime_Error.find("Tallix.Cfg"), std::string::npos);
    }
}

TEST_F(Spine, AFailedColourSaveKeepsTheTableOnDisk)
{
    // Filled with one value that the default table does not share throughout, so a partly written
    // new table would show.
    const std::string old_table(Color_Slots, '\x03');
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Rename}) {
        // Both starts matter: an old table must survive a failed save, and where there was none
        // the failure must not leave a file behind.
        for (bool had_file : {true, false}) {
            SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(op) << (had_file ? " with" : " without"));
            std::filesystem::remove("Tallix.Cfg");
            if (had_file) Write_Bytes("Tallix.Cfg", old_table);
            Default_Colors();
            Fault_Set(op, 1);
            RunResult r = Run_Headless(Save_Colors);
            // Lifted before the checks, because they and the loading below use the files
            // themselves.
            Fault_Clear();
            EXPECT_TRUE(r.Halted);
            EXPECT_EQ(r.Exit_Code, 101);
            EXPECT_EQ(Exists("Tallix.Cfg"), had_file);
            if (had_file) {
                EXPECT_EQ(Read_Bytes("Tallix.Cfg"), old_table);
            }
            // The next start still comes up.
            EXPECT_TRUE(Run_Headless(Load_Colors).Returned);
        }
    }
}

TEST_F(Spine, SavedColourTableIsTheThirtySevenBytes)
{
    Default_Colors();
    // The value must turn up as the 28th byte of the file: an unused slot is saved too, so the
    // places of the later ones hold.
    Colors[Role::Unused_27] = 9;
    Save_Colors();
    const std::string expected = Hex_Bytes(
        "0E 00 0B 04 0F 04 0E 00 00 04 03 01 02 00 07 0E 00 0F 0A 05 0E 00 0F 04 03 00 0E 09 04 0F 04 03 00 0E 0E 01 02");
    EXPECT_EQ(To_Hex(Read_Bytes("Tallix.Cfg")), To_Hex(expected));
}
