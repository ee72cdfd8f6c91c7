// The company information: its screen, the 204-byte record, the data directory line.
#include "harness.h"

#include <cstring>
#include <filesystem>

#include "data/datafiles.h"
#include "platform/display.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "shell/company.h"
#include "data/company.h"
#include "shell/spine.h"
#include "ui/screen.h"

namespace {
class CompanyInfo : public Headless {};

// A record with every field filled, and bytes in the reserved area and after each text.
std::string Full_Record()
{
    std::string r(204, '\0');
    auto put = [&](int off, const std::string& s) {
        r[static_cast<size_t>(off)] = static_cast<char>(s.size());
        r.replace(static_cast<size_t>(off + 1), s.size(), s);
    };
    put(0, "Ledger Works Ltd");
    put(41, "12 High Street");
    put(82, "Springfield");
    put(108, "IL");
    put(112, "62701");
    put(123, "(217) 555-0134");
    put(138, "0401");
    put(151, "C:\\BOOKS\\");
    for (int i = 192; i < 204; ++i) r[static_cast<size_t>(i)] = static_cast<char>(0xA0 + i - 192);
    return r;
}

// Keys that go from field 1 to field n (Enter moves to the next field).
std::string To_Field(int n)
{
    std::string k;
    for (int i = 1; i < n; ++i) k += "{Enter}";
    return k;
}

std::string Stored_Dir() { return Read_Bytes("Company.NFO").substr(151, 41); }
}  // namespace

TEST_F(CompanyInfo, EmptyFolderOpensTheScreenAndOnlyF10LeavesIt)
{
    Type("{Esc}{Esc}{RClick}");
    RunResult r = ::Run([] { Load_Company(); });
    EXPECT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    EXPECT_EQ(Screen_Text(8, 6, 28), "] Your Company Information [");
    EXPECT_EQ(Screen_Text(54, 6, 21), "] F10 to save Entry [");
    EXPECT_EQ(Attr_At(8, 6), Make_Attr(Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg]));
    const char* labels[8] = {"Company name            ", "Address                 ", "City                    ",
                             "State                   ", "Zip code                ", "Phone number            ",
                             "Start of Financial year ", "Directory/Drive for data"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Screen_Text(7, 8 + i, 24), labels[i]);
    EXPECT_EQ(Attr_At(7, 8), Make_Attr(Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]));
    std::string note = " After entering your information press <F10> to save to disk ";
    EXPECT_EQ(Screen_Text(40 - static_cast<int>(note.size()) / 2, 23, static_cast<int>(note.size())), note);
    // The entry frame: outer, middle and lower frames, style Colors[Role::Box_Style] = 1.
    EXPECT_EQ(Char_At(1, 1), 0xDA);
    EXPECT_EQ(Char_At(80, 25), 0xD9);
    EXPECT_EQ(Char_At(4, 6), 0xDA);
    EXPECT_EQ(Char_At(76, 17), 0xD9);
    EXPECT_EQ(Char_At(4, 19), 0xDA);
    EXPECT_EQ(Attr_At(4, 19), Make_Attr(Colors[Role::Box_Fg], Colors[Role::Box_Bg]));
    // Nothing is left on disk before F10, so a run that ends here does not leave an empty file
    // that would stop the next start.
    EXPECT_FALSE(Exists("Company.NFO"));

    Type("Ledger Works{F10}");
    r = ::Run([] { Load_Company(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string rec = Read_Bytes("Company.NFO");
    ASSERT_EQ(rec.size(), 204u);
    EXPECT_EQ(rec.substr(0, 13), "\x0C" "Ledger Works");
    EXPECT_EQ(rec.substr(192), std::string(12, '\0'));
    EXPECT_EQ(Company.Name, "Ledger Works");
}

TEST_F(CompanyInfo, RecordReadAndWrittenAtEveryOffset)
{
    const std::string full = Full_Record();
    Write_Bytes("Company.NFO", full);
    ASSERT_TRUE(::Run([] { Load_Company(); }).Returned);
    EXPECT_EQ(Company.Name, "Ledger Works Ltd");
    EXPECT_EQ(Company.Address, "12 High Street");
    EXPECT_EQ(Company.City, "Springfield");
    EXPECT_EQ(Company.State, "IL");
    EXPECT_EQ(Company.Zip, "62701");
    EXPECT_EQ(Company.Phone, "(217) 555-0134");
    EXPECT_EQ(Company.Year_Start, "0401");
    EXPECT_EQ(Company.Data_Dir, "C:\\BOOKS\\");
    EXPECT_EQ(DataDir, "C:\\BOOKS\\");
    EXPECT_EQ(Data_File_Names.Expenses, "C:\\BOOKS\\Expenses.Dat");

    // Saving without a change writes the same 204 bytes back, reserved bytes included.
    Type("{F10}");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned);
    EXPECT_EQ(To_Hex(Read_Bytes("Company.NFO")), To_Hex(full));
}

TEST_F(CompanyInfo, CurrentValuesAreShownInTheFields)
{
    Write_Bytes("Company.NFO", Full_Record());
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(33, 8, 16), "Ledger Works Ltd");
    EXPECT_EQ(Screen_Text(33, 11, 2), "IL");
    EXPECT_EQ(Screen_Text(33, 13, 14), "(217) 555-0134");
    EXPECT_EQ(Screen_Text(33, 14, 5), "04/01");
    EXPECT_EQ(Screen_Text(33, 15, 9), "C:\\BOOKS\\");
}

