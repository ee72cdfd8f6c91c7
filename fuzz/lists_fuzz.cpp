// List files of any bytes (no line ends, zero bytes, very long lines, with or without a Ctrl-Z):
// read, loaded into the pick lists, a line added, sorted. An added line reads back as the last line
// after the old ones; a sort leaves the old file or the same lines in another order.
#include <algorithm>
#include <vector>

#include "data/datafiles.h"
#include "data/entry_state.h"
#include "fuzz_common.h"
#include "lists/lists.h"
#include "platform/keyboard.h"
#include "reports/printed_lists.h"
#include "shell/sort_screens.h"

namespace {
std::vector<std::string> Lines_Of(const std::string& file)
{
    return List_Lines(Fuzz_Get(file));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Build_File_Names();
    for (const char* f : {"Accounts.Dat", "Creditor.Dat", "Customer.Dat"}) Fuzz_Put(f, bytes);
    const std::vector<std::string> old_lines = List_Lines(bytes);

    Fuzz_Step([] { Load_Account_List(); });
    Fuzz_Step([] { Load_Name_List(Data_File_Names.Suppliers); });
    // The pick lists drawn and moved through (PgDn, End, Up, Enter), and the lists printed.
    const uint8_t keys[] = {0, 81, 0, 79, 0, 72, 13, 0, 81, 13};
    Keys_Feed(keys, 7);
    Fuzz_Step([] { Fuzz_Sink += Pick_Name().size(); });
    Keys_Feed(keys + 7, 3);
    Fuzz_Step([] { Fuzz_Sink += Pick_Account().size(); });
    Fuzz_Step([] { Print_Account_List(); });
    Fuzz_Step([] { Print_Supplier_List(); });
    std::vector<std::string> read;
    if (!Read_List_File("Customer.Dat", read) || read != old_lines) Fuzz_Fail("a list reads differently from its bytes");

    // A new line lands after the old ones, whole.
    if (Fuzz_Step([] { Append_List_Line("Customer.Dat", "NEW CUSTOMER"); })) {
        std::vector<std::string> want = old_lines;
        want.push_back("NEW CUSTOMER");
        if (Lines_Of("Customer.Dat") != want) Fuzz_Fail("an added line did not read back after the old ones");
    }
    ListAddMode = List_Add_Mode::Add_Name;
    Fuzz_Step([] { Ensure_Name_Listed("NEW SUPPLIER", Name_List_Kind::Suppliers); });
    ListAddMode = List_Add_Mode::Add_Account;
    Fuzz_Step([] { Ensure_Account_Listed("77"); });

    // Sorting: the old bytes, or the old lines (each cut to 80 characters) in key order.
    Fuzz_Put("Creditor.Dat", bytes);
    Fuzz_Step([] { Sort_List_File("Creditor.Dat", 1); });
    std::string after = Fuzz_Get("Creditor.Dat");
    if (after != bytes) {
        std::vector<std::string> want;
        for (const auto& l : old_lines) want.push_back(l.substr(0, 80));
        std::vector<std::string> got = List_Lines(after);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        if (got != want) Fuzz_Fail("a sorted list lost or changed lines");
    }
    return 0;
}
