// The printed lists: titles, page breaks after 58 and then every 59 lines, form feeds, lines cut
// to 40 characters, byte for byte on the printer.
#include "harness.h"

#include "data/datafiles.h"
#include "platform/files.h"
#include "reports/printed_lists.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace {
// The base set-up runs first and the file names are built last, after DataDir has its value, so
// every test below can write a list under its bare name.
class PrintedLists : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "";
        Build_File_Names();
    }
};

std::string Numbered(int n)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "Line " + std::to_string(i) + "\r\n";
    return bytes;
}

std::string Page(const std::string& title, int from, int to)
{
    std::string bytes = title + "\r\n\r\n";
    for (int i = from; i <= to; ++i) bytes += "Line " + std::to_string(i) + "\r\n";
    return bytes + "\f\r\n";
}
}  // namespace

TEST_F(PrintedLists, EachListPrintsUnderItsTitle)
{
    struct Case {
        int (*Print)();
        const char* File;
        const char* Title;
    };
    const Case cases[] = {
        {Print_Account_List, "Accounts.Dat", "Ledgerly - Account Numbers & Names"},
        {Print_Customer_List, "Customer.Dat", "Ledgerly - Frequent Customers Names"},
        {Print_Supplier_List, "Creditor.Dat", "Ledgerly - Frequent Suppliers Names"},
    };
    for (const Case& c : cases) {
        // The printer's bytes pile up from case to case, so the size is noted first and only what
        // this case adds is compared.
        const size_t before = Printer_Bytes().size();
        Write_Bytes(c.File, Numbered(3));
        Type("{Enter}");
        // Starts at -1 so that the 0 expected below can only come from the print call.
        int result = -1;
        ASSERT_TRUE(::Run([&] { result = c.Print(); }).Returned) << c.Title;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Printer_Bytes().substr(before), Page(c.Title, 1, 3)) << c.Title;
        EXPECT_EQ(Row_Text(11).find(" Printing " + std::string(c.File) + " ") != std::string::npos, true) << Screen_Dump();
        EXPECT_EQ(Popups_Open(), 0);
    }
}

TEST_F(PrintedLists, TheFirstPageHolds58LinesAndEveryOther59)
{
    const std::string title = "Ledgerly - Account Numbers & Names";
    struct Case {
        int Lines;
        std::string Expected;
    };
    // 58 lines fill page one exactly and must not bring out an empty second page. 117 is 58 + 59,
    // two full pages, and 118 is the smallest count that needs a third.
    const Case cases[] = {
        {58, Page(title, 1, 58)},
        {60, Page(title, 1, 58) + Page(title, 59, 60)},
        {117, Page(title, 1, 58) + Page(title, 59, 117)},
        {118, Page(title, 1, 58) + Page(title, 59, 117) + Page(title, 118, 118)},
    };
    for (const Case& c : cases) {
        const size_t before = Printer_Bytes().size();
        Write_Bytes("Accounts.Dat", Numbered(c.Lines));
        // An ordinary letter starts the printing just as Enter does.
        Type("x");
        ::Run(Print_Account_List);
        EXPECT_EQ(Printer_Bytes().substr(before), c.Expected) << c.Lines;
    }
}

TEST_F(PrintedLists, LinesAreCutTo40AndTheTextEndsAtCtrlZ)
{
    const std::string fifty = "12345678901234567890123456789012345678901234567890";
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows:
    // the "af" of "after" would become part of it. SEARS ends in a bare line feed here, yet is
    // printed with CR LF.
    Write_Bytes("Creditor.Dat", fifty + "\r\nSEARS\n\x1A" + "after the end\r\n");
    Type("{Enter}");
    ::Run(Print_Supplier_List);
    // The last ten characters of the long line are dropped, not carried over to a second line.
    EXPECT_EQ(Printer_Bytes(), "Ledgerly - Frequent Suppliers Names\r\n\r\n" + fifty.substr(0, 40) + "\r\nSEARS\r\n\f\r\n");
}

TEST_F(PrintedLists, AnEmptyListPrintsOneEmptyLineAndAMissingOneNothing)
{
    Write_Bytes("Customer.Dat", "");
    Type("{Enter}");
    ::Run(Print_Customer_List);
    // After the title and its empty line comes one more line end, the single empty line that
    // stands for the list, and then the form feed.
    EXPECT_EQ(Printer_Bytes(), "Ledgerly - Frequent Customers Names\r\n\r\n\r\n\f\r\n");

    const std::string printed = Printer_Bytes();
    int result = 0;
    Type("{Enter}");
    // No Accounts.Dat was written in this test. The call comes back with 2 before the printer
    // prompt is shown, and adds nothing to the printer.
    ASSERT_TRUE(::Run([&] { result = Print_Account_List(); }).Returned);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Printer_Bytes(), printed);
    EXPECT_FALSE(Row_Text(12).find("Turn on your printer") != std::string::npos);
}

TEST_F(PrintedLists, ThePrinterPrompt)
{
    Write_Bytes("Accounts.Dat", "01 Rent\r\n");
    // With no key to read, the run stops while the prompt waits, which leaves the window on the
    // screen to be examined.
    Type("");
    ::Run(Print_Account_List);
    EXPECT_EQ(Screen_Text(16, 12, 49), " Turn on your printer and press the <Enter> key. ") << Screen_Dump();
    EXPECT_EQ(Attr_At(16, 12), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    EXPECT_FALSE(Exists("LPT1")) << "nothing printed before the key";

    // Esc there prints nothing at all.
    Window_Kit_Init();
    Type("{Esc}");
    int result = -1;
    ASSERT_TRUE(::Run([&] { result = Print_Account_List(); }).Returned);
    // Esc gives the same 0 as a finished print, so the result alone cannot show whether anything
    // was printed.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Printer_Bytes(), "");
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(PrintedLists, APrinterThatCannotBeWrittenStopsWithItsError)
{
    Make_Dir("LPT1");   // nothing can be written where the printer should be
    Write_Bytes("Accounts.Dat", "01 Rent\r\n");
    Type("{Enter}");
    RunResult r = ::Run([] { Print_Account_List(); });
    // A failed write ends the program with an exit code and gives no result to the caller, so the
    // test looks at the RunResult.
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 160);
}
