// Readers beside a save: check, export and report read the books while another running Ledgerly
// may be saving a change to them. A save holds the books lock and leaves the change log's last
// entry open until its last write, so a reader first waits (briefly) for a save in progress to
// end, notes how every file of the books stands, and before the first of its output goes out
// makes sure nothing changed meanwhile. Only the mending of a change a stop left open takes the
// lock or writes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_names.h"

// How long a reader waits for a save to end, and how often it looks.
constexpr long Save_Wait_Ms = 2000, Save_Poll_Ms = 20;

struct Save_Watch {
    std::string Dir;                      // the data directory (DOS-style)
    std::vector<std::string> Files;       // the books' files and the change log
    std::vector<File_Stamp> Stamps;       // as they stood when reading began
};

// Another process holds the books lock and the log's last entry is open.
bool Save_In_Progress(const std::string& dir);
// Waits up to Save_Wait_Ms for a save in DataDir to end, then notes how the books stand. A save
// still going throws Cli_Failure with Books_Busy; a change a stop left unfinished is mended first,
// as before any command (what was mended said on err), and only then is the lock taken.
void Watch_Begin(Save_Watch& watch, std::ostream* err);
// Every file stands as it did at Watch_Begin.
bool Watch_Unchanged(const Save_Watch& watch);

// Thrown when the books changed while a reader read them and nothing of its output has gone out:
// the command runs again (once).
struct Books_Moved {};
