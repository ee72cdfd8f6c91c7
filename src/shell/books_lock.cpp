#include "shell/books_lock.h"

#include <cstdio>
#include <string>

#include "books/change_log_hooks.h"
#include "data/change_log.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sort/sort_engine.h"
#include "ui/colors.h"
#include "ui/messages.h"
#include "core/text.h"

namespace {
DirLock Books;
bool Healed = false;   // the books of Healed_Dir have been healed
std::string Healed_Dir;
}

void Hold_Books_Lock()
{
    long holder = 0;
    if (Dir_Try_Lock(Books, DataDir, holder) != Lock_Result::Taken) return;
    std::string dir = DataDir.empty() ? Current_Dir() : DataDir;
    std::string who = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
    Host_Stop();
    std::fprintf(stderr, "The books in %s are open in another copy of Ledgerly%s.\n", dir.c_str(), who.c_str());
    std::fprintf(stderr, "Ledgerly ends here and has changed nothing; start it again when the other copy has ended.\n");
    Halt(1);
}

void Release_Books_Lock()
{
    Dir_Unlock(Books);
    Healed = false;
}

void Heal_Books_Once()
{
    if (Healed && Healed_Dir == DataDir) return;
    if (!Dir_Exists(DataDir.empty() ? "." : DataDir)) return;
    Healed = true;
    Healed_Dir = DataDir;
    Heal_Report r = Heal_The_Books(DataDir);
    if (r.Lines.empty()) return;
    std::vector<MessageLine> lines;
    int row = 9;
    for (const std::string& line : r.Lines) {
        if (row > 17) break;
        lines.push_back({0, row++, Joined(" ", Left_Part(line, 72), " ")});
    }
    lines.push_back({0, row + 1, " Press any key to continue. "});
    Message_Box(2, 8, 79, row + 3, lines, Message_Wait::Any_Key);
}

void Clear_Leftovers()
{
    // The sort's work file: the data directory's own, and one an older run left in the folder
    // Ledgerly runs in (another copy's sort may still hold that one; it then stays).
    Delete_Leftover(Sort_Work_File());
    Delete_Leftover(Sort_Work_Name);
    // Every file of the data set: its new copy from a sort or rewrite, and its copy from a restore
    // (the data directory is this copy's alone now).
    for (const std::string& name : Data_Set_Names()) {
        Delete_Rewrite_Leftovers(DataDir + name);
        Delete_Leftover(Copy_Temp_Name(DataDir + name));
        Delete_Rewrite_Leftovers(Copy_Temp_Name(DataDir + name));   // a copy stopped while it was written
    }
    Delete_Rewrite_Leftovers(Change_Log_File(DataDir));
    Delete_Rewrite_Leftovers(Company_File);
    Delete_Rewrite_Leftovers(Cfg_Name);
}
