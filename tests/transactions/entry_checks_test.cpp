// The date check shared by every entry screen.
#include "entry_fixture.h"

#include "transactions/entry_checks.h"
#include "transactions/state.h"

class Date_Check : public Entry {};

TEST_F(Date_Check, ValidAndInvalidDates)
{
    struct Case { const char* Typed; bool Valid; int Complaints; };
    const Case cases[] = {
        {"022992", true, 0},   {"022996", true, 0},   {"123199", true, 0},   {"010189", true, 0},
        {"022993", false, 1},  {"043191", false, 1},  {"113191", false, 1},  {"000591", false, 1},
        {"120188", false, 1},  {"010100", false, 1},  {"134091", false, 2},  {"0105", false, 1},
        {"1-0591", false, 1},  {"01.591", false, 1},  {"0105E1", false, 1},  {"01059e", false, 1},
        {"", false, 2},        {"023091", false, 1},  {"022988", false, 1},  {"133288", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Sound_Log.clear();
        RunResult r = Run_Headless([&] { Check_Typed_Date(c.Typed); });
        ASSERT_TRUE(r.Returned);
        EXPECT_EQ(EntryStatus, c.Valid ? "5" : "7");
        EXPECT_EQ(Beep_Count(), 2 * c.Complaints);   // two error beeps per complaint
        EXPECT_EQ(Popups_Open(), 0);
    }
}

TEST_F(Date_Check, ComplaintPausesTwoSeconds)
{
    Sound_Log.clear();
    RunResult r = Run_Headless([] { Check_Entry_Date("01", "05", "05"); });
    ASSERT_TRUE(r.Returned);
    ASSERT_FALSE(Sound_Log.empty());
    long start = Sound_Log.front().At_Ms;
    RunResult r2 = Run_Headless([] { Check_Entry_Date("01", "05", "05"); });
    ASSERT_TRUE(r2.Returned);
    // The second complaint starts after the first one's beeps (500 ms) and its 2000 ms pause.
    EXPECT_GE(Sound_Log[6].At_Ms - start, 2500);
}
