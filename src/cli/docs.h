// The man page and the bash completion, made from the command table (cli/commands.h) when the
// program is built, so they name every command, option, report and export table it knows.
#pragma once
#include <string>

// ledgerly(1) in roff. Doc_Dir: where the manual is installed, named among the files.
std::string Man_Page(const std::string& doc_dir);
// A bash completion script for `ledgerly`: commands, options, report names and export tables.
std::string Bash_Completion();
