// The command line over books of any bytes: the input is cut into the transaction files, a totals
// file, a month index and a list (the other files fresh), then every export, a check, a repair and
// a check again. Each command ends with one of its exit codes; after a repair that succeeded the
// check finds the totals agree.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "data/company.h"
#include "fuzz_common.h"

namespace {
int Command(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int code = Run_Command_Line(args, out, err);
    if (code < 0 || code > 4) Fuzz_Fail("a command ended with an exit code it does not have");
    if (code != 0 && code != 1 && err.str().empty()) Fuzz_Fail("a failed command said nothing");
    return code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    if (size < 4) return 0;
    // The first four bytes say where the input is cut.
    std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
    size_t cut[4];
    for (int i = 0; i < 4; ++i) cut[i] = rest.empty() ? 0 : data[i] * rest.size() / 255;
    std::sort(cut, cut + 4);
    auto part = [&](int i) { return rest.substr(i ? cut[i - 1] : 0, (i < 4 ? cut[i] : rest.size()) - (i ? cut[i - 1] : 0)); };
    Fuzz_Put("Expenses.Dat", part(0));
    Fuzz_Put("Receipts.Dat", part(1));
    Fuzz_Put("ExpTotal.Dat", part(2));
    Fuzz_Put("Expenses.Idx", part(3));
    Fuzz_Put("Accounts.Dat", part(4));
    Fuzz_Put("Creditor.Dat", part(4));
    Fuzz_Put("Customer.Dat", part(0));
    for (int m = 1; m <= 12; ++m)
        Fuzz_Put(std::string("Expnse") + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat", std::string(600, '\0'));
    Fuzz_Put("RecTotal.Dat", std::string(78, '\0'));
    std::string idx;
    for (int i = 0; i < 12; ++i) idx += "\x0F\x27";
    Fuzz_Put("Receipts.Idx", idx);
    std::string company(Company_Size, '\0');
    Fuzz_Put(Company_File, company);

    Fuzz_Step([] {
        for (const char* table : {"expenses", "receipts", "accounts", "suppliers", "customers"})
            Command({"export", "csv", table});
        Command({"export", "journal"});
        Command({"check", "--indexes"});
        Command({"repair", "--dry-run", "--indexes"});
        if (Command({"repair", "--indexes"}) == 0 && Command({"check", "--indexes"}) != 0)
            Fuzz_Fail("the totals disagree with the records after a repair");
    });
    return 0;
}
