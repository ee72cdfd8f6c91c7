// Running another program: the terminal is handed over and taken back afterwards.
#pragma once
#include <string>
#include <vector>

// Runs prog (searched on PATH when it has no "/") with args and waits. Returns its exit status,
// or -1 when it could not be started.
int Run_Child(const std::string& prog, const std::vector<std::string>& args);
// The user's command interpreter: $SHELL when set, else the login shell from the password
// database, else /bin/sh.
std::string User_Shell();
// Runs prog (searched on PATH) with args beside the terminal, not in it: input is its standard
// input, and what it writes to standard output and standard error is gathered in output. Returns
// its exit status, or -1 when it could not be started.
int Run_Captured(const std::string& prog, const std::vector<std::string>& args, const std::string& input,
                 std::string& output);
// The user's pager: the words of $PAGER ("less -R" is {"less", "-R"}); empty when it is not set.
std::vector<std::string> User_Pager();
