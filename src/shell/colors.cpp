// The colour table and "Tallix.Cfg".
#include "shell/colors.h"

#include "platform/files.h"

// Holds the colour table in memory and moves it as one record to and from the file, falling back
// to built-in values when the file cannot be opened.
uint8_t Colors[Color_Slots];

namespace {
const char* Cfg_Name = "Tallix.Cfg";
}

void Default_Colors()
{
    static const uint8_t defaults[Color_Slots] = {14, 0, 11, 4, 15, 4, 14, 0, 0, 4, 3, 1, 2, 0, 7, 14, 0, 15, 10,
                                                  5, 14, 0, 15, 4, 3, 0, 14, 0, 4, 15, 4, 3, 0, 14, 14, 1, 2};
    // The array's entry for slot 27 is never copied.
    for (int i = 0; i < Color_Slots; ++i)
        if (i != 27) Colors[i] = defaults[i];
}

void Load_Colors()
{
    RecFile f;
    if (File_Exists(Cfg_Name) && Rec_Open(f, Cfg_Name, Color_Slots, true)) {
        Rec_Seek(f, 0);
        Rec_Read(f, Colors);   // a file shorter than the table is a read past the end
        Rec_Close(f);
        return;
    }
    Default_Colors();
}

void Save_Colors()
{
    RecFile f;
    // Rec_Open below needs an existing file, so a missing one is created and closed first.
    if (!File_Exists(Cfg_Name)) {
        Rec_Create(f, Cfg_Name, Color_Slots);
        Rec_Close(f);
    }
    Rec_Open(f, Cfg_Name, Color_Slots);
    Rec_Seek(f, 0);
    Rec_Write(f, Colors);
    Rec_Close(f);
}
