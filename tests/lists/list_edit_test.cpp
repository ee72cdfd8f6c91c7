// Editing a list in place: a line changed or removed where it stands, Esc, long lists, and the
// bytes of every other line.
#include "harness.h"

#include "data/datafiles.h"
#include "lists/list_screens.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "ui/screen.h"

namespace {
// Each test writes its list file, runs an edit screen on typed keys, then compares the file byte
// for byte.
class ListEdit : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        // Set before Build_File_Names, so that the lists are the bare names, such as Creditor.Dat,
        // that the tests write in the current directory.
        DataDir = "";
        Build_File_Names();
    }
};

// Lines "Name 001" .. with a mix of line ends, a line longer than an entry and a Ctrl-Z tail.
std::string Long_List(int n)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        char name[16];
        snprintf(name, sizeof name, "Name %03d", i);
        bytes += name;
        if (i == 7) bytes += " with a tail past column twenty-five";
        bytes += i % 50 == 0 ? "\n" : "\r\n";
    }
    return bytes + "\x1A" + "junk";
}
}  // namespace

TEST_F(ListEdit, ALineIsChangedInItsPlace)
{
    Write_Bytes("Creditor.Dat", "SEARS\r\nSMITH CO\r\nACME\r\n");
    Type("{Down}{Enter}{Alt-D}jones{F10}{Esc}");
    ASSERT_TRUE(::Run(Edit_Supplier_List).Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "SEARS\r\nJONES\r\nACME\r\n");
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(ListEdit, TheFormHoldsTheLineWithTheEntryScreensPicture)
{
    Write_Bytes("Accounts.Dat", "01 Rent\r\n03 Advertising\r\n");
    // No Esc follows, so the form is still on the screen when its text is read.
    Type("{Down}{Enter}");
    ::Run(Edit_Account_List);
    EXPECT_EQ(Screen_Text(47, 9, 14), "03 Advertising") << Screen_Dump();
    EXPECT_NE(Row_Text(11).find(" Line 2 of 2 "), std::string::npos);
    EXPECT_NE(Row_Text(6).find("] Edit Account Numbers ["), std::string::npos);
    // The account list's picture takes small letters as typed.
    Keys_Clear();
    Type("{Down}{Enter}{End}x{F10}{Esc}");
    ::Run(Edit_Account_List);
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "01 Rent\r\n03 Advertisingx\r\n");
}

TEST_F(ListEdit, AnEmptiedLineIsRemovedOnlyAfterY)
{
    const std::string before = "SEARS\r\nSMITH CO\r\nACME\r\n";
    Write_Bytes("Customer.Dat", before);
    // F10 on an emptied field asks first; the n must leave the file byte for byte as it was.
    Type("{Down}{Enter}{Alt-D}{F10}n{Esc}");
    ASSERT_TRUE(::Run(Edit_Customer_List).Returned);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), before);
    Keys_Clear();
    Type("{Down}{Enter}{Alt-D}{F10}y{Esc}");
    ASSERT_TRUE(::Run(Edit_Customer_List).Returned);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "SEARS\r\nACME\r\n");
}

TEST_F(ListEdit, EscLeavesTheListUnchanged)
{
    const std::string before = "SEARS\r\nsmith co\n\x1Atail";
    const char* const scripts[] = {"{Esc}", "{Down}{Enter}{Alt-D}jones{Esc}{Esc}", "{Down}{Enter}{F10}{Esc}",
                                   "{RClick}"};
    for (const char* keys : scripts) {
        Write_Bytes("Creditor.Dat", before);
        Keys_Clear();
        Type(keys);
        ASSERT_TRUE(::Run(Edit_Supplier_List).Returned) << keys;
        EXPECT_EQ(Read_Bytes("Creditor.Dat"), before) << keys;
    }
}

TEST_F(ListEdit, ALongListIsEditedAtLine230AndEveryOtherByteIsKept)
{
    const std::string before = Long_List(250);
    Write_Bytes("Accounts.Dat", before);
    std::string keys = "{End}";
    for (int i = 0; i < 20; ++i) keys += "{Up}";
    Type(keys + "{Enter}");
    ::Run(Edit_Account_List);
    EXPECT_EQ(Screen_Text(47, 9, 8), "Name 230") << Screen_Dump();

    Keys_Clear();
    Type(keys + "{Enter}{Alt-D}99 Changed{F10}{Esc}");
    ASSERT_TRUE(::Run(Edit_Account_List).Returned);
    std::string expected = before;
    // The new text is two characters longer than the old, so all that follows moves by two bytes
    // but must stay the same.
    expected.replace(expected.find("Name 230"), 8, "99 Changed");
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), expected);

    // Line 7, longer than the field, is kept whole when it is opened and left as it was.
    Keys_Clear();
    Type("{Home}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}{F10}{Esc}");
    ASSERT_TRUE(::Run(Edit_Account_List).Returned);
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), expected);
}

TEST_F(ListEdit, AMissingListIsOfferedAndAnEmptyOneSaysSo)
{
    Type("n");
    ASSERT_TRUE(::Run(Edit_Customer_List).Returned);
    EXPECT_FALSE(Exists("Customer.Dat"));
    Keys_Clear();
    Type("y");
    ::Run(Edit_Customer_List);
    EXPECT_TRUE(Exists("Customer.Dat"));
    EXPECT_NE(Row_Text(11).find(" This list is empty. "), std::string::npos) << Screen_Dump();
}

TEST_F(ListEdit, AFailedSaveLeavesTheListAsItWasAndSaysSo)
{
    const std::string before = "SEARS\r\nSMITH CO\r\n";
    Write_Bytes("Creditor.Dat", before);
    // Set once the list is written, so that the write that fails is one made by the save.
    Fault_Set(Fault_Op::Write, 1);
    Type("{Enter}{Alt-D}jones{F10}");
    ::Run(Edit_Supplier_List);
    Fault_Clear();
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), before);
    EXPECT_NE(Row_Text(11).find("could not be saved"), std::string::npos) << Screen_Dump();
    // A failed save must not leave its partly written file beside the list.
    EXPECT_FALSE(Exists("Creditor.Dat.new$"));
}
