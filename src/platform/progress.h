// A long command's progress on standard error: one line rewritten in place ("export:
// Expenses.Dat 412,000 of 1,000,000 records"), shown once the command has run past a second and
// only when standard error is a terminal, so pipes, files, scripts and tests get nothing extra.
// The full-screen program never begins one, so its screen is never written over.
#pragma once
#include <cstdint>
#include <string>

// A command begins (command: "export", the line's first word).
void Progress_Begin(const std::string& command);
// A new stretch of its work: what it goes through ("Expenses.Dat", "posting") and how many
// records that has (0 when not known).
void Progress_Pass(const std::string& what, int64_t total);
// count more records of the stretch done. Callers call it per block of records, not per record;
// with nothing to show it only adds.
void Progress_Advance(int64_t count);
// The command ends: a line shown is cleared. Safe without a Begin, and more than once.
void Progress_End();
// Where the line goes: standard error, unless a test gives a pseudo-terminal or a pipe.
void Progress_Use_Fd(int fd);
// When the line first shows, and how often at most it is rewritten.
constexpr long long Progress_Delay_Ms = 1000, Progress_Every_Ms = 250;
