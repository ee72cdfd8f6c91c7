// The SetUp pick " Choose the printer", the file that keeps the choice, and the manual printed
// through the chosen printer.
#include "harness.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "print_tools.h"
#include "shell/help.h"
#include "shell/printer_choice.h"

namespace {
class Printer_Choice : public Headless {
protected:
    // Searches the whole screen, since these tests care about what is said and not about the row
    // it is on.
    static bool Says(const std::string& text)
    {
        for (int row = 1; row <= 25; ++row)
            if (Row_Text(row).find(text) != std::string::npos) return true;
        return false;
    }
    static std::string In_Use() { return Printer_Dest_Text(Printer_In_Use()); }
};
}  // namespace

TEST_F(Printer_Choice, TheListOffersTheSpoolersQueuesAndKeepsAChoiceOnlyWhenSaved)
{
    Stand_In_Spooler spooler(Spooler_Mode::Idle);
    struct Case {
        // A closing y, Y or n is the answer to the save question; keys that end otherwise never
        // answer it.
        std::string Keys;
        std::string Shown;     // in the window before the choice is kept
        std::string File;      // Tallix.Prn afterwards ("" none)
        std::string Use;
    };
    // The list runs LPT1, lp, lp:Office, lp:Back_Room, pdf, so three steps down reach lp:Back_Room
    // and four reach pdf, which then asks for a folder.
    const std::vector<Case> cases = {
        {"{Esc}", "", "", "LPT1"},
        {"{Down}{Down}{Down}{Enter}n", " Printer: lp:Back_Room ", "", "LPT1"},
        {"{Down}{Down}{Down}{Enter}y", " Printer: lp:Back_Room ", "lp:Back_Room\n", "lp:Back_Room"},
        {"{Down}{Enter}Y", " Printer: lp ", "lp\n", "lp"},
        {"{Down}{Down}{Down}{Down}{Enter}reports{F10}y", " Printer: pdf:reports ", "pdf:reports\n", "pdf:reports"},
        {"{Down}{Down}{Down}{Down}{Enter}reports{Esc}", "", "", "LPT1"},
        {"{Enter}y", " Printer: LPT1 ", "LPT1\n", "LPT1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        // Both the file and the printer in use are put back, as a choice kept by one case would
        // otherwise show up in the next. A default Printer_Dest is LPT1.
        Delete_File("Tallix.Prn");
        Printer_Use(Printer_Dest{});
        Keys_Clear();
        std::string keys = c.Keys;
        char last = keys.back();
        // For "{Down}{Enter}Y" the last character is Y, so it is held back for the second run.
        // "reports{Esc}" ends in a brace and runs once, whole.
        bool answers = last == 'y' || last == 'Y' || last == 'n';
        if (answers) keys.pop_back();
        Type(keys);
        RunResult r = Run_Headless(Choose_Printer);
        if (answers) {
            // Up to the question, then again with the answer.
            ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
            EXPECT_TRUE(Says(c.Shown)) << Screen_Dump();
            EXPECT_TRUE(Says(" Save this choice? (Y/N) "));
            EXPECT_FALSE(Exists("Tallix.Prn")) << "nothing written before the answer";
            Keys_Clear();
            // The first run ended at the question, so the second starts again from the list with
            // all the keys, the answer included.
            Type(c.Keys);
            EXPECT_TRUE(Run_Headless(Choose_Printer).Returned);
        }
        // A missing file counts as empty text, which is how the cases write "nothing saved".
        EXPECT_EQ(Exists("Tallix.Prn") ? Read_Bytes("Tallix.Prn") : "", c.File);
        EXPECT_EQ(In_Use(), c.Use);
    }
}

TEST_F(Printer_Choice, TheListShowsTheChoiceAndWhetherThePrinterIsReady)
{
    // A queue that is disabled must still be offered and can still be picked; its state is told
    // only once it is chosen.
    Stand_In_Spooler spooler(Spooler_Mode::Disabled);
    Run_Headless(Choose_Printer);
    EXPECT_TRUE(Says(" Printing goes to: LPT1 ")) << Screen_Dump();
    EXPECT_TRUE(Says(" LPT1      the file LPT1 in the working folder"));
    EXPECT_TRUE(Says(" lp:Office a queue of the print spooler")) << Screen_Dump();
    EXPECT_TRUE(Says(" lp:Back_Room a queue of the print spooler")) << Screen_Dump();
    EXPECT_TRUE(Says(" pdf       a PDF file for each printout, in a folder"));
    Type("{Down}{Down}{Enter}");
    Run_Headless(Choose_Printer);
    EXPECT_TRUE(Says(" Printer: lp:Office ")) << Screen_Dump();
    EXPECT_TRUE(Says(" The printer is off line now. "));
}

TEST_F(Printer_Choice, TheKeptChoiceIsUsedAtStartAndABadOneFallsBackToLpt1)
{
    struct Case {
        std::string File;   // "" none
        std::string Use;
        bool Message;
    };
    // No file is the silent default, while a file with just a line end is a bad choice and gives
    // the message. The last case passes its length, 7, because the text starts with a zero byte
    // and would otherwise be empty, that is, no file.
    const std::vector<Case> cases = {
        {"", "LPT1", false},
        {"lp:Office\n", "lp:Office", false},
        {"pdf:/srv/reports\r\n", "pdf:/srv/reports", false},
        {"LPT9\n", "LPT1", true},
        {"\n", "LPT1", true},
        {std::string("\x00\xff lp:\x01", 7), "LPT1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Delete_File("Tallix.Prn");
        if (!c.File.empty()) Write_Bytes("Tallix.Prn", c.File);
        Display_Clear(7);
        Keys_Clear();
        RunResult r = Run_Headless(Load_Printer_Choice);
        // The message waits for a key and none is typed, so the script runs out exactly when the
        // message is shown. A good choice returns at once.
        EXPECT_EQ(r.Script_Ran_Out, c.Message);
        EXPECT_EQ(Says(" The printer named in Tallix.Prn cannot be used: "), c.Message) << Screen_Dump();
        EXPECT_EQ(In_Use(), c.Use);
        EXPECT_EQ(Exists("Tallix.Prn") ? Read_Bytes("Tallix.Prn") : "", c.File) << "the file is left as it is";
    }
}

TEST_F(Printer_Choice, TheManualGoesToTheSpoolerWhole)
{
    // Holds a form feed and CR LF line ends, so the comparison with the job's bytes would show any
    // conversion on the way.
    const std::string manual = "The manual\r\n\f\r\nPage two\r\n";
    Write_Bytes("Tallix.Doc", manual);
    Stand_In_Spooler spooler(Spooler_Mode::Idle);
    Printer_Dest d;
    ASSERT_TRUE(Parse_Printer_Dest("lp:Office", d));
    Printer_Use(d);
    Type("{Enter}");
    ASSERT_TRUE(Run_Headless(Print_Manual).Script_Ran_Out);
    EXPECT_TRUE(Says(" The printout was sent to the printer. ")) << Screen_Dump();
    EXPECT_EQ(spooler.Job_Bytes(), manual);
    EXPECT_NE(spooler.Job_Args().find("\nmanual\n"), std::string::npos);
    // LPT1 is a file in the working folder, so its absence shows that the manual went to the queue
    // alone.
    EXPECT_FALSE(Exists("LPT1"));
}
