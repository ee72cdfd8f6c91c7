// Backup and restore of the data set: the folder screen, the question and the outcome messages.
// The copying itself (all or nothing, each copy read back) is the data set copy's.
#include "lists/backup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "books/set_check.h"
#include "data/bank_files.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "lists/screen_table.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
struct Folder_Entry {
    std::string Folder;
};

Screen_Table<Folder_Entry> Folder_Screen(const char* title, const char* label, const char* action)
{
    return {title,
            // Folder names keep their letter case: on Linux /media/usb is not /MEDIA/USB.
            {{7, 9, label, 33, std::string(40, '*'), Opt_May_Be_Empty | Opt_Clear_On_First_Key, 0,
              " Enter drive and path - eg. B:\\  or  /media/usb/books91 ", &Folder_Entry::Folder}},
            {{0, 12, action}, {0, 14, " Press <Esc> to return to the menu "}},
            true};
}

// The folder typed on the screen, ending with a separator; empty when the user gave none or left
// with Esc.
std::string Ask_For_Folder(const Screen_Table<Folder_Entry>& screen)
{
    Folder_Entry rec;
    bool escaped = Run_Screen_Escaped(screen, rec);
    std::string folder = Strip_Char(rec.Folder, 'B', ' ');
    if (escaped || folder.empty()) return "";
    if (folder.back() != '\\' && folder.back() != '/') folder += "\\";
    return folder;
}

void Tell(const std::vector<std::string>& lines)
{
    std::vector<MessageLine> shown;
    int row = 10;
    for (const std::string& line : lines) shown.push_back({0, row++, line});
    shown.push_back({0, row + 1, " Press any key to continue "});
    Message_Box(6, 9, 74, row + 2, shown, Message_Wait::Any_Key);
}

// Cut to fit a message line.
std::string Fit(const std::string& text, int width = 60)
{
    return static_cast<int>(text.size()) <= width ? text : "..." + Right_Part(text, width - 3);
}

// A folder typed in capitals that stands for two folders differing only in letter case ("w8b" and
// "w8B") is neither of them: the user is shown both and nothing is copied.
bool Refused_As_Unclear(const std::string& folder)
{
    std::vector<std::string> names = Case_Clashes(folder);
    if (names.empty()) return false;
    std::string both = names[0];
    for (size_t i = 1; i < names.size(); ++i) both += (i + 1 == names.size() ? " and " : ", ") + names[i];
    Tell({Joined(" ", Fit(folder, 56), " could be ", Fit(both, 40), ". "),
          " Rename one of them so that the name picks one. ", " Nothing was copied. "});
    return true;
}

// The folder locked as the books it may hold are locked by a copy of Ledgerly running on them, so
// that no copy is replaced under one; false (and said so) when another copy holds it.
bool Lock_Target(DirLock& lock, const std::string& folder)
{
    long holder = 0;
    if (Dir_Try_Lock(lock, folder, holder) != Lock_Result::Taken) return true;
    Tell({" The folder " + Fit(folder, 44) + " holds books that another ",
          " copy of Ledgerly has open" + (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) + ". ",
          " Nothing was copied. "});
    return false;
}

// The data directory (or the folder Ledgerly runs in) given as the backup folder would have
// every file copied onto itself.
bool Is_Own_Folder(const std::string& folder)
{
    return Same_File(folder, DataDir.empty() ? "." : DataDir) || Same_File(folder, ".");
}

void Report_Copy(const Copy_Report& r, size_t total, const std::string& where, bool restoring)
{
    if (r.Outcome == Copy_Outcome::Done) {
        Tell({Joined(" ", std::to_string(r.Copied), " files copied and verified", restoring ? " " : " to "),
              restoring ? " into the data directory. " : Joined(" ", Fit(where), " ")});
        return;
    }
    std::string what = restoring ? " No file of the data directory was changed. " : " No file in " + Fit(where, 40) + " was changed. ";
    if (r.Outcome == Copy_Outcome::Put_Back_Failed) {
        Tell({" The copying failed and was stopped. ", Copy_Failure_Text(r),
              Joined(" ", std::to_string(r.Copied), " of ", std::to_string(total), " files are new copies; the old ones"),
              " that could not be put back end in .old$ " + std::string(restoring ? "in the data directory. " : "in the folder. ")});
        return;
    }
    Tell({" The copying failed and was stopped. ", Copy_Failure_Text(r), what});
}

std::vector<std::string> Config_Names() { return {Company_File, Cfg_Name, Printer_Choice_File}; }

// The data set's files found in data_from, each to data_to, then the configuration files found in
// config_from, each to config_to ("" being the current directory).
std::vector<Copy_Item> Items_Present(const std::string& data_from, const std::string& data_to,
                                     const std::string& config_from, const std::string& config_to)
{
    std::vector<Copy_Item> items;
    for (const std::string& name : Data_Set_Names())
        if (File_Exists(data_from + name)) items.push_back({data_from + name, data_to + name, name, {}});
    for (const std::string& name : Config_Names())
        if (File_Exists(config_from + name)) items.push_back({config_from + name, config_to + name, name, {}});
    return items;
}

