// Printing from the menus to each destination: the spooler gets the printout whole and the screen
// says so, a PDF is saved and named, and a printout that cannot be printed is offered to the file
// LPT1 instead of being lost.
#include <memory>

#include "platform/files.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "print_tools.h"
#include "report_fixture.h"
#include "reports/printed_lists.h"

namespace {
// Prints the same report to a spooler, to a PDF and to the file LPT1, and checks that the printout
// arrives whole or is offered to LPT1 when it cannot be printed. Set-up prints once on LPT1 and
// keeps those bytes as the measure for the other destinations. A test then chooses a destination,
// types its keys, runs the report and looks for the message on the screen. LPT1 is emptied in
// between, so whatever is found there later came from the run under test.
class Print_Destinations : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        Write_Bytes("Expenses.Dat", Expense_Bytes("910105", "ACME SUPPLY", "03", "1234", 12.50, "Paper") +
                                        Expense_Bytes("910220", "CITY POWER", "05", "0", 1234.50, "Electricity"));
        Write_Bytes("Accounts.Dat", "03 Office supplies\r\n05 Utilities\r\n");
        // What the report prints on LPT1, the destination of old.
        Type("{F10}{Enter}{Enter}");
        // This must run before a test calls Use, while the printout still goes to LPT1. The keys
        // accept the dates, answer the printer prompt and close the end message.
        Run_Headless(Details);
        Bytes = Printer_Bytes();
        Write_Bytes("LPT1", "");
        Keys_Clear();
    }
    static void Details() { Run_Report(Report_Id::Expense_Details_All, Destination::Printer); }
    // A failed ASSERT_TRUE leaves this helper but not the test that called it.
    static void Use(const std::string& text)
    {
        Printer_Dest d;
        ASSERT_TRUE(Parse_Printer_Dest(text, d)) << text;
        Printer_Use(d);
    }
    static bool Says(const std::string& text)
    {
        for (int row = 1; row <= 25; ++row)
            if (Row_Text(row).find(text) != std::string::npos) return true;
        return false;
    }
    std::string Bytes;
};
}  // namespace

TEST_F(Print_Destinations, TheSpoolerGetsThePrintoutWholeAndTheScreenSaysSo)
{
    // Were the set-up's printout empty, the comparison below could hold with nothing printed.
    ASSERT_NE(Bytes.find("CITY POWER"), std::string::npos);
    Stand_In_Spooler spooler(Spooler_Mode::Idle);
    Use("lp:Office");
    Type("{F10}{Enter}");
    ASSERT_TRUE(Run_Headless(Details).Script_Ran_Out);
    EXPECT_TRUE(Says(" The printout was sent to the printer. ")) << Screen_Dump();
    EXPECT_TRUE(Says(" request id is Office-7 (1 file(s)) "));
    EXPECT_EQ(spooler.Job_Bytes(), Bytes);
    EXPECT_EQ(Printer_Bytes(), "") << "nothing on LPT1";
}

TEST_F(Print_Destinations, APdfIsSavedInTheFolderAndNamed)
{
    Make_Dir("pdfs");
    Use("pdf:pdfs");
    Type("{F10}{Enter}");
    ASSERT_TRUE(Run_Headless(Details).Script_Ran_Out);
    EXPECT_TRUE(Says(" The printout was saved as expense-details-19910315-100000.pdf ")) << Screen_Dump();
    EXPECT_TRUE(Says(" in pdfs "));
    ASSERT_TRUE(Exists("pdfs/expense-details-19910315-100000.pdf"));
    EXPECT_EQ(Printer_Bytes(), "");
    // The skip comes after the checks of the message and the file, so these are made even without
    // the tools.
    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    // The pitch is 744 / 66 * 0.6, about 6.76 points a character, so the columns come back exactly
    // and can be compared with the printer bytes.
    EXPECT_EQ(Pdf_Pages("pdfs/expense-details-19910315-100000.pdf", Pdf_Pitch_80), Printed_Pages(Bytes));
}

