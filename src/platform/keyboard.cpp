// The keyboard queues: what the terminal delivered, or the test's script.
#include "platform/keyboard.h"

#include <deque>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/terminal.h"

namespace {
// Value depends on What: a key byte, a pause in milliseconds, or a mouse code.
struct Script_Item {
    enum Kind { Byte, Pause, Mouse } What;
    int Value;
    int Col = 0, Row = 0;   // the pointer cell of a mouse event
};
// Scripted input and terminal input share this one queue, so whatever is at the front hides
// everything behind it until it is taken.
std::deque<Script_Item> Queue;

bool Front_Is(Script_Item::Kind k) { return !Queue.empty() && Queue.front().What == k; }
}  // namespace

void Keys_Push_Byte(uint8_t b) { Queue.push_back({Script_Item::Byte, b}); }
void Keys_Push_Scan(uint8_t scan)
{
    Queue.push_back({Script_Item::Byte, 0});
    Queue.push_back({Script_Item::Byte, scan});
}
// Three entries in all: 0, 141, then the character's byte, so a reader must take all three to stay
// in step.
void Keys_Push_Char(uint8_t cp437)
{
    Keys_Push_Scan(Char_Scan);
    Queue.push_back({Script_Item::Byte, cp437});
}
void Keys_Push_Mouse(uint8_t code, int col, int row) { Queue.push_back({Script_Item::Mouse, code, col, row}); }

void Keys_Feed(const uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i) Keys_Push_Byte(bytes[i]);
}
void Keys_Feed_Pause(int seconds) { Queue.push_back({Script_Item::Pause, seconds * 1000}); }
void Keys_Feed_Mouse(uint8_t code, int col, int row) { Keys_Push_Mouse(code, col, row); }
void Keys_Clear() { Queue.clear(); }
// Counts queue entries, not keys: a scan key counts as two, a pause as one.
int Keys_Pending() { return static_cast<int>(Queue.size()); }

bool Host_Mouse_Present() { return true; }

namespace {
// Both stay 0 until a mouse code is taken, which Host_Mouse_Cell reports as not known.
int Mouse_Col = 0, Mouse_Row = 0;
}

bool Host_Mouse_Cell(int& col, int& row)
{
    col = Mouse_Col;
    row = Mouse_Row;
    return col >= 1 && row >= 1;
}

// Polls with no wait, and only when nothing is queued; a pause or mouse event at the front gives
// false even with bytes behind it.
bool Host_Key_Waiting()
{
    if (Host_Current_Mode == Host_Mode::Terminal && Queue.empty()) Term_Poll(0);
    return Front_Is(Script_Item::Byte);
}

// Taking a code removes its event and records its cell; when 0 is returned the queue and the last
// cell are unchanged.
uint8_t Host_Mouse_Code()
{
    if (Host_Current_Mode == Host_Mode::Terminal && Queue.empty()) Term_Poll(0);
    if (!Front_Is(Script_Item::Mouse)) return 0;
    uint8_t code = static_cast<uint8_t>(Queue.front().Value);
    Mouse_Col = Queue.front().Col;
    Mouse_Row = Queue.front().Row;
    Queue.pop_front();
    return code;
}

// Loops until a byte reaches the front: pauses are played out in full and mouse events dropped on
// the way.
uint8_t Host_Read_Key()
{
    Files_Note_Key_Wait();
    for (;;) {
        while (Front_Is(Script_Item::Pause)) {
            Clock_Advance_Ms(Queue.front().Value);
            Queue.pop_front();
        }
        if (Front_Is(Script_Item::Mouse)) {
            Queue.pop_front();   // a mouse event is no keystroke for a direct read
            continue;
        }
        if (Front_Is(Script_Item::Byte)) {
            uint8_t b = static_cast<uint8_t>(Queue.front().Value);
            Queue.pop_front();
            return b;
        }
        if (Host_Current_Mode == Host_Mode::Terminal) {
            // The poll may end with no key queued, so the loop looks at the queue again.
            Term_Poll(250);
            continue;
        }
        throw Script_Ended{};
    }
}

void Host_Idle_Wait()
{
    Files_Note_Key_Wait();
    if (Host_Current_Mode == Host_Mode::Terminal) {
        if (Queue.empty()) Term_Poll(50);
        return;
    }
    if (Front_Is(Script_Item::Pause)) {
        // A scripted pause passes a second at a time, so the idle hook sees the clock move.
        int step = Queue.front().Value < 1000 ? Queue.front().Value : 1000;
        Clock_Advance_Ms(step);
        Queue.front().Value -= step;
        if (Queue.front().Value <= 0) Queue.pop_front();
        return;
    }
    // A waiting byte or mouse event stays queued for its own reader, and the call returns at once.
    if (Queue.empty()) throw Script_Ended{};
}

void Host_Mouse_Drain(uint8_t code)
{
    while (Front_Is(Script_Item::Mouse) && Queue.front().Value == code) Queue.pop_front();
}
