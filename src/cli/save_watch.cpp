// Waiting for a save in progress and noticing one that began while the books were read.
#include "cli/save_watch.h"

#include "cli/books.h"
#include "cli/log_cmd.h"
#include "data/change_log.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"

// Both signs are needed: the lock alone may belong to a copy that is not saving, and an open entry
// alone is what a stopped change leaves behind.
bool Save_In_Progress(const std::string& dir) { return Dir_Lock_Taken(dir) && Log_Ends_Open(dir); }

namespace {
// The stamps keep the order of the files, which lets Watch_Unchanged compare the two vectors place
// by place.
std::vector<File_Stamp> Stamps_Of(const std::vector<std::string>& files)
{
    std::vector<File_Stamp> stamps;
    stamps.reserve(files.size());
    for (const std::string& f : files) stamps.push_back(Stamp_Of(f));
    return stamps;
}
}  // namespace

void Watch_Begin(Save_Watch& watch, std::ostream* err)
{
    watch.Dir = DataDir;
    const long long start = Clock_Ms();
    while (Save_In_Progress(watch.Dir)) {
        // The limit is tested after a look at the books, so free books cost no wait. With 2000 ms
        // and a pause of 20 ms there are about 100 looks at most.
        if (Clock_Ms() - start >= Save_Wait_Ms)
            throw Cli_Failure{Cli_Status::Books_Busy, "a save to the books in " + Shown_Name(watch.Dir.empty() ? "." : watch.Dir) +
                                                          " by another copy of Ledgerly did not end within " +
                                                          std::to_string(Save_Wait_Ms / 1000) +
                                                          " seconds; nothing was read (try again)"};
        Host_Check_Signals();
        Clock_Sleep_Ms(Save_Poll_Ms);
    }
    // A change left unfinished by a stop (the books lock is free now): mended first.
    if (Log_Ends_Open(watch.Dir))
        for (const std::string& line : Heal_Before_Command())
            if (err) *err << "ledgerly: " << line << "\n";
    // The stamps are taken after the mending, since its writes would otherwise count as a change.
    // Clearing first lets the same watch be begun again without listing files twice.
    watch.Files.clear();
    for (const std::string& name : Data_Set_Names()) watch.Files.push_back(watch.Dir + name);
    watch.Files.push_back(Change_Log_File(watch.Dir));
    watch.Stamps = Stamps_Of(watch.Files);
}

bool Watch_Unchanged(const Save_Watch& watch) { return Stamps_Of(watch.Files) == watch.Stamps; }