// Copying onto the files themselves would lose them.
bool Refused_As_Own_Folder(const std::string& folder)
{
    if (!Is_Own_Folder(folder)) return false;
    Tell({" That folder holds the files themselves. ", " Choose another folder. Nothing was copied. "});
    return true;
}

// The copies checked as the books are checked before any of them replaces a file: a set that is
// incomplete or fails is shown with what is wrong, and goes back only when the user says so again.
bool Unsound_Set_Wanted(const std::string& folder)
{
    std::vector<Set_Problem> problems = Check_Data_Set(folder);
    if (problems.empty()) return true;
    Open_Popup(5, 5, 75, 20, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    int fg = Colors[Role::Message_Fg], bg = Colors[Role::Message_Bg];
    Put_Centred(6, fg, bg, " The copies in " + Fit(folder, 30) + " are not a whole, sound set: ");
    const size_t shown = problems.size() > 9 ? 8 : problems.size();
    for (size_t i = 0; i < shown; ++i)
        Put_Text(8, 8 + static_cast<int>(i), fg, bg, Fit(problems[i].Name + ": " + problems[i].What, 64));
    if (shown < problems.size())
        Put_Text(8, 8 + static_cast<int>(shown), fg, bg, "... and " + std::to_string(problems.size() - shown) + " more");
    Put_Centred(18, fg, bg, " Copy them back all the same? (Y/N) ");
    KeyCode key = Next_Key();
    Close_Popup();
    return Is_Yes(key);
}

std::string Without_Separator(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && (f.back() == '\\' || f.back() == '/')) f.pop_back();
    return f;
}

// A name typed as the folder that is a file.
bool Refused_As_File(const std::string& folder)
{
    const std::string name = Without_Separator(folder);
    if (Dir_Exists(folder) || !File_Exists(name)) return false;
    Tell({Joined(" ", Fit(name, 44), " is a file, not a folder. "), " Nothing was copied. "});
    return true;
}

// A YEARyyyy folder of the data directory holds an account year kept by a new year: a backup
// onto it would replace that year with today's books.
bool Is_Kept_Year(const std::string& folder)
{
    const std::string f = Without_Separator(folder);
    const size_t cut = f.find_last_of("\\/");
    const std::string leaf = cut == std::string::npos ? f : f.substr(cut + 1);
    const std::string parent = cut == std::string::npos ? "." : f.substr(0, cut + 1);
    auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (leaf.size() < 8 || Upper_Text(leaf.substr(0, 4)) != "YEAR" || !digits(leaf.substr(4, 4))) return false;
    const std::string tail = leaf.substr(8);
    if (!tail.empty() && (tail[0] != '-' || !digits(tail.substr(1)))) return false;
    return Same_File(parent, DataDir.empty() ? "." : DataDir);
}

bool Refused_As_Kept_Year(const std::string& folder)
{
    if (!Is_Kept_Year(folder)) return false;
    Tell({" That folder keeps an old account year of the data directory. ",
          " Choose another folder. Nothing was copied. "});
    return true;
}

// What a copy will replace, four names a row, under its heading line; true on Y.
bool Confirm_Replacing(const std::string& heading, const std::vector<std::string>& replaced, const std::string& where)
{
    Open_Popup(5, 5, 75, 20, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    int fg = Colors[Role::Message_Fg], bg = Colors[Role::Message_Bg];
    Put_Centred(6, fg, bg, heading);
    Put_Centred(7, fg, bg, replaced.empty() ? std::string(" They replace no file " + where + ". ")
                                            : " These " + std::to_string(replaced.size()) + " files " + where + " will be replaced: ");
    for (size_t i = 0; i < replaced.size(); ++i)
        Put_Text(9 + static_cast<int>(i % 4) * 16, 9 + static_cast<int>(i / 4), fg, bg, replaced[i]);
    Put_Centred(18, fg, bg, " Do you wish to replace them? (Y/N) ");
    KeyCode key = Next_Key();
    Close_Popup();
    return Is_Yes(key);
}

Copy_Report Copy_Standing_By(const std::vector<Copy_Item>& items, const std::string& notice,
                             const Copy_Marker* marker = nullptr)
{
    Open_Popup(10, 10, 70, 14, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], notice);
    Copy_Report r = Copy_And_Verify(items, marker);
    Close_Popup();
    return r;
}
}  // namespace

