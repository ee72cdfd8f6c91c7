// The account, customer and supplier entry screens: what they show, what lands in the list files.
#include "harness.h"

#include "data/datafiles.h"
#include "data/entry_state.h"
#include "lists/list_screens.h"
#include "lists/lists.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {
// Drives the account, customer and supplier entry screens with scripted keys and compares the
// screen cells and list file bytes that result. A test writes its list files, queues keys with
// Type and hands a screen function to ::Run. The run ends either because the screen returned or
// because the keys ran out; the second ending leaves the screen standing, so its text and colours
// can be read. File contents are checked after runs that saved, gave up or created a list. DataDir
// is emptied before Build_File_Names runs, so the screens open the same bare names the tests
// write.
class ListEntry : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "";
        Build_File_Names();
    }
};
}  // namespace

TEST_F(ListEntry, ScreensShowTheirTitleLabelAndHelp)
{
    struct Case {
        void (*Screen)();
        const char* File;
        int Title_Row_Col;
        const char* Title;
        int Label_Col;
        const char* Label;
        int Field_Col;
        const char* Help12;
    };
    const Case cases[] = {
        {Enter_Account_Line, "Accounts.Dat", 25, "] Account Number Entry Screen [", 10, "Enter account's number & name", 47,
         " Press <F2> for a list of existing numbers and names "},
        {Enter_Supplier_Name, "Creditor.Dat", 28, "] Supplier Entry Screen [", 15, "Enter Supplier's name", 42,
         "   Press <F1> for a list of existing frequent suppliers    "},
        {Enter_Customer_Name, "Customer.Dat", 28, "] Customer Entry Screen [", 15, "Enter Customer's name", 42,
         "   Press <F3> for a list of existing frequent customers    "},
    };
    for (const Case& c : cases) {
        // The list must exist, even if empty, or the screen would first ask whether to create it
        // and take the x as the answer.
        Write_Bytes(c.File, "");
        // One key and no ending key: the run stops with the screen still up and the x in its
        // field.
        Type("x");
        ::Run(c.Screen);
        EXPECT_TRUE(Row_Text(6).find(c.Title) != std::string::npos) << Screen_Dump();
        EXPECT_EQ(Attr_At(c.Title_Row_Col + 1, 6), Make_Attr(Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg])) << c.Title;
        EXPECT_EQ(Screen_Text(c.Label_Col, 9, static_cast<int>(std::string(c.Label).size())), c.Label);
        EXPECT_TRUE(Row_Text(12).find(c.Help12) != std::string::npos) << Screen_Dump();
        // The account field keeps letters as typed, while the supplier and customer fields turn
        // them into capitals.
        EXPECT_EQ(Screen_Text(c.Field_Col, 9, 1), c.Screen == Enter_Account_Line ? "x" : "X") << c.Title;
        EXPECT_EQ(Attr_At(c.Field_Col, 9), Make_Attr(Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg]));
    }
}

TEST_F(ListEntry, SupplierTypedInSmallLettersIsSavedInCapitalsOnce)
{
    Write_Bytes("Creditor.Dat", "SEARS\r\n");
    // F10 ends the input and Enter answers the confirmation that follows.
    Type("acme supply{F10}{Enter}");
    ASSERT_TRUE(::Run(Enter_Supplier_Name).Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "SEARS\r\nACME SUPPLY\r\n");
    // The same name again finds ACME SUPPLY already in the file, so the bytes stay as they were
    // after the first save.
    Type("acme supply{F10}{Enter}");
    ASSERT_TRUE(::Run(Enter_Supplier_Name).Returned);
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "SEARS\r\nACME SUPPLY\r\n");
    // The add mode is shared state, so it has to be back at Neutral once the screen is done.
    EXPECT_EQ(ListAddMode, List_Add_Mode::Neutral);
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(ListEntry, AnAccountLineEnteredTwiceGivesTwoLines)
{
    Write_Bytes("Accounts.Dat", "");
    for (int i = 0; i < 2; ++i) {
        // Unlike supplier names, account lines are neither put in capitals nor checked for
        // duplicates: two rounds give two equal lines.
        Type("03 Advertising{F10}{Enter}");
        ASSERT_TRUE(::Run(Enter_Account_Line).Returned) << Screen_Dump();
    }
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n03 Advertising\r\n");
    // The list in memory was reloaded after the addition.
    EXPECT_EQ(Account_Picks().Entries[2], "03 Advertising");
}

