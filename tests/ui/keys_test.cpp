// The key reader: keyboard and mouse to one KeyCode, the idle hook while waiting.
#include <string>
#include <vector>

#include "harness.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "ui/dates.h"
#include "ui/keys.h"

namespace {

// Feeds scripted keyboard and mouse input to the key reader and checks the one code Next_Key gives
// for each. A run that returns means a key was reported; a script that runs out means the reader
// was still waiting. The idle hook and the mouse settings are globals that the tests change, and
// Keys_Init sets them back to their start values.
class Keys : public Headless {};

struct Key_Case {
    const char* Script;
    int Code;
};

TEST_F(Keys, NextKeyTurnsEveryKeyIntoOneCode)
{
    // Extended keys get codes that do not collide with ASCII: {Scan 114} gives 114 + 128 = 242,
    // while the high scan codes come 6 higher, so {Scan 135} gives 141 and {Scan 140} gives 146.
    const Key_Case cases[] = {
        {"a", 'a'},             {"Z", 'Z'},            {"{Enter}", 13},       {"{Esc}", 27},
        {"{BS}", 8},            {"{Tab}", 9},          {"{Space}", 32},       {"{F1}", 187},
        {"{F10}", 196},         {"{Up}", 200},         {"{Home}", 199},       {"{PgUp}", 201},
        {"{Left}", 203},        {"{Right}", 205},      {"{End}", 207},        {"{Down}", 208},
        {"{PgDn}", 209},        {"{Ins}", 210},        {"{Del}", 211},        {"{Shift-Tab}", 143},
        {"{Alt-X}", 173},       {"{Alt-Q}", 144},      {"{Alt-P}", 153},      {"{Alt-A}", 158},
        {"{Alt-L}", 166},       {"{Alt-Z}", 172},      {"{Alt-M}", 178},      {"{Alt-E}", 146},
        {"{Alt-D}", 160},       {"{Alt-1}", 248},      {"{Alt-8}", 255},      {"{Alt-9}", 134},
        {"{Alt-0}", 135},       {"{Alt--}", 136},      {"{Alt-=}", 137},      {"{Ctrl-PgUp}", 138},
        {"{F11}", 139},         {"{F12}", 140},        {"{Scan 135}", 141},   {"{Scan 136}", 142},
        {"{Scan 140}", 146},    {"{Shift-F1}", 212},   {"{Shift-F10}", 221},  {"{Ctrl-F1}", 222},
        {"{Ctrl-F10}", 231},    {"{Alt-F1}", 232},     {"{Alt-F10}", 241},    {"{Scan 114}", 242},
        {"{Ctrl-Left}", 243},   {"{Ctrl-Right}", 244}, {"{Ctrl-End}", 245},   {"{Ctrl-PgDn}", 246},
        {"{Ctrl-Home}", 247},   {"{Click}", 133},      {"{RClick}", 132},     {"{MUp}", 128},
        {"{MDown}", 129},       {"{MLeft}", 130},      {"{MRight}", 131},
        // a character beyond ASCII is one code of its own, its byte told by Typed_Char
        {"é", Key::Char},       {"{Scan 141}x", Key::Char},
        // extended keys that never reach the caller: the reader waits for the next key
        {"{Alt-BS}x", 'x'},     {"{Scan 0}x", 'x'},    {"{Scan 14}x", 'x'},   {"{Scan 26}x", 'x'},
        {"{Scan 29}x", 'x'},    {"{Scan 39}x", 'x'},   {"{Scan 43}x", 'x'},   {"{Scan 51}x", 'x'},
        {"{Scan 58}x", 'x'},    {"{Scan 74}x", 'x'},   {"{Scan 76}x", 'x'},   {"{Scan 78}x", 'x'},
        {"{Scan 142}x", 'x'},   {"{Scan 255}x", 'x'},  {"{Alt-BS}{Scan 74}{F3}", 189},
    };
    for (const auto& c : cases) {
        // Drops whatever an earlier case left behind, which would otherwise be read as this one's
        // key.
        Keys_Clear();
        Type(c.Script);
        KeyCode key = 0;
        RunResult r = ::Run([&] { key = Next_Key(); });
        EXPECT_TRUE(r.Returned) << c.Script;
        EXPECT_EQ(key, c.Code) << c.Script;
        if (key == Key::Char) {
            // 0x82 is é in code page 437. After {Scan 141} the byte is taken from the x that
            // follows.
            EXPECT_EQ(Typed_Char(), std::string(c.Script) == "é" ? 0x82 : 'x') << c.Script;
        }
        // Shows that the whole script was used up, the thrown-away keys as well as the x.
        EXPECT_EQ(Keys_Pending(), 0) << c.Script;
    }
}

// The reader does not return with an empty code for such a key; it goes on waiting.
TEST_F(Keys, AThrownAwayKeyAloneLeavesTheReaderWaiting)
{
    Type("{Alt-BS}");
    EXPECT_TRUE(::Run([] { Next_Key(); }).Script_Ran_Out);
}

TEST_F(Keys, NextKeyReadsOneKeyAtATime)
{
    Type("a{F1}b");
    std::vector<int> got;
    ::Run([&] {
        for (int i = 0; i < 3; ++i) got.push_back(Next_Key());
    });
    EXPECT_EQ(got, (std::vector<int>{'a', 187, 'b'}));
}

TEST_F(Keys, TheIdleHookRunsWhileWaiting)
{
    Clock_Col = 34;
    Clock_Row = 3;
    Set_Idle_Hook(Show_Clock);
    Type("{Wait 3}x");
    KeyCode key = 0;
    EXPECT_TRUE(::Run([&] { key = Next_Key(); }).Returned);
    EXPECT_EQ(key, 'x');
    // Twelve characters, so the last point of "a.m." is left out. The check below reads thirteen,
    // after 3 + 65 = 68 seconds, which is 10:01:08.
    EXPECT_EQ(Screen_Text(34, 3, 12), "10:00:03 a.m");

    // The clock keeps moving while nothing is typed.
    Type("{Wait 65}");
    EXPECT_TRUE(::Run([] { Next_Key(); }).Script_Ran_Out);
    EXPECT_EQ(Screen_Text(34, 3, 13), "10:01:08 a.m.");
}

int Idle_Calls = 0;
void Count_Idle() { ++Idle_Calls; }

// The hook gets its turn even when a key is ready, so a fast typist does not stop the clock.
TEST_F(Keys, TheIdleHookRunsBeforeAKeyThatIsAlreadyWaiting)
{
    Set_Idle_Hook(Count_Idle);
    Type("x");
    ::Run([] { Next_Key(); });
    EXPECT_GE(Idle_Calls, 1);
    Set_Idle_Hook(nullptr);   // back to doing nothing, not a crash
    Type("y");
    KeyCode key = 0;
    EXPECT_TRUE(::Run([&] { key = Next_Key(); }).Returned);
    EXPECT_EQ(key, 'y');
}

TEST_F(Keys, OneMouseClickIsOneKey)
{
    Type("{Click}{Click}{Click}x");
    std::vector<int> got;
    ::Run([&] {
        // The first call takes one click and the second passes over the other two to reach the x.
        got.push_back(Next_Key());
        got.push_back(Next_Key());
    });
    EXPECT_EQ(got, (std::vector<int>{133, 'x'}));

    // Only presses of the same button are dropped; movements are each reported.
    Keys_Clear();
    // The second {RClick} is dropped, {Click} is another button and counts, and both movements are
    // reported.
    Type("{RClick}{RClick}{Click}{MDown}{MDown}");
    got.clear();
    ::Run([&] {
        for (int i = 0; i < 4; ++i) got.push_back(Next_Key());
    });
    EXPECT_EQ(got, (std::vector<int>{132, 133, 129, 129}));
}

TEST_F(Keys, WithoutAMouseMouseInputIsIgnored)
{
    // Without a mouse the reader skips the click and the movement and returns the x behind them.
    Mouse_Present = false;
    Type("{Click}{MUp}x");
    KeyCode key = 0;
    EXPECT_TRUE(::Run([&] { key = Next_Key(); }).Returned);
    EXPECT_EQ(key, 'x');
}

TEST_F(Keys, KeysInitSetsTheStartValues)
{
    // Values other than the defaults, so the checks fail if Keys_Init leaves them alone.
    Mouse_Step_X = 2;
    Set_Idle_Hook(Count_Idle);
    Keys_Init();
    EXPECT_TRUE(Mouse_Present);
    EXPECT_EQ(Mouse_Step_X, 1);
    EXPECT_EQ(Mouse_Step_Y, 1);
    // Counted from here, so a single call would show that the hook is still set.
    Idle_Calls = 0;
    Type("x");
    ::Run([] { Next_Key(); });
    EXPECT_EQ(Idle_Calls, 0);
}

}  // namespace
