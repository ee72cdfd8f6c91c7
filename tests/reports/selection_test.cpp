// The report selection screens: the date window and its defaults, the month, account, supplier and
// customer screens, and the account line of a number.
#include <functional>
#include <string>

#include "data/company.h"
#include "harness.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "report_fixture.h"
#include "reports/selection.h"
#include "ui/dates.h"
#include "ui/screen.h"

// Runs the selection screens on scripted keys: Type queues them, Run_Headless calls a screen, and
// its result tells whether the screen came back (Returned) or was still waiting when the keys ran
// out (Script_Ran_Out). The tests then read the screen cells, the value handed out and the number
// of open popups. Dates are typed as MMDDYY and handed out as YYMMDD. A run that leaves its window
// open is followed by Window_Kit_Init before the next one.
TEST_F(Reports, DefaultRangeWorksTheYearOutInFourDigits)
{
    struct Case {
        const char* Today;
        const char* Year_Start;
        const char* Start;
        const char* End;
    };
    // With a year start of 0101 the range opens in the current year; the other starts here go back
    // one year. On 12/24/26 the start 0401 therefore gives 250401, not 260401, although April of
    // that year has passed.
    const Case cases[] = {
        {"03/15/91", "0101", "910101", "910315"},
        {"03/15/91", "0701", "900701", "910315"},
        {"01/05/00", "0701", "990701", "000105"},   // 00 minus 1 is 99
        {"12/24/26", "0401", "250401", "261224"},
        {"12/24/26", "0101", "260101", "261224"},
    };
    for (const Case& c : cases) {
        Today_Text = c.Today;
        Company.Year_Start = c.Year_Start;
        Date_Range r = Default_Date_Range();
        EXPECT_EQ(r.Start, c.Start) << c.Today << " " << c.Year_Start;
        EXPECT_EQ(r.End, c.End) << c.Today << " " << c.Year_Start;
    }
}

