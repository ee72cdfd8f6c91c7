// Copying a data set from one folder to another, all or nothing: every file is read whole, written
// beside its place under a temporary name, read back and compared, and only when every copy
// compares equal are they put in place (a failure then puts the old files back). Backup, restore and the keeping of an old account year
// all copy through here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/change_log.h"

// The plain names of the files of the data set ("Expenses.Dat" .. "Expnse12.Dat"), in the order
// of Data_File_Names, then the twelve month files, then the bank files (which may be missing).
std::vector<std::string> Data_Set_Names();

struct Copy_Item {
    std::string From;   // DOS-style full names
    std::string To;
    std::string Name;   // shown in messages
    // Applied to the bytes read before they are written (and compared); empty: copied as they are.
    std::function<void(std::string&)> Adjust;
};

enum class Copy_Outcome {
    Done,
    Source_Unreadable,   // nothing was written
    Write_Failed,        // nothing was put in place
    Verify_Failed,       // a copy read back differed; nothing was put in place
    Replace_Failed,      // putting in place stopped; every file was put back as it was
    Put_Back_Failed,     // and then not every file could be put back: Copied files are new, the
                         // old bytes of the others wait under Copy_Old_Name
};

struct Copy_Report {
    Copy_Outcome Outcome = Copy_Outcome::Done;
    int Copied = 0;      // files put in place, each read back and found equal
    int Code = 0;        // the runtime error number of the failure
    std::string File;    // the name of the file that failed
};

// The temporary name a copy has until it is put in place.
std::string Copy_Temp_Name(const std::string& to);
// The name an old file has while its copy is put in its place.
std::string Copy_Old_Name(const std::string& to);
// A copy that replaces a set of books is made recoverable through the change log of Log_Dir: an
// entry naming every file is logged before the first rename and marked complete after the last,
// so the next start finishes the swap or rolls it back (Heal_Swap).
struct Copy_Marker {
    std::string Log_Dir;
    Change_Kind Kind = Change_Kind::Restore;
    std::string What;
};
Copy_Report Copy_And_Verify(const std::vector<Copy_Item>& items, const Copy_Marker* marker = nullptr);
// An interrupted swap of a logged copy made whole: forward (every copy put in place) while every
// copy is still there or placed, else back (every old file put back); the leftovers go. Returns
// the runtime error number of a rename that failed (0 when done); `forward` says which way.
int Heal_Swap(const Change_Entry& entry, bool& forward);
// A failed copy as one message line: the file and its error, or that its copy read back differed.
std::string Copy_Failure_Text(const Copy_Report& report);

// Keeping the old year before a new one: the data set of DataDir (every file that exists) and
// "Company.NFO" copied into a new folder DataDir + "YEAR" + yyyy (then "-2", "-3", ... when
// taken), yyyy the account year its records belong to. Nothing is archived when DataDir holds no
// transaction file. A failure leaves no folder behind, and so does a stop at any point: the new
// year is logged (still open) before the folder is made, with the log's copy in the folder.
struct Archive_Result {
    bool Archived = false;   // a folder was made and holds every file
    bool Failed = false;     // nothing was kept (Report or Folder_Code tell why)
    std::string Folder;      // DOS-style, ending with "\"
    int Folder_Code = 0;     // error number when the folder could not be made
    Copy_Report Report;
    uint64_t Marker = 0;     // Archived: the change log's entry of the new year, open until it ends
};
Archive_Result Archive_Data_Set(const std::string& today_text);
// The account year of the records of DataDir: the year in which the financial year (from
// Company.Year_Start) holding most of them began; without records, the one holding today (MM/DD/YY).
int Data_Set_Year(const std::string& today_text);
// The same for the data set in another folder (ending with "\").
int Data_Set_Year_In(const std::string& dir, const std::string& today_text);

// The keeping of the old year in the change log: its entry's notes name the folder, logged before
// the folder is made; a stop before the new year goes on takes the folder away again.
std::vector<std::string> Year_Archive_Notes(const std::string& folder);
// Removes a half-made or complete archive folder: every file of the set, the company file and the
// log's copy, and their temporary copies; then the folder.
void Remove_Year_Archive(const std::string& folder);
// An interrupted keeping of the old year rolled back (true, forward false); false when the entry
// is no such step.
bool Heal_Year_Archive(const Change_Entry& entry, bool& forward);