TEST_F(CompanyInfo, DataDirectoryIsCompleted)
{
    struct Case {
        const char* Typed;
        std::string Stored;
    };
    const Case cases[] = {
        {"", ".\\"},   // first, while the field is still empty
        {"B", "B:\\"},
        {"b", "b:\\"},
        {"C:\\DATA", "C:\\DATA\\"},
        {"C:", "C:\\"},
        {"c:\\books\\", "c:\\books\\"},   // kept as typed: a folder's letter case matters here
        {"Books/Year", "Books/Year\\"},
        // Forty characters without a final "\": the "\" must survive the cut to 40.
        {"C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789X", "C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Type(To_Field(8) + c.Typed + "{F10}");
        ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned) << Screen_Dump();
        std::string dir = Stored_Dir();
        EXPECT_EQ(dir.substr(0, 1 + static_cast<size_t>(dir[0])), static_cast<char>(c.Stored.size()) + c.Stored);
    }
}

TEST_F(CompanyInfo, PhoneNumberIsStoredFormattedAndShownAsDigits)
{
    Type(To_Field(6) + "1234567890{F10}");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned);
    EXPECT_EQ(Read_Bytes("Company.NFO").substr(123, 15), "\x0E" "(123) 456-7890");

    Type("{F10}");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned);
    EXPECT_EQ(Read_Bytes("Company.NFO").substr(123, 15), "\x0E" "(123) 456-7890");
    EXPECT_EQ(Screen_Text(33, 13, 14), "(123) 456-7890");
}

TEST_F(CompanyInfo, EmptyPhoneNumberStaysEmpty)
{
    for (int pass = 0; pass < 2; ++pass) {
        Type("{F10}");
        ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned);
        EXPECT_EQ(Read_Bytes("Company.NFO")[123], 0) << "pass " << pass;
    }
}

