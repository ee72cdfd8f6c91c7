// The change log on the command line: `ledgerly log` shows it, `ledgerly undo` takes the newest
// change back, and every command that opens the books first mends a change a stop interrupted.
#pragma once
#include <string>
#include <vector>

#include "data/change_log.h"

// Mends an interrupted change of DataDir's books (Heal_Books) while no other copy of the program
// holds them; what it did, one line each, for standard error. A copy holding the books heals
// them itself: then nothing is done.
std::vector<std::string> Heal_Before_Command();

// "--since MM/DD/YY" as the day it names ("YYYY-MM-DD"); Cli_Failure (Usage) when it names none.
std::string Since_Day(const std::string& text);
// The log newest last from `since` on: one line a change, or CSV rows (UTF-8)
// when,change,file,record,before,after, one for each place a change touched.
std::string Log_Text(const Change_Log& log, const std::string& since);
std::string Log_Csv(const Change_Log& log, const std::string& since);
