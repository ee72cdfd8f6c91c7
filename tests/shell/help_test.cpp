// Help screen, command shell, manual viewer and the manual's printing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/help.h"
#include "ui/screen.h"

namespace {

// Runs the help screen, the command shell, the manual viewer and the manual's printing on typed
// keys, then checks the screen rows, the printer's bytes and the files left behind. Returned means
// that the service ended, while Script_Ran_Out means that it was still waiting for a key. Several
// tests therefore run a service twice, once short of keys to look at the waiting screen and once
// with the Enter that ends it. The programs to start and the manual's folder are globals that a
// test must set before the run.
std::string Rule(int n)
{
    std::string s;
    // The dash takes three bytes in UTF-8, so it is appended as a string; std::string(n, c)
    // repeats a single byte only.
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

// A box line as the screen shows it: 79 characters, then the blank 80th column.
std::string Box(const std::string& text)
{
    std::string padded = text;
    int width = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has 10 as its top two bits and is
    // skipped, so a dash of three bytes adds 1.
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    // The text may hold at most 77 characters. A larger width makes the count negative, which
    // turns into a huge size and makes the string constructor throw.
    padded += std::string(77 - width, ' ');
    return "│" + padded + "│ ";
}
// One corner, 77 dashes, one corner and a blank make the 80 columns of a screen row.
const std::string Top = "┌" + Rule(77) + "┐ ";
const std::string Bottom = "└" + Rule(77) + "┘ ";

// Unlike Box this counts bytes, so the text must be plain ASCII of at most 80 characters. Line("")
// is a wholly blank row.
std::string Line(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

void Expect_Rows(const std::vector<std::string>& rows)
{
    // Screen rows count from 1 and the vector from 0. Rows below the last one listed are not
    // compared.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Row_Text(static_cast<int>(i + 1)), rows[i]) << "row " << i + 1 << Screen_Dump();
}

const std::string Title = Box("                               Help Screen");
const std::string Under = Box("                               ───────────");

// Finds the text anywhere in the row, so its column is not checked.
bool Row_Has(int row, const std::string& text) { return Row_Text(row).find(text) != std::string::npos; }

}  // namespace

// Tests of one process share the window kit: each starts with no window open, and with the
// colour table loaded as at start-up.
class Help : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Load_Colors();
    }
};

TEST_F(Help, PageOneThenPageTwoThenBack)
{
    // No key has been typed, so the run stops at the first prompt with page one still on the
    // screen. The leading :: is needed because a gtest fixture inherits a member named Run that
    // would hide the free function.
    RunResult r = ::Run(Show_Help);
    EXPECT_TRUE(r.Script_Ran_Out);
    Expect_Rows({Top, Title, Under, Box(" Errors."),
                 Box(" Runtime error 002 - Your data files have probably not been created yet."),
                 Box("    You should create them from \"Setup Menu\" if you are beginning a new"),
                 Box("    accounting year or beginning Ledgerly for 1st time."), Box(""),
                 Box(" Runtime error 003 - You probably do not have the Data Directory/Drive set."),
                 Box("    You should highlight the \"Enter Name/Data Drive\" heading and press"),
                 Box("    <Enter>. You MUST input the \"Start of financial year\" and Directory/"),
                 Box("    Drive even if you do not input anything for the name, address, etc."), Box(""),
                 Box("    The Directory/Drive for data is the directory or sub-directory where"),
                 Box("    your data files are located or where you wish to locate them."), Box(""), Box(""),
                 Box(" These are the most common errors that are received by new users."), Box(""),
                 Box(" Make sure your data files exist and you have set your data directory path."), Box(""),
                 Bottom, Line("                        Press enter for next screen"), Line(""), Line("")});

    Keys_Clear();
    // Show_Help begins at page one again, so a single Enter leads to page two and the run stops
    // there.
    Type("{Enter}");
    r = ::Run(Show_Help);
    EXPECT_TRUE(r.Script_Ran_Out);
    Expect_Rows({Top, Title, Under,
                 Box(" Another very common mistake is that of not changing the default date of the"),
                 Box(" current year when checking back for files of a previous year. This is often"),
                 Box(" the case when first beginning to learn \"Tallix\" and using the \"Examples\""),
                 Box(" data files. The date for the example data may be for the previous year."), Box(""),
                 Box(" Error 100 - One or more of the support or data files are possibly corrupted."),
                 Box(" Error 101 - You possibly are out of disk space or you have a defective disk."),
                 Box(" Error 103 - Same as runtime error 002."),
                 Box(" Error 150 - Your disk is possibly write-protected."),
                 Box(" Error 152 - The door to your drive is possibly open."),
                 Box(" Error 154 - You possibly have a defective disk."), Box(" Error 156 - Same"),
                 Box(" Error 157 - Disk may not be formatted or may be of incorrect format."),
                 Box(" Error 158 - Possibly a defective disk."), Box(" Error 159 - Your printer is out of paper."),
                 Box(" Error 162 - Possible hardware failure."), Bottom,
                 Line("                  Press enter to return to Main Menu"), Line("")});
    EXPECT_EQ(Display_Cursor.Row, 21) << "no line end after the last prompt";
    // The prompt is 18 blanks and 34 characters, 52 columns in all, so the cursor rests in column
    // 53 of the same row.
    EXPECT_EQ(Display_Cursor.Col, 53);

    Keys_Clear();
    // One Enter for each page.
    Type("{Enter}{Enter}");
    EXPECT_TRUE(::Run(Show_Help).Returned);
}

