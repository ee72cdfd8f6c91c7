// What every fuzz target shares: a folder of its own that each input starts from empty, the bytes
// put into the file the reader takes them from, and the ways a run may end. A runtime-error stop
// (Program_Halt) and a wait for a key the script does not hold (Script_Ended) are clean ends;
// anything else that escapes is a finding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Once per process: the folder, the headless host, the fake clock. Then per input: the folder
// emptied and every engine's state as at a fresh start.
void Fuzz_Fresh_Start();
void Fuzz_Put(const std::string& name, const uint8_t* data, size_t size);
void Fuzz_Put(const std::string& name, const std::string& bytes);
std::string Fuzz_Get(const std::string& name);
// Fresh lists, totals and month indexes in the folder (what a new account year makes).
void Fuzz_Put_Fresh_Books();
// Runs a step of the program; true when it returned normally.
bool Fuzz_Step(const std::function<void()>& step);
// Stops the process with a message: a broken promise is a finding like a crash.
// What readers produced is added here, so the compiler keeps the work.
extern size_t Fuzz_Sink;
[[noreturn]] void Fuzz_Fail(const std::string& what);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
