// The printer stream and child programs: a pipe as the printer, its reader coming and going.
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "platform/child.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "ui/dates.h"

namespace {

// The test's end of the pipe is kept in the fixture, so TearDown closes it even when a failed
// ASSERT leaves the test early. A value of -1 means that no end is open.
class Printer : public Headless {
protected:
    void TearDown() override
    {
        if (Reader >= 0) close(Reader);
        Headless::TearDown();
    }
    int Reader = -1;
};

// The bytes hold control codes, a CR LF pair, a NUL and FF, so a newline translation or a stop at
// the NUL would show. Both sides are compared as hex to keep a failure readable.
TEST_F(Printer, BytesGoToTheFileUnchanged)
{
    Printer_Open();
    const std::string bytes = Hex_Bytes("1B 40 0D 0A 0C 00 FF 41");
    ASSERT_TRUE(Run_Headless([&] { Printer_Write(bytes); }).Returned);
    EXPECT_EQ(To_Hex(Printer_Bytes()), To_Hex(bytes));
}

// Status goes from 4 to 0 without a second Printer_Open, so the answer has to follow the pipe's
// present state and not the one found at opening.
TEST_F(Printer, APipeBecomesReadyWhenItsReaderComes)
{
    ASSERT_EQ(mkfifo("LPT1", 0600), 0);
    Printer_Open();
    EXPECT_EQ(Printer_Status(), 4);   // nobody reads the pipe yet

    // O_NONBLOCK lets this open return with no writer there, and keeps the read below from hanging
    // the test if no bytes come.
    Reader = open("LPT1", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
    EXPECT_EQ(Printer_Status(), 0);
    ASSERT_TRUE(Run_Headless([] { Printer_Write("page"); }).Returned);
    char buf[8] = {};
    // The buffer is larger than the four bytes expected, so surplus output would show in the
    // count.
    EXPECT_EQ(read(Reader, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "page");
}

// Writing to a pipe without a reader raises SIGPIPE, which by default ends the process. Reaching
// the checks at all shows that the signal did not; the write has to halt with exit code 160 and
// name the device.
TEST_F(Printer, AReaderThatWentAwayIsADeviceErrorNotASignal)
{
    ASSERT_EQ(mkfifo("LPT1", 0600), 0);
    Reader = open("LPT1", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
    Printer_Open();
    close(Reader);
    // Without this TearDown would close the same descriptor number a second time.
    Reader = -1;
    RunResult r = Run_Headless([] { Printer_Write("lost"); });
    ASSERT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 160);
    EXPECT_NE(Last_Runtime_Error.find("LPT1"), std::string::npos);
}

// An ignored signal stays ignored across exec, so the child needs the default action put back. A
// shell ended by signal 13 is reported as 128 + 13 = 141, while a program that cannot be found
// gives -1.
TEST_F(Printer, AChildProgramGetsTheUsualBrokenPipeSignal)
{
    Printer_Open();
    // With SIGPIPE still ignored the shell would outlive its own signal and exit 0.
    EXPECT_EQ(Run_Child("sh", {"-c", "kill -PIPE $$; exit 0"}), 128 + 13);
    EXPECT_EQ(Run_Child("no-such-program-here", {}), -1);
}

}  // namespace

// --- Destinations ----------------------------------------------------------------------------
#include "platform/pdf.h"
#include "print_tools.h"

namespace {

// The kind is read in either case and spelled back in one form, while the queue or folder name
// keeps its own case. Blanks and slashes are refused in a queue name but allowed in a folder.
TEST_F(Printer, DestinationsAreReadAndSpelledBack)
{
    struct Case {
        std::string Text;
        bool Good;
        std::string Spelled;
    };
    const std::vector<Case> cases = {
        {"LPT1", true, "LPT1"},           {"lpt1", true, "LPT1"},
        {" lp ", true, "lp"},             {"lp:Office", true, "lp:Office"},
        {"LP:Back_Room", true, "lp:Back_Room"}, {"pdf:Reports", true, "pdf:Reports"},
        {"pdf:/srv/My Reports", true, "pdf:/srv/My Reports"},
        {"", false, ""},                  {"lp:", false, ""},
        {"lp:two words", false, ""},      {"lp:-oraw", false, ""},
        {"lp:a/b", false, ""},            {"pdf:", false, ""},
        {"pdf:a\nb", false, ""},          {"LPT2", false, ""},
        {"printer", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.Text + "\"");
        Printer_Dest d;
        // Starting from Pdf shows that a good parse sets the kind itself: LPT1 would be spelled
        // back wrongly if the old value stayed.
        d.Kind = Printer_Kind::Pdf;
        ASSERT_EQ(Parse_Printer_Dest(c.Text, d), c.Good);
        if (c.Good) {
            EXPECT_EQ(Printer_Dest_Text(d), c.Spelled);
        }
    }
}

// The expected codes are 0 for ready, 1 for no paper, 2 for a queue that is disabled or unknown
// and 4 for a folder that is absent or is a plain file. Printer_Ready has to agree with 0 alone.
TEST_F(Printer, StatusComesFromTheDestination)
{
    Make_Dir("reports");
    Write_Bytes("not-a-folder", "x");
    struct Case {
        std::string Dest;
        Spooler_Mode Mode;
        int Status;
    };
    const std::vector<Case> cases = {
        {"lp:Office", Spooler_Mode::Idle, 0},
        {"lp", Spooler_Mode::Idle, 0},
        {"lp:Office", Spooler_Mode::Disabled, 2},
        {"lp:Gone", Spooler_Mode::Missing, 2},
        {"lp:Office", Spooler_Mode::Out_Of_Paper, 1},
        // Nothing to ask: the job itself will say what is wrong.
        {"lp:Office", Spooler_Mode::No_Lpstat, 0},
        {"pdf:reports", Spooler_Mode::Idle, 0},
        {"pdf:no-such-folder", Spooler_Mode::Idle, 4},
        {"pdf:not-a-folder", Spooler_Mode::Idle, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dest + " " + std::to_string(static_cast<int>(c.Mode)));
        // It has to exist before the status is asked, since it puts its lpstat on PATH. Its
        // destructor restores PATH at the end of each round, so the cases do not build on one
        // another.
        Stand_In_Spooler spooler(c.Mode);
        Printer_Dest d;
        ASSERT_TRUE(Parse_Printer_Dest(c.Dest, d));
        Printer_Use(d);
        EXPECT_EQ(Printer_Status(), c.Status);
        EXPECT_EQ(Printer_Ready(), c.Status == 0);
    }
}

TEST_F(Printer, ASpoolerOrPdfPrintoutIsHandedOnWholeAtItsEnd)
{
    Stand_In_Spooler spooler(Spooler_Mode::Idle);
    Printer_Dest d;
    ASSERT_TRUE(Parse_Printer_Dest("lp:Office", d));
    Printer_Use(d);
    Printout_Begin("expense-summary");
    ASSERT_EQ(Printer_Try_Write("line 1\r\n"), 0);
    ASSERT_EQ(Printer_Try_Write("\f\r\n"), 0);
    EXPECT_FALSE(Exists("spooler/lp.in")) << "nothing goes before the printout ends";
    Printout_Result r = Printout_End();
    EXPECT_EQ(r.Outcome, Printout_Outcome::Sent);
    EXPECT_EQ(r.Said, "request id is Office-7 (1 file(s))");
    EXPECT_EQ(spooler.Job_Bytes(), "line 1\r\n\f\r\n");
    EXPECT_EQ(spooler.Job_Args(), "-dOffice\n-t\nexpense-summary\n-o\ndocument-format=text/plain\n");
    EXPECT_FALSE(Exists("LPT1"));

    // The same spooler can change its answer because its scripts read the mode afresh at each run.
    spooler.Set_Mode(Spooler_Mode::Refuses);
    Printout_Begin("x");
    Printer_Try_Write("y");
    r = Printout_End();
    EXPECT_EQ(r.Outcome, Printout_Outcome::Failed);
    EXPECT_EQ(r.Said, "lp: The printer or class does not exist.");
    EXPECT_EQ(Printout_Bytes(), "y") << "kept for another destination";

    Printout_Begin("dropped");
    Printer_Try_Write("half a report");
    Printout_Drop();
    EXPECT_EQ(Printout_End().Outcome, Printout_Outcome::Written);
    EXPECT_EQ(spooler.Job_Bytes(), "y");
}

TEST_F(Printer, APdfPageIsPrintedForEachFormFeed)
{
    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::string wide_page;
    for (int i = 1; i <= 62; ++i)
        wide_page += "  12/" + std::string(i < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "/98  SUPPLIER " +
                     std::to_string(i) + "     " + std::to_string(i * 125) + ".50\r\n";
    struct Case {
        std::string Name;
        std::string Bytes;
        int Pages;
    };
    // A CR LF alone after the last form feed must not make another page, but text there does, and
    // an empty printout still gives one page. The wide line is 40 + 39 + 1 = 80 columns.
    const std::vector<Case> cases = {
        {"one page ended by its form feed", "                 Heading\r\n\r\nA  1.00\r\n\f\r\n", 1},
        {"three pages", wide_page + "\f\r\n" + wide_page + "\f\r\n   last   line\r\n\f\r\n", 3},
        {"text after the last form feed", "page one\r\n\f\r\nno form feed at the end\r\n", 2},
        {"nothing at all", "", 1},
        {"a line of 80 columns", std::string(40, '-') + std::string(39, '=') + "|\r\n\f\r\n", 1},
        {"overprinted with a lone CR", "XXXX tail\rAB\r\n\f\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string pdf;
        ASSERT_EQ(Pdf_From_Printout(c.Bytes, "test", pdf), 0);
        Write_Bytes("out.pdf", pdf);
        EXPECT_EQ(Pdf_Page_Count("out.pdf"), c.Pages);
        std::vector<std::string> printed = Printed_Pages(c.Bytes);
        // Printed_Pages keeps a lone CR as a character, so the overprinted result is given by
        // hand: AB lands on the first two X's and leaves "ABXX tail".
        if (c.Name == "overprinted with a lone CR") printed = {"ABXX tail\n"};
        if (c.Bytes.empty()) printed = {""};
        EXPECT_EQ(Pdf_Pages("out.pdf", Pdf_Pitch_80), printed) << "columns kept at the fixed pitch";
        // The sizes must match before the loop below indexes both lists. That loop compares words
        // only, because without a fixed pitch the spacing is pdftotext's own choice.
        ASSERT_EQ(Pdf_Pages("out.pdf").size(), printed.size());
        for (size_t p = 0; p < printed.size(); ++p)
            EXPECT_EQ(Words_Of(Pdf_Pages("out.pdf")[p]), Words_Of(printed[p])) << "page " << p + 1;
    }
    // The font is the PDF's own Courier: nothing embedded.
    std::string fonts;
    ASSERT_EQ(Shell_Output("pdffonts out.pdf", fonts), 0);
    EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" no "), std::string::npos) << fonts;
}

// The expected names rest on the clock standing at 10:00:00 on 15 March 1991. A run of unsuitable
// characters becomes one dash, so "/../" turns into "-" and no path separator is left; an empty
// title falls back to "printout".
TEST_F(Printer, APdfIsNamedAfterItsPrintoutAndTheTime)
{
    EXPECT_EQ(Pdf_File_Name("expense-details"), "expense-details-19910315-100000.pdf");
    EXPECT_EQ(Pdf_File_Name("a b/../c"), "a-b-c-19910315-100000.pdf");
    EXPECT_EQ(Pdf_File_Name(""), "printout-19910315-100000.pdf");
}

}  // namespace
