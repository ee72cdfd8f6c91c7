// The check made before a save writes anything: every file the save will write is opened and
// its size checked, so that an unfit file (missing, empty, short, read-only, a folder, a pipe, a
// broken link) stops the save with its runtime error number and nothing written.
#pragma once
#include <string>
#include <vector>

struct Save_File {
    std::string Name;
    long Rec_Size;
    long Records_Needed;   // the records the save reads and writes must all be there
};

// Stops with the runtime error of the first unfit file: its open error, 5 when it may not be
// written, 100 when it is shorter than needed.
void Check_Save_Files(const std::vector<Save_File>& files);