TEST_F(ListEntry, TheListKeyShowsTheListAndTheFieldKeepsWhatWasTyped)
{
    Write_Bytes("Creditor.Dat", "SEARS\r\nSMITH CO\r\n");
    // The keys end at F1, so the list is still open over the screen when the cells are read.
    Type("jones{F1}");
    ::Run(Enter_Supplier_Name);
    EXPECT_EQ(Screen_Text(52, 6, 5), "SEARS") << Screen_Dump();   // the box at column 48
    EXPECT_EQ(Screen_Text(42, 9, 5), "JONES") << "the field under the list";

    Keys_Clear();
    Type("jones{F1}{Down}{Enter}");
    ::Run(Enter_Supplier_Name);
    // The pick was SMITH CO, yet the field still reads JONES with its filler after it: choosing
    // from the list puts nothing into the field.
    EXPECT_EQ(Screen_Text(42, 9, 6), "JONES·") << Screen_Dump();
    EXPECT_EQ(Row_Text(6).find("SEARS"), std::string::npos) << "the screen is restored";

    Keys_Clear();
    // After the same pick, F10 and Enter save the typed JONES at the end of the file, not a second
    // SMITH CO.
    Type("jones{F1}{Down}{Enter}{F10}{Enter}");
    ASSERT_TRUE(::Run(Enter_Supplier_Name).Returned);
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "SEARS\r\nSMITH CO\r\nJONES\r\n");

    // The account screen shows its own list on F2.
    Write_Bytes("Accounts.Dat", "01 Rent\r\n");
    Keys_Clear();
    Type("{F2}");
    ::Run(Enter_Account_Line);
    EXPECT_NE(Row_Text(6).find("01 Rent"), std::string::npos) << Screen_Dump();
}

TEST_F(ListEntry, EscAtTheConfirmationAndAnEmptyEntryChangeNothing)
{
    // Esc at the confirmation, an empty field and a field of three spaces must all leave the files
    // alone.
    const char* const scripts[] = {"03 Advertising{F10}{Esc}", "{F10}{Enter}", "   {F10}{Enter}"};
    for (const char* keys : scripts) {
        Write_Bytes("Accounts.Dat", "01 Rent\r\n");
        Write_Bytes("Customer.Dat", "BAKER\r\n");
        // Keys the last run left unread would otherwise be taken as input by the next screen.
        Keys_Clear();
        Type(keys);
        ASSERT_TRUE(::Run(Enter_Account_Line).Returned) << keys;
        Keys_Clear();
        Type(keys);
        ASSERT_TRUE(::Run(Enter_Customer_Name).Returned) << keys;
        EXPECT_EQ(Read_Bytes("Accounts.Dat"), "01 Rent\r\n") << keys;
        EXPECT_EQ(Read_Bytes("Customer.Dat"), "BAKER\r\n") << keys;
    }
}

TEST_F(ListEntry, EscInTheFieldDoesNotEndTheInput)
{
    Write_Bytes("Customer.Dat", "");
    // Esc in the field beeps and input goes on, so the F10 and Enter after it still save the name.
    Type("baker{Esc}{F10}{Enter}");
    ASSERT_TRUE(::Run(Enter_Customer_Name).Returned);
    EXPECT_GE(Beep_Count(), 1);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "BAKER\r\n");
}

TEST_F(ListEntry, AMissingListIsOfferedAndCreatedOnlyWithY)
{
    Type("n");
    ASSERT_TRUE(::Run(Enter_Customer_Name).Returned);
    EXPECT_FALSE(Exists("Customer.Dat"));

    // The y creates the file before anything is typed into the screen, so it exists although no
    // line was entered.
    Type("y");
    ::Run(Enter_Account_Line);
    // The question was asked at (22, 10..11); then the screen came.
    EXPECT_TRUE(Exists("Accounts.Dat"));
    Keys_Clear();
    // With the file gone the question comes again; the y answers it and the rest of the keys fill
    // the field.
    Delete_File("Accounts.Dat");
    Type("y05 Phone{F10}{Enter}");
    ::Run(Enter_Account_Line);
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "05 Phone\r\n");
}

TEST_F(ListEntry, TheMissingListQuestion)
{
    // With no keys at all the run stops at the question, which stays on the screen.
    Type("");
    ::Run(Enter_Supplier_Name);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your supplier data files do not exist");
    EXPECT_EQ(Screen_Text(22, 11, 38), "  Do you wish to create them? (Y/N)   ");
}

TEST_F(ListEntry, AnEarlierGiveUpDoesNotEndTheAccountScreen)
{
    Write_Bytes("Accounts.Dat", "");
    // EntryStatus outlives a screen, so a Give_Up left by earlier work must not make this one quit
    // before it reads a key.
    EntryStatus = Entry_Status::Give_Up;
    Type("07 Travel{F10}{Enter}");
    ASSERT_TRUE(::Run(Enter_Account_Line).Returned);
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "07 Travel\r\n");
}

