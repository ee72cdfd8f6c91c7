// The date check shared by every entry screen.
#include "entry_fixture.h"

#include "platform/files.h"
#include "transactions/entry_checks.h"
#include "data/entry_state.h"

class Date_Check : public Entry {};

TEST_F(Date_Check, ValidAndInvalidDates)
{
    // Years 89..99 and 00..77 (1989..2077); 78..88 refused; 29 February in every leap year.
    struct Case { const char* Typed; bool Valid; int Complaints; };
    const Case cases[] = {
        {"022992", true, 0},   {"022996", true, 0},   {"123199", true, 0},   {"010189", true, 0},
        {"122426", true, 0},   {"022900", true, 0},   {"022924", true, 0},   {"010100", true, 0},
        {"123177", true, 0},   {"022976", true, 0},
        {"022993", false, 1},  {"043191", false, 1},  {"113191", false, 1},  {"000591", false, 1},
        {"120188", false, 1},  {"010178", false, 1},  {"134091", false, 2},  {"0105", false, 1},
        {"01059", false, 1},   {"022923", false, 1},  {"022995", false, 1},  {"022977", false, 1},
        {"1-0591", false, 1},  {"01.591", false, 1},  {"0105E1", false, 1},  {"01059e", false, 1},
        {"", false, 2},        {"023091", false, 1},  {"022988", false, 1},  {"133288", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Sound_Log.clear();
        RunResult r = Run_Headless([&] { Check_Typed_Date(c.Typed); });
        ASSERT_TRUE(r.Returned);
        EXPECT_EQ(EntryStatus, c.Valid ? Entry_Status::Date_Valid : Entry_Status::Date_Invalid);
        EXPECT_EQ(Beep_Count(), 2 * c.Complaints);   // two error beeps per complaint
        EXPECT_EQ(Popups_Open(), 0);
    }
}

TEST_F(Date_Check, ComplaintPausesTwoSeconds)
{
    Sound_Log.clear();
    RunResult r = Run_Headless([] { Check_Entry_Date("01", "05", "80"); });
    ASSERT_TRUE(r.Returned);
    ASSERT_FALSE(Sound_Log.empty());
    long start = Sound_Log.front().At_Ms;
    RunResult r2 = Run_Headless([] { Check_Entry_Date("01", "05", "80"); });
    ASSERT_TRUE(r2.Returned);
    // The second complaint starts after the first one's beeps (500 ms) and its 2000 ms pause.
    EXPECT_GE(Sound_Log[6].At_Ms - start, 2500);
}

TEST_F(Date_Check, ComplaintBoxTextAndPlace)
{
    // With the pop-up stack full the complaint's box is drawn but nothing is put back over it,
    // so the last complaint stays on the screen to be read.
    struct Case { const char* Typed; const char* Last; };
    const Case cases[] = {
        {"130591", " Invalid MONTH - check your entry "},
        {"043191", " Invalid DAY - check your entry "},
        {"134091", " Invalid DAY - check your entry "},
        {"010180", " Invalid YEAR - check your entry "},
        // The dates of the two-digit year rule that entry refuses, each with its one complaint.
        {"022923", " Invalid DAY - check your entry "},
        {"022995", " Invalid DAY - check your entry "},
        {"010178", " Invalid YEAR - check your entry "},
        {"123188", " Invalid YEAR - check your entry "},
        {"130126", " Invalid MONTH - check your entry "},
        {"0105", " Invalid YEAR - check your entry "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Display_Clear(7);
        Window_Kit_Init();
        for (int i = 0; i < 10; ++i) Open_Popup(1, 1, 3, 3, 7, 0, 1);
        RunResult r = Run_Headless([&] { Check_Typed_Date(c.Typed); });
        ASSERT_TRUE(r.Returned);
        int len = static_cast<int>(std::string(c.Last).size());
        EXPECT_EQ(Screen_Text(23, 11, len), c.Last);
        EXPECT_EQ(Attr_At(23, 11), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
        EXPECT_EQ(Attr_At(20, 10), Make_Attr(Colors[Role::Popup_Fg], Colors[Role::Popup_Bg]));
        EXPECT_EQ(Attr_At(60, 12), Make_Attr(Colors[Role::Popup_Fg], Colors[Role::Popup_Bg]));
        EXPECT_EQ(Popups_Open(), 10);
        EXPECT_EQ(EntryStatus, Entry_Status::Date_Invalid);
    }
}

class List_Check : public Entry {};

TEST_F(List_Check, AddingModesOfTheAccountAndNameChecks)
{
    // Modes set by the list entry screens add without asking; the neutral mode never asks for an
    // account and leaves the lists alone; ListAddMode is neutral after every account check.
    struct Case { List_Add_Mode Mode; const char* Account; const char* Accounts_After; };
    const Case accounts[] = {
        {List_Add_Mode::Add_Account, "03", "03 Advertising\r\n"},
        {List_Add_Mode::Neutral, "07", "03 Advertising\r\n"},
        {List_Add_Mode::Add_Account, "07", "03 Advertising\r\n07\r\n"},
    };
    for (const Case& c : accounts) {
        SCOPED_TRACE(c.Account);
        Make_Data_Set();
        Fresh_Run();
        ListAddMode = c.Mode;
        EntryStatus = Entry_Status::Date_Valid;
        RunResult r = Run_Headless([&] { Ensure_Account_Listed(c.Account); });
        ASSERT_TRUE(r.Returned);
        EXPECT_EQ(Read_Bytes("Accounts.Dat"), c.Accounts_After);
        EXPECT_EQ(ListAddMode, List_Add_Mode::Neutral);
        EXPECT_EQ(EntryStatus, Entry_Status::Date_Valid);
        EXPECT_EQ(Popups_Open(), 0);
    }
    // The account pick list was loaded again after the addition.
    EXPECT_EQ(Account_Picks().Count, 2);
    EXPECT_EQ(Account_Picks().Entries[2], "07");

    Make_Data_Set();
    Fresh_Run();
    ListAddMode = List_Add_Mode::Add_Name;
    RunResult r = Run_Headless([] {
        Ensure_Name_Listed("JONES", Name_List_Kind::Customers);
        Ensure_Name_Listed("BAKER", Name_List_Kind::Suppliers);
        Ensure_Name_Listed("SMITH CO", Name_List_Kind::Customers);
    });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "SMITH CO\r\nJONES\r\n");
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "ACME SUPPLY\r\nBAKER\r\n");
    EXPECT_EQ(Name_Picks().Entries[2], "BAKER");
}

TEST_F(List_Check, MissingListFileShowsTheBoxAndAddsNothing)
{
    Delete_File("Accounts.Dat");
    Delete_File("Creditor.Dat");
    ListAddMode = List_Add_Mode::Ask;
    EntryStatus = Entry_Status::Date_Valid;
    Type("");
    RunResult r = Run_Headless([] { Ensure_Account_Listed("07"); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), "   Error !      Bad or Missing file.  ");

    Fresh_Run();
    Type("{Enter}{Enter}");
    r = Run_Headless([] {
        Ensure_Account_Listed("07");
        Ensure_Name_Listed("BAKER", Name_List_Kind::Suppliers);
    });
    ASSERT_TRUE(r.Returned);
    EXPECT_FALSE(Exists("Accounts.Dat"));
    EXPECT_FALSE(Exists("Creditor.Dat"));
    EXPECT_EQ(EntryStatus, Entry_Status::Date_Valid);   // the entry is not given up
    EXPECT_EQ(ListAddMode, List_Add_Mode::Neutral);
    EXPECT_EQ(Popups_Open(), 0);
}
