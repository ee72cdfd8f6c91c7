// The printer prompt.
#include <string>

#include "harness.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "reports/report_frame.h"
#include "ui/dates.h"
#include "ui/screen.h"

// Tests of one process share the window kit: each starts with no window open.
class PrinterPrompt : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
    }
};

TEST_F(PrinterPrompt, ReadyPrinterAsksForEnterOrEsc)
{
    // Fills the row that the prompt will cover with a pattern, so that the checks after each key
    // can tell whether the old text was put back.
    Put_Text(1, 11, 7, 0, std::string(80, 'x'));
    RunResult r = ::Run(Ask_To_Print);
    // No key was queued, so the run stops inside the prompt with its window open. That is why the
    // test itself closes the window before the loop.
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 11, 42), " Press <ENTER> to start printing.         ");
    EXPECT_EQ(Screen_Text(20, 12, 42), " Press <ESC> to exit without printing.    ");
    EXPECT_EQ(Attr_At(20, 11), Make_Attr(14, 1));
    EXPECT_EQ(Attr_At(15, 10), Make_Attr(3, 6)) << "frame corner";
    EXPECT_EQ(Attr_At(66, 13), Make_Attr(3, 6));
    Close_Popup();

    // Any of these keys ends the prompt, even "n" and F1. Ask_To_Print takes no decision of its
    // own: the key stays in LastKey, where F1, the last one tried, is found after the loop.
    for (const char* key : {"{Esc}", "{Enter}", "n", "{F1}"}) {
        Type(key);
        EXPECT_TRUE(::Run(Ask_To_Print).Returned);
        EXPECT_EQ(Screen_Text(1, 11, 80), std::string(80, 'x')) << "window closed";
        EXPECT_EQ(Popups_Open(), 0);
    }
    EXPECT_EQ(LastKey, Key::F1);
}

TEST_F(PrinterPrompt, PrinterNotReadyWarnsWaitsThenAsks)
{
    ASSERT_TRUE(Make_Dir("LPT1"));   // a printer that cannot be written
    ASSERT_FALSE(Printer_Ready());
    Put_Text(1, 11, 7, 0, std::string(80, 'x'));
    RunResult r = ::Run(Ask_To_Print);
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 11, 40), " Please check printer - it's not ready. ");
    EXPECT_EQ(Attr_At(20, 11), Make_Attr(14, 1));
    EXPECT_EQ(Attr_At(17, 9), Make_Attr(6, 3));
    // The question stands lower than usual, on rows 15 and 16, so that the notice on row 11 can
    // still be read above it.
    EXPECT_EQ(Screen_Text(20, 15, 42), " Press <ENTER> to start printing.         ");
    EXPECT_EQ(Screen_Text(20, 16, 42), " Press <ESC> to exit without printing.    ");
    EXPECT_EQ(Attr_At(17, 14), Make_Attr(2, 14));
    Window_Kit_Init();
    // The first run was left inside the prompt, so the pattern is painted again after the window
    // kit restarts.
    Put_Text(1, 11, 7, 0, std::string(80, 'x'));
    ClockRec before = Clock_Now();

    Type("{Enter}");
    EXPECT_TRUE(::Run(Ask_To_Print).Returned);
    EXPECT_EQ(LastKey, Key::Enter);
    EXPECT_EQ(Screen_Text(1, 11, 80), std::string(80, 'x')) << "screen put back";
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_FALSE(Printer_Ready()) << "the caller then prints nothing";
    ClockRec after = Clock_Now();
    // Minutes are turned into seconds so that a change of minute does no harm: from 12:58 to 13:01
    // is 781 - 778 = 3.
    EXPECT_GE((after.Minute * 60 + after.Second) - (before.Minute * 60 + before.Second), 3) << "the notice stays 3 seconds";
}
