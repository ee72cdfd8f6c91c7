// A save whose totals, month or index file is unfit stops before it writes anything: the record is
// not written half-saved, and entering it again cannot duplicate it.
#include "entry_fixture.h"
#include "record_bytes.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/host.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"

namespace {
enum class Unfit { Empty, Short, Missing, Folder, Read_Only, Pipe, Broken_Link };

struct Kind_Case {
    Unfit Kind;
    const char* Name;
    int Code;
};
const Kind_Case Kinds[] = {
    {Unfit::Empty, "empty", 100},        {Unfit::Short, "short", 100},   {Unfit::Missing, "missing", 2},
    {Unfit::Folder, "a folder", 5},      {Unfit::Read_Only, "read-only", 5}, {Unfit::Pipe, "a pipe", 5},
    {Unfit::Broken_Link, "a broken link", 2},
};

struct Save_Case {
    const char* Name;
    std::function<void()> Records;   // the transaction file before the save
    const char* Keys;
    std::function<void()> Save;
    std::vector<std::string> Targets;
};

std::string Expense_Record() { return Expense_Bytes("910115", "ACME SUPPLY", "03", "", 10, ""); }

// A March expense and receipt (their index records are the third), account 3.
const Save_Case Saves[] = {
    {"new expense", [] {}, "ACME SUPPLY{Enter}3{Enter}031591{Enter}{Enter}1250{F10}{Enter}", Enter_Expense,
     {"ExpTotal.Dat", "Expnse03.Dat", "Expenses.Idx", "Expenses.Dat"}},
    {"new receipt", [] {}, "SMITH CO{Enter}031591{Enter}A1{Enter}{Enter}{Enter}{Enter}{Enter}100{F10}{Enter}", Enter_Receipt,
     {"RecTotal.Dat", "Receipts.Idx", "Receipts.Dat"}},
    {"edited expense", [] { Write_Bytes("Expenses.Dat", Expense_Record()); }, "1{Enter}{Enter}{Enter}{Enter}021591{F10}{Enter}",
     Edit_Expense, {"ExpTotal.Dat", "Expnse01.Dat", "Expnse02.Dat", "Expenses.Dat"}},
    {"deleted expense", [] { Write_Bytes("Expenses.Dat", Expense_Record()); }, "1{Enter}Y{Enter}Y{Enter}", Delete_Expense,
     {"ExpTotal.Dat", "Expnse01.Dat", "Expenses.Dat"}},
};
}  // namespace

class Save_Check : public Entry {
protected:
    static void Spoil(const std::string& target, Unfit kind)
    {
        switch (kind) {
        case Unfit::Empty: Write_Bytes(target, ""); break;
        case Unfit::Short: Write_Bytes(target, std::string(target.find(".Idx") != std::string::npos ? 4 : 12, '\0')); break;
        case Unfit::Missing: std::filesystem::remove(target); break;
        case Unfit::Folder:
            std::filesystem::remove(target);
            std::filesystem::create_directory(target);
            break;
        case Unfit::Read_Only: chmod(target.c_str(), 0444); break;
        case Unfit::Pipe:
            std::filesystem::remove(target);
            mkfifo(target.c_str(), 0644);
            break;
        case Unfit::Broken_Link:
            std::filesystem::remove(target);
            symlink("Gone.Dat", target.c_str());
            break;
        }
    }

    // Runs the save; for a read-only file as an ordinary user (who may write everything else),
    // since the tests may run as root, who may write anything.
    static RunResult Run_Save(const Save_Case& s, Unfit kind)
    {
        if (kind != Unfit::Read_Only || geteuid() != 0) return ::Run(s.Save);
        chmod(".", 0777);
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.is_regular_file() && !(std::filesystem::status(e).permissions() == std::filesystem::perms(0444)))
                chmod(e.path().c_str(), 0666);
        pid_t pid = fork();
        if (pid == 0) {
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(99);
            RunResult r = ::Run(s.Save);
            _exit(r.Halted ? r.Exit_Code : 98);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        RunResult r;
        r.Halted = WIFEXITED(status) && WEXITSTATUS(status) != 98 && WEXITSTATUS(status) != 99;
        r.Exit_Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

TEST_F(Save_Check, AnUnfitFileStopsTheSaveBeforeAnythingIsWritten)
{
    for (const Save_Case& s : Saves) {
        for (const std::string& target : s.Targets) {
            for (const Kind_Case& k : Kinds) {
                // An empty or short transaction file is a valid file of fewer records.
                if (target.find(".Dat") != std::string::npos && (target == "Expenses.Dat" || target == "Receipts.Dat") &&
                    (k.Kind == Unfit::Empty || k.Kind == Unfit::Short || k.Kind == Unfit::Missing))
                    continue;
                SCOPED_TRACE(testing::Message() << s.Name << ", " << target << " " << k.Name);
                // The spoilt file of the case before goes first (a link would be written through).
                for (const Save_Case& any : Saves)
                    for (const std::string& t : any.Targets) std::filesystem::remove_all(t);
                std::filesystem::remove("Gone.Dat");
                Make_Data_Set();
                s.Records();
                Fresh_Run();
                Reset_Entry_State();
                Spoil(target, k.Kind);
                const Files_Map before = Snapshot();
                Type(s.Keys);
                RunResult r = Run_Save(s, k.Kind);
                EXPECT_TRUE(r.Halted) << Screen_Dump();
                EXPECT_EQ(r.Exit_Code, k.Code);
                EXPECT_EQ(Changed(before, Snapshot()), "");
                chmod(target.c_str(), 0644);
                if (HasFailure()) return;
            }
        }
    }
}
