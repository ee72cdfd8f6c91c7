// The speaker: a tone, silence, and a delay. The terminal rings its bell for a tone; tests record them.
#pragma once
#include <vector>

void Sound_Tone(int hertz);
void Sound_Silence();
void Sound_Delay(int ms);

struct ToneRec {
    int Hertz;   // 0 = silence
    long At_Ms;  // fake-clock time when sounded
};
extern std::vector<ToneRec> Sound_Log;   // every tone and silence, in order

// The two-tone beep of a refused entry.
void Error_Beep();
