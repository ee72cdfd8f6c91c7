#include "shell/books_lock.h"

#include <cstdio>
#include <string>

#include "data/company.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sort/sort_engine.h"
#include "ui/colors.h"

namespace {
DirLock Books;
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

void Release_Books_Lock() { Dir_Unlock(Books); }

void Clear_Leftovers()
{
    Delete_Leftover(Sort_Work_File);
    const FileNamesRec& n = Data_File_Names;
    for (const std::string* name : {&n.Expenses, &n.Receipts, &n.Accounts, &n.Suppliers, &n.Customers})
        Delete_Rewrite_Leftovers(*name);
    Delete_Rewrite_Leftovers(Company_File);
    Delete_Rewrite_Leftovers(Cfg_Name);
}
