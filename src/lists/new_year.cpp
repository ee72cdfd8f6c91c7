// The new year screens: questions, the stand-by window and what became of the old year.
#include "lists/new_year.h"

#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "books/new_year.h"
#include "platform/console.h"
#include "platform/host.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {
// The first character of a line read at (col, row); Enter for an empty line.
KeyCode Answer_At(int col, int row)
{
    Console_Goto(col, row);
    std::string line = Console_Read_Line();
    return line.empty() ? Key::Enter : static_cast<KeyCode>(line[0]);
}

void Write_At(int col, int row, const std::string& text)
{
    Console_Goto(col, row);
    Console_Write(text);
}

void Stand_By_Popup()
{
    Open_Popup(10, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Stand by... Creating data files... ");
}

// Where the old year went, in one line of the stand-by window (59 columns inside).
std::string Kept_Line(const std::string& folder)
{
    std::string line = " The old year is kept in " + folder + " ";
    if (line.size() > 59) line = " The old year is kept in " + folder.substr(DataDir.size()) + " of the data directory ";
    return line;
}

void Old_Year_Not_Kept(const Archive_Result& kept)
{
    std::string why = kept.Folder_Code ? " The folder " + kept.Folder.substr(DataDir.size()) + " could not be made: " +
                                             Runtime_Error_Name(kept.Folder_Code) + " "
                                       : Copy_Failure_Text(kept.Report);
    Message_Box(6, 9, 74, 15,
                {{0, 10, " The old year could not be kept: the new year was not started. "},
                 {0, 11, why},
                 {0, 12, " No file of the data directory was changed. "},
                 {0, 14, " Press any key to continue "}},
                Message_Wait::Any_Key);
}
}  // namespace

void Start_New_Year()
{
    Console_Clear();
    Text_Color(Colors[Role::Message_Fg]);
    Text_Background(Colors[Role::Message_Bg]);
    Write_At(20, 10, " WARNING - All previously entered Ledgerly    ");
    Write_At(20, 11, " data files will be lost if you have not made ");
    Write_At(20, 12, " a backup.  Do you wish to continue? (Y/N)    ");
    KeyCode answer = Answer_At(64, 12);
    if (Is_Yes(answer)) {
        Write_At(20, 13, "            ARE YOU SURE ?  ( Y/N )           ");
        answer = Answer_At(57, 13);
    }
    if (!Is_Yes(answer)) return;
    // The old year is copied away whole before any file of it is touched.
    Archive_Result kept = Archive_Data_Set(Today_Text);
    if (kept.Failed) {
        Old_Year_Not_Kept(kept);
        return;
    }
    Create_Data_Files(kept.Archived ? Kept_Line(kept.Folder) : std::string(), kept.Archived ? kept.Folder : std::string());
}

void Create_Data_Files(const std::string& old_year_line, const std::string& archive_folder)
{
    Console_Clear();
    Open_Popup(10, 10, 70, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    static const char* const questions[3] = {
        " account numbers file?      Y/N   ",
        " frequent supplier file?    Y/N   ",
        " frequent customer file?    Y/N   ",
    };
    Kept_Lists keep{};
    Write_At(23, 12, " Do you wish to keep your existing");
    for (size_t i = 0; i < keep.size(); ++i) {
        Write_At(23, 13, questions[i]);
        Write_At(58, 13, "  ");
        keep[i] = Is_Yes(Answer_At(58, 13));
    }
    Close_Popup();

    // Logged before the first file is emptied: a stop from here on is finished at the next start.
    Make_Missing_Data_Dir();
    Change_Entry entry;
    entry.Kind = Change_Kind::New_Year;
    entry.What = archive_folder.empty() ? std::string("new year: a new set of data files")
                                        : "new year: the old year kept in " + archive_folder.substr(DataDir.size());
    entry.Notes = Year_Create_Notes(archive_folder, keep);
    if (int code = Log_Begin(DataDir, entry)) Runtime_Error(code, Change_Log_File(DataDir));
    Make_Year_Dir();
    Stand_By_Popup();
    Create_Year_Files(keep);
    // The new year's log replaces the old one (kept in the archive) whole: the new year's last step.
    if (int code = Start_New_Log(DataDir, entry.What)) Runtime_Error(code, Change_Log_File(DataDir));
    if (!old_year_line.empty()) {
        // The window stays until a key: it says so in place of the stand-by line.
        Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Data files created.  Press any key to continue. ");
        Put_Centred(14, Colors[Role::Message_Fg], Colors[Role::Message_Bg], old_year_line);
        Next_Key();
    }
    Close_Popup();
}

void Create_Missing_Data_Files()
{
    Make_Missing_Data_Dir();
    Stand_By_Popup();
    Create_Missing_Year_Files();
    Close_Popup();
}