TEST_F(Print_Destinations, APrintoutThatCannotBePrintedIsOfferedToLpt1)
{
    Write_Bytes("a-file", "x");
    struct Case {
        std::string Dest;
        Spooler_Mode Mode;
        bool Spooler_On_Path;
        bool Disk_Full;
        std::string Why;
    };
    const std::vector<Case> cases = {
        {"lp:Office", Spooler_Mode::Refuses, true, false, " lp: The printer or class does not exist. "},
        {"lp:Office", Spooler_Mode::Idle, false, false, " the lp command was not found "},
        {"pdf:.", Spooler_Mode::Idle, true, true, " the disk is full "},
    };
    for (const Case& c : cases) {
        for (const char* answer : {"n", "y"}) {
            SCOPED_TRACE(c.Why + answer);
            Write_Bytes("LPT1", "");
            // One of the two is made for each answer, and its destructor puts PATH back before the
            // next round sets up its own.
            std::unique_ptr<Stand_In_Spooler> spooler;
            std::unique_ptr<No_Spooler> none;
            if (c.Spooler_On_Path) spooler = std::make_unique<Stand_In_Spooler>(c.Mode);
            else none = std::make_unique<No_Spooler>();
            Use(c.Dest);
            // Up to the question, then again with the answer.
            for (const std::string& keys : {std::string("{F10}{Enter}"), "{F10}{Enter}" + std::string(answer) + "{Enter}"}) {
                // The fault is set anew for each of the two runs, because it is cleared after
                // each.
                if (c.Disk_Full) Fault_Set(Fault_Op::Write, 1, true, 101);
                Keys_Clear();
                Type(keys);
                RunResult r = Run_Headless(Details);
                Fault_Clear();
                ASSERT_FALSE(r.Halted);
                // The run with the answer stops here; the question is looked for in the first run
                // alone, where it is still waiting.
                if (keys != "{F10}{Enter}") break;
                ASSERT_TRUE(r.Script_Ran_Out);
                EXPECT_TRUE(Says(" The printout could not be printed: ")) << Screen_Dump();
                EXPECT_TRUE(Says(c.Why)) << Screen_Dump();
                EXPECT_TRUE(Says(" Write it to the file LPT1 instead? (Y/N) "));
                EXPECT_EQ(Printer_Bytes(), "");
            }
            EXPECT_EQ(Printer_Bytes(), std::string(answer) == "y" ? Bytes : "");
        }
    }
    EXPECT_FALSE(Exists("expense-details-19910315-100000.pdf")) << "no PDF half written";
}

TEST_F(Print_Destinations, AQueueThatIsNotReadyPrintsNothing)
{
    Stand_In_Spooler spooler(Spooler_Mode::Disabled);
    Use("lp:Office");
    Type("{F10}{Enter}");
    Run_Headless(Details);
    EXPECT_FALSE(Exists("spooler/lp.in")) << "no job sent";
    // The first run used Enter on the printer prompt and sent no job. The second gets no Enter, so
    // the prompt stays up to be read.
    Keys_Clear();
    Type("{F10}");
    Run_Headless(Details);
    EXPECT_TRUE(Says(" Please check printer - it's not ready. ")) << Screen_Dump();
}

TEST_F(Print_Destinations, AListGoesToTheSpoolerWhole)
{
    // A list has no dates to accept, so Enter at the printer prompt is enough.
    Type("{Enter}");
    Run_Headless([] { Print_Account_List(); });
    std::string list = Printer_Bytes();
    ASSERT_NE(list.find("Office supplies"), std::string::npos);

    Stand_In_Spooler spooler(Spooler_Mode::Idle);
    Use("lp");
    Keys_Clear();
    Type("{Enter}");
    ASSERT_TRUE(Run_Headless([] { Print_Account_List(); }).Script_Ran_Out);
    EXPECT_EQ(spooler.Job_Bytes(), list);
    EXPECT_NE(spooler.Job_Args().find("account-list"), std::string::npos) << "the job is named after the list";
    EXPECT_TRUE(Says(" The printout was sent to the printer. "));
}
