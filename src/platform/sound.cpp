/*
 * Logs tones and silences with their fake-clock time, rings the terminal bell only when a sounding
 * starts, and waits by advancing the fake clock or really sleeping.
 */
#include "platform/sound.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/host.h"

long long Clock_Fake_Ms();
void Term_Bell();

std::vector<ToneRec> Sound_Log;

namespace {
bool Tone_Sounding = false;
}

void Sound_Tone(int hertz)
{
    Sound_Log.push_back({hertz, static_cast<long>(Clock_Fake_Ms())});
    // A terminal has no speaker to tune: one bell per sounding, not one per pitch change.
    if (!Tone_Sounding && Host_Current_Mode == Host_Mode::Terminal) Term_Bell();
    Tone_Sounding = true;
}

void Sound_Silence()
{
    Sound_Log.push_back({0, static_cast<long>(Clock_Fake_Ms())});
    // Lets the next tone ring the bell again.
    Tone_Sounding = false;
}

void Sound_Delay(int ms)
{
    if (ms <= 0) return;
    if (Clock_Is_Fake()) {
        Clock_Advance_Ms(ms);
        return;
    }
    // Must come before the sleep, which blocks this thread.
    Host_Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Error_Beep()
{
    Sound_Tone(800);
    Sound_Delay(150);
    // No silence in between, so the terminal rings at most once for both tones.
    Sound_Tone(600);
    Sound_Delay(100);
    Sound_Silence();
}
