// What tells the three list screens apart: the list file, its texts, its list key and the rows
// of its entry screen. The entry screens and the editing of a list read the same table.
#pragma once
#include <string>

#include "data/datafiles.h"
#include "lists/screen_table.h"
#include "ui/keys.h"

enum class List_Kind { Accounts, Customers, Suppliers };

// The record an entry screen's single field is bound to.
struct List_Entry {
    std::string Entry;
};

// A frame style taken from the colour table's pop-up slot rather than a fixed style.
constexpr int Popup_Style_From_Colors = -1;

// What one list's screens need: its file, the offer to create it, its pick key, the entry
// screen and the editing texts.
struct List_Screens {
    List_Kind Kind;
    std::string FileNamesRec::*File;
    const char* Missing_Text;     // first line of the offer to create a missing list
    int Missing_Style;            // frame style of that window
    KeyCode List_Key;
    Screen_Table<List_Entry> Entry_Screen;
    const char* Edit_Title;
    const char* Edit_Name;        // "account line", "customer", "supplier" in the editing texts
};

const List_Screens& List_Screens_Of(List_Kind kind);
const std::string& List_File(const List_Screens& screens);

// The existence test of a list file with the offer to create it empty. False when it is missing
// and the user did not answer Y.
bool List_File_Ready(const List_Screens& screens);
