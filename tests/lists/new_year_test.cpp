// A new account year: the questions, and every file's bytes afterwards.
#include "harness.h"

#include <sys/stat.h>

#include "data/datafiles.h"
#include "lists/new_year.h"
#include "platform/files.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {
class NewYear : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Use_Dir("C:\\DATA\\");
    }
    static void Use_Dir(const std::string& dir)
    {
        // DataDir must change before the names are rebuilt, or they would still point at the
        // former directory.
        DataDir = dir;
        Build_File_Names();
    }
};

const char* const Month_Files[12] = {"Expnse01.Dat", "Expnse02.Dat", "Expnse03.Dat", "Expnse04.Dat",
                                     "Expnse05.Dat", "Expnse06.Dat", "Expnse07.Dat", "Expnse08.Dat",
                                     "Expnse09.Dat", "Expnse10.Dat", "Expnse11.Dat", "Expnse12.Dat"};

std::string Empty_Index()
{
    std::string s;
    // Twelve copies of the same two bytes make an index of 24 bytes.
    for (int i = 0; i < 12; ++i) s += "\x0F\x27";
    return s;
}

// The fresh year's files in dir, with the lists that were not kept.
void Expect_Fresh_Year(const std::string& dir, bool lists_emptied = true)
{
    EXPECT_EQ(Read_Bytes(dir + "Expenses.Dat"), "");
    // An empty read alone does not show that the file was made, so its existence is checked too.
    EXPECT_TRUE(Exists(dir + "Expenses.Dat"));
    EXPECT_TRUE(Exists(dir + "Receipts.Dat"));
    EXPECT_EQ(Read_Bytes(dir + "Receipts.Dat"), "");
    // The length is given explicitly because a literal of zero bytes would end at its first one.
    EXPECT_EQ(Read_Bytes(dir + "ExpTotal.Dat"), std::string(600, '\0'));
    EXPECT_EQ(Read_Bytes(dir + "RecTotal.Dat"), std::string(78, '\0'));
    EXPECT_EQ(Read_Bytes(dir + "Expenses.Idx"), Empty_Index());
    EXPECT_EQ(Read_Bytes(dir + "Receipts.Idx"), Empty_Index());
    for (const char* m : Month_Files) EXPECT_EQ(Read_Bytes(dir + m), std::string(600, '\0')) << m;
    // Callers that keep lists pass false and check those files themselves.
    if (lists_emptied)
        for (const char* l : {"Accounts.Dat", "Creditor.Dat", "Customer.Dat"}) {
            EXPECT_TRUE(Exists(dir + l)) << l;
            EXPECT_EQ(Read_Bytes(dir + l), "") << l;
        }
}
}  // namespace

