// The colour table and "Tallix.Cfg".
#include "ui/colors.h"

#include <string>

#include "platform/files.h"

uint8_t Colors[Color_Slots];

const char* const Cfg_Name = "Tallix.Cfg";

void Default_Colors()
{
    static const uint8_t defaults[Color_Slots] = {14, 0, 11, 4, 15, 4, 14, 0, 0, 4, 3, 1, 2, 0, 7, 14, 0, 15, 10,
                                                  5, 14, 0, 15, 4, 3, 0, 14, 0, 4, 15, 4, 3, 0, 14, 14, 1, 2};
    for (int i = 0; i < Color_Slots; ++i)
        if (i != Role::Unused_27) Colors[i] = defaults[i];
}

void Load_Colors()
{
    RecFile f;
    // A table that is there but cannot be opened or read stops the program, like any I/O failure.
    if (File_Exists(Cfg_Name)) {
        Rec_Open(f, Cfg_Name, Color_Slots);
        Rec_Seek(f, 0);
        Rec_Read(f, Colors);   // a file shorter than the table is a read past the end
        Rec_Close(f);
        return;
    }
    Default_Colors();
}

void Save_Colors()
{
    // Written beside the old table and renamed into place: a failed save never leaves an empty or
    // short file, which would stop every later start with a read error. Only record 0 is ours:
    // anything after it stays.
    std::string bytes(reinterpret_cast<const char*>(Colors), Color_Slots);
    std::string old;
    if (File_Exists(Cfg_Name)) {
        Read_File(Cfg_Name, old);
        if (old.size() > bytes.size()) bytes += old.substr(bytes.size());
    }
    Write_File_Safely(Cfg_Name, bytes);
}