TEST_F(CompanyInfo, EmptyFileStopsTheProgramWithError100)
{
    Write_Bytes("Company.NFO", "");
    RunResult r = ::Run([] { Load_Company(); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 100);
    EXPECT_NE(Last_Runtime_Error.find("Company.NFO"), std::string::npos);
}

TEST_F(CompanyInfo, FailedWriteKeepsTheOldRecord)
{
    const std::string full = Full_Record();
    Write_Bytes("Company.NFO", full);
    Type("X{F10}");
    Fault_Set(Fault_Op::Write, 1, true, 101);
    RunResult r = ::Run([] { Edit_Company(); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 101);
    EXPECT_EQ(Read_Bytes("Company.NFO"), full);
}

TEST_F(CompanyInfo, MainScreenShowsTheDataDirectory)
{
    std::string rec = Full_Record();
    Write_Bytes("Company.NFO", rec);
    Put_Text(1, 4, 7, 0, "old text on row four");
    ASSERT_TRUE(::Run([] { Show_Data_Dir(); }).Returned);
    std::string line = " Data Directory is: C:\\BOOKS\\ ";
    int col = 40 - static_cast<int>(line.size()) / 2;
    EXPECT_EQ(Screen_Text(col, 5, static_cast<int>(line.size())), line);
    EXPECT_EQ(Attr_At(col, 5), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    EXPECT_EQ(Row_Text(4), std::string(80, ' '));
    EXPECT_EQ(Attr_At(1, 4), Make_Attr(Colors[Role::Screen_Bg], Colors[Role::Screen_Bg]));
    EXPECT_EQ(Display_Cursor.Col, 1);
    EXPECT_EQ(Display_Cursor.Row, 1);
    EXPECT_EQ(Data_File_Names.Customers, "C:\\BOOKS\\Customer.Dat");
}

TEST_F(CompanyInfo, FirstStartInAnEmptyFolderAsksForTheCompanyFirst)
{
    Type("Ledger Works" + To_Field(8) + "C:\\DATA{F10}");
    RunResult r = ::Run([] { Main(); });
    EXPECT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Company.NFO").size(), 204u);
    EXPECT_EQ(Stored_Dir().substr(0, 9), "\x08" "C:\\DATA\\");
    EXPECT_NE(Row_Text(5).find(" Data Directory is: C:\\DATA\\ "), std::string::npos) << Screen_Dump();
}

// The data directory keeps the letter case it is typed in: here "books" and "BOOKS" are two
// folders. A record written before (its path in capitals) still finds its folder when that is
// spelt in lower case and has no twin.
TEST_F(CompanyInfo, DataDirectoryKeepsTheLetterCaseTyped)
{
    // Made as the host names them: Ledgerly itself takes "BOOKS" for "books" while only one is there.
    ASSERT_TRUE(std::filesystem::create_directory("books"));
    ASSERT_TRUE(std::filesystem::create_directory("BOOKS"));
    Write_Bytes("books/Customer.Dat", "lower\r\n");
    Write_Bytes("BOOKS/Customer.Dat", "UPPER\r\n");
    auto customers = [] {
        std::string bytes;
        return Try_Read_File(Data_File_Names.Customers, bytes) == 0 ? bytes : "(unreadable)";
    };

    Type(To_Field(8) + "c:books");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(33, 15, 7), "c:books") << Screen_Dump();

    Type(To_Field(8) + "c:books{F10}");
    ASSERT_TRUE(::Run([] { Edit_Company(); }).Returned) << Screen_Dump();
    EXPECT_EQ(Stored_Dir().substr(0, 9), "\x08" "c:books\\");
    ASSERT_TRUE(::Run([] { Show_Data_Dir(); }).Returned);
    EXPECT_NE(Row_Text(5).find(" Data Directory is: c:books\\ "), std::string::npos) << Row_Text(5);
    EXPECT_EQ(customers(), "lower\r\n");

    // Capitals name the capital folder while both are there, and the only one once they are not.
    std::string rec = Full_Record();
    Write_Bytes("Company.NFO", rec);
    ASSERT_TRUE(::Run([] { Show_Data_Dir(); }).Returned);
    EXPECT_EQ(customers(), "UPPER\r\n");
    ASSERT_EQ(std::filesystem::remove_all("BOOKS"), 2u);
    ASSERT_TRUE(::Run([] { Show_Data_Dir(); }).Returned);
    EXPECT_EQ(Data_File_Names.Customers, "C:\\BOOKS\\Customer.Dat");
    EXPECT_EQ(customers(), "lower\r\n");
}
