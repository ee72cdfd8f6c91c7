// The command line beside the full-screen program: exports, check and repair of the totals, and
// printed reports, each run to its end without a terminal.
#pragma once
#include <ostream>
#include <string>
#include <vector>

extern const char* const Ledgerly_Version;

// Runs one command line (the arguments after the program's name). What the command makes goes to
// `out`, or with -o FILE to that file through a new file put in place only when complete; a
// failure is one line on `err` and nothing written. Returns the exit code (Cli_Status).
// Files_Init() must have run (drive letters stand for the folder it found).
int Run_Command_Line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
