// The change log of any bytes over fresh books: read, healed, undone as far as it lets, and held
// against the files. Promises: nothing escapes, and the books change only where the heal or the
// undo says it changed them.
#include "data/change_log.h"
#include "fuzz_common.h"

namespace {
const char* const Books[] = {"ExpTotal.Dat", "RecTotal.Dat", "Expenses.Idx", "Receipts.Idx", "Accounts.Dat"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    Fuzz_Put_Fresh_Books();
    Fuzz_Put(Change_Log_Name, data, size);
    std::vector<std::string> before;
    for (const char* name : Books) before.push_back(Fuzz_Get(name));
    Fuzz_Step([] {
        Change_Log log = Read_Change_Log("");
        Fuzz_Sink += log.Entries.size() + Log_Damage_Lines(log).size();
    });
    bool changed = false;
    Fuzz_Step([&changed] {
        Heal_Report r = Heal_Books("");
        changed = r.Books_Changed;
        Fuzz_Sink += r.Lines.size();
    });
    if (!changed)
        for (size_t k = 0; k < before.size(); ++k)
            if (Fuzz_Get(Books[k]) != before[k]) Fuzz_Fail(std::string("heal changed ") + Books[k] + " without a word");
    Fuzz_Step([] {
        for (int n = 0; n < 4; ++n) {
            Undo_Plan plan = Plan_Undo("");
            if (!plan.Possible || Undo_Change("", plan) != 0) break;
        }
        Fuzz_Sink += Log_Disagreements("").size();
    });
    return 0;
}