TEST_F(Help, ProgramsThatCannotStartShowTheirErrorAndWaitForEnter)
{
    struct Case {
        void (*Service)();
        const char* Title;
        const char* Error;
    };
    const Case cases[] = {
        {Shell_To_Dos, " Type EXIT to return to Ledgerly... ",
         " Cannot find COMMAND.COM in root directory or not enough memory. "},
        {Read_Manual, " Stand by... Loading the documentation... ", " Cannot find ZARIVI.EXE or not enough memory. "},
    };
    Shell_Program = "/nonexistent/ledgerly-shell";
    // Neither viewer can be started, so the error has to come after the whole list has failed.
    Manual_Viewers = {"ledgerly-no-such-viewer", "/nonexistent/viewer"};
    // Without a manual, Read_Manual would show the missing-file box and never try a viewer.
    Write_Bytes("Tallix.Doc", "manual\r\n");
    for (const Case& c : cases) {
        Keys_Clear();
        RunResult r = ::Run(c.Service);
        EXPECT_TRUE(r.Script_Ran_Out) << "waits for Enter";
        EXPECT_TRUE(Row_Has(7, c.Title)) << Screen_Dump();
        EXPECT_TRUE(Row_Has(10, c.Error)) << Screen_Dump();
        EXPECT_TRUE(Row_Has(12, " Press <enter> to continue.... "));
        // The column comes first: this is column 40 of row 10, where the error stands.
        EXPECT_EQ(Attr_At(40, 10), Make_Attr(11, 4));
        Type("{Enter}");
        EXPECT_TRUE(::Run(c.Service).Returned);
        EXPECT_EQ(Row_Text(10), Line("")) << "cleared on return";
    }
}

TEST_F(Help, ViewerFallsBackToTheNextProgramAndRunsWithoutWaiting)
{
    // The first name cannot be started and `true` ends at once with exit code 0. No key is typed,
    // so Returned also proves that nothing waited.
    Manual_Viewers = {"ledgerly-no-such-viewer", "true"};
    Write_Bytes("Tallix.Doc", "manual\r\n");
    RunResult r = ::Run(Read_Manual);
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Row_Text(10), Line(""));
    EXPECT_EQ(Row_Text(7), Line(""));
}

TEST_F(Help, AMissingManualShowsTheMissingFileBoxAndStartsNoViewer)
{
    std::remove("Tallix.Doc");
    // A viewer that would leave a mark if it ran.
    Manual_Viewers = {"sh"};
    Type("{Enter}");
    EXPECT_TRUE(::Run(Read_Manual).Returned);
    EXPECT_EQ(Popups_Open(), 0) << "closed again";
    EXPECT_FALSE(Row_Has(10, "Bad or Missing file.")) << Screen_Dump();

    Keys_Clear();
    // The first run's Enter closed the box; this run has no key, so the box stays up and its text
    // can be read.
    RunResult r = ::Run(Read_Manual);
    EXPECT_TRUE(r.Script_Ran_Out) << "waits for Enter";
    EXPECT_TRUE(Row_Has(10, "Bad or Missing file.")) << Screen_Dump();
    EXPECT_TRUE(Row_Has(14, "Press <enter> to continue.")) << Screen_Dump();
    EXPECT_FALSE(Row_Has(7, "Loading the documentation")) << Screen_Dump();
}