void Backup_Data_Files()
{
    std::string folder = Ask_For_Folder(Folder_Screen("] Backup Data Files [", "Folder for the copies",
                                                      " Press <F10> to copy the data files to this folder "));
    if (folder.empty() || Refused_As_Unclear(folder) || Refused_As_File(folder)) return;
    if (!Dir_Exists(folder)) {
        KeyCode key = Message_Box(6, 9, 74, 13,
                                  {{0, 10, " The folder " + Fit(folder, 44) + " does not exist. "},
                                   {0, 11, " Do you wish to create it? (Y/N) "}},
                                  Message_Wait::Any_Key);
        if (!Is_Yes(key)) return;
        if (!Make_Dirs(folder)) {
            Tell({" The folder " + Fit(folder, 44) + " could not be made. ", " Nothing was copied. "});
            return;
        }
    }
    if (Refused_As_Own_Folder(folder) || Refused_As_Kept_Year(folder)) return;
    DirLock target;
    if (!Lock_Target(target, folder)) return;

    std::vector<Copy_Item> items = Items_Present(DataDir, folder, "", folder);
    // The change log goes with the books it tells of; a restore keeps the books' own log and adds
    // the restore to it.
    if (!items.empty() && File_Exists(Change_Log_File(DataDir)))
        items.push_back({Change_Log_File(DataDir), folder + Change_Log_Name, Change_Log_Name, {}});
    if (items.empty()) {
        Tell({" There are no data files to copy. ", " Nothing was copied. "});
        return;
    }
    // Files of an older backup there: those copied over and those that no longer exist here,
    // which go, so that a restore brings back exactly the set backed up.
    std::vector<std::string> copied, replaced, stale;
    for (const Copy_Item& item : items) copied.push_back(item.Name);
    std::vector<std::string> names = Data_Set_Names();
    for (const std::string& name : Config_Names()) names.push_back(name);
    for (const std::string& name : names) {
        if (!File_Exists(folder + name)) continue;
        replaced.push_back(name);
        if (std::find(copied.begin(), copied.end(), name) == copied.end()) stale.push_back(name);
    }
    if (!replaced.empty() &&
        !Confirm_Replacing(Joined(" ", std::to_string(items.size()), " files will be copied to ", Fit(folder, 36), " "),
                           replaced, "there"))
        return;
    // Logged in the books' own log before the first file there is replaced: a stop part way is
    // finished (or taken back) at the next start, so the folder holds the older copy or the new one.
    const Copy_Marker marker{DataDir, Change_Kind::Backup,
                             "backup of " + std::to_string(items.size()) + " files to " + folder};
    Copy_Report r = Copy_Standing_By(items, " Stand by... Copying data files... ", &marker);
    if (r.Outcome == Copy_Outcome::Done)
        for (const std::string& name : stale)
            if (!Delete_File(folder + name)) {
                Tell({" The data files were copied, but the older copy of " + name + " ",
                      " in " + Fit(folder, 40) + " could not be removed. "});
                return;
            }
    Report_Copy(r, items.size(), folder, false);
}

void Restore_Data_Files()
{
    std::string folder = Ask_For_Folder(Folder_Screen("] Copy Data Files Back [", "Folder holding the copies",
                                                      " Press <F10> to copy the data files back from this folder "));
    if (folder.empty() || Refused_As_Unclear(folder) || Refused_As_File(folder)) return;
    if (!Dir_Exists(folder)) {
        Tell({" The folder " + Fit(folder, 44) + " does not exist. ", " Nothing was copied. "});
        return;
    }
    if (Refused_As_Own_Folder(folder)) return;

    // The company file keeps the data directory in force: the data comes back to where it is read.
    std::string live_company;
    bool have_company = Try_Read_File(Company_File, live_company) == 0 && live_company.size() >= Company_Size;
    auto keep_data_dir = [live_company](std::string& bytes) {
        const auto& f = Company_Layout::Data_Dir;
        if (bytes.size() >= static_cast<size_t>(f.Offset + f.Width))
            bytes.replace(static_cast<size_t>(f.Offset), static_cast<size_t>(f.Width), live_company,
                          static_cast<size_t>(f.Offset), static_cast<size_t>(f.Width));
    };

    std::vector<Copy_Item> items = Items_Present(folder, DataDir, folder, "");
    if (have_company)
        for (Copy_Item& item : items)
            if (item.To == Company_File) item.Adjust = keep_data_dir;
    std::vector<std::string> replaced;
    if (items.empty()) {
        Tell({" The folder " + Fit(folder, 44) + " holds no data files. ", " Nothing was copied. "});
        return;
    }
    for (const Copy_Item& item : items)
        if (File_Exists(item.To)) replaced.push_back(item.Name);

    if (!Confirm_Replacing(Joined(" ", std::to_string(items.size()), " files will be copied back from ", Fit(folder, 30), " "),
                           replaced, "here") ||
        !Unsound_Set_Wanted(folder))
        return;

    if (!DataDir.empty() && !Dir_Exists(DataDir) && !Make_Dirs(DataDir)) {
        Tell({" The data directory " + Fit(DataDir, 40) + " could not be made. ", " Nothing was copied. "});
        return;
    }
    // Logged before the first file is replaced, so that a stop part way is finished at the next start.
    const Copy_Marker marker{DataDir, Change_Kind::Restore,
                             "restore of " + std::to_string(items.size()) + " files from " + folder};
    Copy_Report r = Copy_Standing_By(items, " Stand by... Copying data files back... ", &marker);
    // Bank links and seen lines of the books replaced would name records the copies do not hold.
    if (r.Outcome == Copy_Outcome::Done)
        for (const std::string& name : Bank_File_Names())
            if (!File_Exists(folder + name)) Delete_File(DataDir + name);
    Report_Copy(r, items.size(), folder, true);
}