TEST_F(NewYear, TwoYesAnswersCreateAFreshYearInANewDirectory)
{
    // The first two answers confirm, in either letter case; the three bare Enters decline to keep
    // the lists, so they end up empty.
    Type("y{Enter}Y{Enter}{Enter}{Enter}{Enter}");
    RunResult r = ::Run([] { Start_New_Year(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    Expect_Fresh_Year("DATA/");
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(NewYear, WarningAndQuestionsOnScreen)
{
    // One confirmation is answered and the keys end at the second, which leaves the warning and
    // ARE YOU SURE on the screen.
    Type("Y{Enter}");
    ::Run([] { Start_New_Year(); });
    EXPECT_EQ(Screen_Text(20, 10, 46), " WARNING - All previously entered Ledgerly    ");
    EXPECT_EQ(Screen_Text(20, 12, 44), " a backup.  Do you wish to continue? (Y/N)  ");
    EXPECT_EQ(Screen_Text(20, 13, 46), "            ARE YOU SURE ?  ( Y/N )           ");
    EXPECT_EQ(Attr_At(20, 10), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    // The question fills columns 20 to 63, so the answer is echoed right behind it at 64.
    EXPECT_EQ(Screen_Text(64, 12, 1), "Y");   // the echoed answer

    // Y answers the accounts question, and the run stops at the one about suppliers.
    Type("Y{Enter}");
    ::Run([] { Create_Data_Files(); });
    EXPECT_EQ(Screen_Text(23, 12, 34), " Do you wish to keep your existing");
    EXPECT_EQ(Screen_Text(23, 13, 34), " frequent supplier file?    Y/N   ");
    EXPECT_EQ(Screen_Text(58, 13, 2), "  ");   // the first answer was cleared
}

TEST_F(NewYear, OtherAnswersChangeNothing)
{
    // The directory has to be there before the old file can be written into it.
    ASSERT_EQ(mkdir("DATA", 0755), 0);
    // Both questions need y or Y as the first character: an empty line, another letter or a
    // leading space counts as no.
    const char* scripts[] = {"N{Enter}", "{Enter}", "x{Enter}", "Y{Enter}N{Enter}", "y{Enter}{Enter}",
                             " y{Enter}Y{Enter}"};
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        Write_Bytes("DATA/Expenses.Dat", "old");
        Type(s);
        RunResult r = ::Run([] { Start_New_Year(); });
        EXPECT_TRUE(r.Returned);
        EXPECT_EQ(Read_Bytes("DATA/Expenses.Dat"), "old");
        // The totals file would be a sign that creation had begun despite the refusal.
        EXPECT_FALSE(Exists("DATA/ExpTotal.Dat"));
    }
}

TEST_F(NewYear, KeptListsStayByteForByteAndMissingOnesStayMissing)
{
    ASSERT_EQ(mkdir("DATA", 0755), 0);
    // The Ctrl-Z at the end here and the missing last line end below would be lost if a kept list
    // were read and written again instead of left alone.
    const std::string accounts = "03 Advertising\r\n04 Rent\r\n\x1A";
    const std::string suppliers = "Smith Co\r\nSears";
    Write_Bytes("DATA/Accounts.Dat", accounts);
    Write_Bytes("DATA/Creditor.Dat", suppliers);
    Write_Bytes("DATA/Expenses.Dat", std::string(160, 'x'));
    // The old totals already have the right size, so only zeroed contents can pass.
    Write_Bytes("DATA/ExpTotal.Dat", std::string(600, 'x'));
    // The third Y keeps a customer list that does not exist, and keeping must not create it.
    Type("Y{Enter}y{Enter}Y{Enter}");
    RunResult r = ::Run([] { Create_Data_Files(); });
    ASSERT_TRUE(r.Returned);
    Expect_Fresh_Year("DATA/", false);
    EXPECT_EQ(Read_Bytes("DATA/Accounts.Dat"), accounts);
    EXPECT_EQ(Read_Bytes("DATA/Creditor.Dat"), suppliers);
    EXPECT_FALSE(Exists("DATA/Customer.Dat"));
}

TEST_F(NewYear, ListsNotKeptAreEmptied)
{
    ASSERT_EQ(mkdir("DATA", 0755), 0);
    Write_Bytes("DATA/Accounts.Dat", "03 Advertising\r\n");
    Write_Bytes("DATA/Customer.Dat", "Jones\r\n");
    // Accounts are declined and emptied, suppliers are kept but were never there, and the bare
    // Enter empties customers.
    Type("N{Enter}Y{Enter}{Enter}");
    ASSERT_TRUE(::Run([] { Create_Data_Files(); }).Returned);
    EXPECT_EQ(Read_Bytes("DATA/Accounts.Dat"), "");
    EXPECT_FALSE(Exists("DATA/Creditor.Dat"));
    EXPECT_EQ(Read_Bytes("DATA/Customer.Dat"), "");
}

TEST_F(NewYear, MissingDirectoryIsMadeWithItsParents)
{
    // Neither BOOKS nor 1991 exists yet, so three levels have to be made.
    Use_Dir("C:\\BOOKS\\1991\\DATA\\");
    Type("{Enter}{Enter}{Enter}");
    ASSERT_TRUE(::Run([] { Create_Data_Files(); }).Returned);
    Expect_Fresh_Year("BOOKS/1991/DATA/");
}

TEST_F(NewYear, ExistingFolderInOtherLettersIsUsed)
{
    // The data directory is named DATA, but a folder in small letters is matched and no second one
    // is made beside it.
    ASSERT_EQ(mkdir("data", 0755), 0);
    Type("{Enter}{Enter}{Enter}");
    ASSERT_TRUE(::Run([] { Create_Data_Files(); }).Returned);
    Expect_Fresh_Year("data/");
    EXPECT_FALSE(Exists("DATA"));
}

TEST_F(NewYear, DirectoryThatCannotBeMadeStopsTheProgram)
{
    Write_Bytes("BLOCK", "a file where a folder should be");
    // DATA would have to lie inside BLOCK, which is a plain file, so making the directory must
    // fail.
    Use_Dir("C:\\BLOCK\\DATA\\");
    Type("{Enter}{Enter}{Enter}");
    RunResult r = ::Run([] { Create_Data_Files(); });
    EXPECT_TRUE(r.Halted);
    EXPECT_NE(r.Exit_Code, 0);
}

TEST_F(NewYear, FailedWriteStopsWithItsErrorNumber)
{
    Type("{Enter}{Enter}{Enter}");
    // The 30th write fails once with error 101, part way through creating the files, and the
    // program must halt with that same number.
    Fault_Set(Fault_Op::Write, 30, false, 101);
    RunResult r = ::Run([] { Create_Data_Files(); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 101);
}