TEST_F(Help, AChildThatEndsWithAnErrorSaysSoBeforeTheMenuReturns)
{
    struct Case {
        void (*Service)();
        const char* Text;
    };
    const Case cases[] = {
        {Shell_To_Dos, " The command shell ended with an error (exit code 1). "},
        {Read_Manual, " The manual viewer ended with an error (exit code 1). "},
    };
    // `false` does start, then ends with exit code 1. That is a different case from a program that
    // cannot start: its message stands in row 11, not row 10.
    Shell_Program = "false";
    Manual_Viewers = {"false"};
    Write_Bytes("Tallix.Doc", "manual\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Keys_Clear();
        RunResult r = ::Run(c.Service);
        EXPECT_TRUE(r.Script_Ran_Out) << "waits for Enter";
        EXPECT_TRUE(Row_Has(11, c.Text)) << Screen_Dump();
        EXPECT_TRUE(Row_Has(12, " Press <enter> to continue.... ")) << Screen_Dump();
        EXPECT_EQ(Attr_At(40, 11), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
        // The x gives the wait a key other than Enter first.
        Type("x{Enter}");
        EXPECT_TRUE(::Run(c.Service).Returned);
        EXPECT_EQ(Row_Text(11), Line("")) << "cleared on return";
    }
}

TEST_F(Help, ShellThatRunsReturnsToAClearedScreen)
{
    Shell_Program = "true";
    EXPECT_TRUE(::Run(Shell_To_Dos).Returned);
    EXPECT_EQ(Row_Text(7), Line(""));
}

TEST_F(Help, PrintManualCopiesTheFileByteForByte)
{
    std::string manual;
    // Every byte value occurs once, zero and 0x1A among them, so a copy that stops at an end mark
    // or converts line ends would differ.
    for (int i = 0; i < 256; ++i) manual += static_cast<char>(i);
    manual += "Line one\r\nLine two\x0C\r\n";
    Write_Bytes("Tallix.Doc", manual);
    Type("{Enter}");
    EXPECT_TRUE(::Run(Print_Manual).Returned);
    // Compared as hex so that a failure message stays readable in spite of the control bytes.
    EXPECT_EQ(To_Hex(Printer_Bytes()), To_Hex(manual));
}

TEST_F(Help, PrintManualStopsAtEscAndPrintsNothingWithoutAManual)
{
    // The manual is there, so the empty printer output comes from Esc alone.
    Write_Bytes("Tallix.Doc", "manual\r\n");
    Type("{Esc}");
    EXPECT_TRUE(::Run(Print_Manual).Returned);
    EXPECT_EQ(Printer_Bytes(), "");
    EXPECT_FALSE(Row_Has(7, "Printing the documentation"));

    Keys_Clear();
    std::remove("Tallix.Doc");
    // Enter agrees to print this time, so only the missing file can keep the printer empty.
    Type("{Enter}");
    EXPECT_TRUE(::Run(Print_Manual).Returned);
    EXPECT_EQ(Printer_Bytes(), "");
}

TEST_F(Help, PrintedManualLinesEndWithCarriageReturnAndLineFeed)
{
    // The manual goes to the printer byte for byte, so the shipped file must carry the printer's line ends.
    std::string source = __FILE__;
    // Cuts the path of this source at its last "/tests/": /src/tests/shell/help_test.cpp gives
    // /src/Tallix.Doc. Binary mode keeps the carriage returns as they are.
    std::ifstream in(source.substr(0, source.rfind("/tests/")) + "/Tallix.Doc", std::ios::binary);
    ASSERT_TRUE(in) << "the manual beside the sources";
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string manual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(manual.empty());
    Write_Bytes("Tallix.Doc", manual);
    Type("{Enter}");
    ASSERT_TRUE(::Run(Print_Manual).Returned);
    std::string printed = Printer_Bytes();
    ASSERT_EQ(printed, manual);
    size_t line_start = 0;
    for (size_t i = 0; i < printed.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(printed[i]);
        if (ch == '\n') {
            ASSERT_TRUE(i > 0 && printed[i - 1] == '\r') << "bare line feed at byte " << i;
            // The width leaves out both line-end bytes: for "ab\r\n" the line feed is at i = 3,
            // and 3 - 1 - 0 gives 2. The ASSERT above makes sure that i is at least 1.
            EXPECT_LE(i - 1 - line_start, 80u) << "line wider than the paper at byte " << line_start;
            line_start = i + 1;
        } else if (ch != '\r') {
            // Tabs and form feeds fail here too.
            EXPECT_TRUE(ch >= 32 && ch < 127) << "unprintable byte " << int(ch) << " at " << i;
        }
    }
    // The loop measures a line only at its line feed, so an unended last line would otherwise
    // escape the width check.
    EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n") << "the last line is ended too";
}

// The manual is the working folder's when it has one, else the installed one, and it is shown
// with $PAGER (its words split: "sh -e") when that is set, else with the viewers. The viewer here is
// `sh`, and each manual a script that says which file it was.
TEST_F(Help, TheManualIsFoundHereThenInstalledAndShownWithThePager)
{
    struct Case {
        const char* Name;
        bool Here, Installed;
        const char* Pager;   // nullptr: not set
        const char* Shown;   // "": no viewer ran
    };
    // The blanks in " sh  -e " check that splitting makes no empty words. The last case sets a
    // pager but has no manual, so the pager must not run either.
    const Case cases[] = {
        {"only the installed manual", false, true, nullptr, "installed by sh"},
        {"the working folder's first", true, true, nullptr, "here by sh"},
        {"the pager when set", true, false, "sh -e", "here by pager"},
        {"the pager with the installed manual", false, true, " sh  -e ", "installed by pager"},
        {"neither manual", false, false, "sh", ""},
    };
    std::filesystem::create_directory("doc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::remove("Tallix.Doc");
        std::remove("doc/Tallix.Doc");
        // A mark left by the case before would pass for this one's.
        std::remove("shown");
        // Run by sh: the pager runs it with -e, the viewer list without.
        auto script = [](const std::string& which) {
            // In sh, $- holds the option letters in force, so an e in it tells `sh -e` from plain
            // `sh`. The redirection after esac serves both branches.
            return "case $- in *e*) echo " + which + " by pager;; *) echo " + which + " by sh;; esac > shown\n";
        };
        if (c.Here) Write_Bytes("Tallix.Doc", script("here"));
        if (c.Installed) Write_Bytes("doc/Tallix.Doc", script("installed"));
        Installed_Manual_Dir = Dir + "/doc";
        Manual_Viewers = {"sh"};
        // PAGER is set or removed in each case, since it may come from the tester's environment or
        // the case before.
        if (c.Pager) setenv("PAGER", c.Pager, 1);
        else unsetenv("PAGER");
        Keys_Clear();
        const bool neither = !c.Here && !c.Installed;
        RunResult r = ::Run(Read_Manual);
        EXPECT_EQ(r.Script_Ran_Out, neither) << "only the missing-file box waits";
        // echo ends its line, so "here by sh" is expected with a line feed.
        EXPECT_EQ(Exists("shown") ? Read_Bytes("shown") : "", *c.Shown ? std::string(c.Shown) + "\n" : "");
        EXPECT_EQ(Row_Has(10, "Bad or Missing file."), neither) << Screen_Dump();
    }
    // The environment belongs to the process, so a PAGER left set would take the place of
    // Manual_Viewers in later tests.
    unsetenv("PAGER");
}

TEST_F(Help, TheShellPickRunsShellWhenSet)
{
    Write_Bytes("my-shell", "#!/bin/sh\necho ran > shell-ran\n");
    // A script needs execute permission before the system will start it by its #! line.
    std::filesystem::permissions("my-shell", std::filesystem::perms::owner_all);
    const char* before = std::getenv("SHELL");
    // Copied because setenv may invalidate the pointer that getenv gave; after that, before only
    // tells whether SHELL was set at all.
    std::string saved = before ? before : "";
    setenv("SHELL", (Dir + "/my-shell").c_str(), 1);
    Shell_Program = "";
    EXPECT_TRUE(::Run(Shell_To_Dos).Returned);
    if (before) setenv("SHELL", saved.c_str(), 1);
    else unsetenv("SHELL");
    // Only my-shell writes this file, so its text proves that SHELL was the program started.
    EXPECT_EQ(Exists("shell-ran") ? Read_Bytes("shell-ran") : "", "ran\n");
}

// Printing the manual prints the one the viewer would show.
TEST_F(Help, PrintManualPrintsTheInstalledManualWhenTheFolderHasNone)
{
    std::filesystem::create_directory("doc");
    Write_Bytes("doc/Tallix.Doc", "the installed manual\r\n");
    // The same global that Read_Manual's test sets, so both services must find the manual in one
    // place.
    Installed_Manual_Dir = Dir + "/doc";
    Type("{Enter}");
    EXPECT_TRUE(::Run(Print_Manual).Returned);
    EXPECT_EQ(Printer_Bytes(), "the installed manual\r\n");
}