TEST_F(Reports, DateWindowShowsDefaultsAndTakesTypedDates)
{
    Date_Range got;
    RunResult r = Run_Headless([&] { Enter_Date_Range(got); });
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(17, 9, 47), " After entering dates, press <F10> to continue ");
    EXPECT_EQ(Screen_Text(23, 11, 30), "Enter starting date   01/01/91");
    EXPECT_EQ(Screen_Text(23, 12, 30), "Enter ending date     03/15/91");
    EXPECT_NE(Row_Text(16).find(" Enter the starting date for search  (MM/DD/YY)"), std::string::npos);

    // The first run ended with the date window still open, so the window kit starts afresh before
    // the count of open popups is checked.
    Window_Kit_Init();
    Type("120199{Down}013100{F10}");
    bool taken = false;
    r = Run_Headless([&] { taken = Enter_Date_Range(got); });
    EXPECT_TRUE(r.Returned);
    EXPECT_TRUE(taken);
    EXPECT_EQ(got.Start, "991201");
    // As text 991201 sorts after 000131, yet the range is taken: it runs over the turn of the
    // century.
    EXPECT_EQ(got.End, "000131");
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(Reports, DateWindowRefusesDatesThatAreNoDates)
{
    struct Case {
        const char* Keys;
        const char* Message;   // the entry screens' words; nullptr: taken
        int Field_Row;         // where the cursor goes back to
    };
    // Each refused row has one bad date, and the cursor goes back to that date's row, 11 for the
    // start or 12 for the end. February 29 is refused for 23 and taken for 24, a leap year.
    const Case cases[] = {
        {"023026{Down}033126{F10}", " Invalid DAY - check your entry ", 11},
        {"010126{Down}043126{F10}", " Invalid DAY - check your entry ", 12},
        {"130126{Down}033126{F10}", " Invalid MONTH - check your entry ", 11},
        {"022923{Down}033126{F10}", " Invalid DAY - check your entry ", 11},
        {"010180{Down}033126{F10}", " Invalid YEAR - check your entry ", 11},
        {"022924{Down}033126{F10}", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        // A refused case leaves its window open and its beeps in the log, so windows, keys and
        // sounds are reset for the next one.
        Window_Kit_Init();
        Keys_Clear();
        Sound_Log.clear();
        Type(c.Keys);
        Date_Range got;
        bool taken = false;
        RunResult r = Run_Headless([&] { taken = Enter_Date_Range(got); });
        if (!c.Message) {
            EXPECT_TRUE(r.Returned && taken);
            EXPECT_EQ(got.Start, "240229");
            continue;
        }
        // The message came and went, with its beeps, and the window waits for the date again.
        ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
        EXPECT_EQ(Beep_Count(), 2);
        // The one popup left is the date window itself; the message has closed.
        EXPECT_EQ(Popups_Open(), 1);
        EXPECT_EQ(Display_Cursor.Row, c.Field_Row);
    }
}

TEST_F(Reports, EscLeavesTheSelectionScreensWithoutAReport)
{
    // The lists are given entries because with an empty file the customer screen shows a notice
    // instead of its entry field.
    Write_Bytes("Accounts.Dat", "03 Office supplies\r\n");
    Write_Bytes("Creditor.Dat", "ACME SUPPLY\r\n");
    Write_Bytes("Customer.Dat", "SMITH CO\r\n");
    std::string value;
    Date_Range range;
    const std::pair<const char*, std::function<bool()>> screens[] = {
        {"month", [&] { return Select_Month(Destination::Screen, value); }},
        {"account", [&] { return Select_Account(Destination::Printer, value); }},
        {"supplier", [&] { return Select_Supplier(Destination::Screen, value); }},
        {"customer", [&] { return Select_Customer(Destination::Printer, value); }},
        {"dates", [&] { return Enter_Date_Range(range); }},
    };
    for (const auto& screen : screens) {
        const std::function<bool()>& run = screen.second;   // a lambda may not capture a structured binding in clang 14
        SCOPED_TRACE(screen.first);
        Window_Kit_Init();
        Keys_Clear();
        // A character goes in before Esc, so the screens are left with an entry already begun.
        Type("1{Esc}");
        // Starts as true, so the false checked below has to come from the screen.
        bool chosen = true;
        RunResult r = Run_Headless([&] { chosen = run(); });
        EXPECT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_FALSE(chosen);
        EXPECT_EQ(Popups_Open(), 0);
    }
}

TEST_F(Reports, MonthAndAccountScreens)
{
    std::string month;
    // No leading zero is typed; the screen hands out two digits, the form passed on to
    // Selected_Month_Name.
    Type("3{F10}");
    RunResult r = Run_Headless([&] { Select_Month(Destination::Screen, month); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(month, "03");
    EXPECT_EQ(Selected_Month_Name(month), "March");
    EXPECT_EQ(Selected_Month_Name("13"), "");
    EXPECT_EQ(Screen_Text(26, 9, 21), "Enter Account's month");

    Write_Bytes("Accounts.Dat", "03 Office supplies\r\n05 Utilities\r\n");
    std::string account;
    Type("{F2}{Down}{Enter}");   // the second line picked ends the entry
    r = Run_Headless([&] { Select_Account(Destination::Printer, account); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(account, "05");
    EXPECT_EQ(Screen_Text(42, 9, 12), "05 Utilities");

    EXPECT_EQ(Find_Account_Line("05"), "05 Utilities");
    EXPECT_EQ(Find_Account_Line("07"), "07") << "a number not on the list stands alone";
}

TEST_F(Reports, SupplierTypedOrPicked)
{
    Write_Bytes("Creditor.Dat", "ACME SUPPLY\r\nCITY POWER\r\n");
    std::string name;
    Type("acme supply{F10}");
    RunResult r = Run_Headless([&] { Select_Supplier(Destination::Screen, name); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(name, "ACME SUPPLY") << "letters turned into capitals";
    // F1 opens the supplier list, where the account screen uses F2, and Enter on a line ends the
    // entry without F10.
    Type("{F1}{Down}{Enter}");
    r = Run_Headless([&] { Select_Supplier(Destination::Printer, name); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(name, "CITY POWER");

    Write_Bytes("Customer.Dat", "");
    bool ok = true;
    // No keys are queued, so the run stops at the notice and its text can be read.
    r = Run_Headless([&] { ok = Select_Customer(Destination::Screen, name); });
    EXPECT_EQ(Screen_Text(22, 10, 38), "  Your Customer data files are empty. ");
    EXPECT_EQ(Screen_Text(22, 11, 38), "      Press <Enter> to continue...    ");
}
