// Totals and month index files of any size and bytes: every total read, amounts added and taken
// away, every month's index set. A file too short stops cleanly; what is written keeps the file's
// size and leaves every other record as it was; no index is ever written as the "none yet" marker
// or as a value that does not fit.
#include <cstring>

#include "data/datafiles.h"
#include "fuzz_common.h"
#include "core/money.h"

namespace {
// The bytes of one record, "" when the file does not hold it.
std::string Record(const std::string& bytes, long rec, long size)
{
    size_t at = static_cast<size_t>(rec * size);
    if (at + static_cast<size_t>(size) > bytes.size()) return "";
    return bytes.substr(at, static_cast<size_t>(size));
}

void Check_Only_Changed(const std::string& before, const std::string& after, long rec, long size)
{
    if (before.size() != after.size()) Fuzz_Fail("a totals or index update changed the file's size");
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && static_cast<long>(i) / size != rec) Fuzz_Fail("an update changed another record");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    if (size < 8) return 0;
    // The first bytes choose the record, the amount and the record number; the rest is the file.
    const long account = data[0] % 100;
    Real48 amount;
    std::memcpy(amount.B, data + 1, 6);
    const long record_no = static_cast<long>(data[7]) * 331;
    const std::string bytes(reinterpret_cast<const char*>(data + 8), size - 8);
    Build_File_Names();
    const std::string files[] = {"ExpTotal.Dat", "RecTotal.Dat", "Expnse01.Dat", "Expnse12.Dat"};
    for (const auto& f : files) Fuzz_Put(f, bytes);
    Fuzz_Put("Expenses.Idx", bytes);
    Fuzz_Put("Receipts.Idx", bytes);

    for (long r = 0; r < Account_Total_Records; ++r)
        Fuzz_Step([&] { Fuzz_Sink += Real48_To_Double(Read_Total("ExpTotal.Dat", r)) > 0; });
    for (const auto& f : files) {
        std::string before = Fuzz_Get(f);
        bool done = Fuzz_Step([&] { Add_To_Total(f, account, amount); });
        std::string after = Fuzz_Get(f);
        Check_Only_Changed(before, after, account, Total_Size);
        if (!done && before != after) Fuzz_Fail("a failed totals update changed the file");
        before = after;
        done = Fuzz_Step([&] { Subtract_From_Total(f, account, amount); });
        after = Fuzz_Get(f);
        Check_Only_Changed(before, after, account, Total_Size);
    }
    for (int month = 0; month <= 13; ++month) {
        for (long rec : {record_no, record_no + 9999, 9999L, 32767L, 32768L, 38492L}) {
            std::string before = Fuzz_Get("Expenses.Idx");
            Fuzz_Step([&] { Set_Month_Index("Expenses.Idx", month, rec); });
            std::string after = Fuzz_Get("Expenses.Idx");
            Check_Only_Changed(before, after, month - 1, Index_Size);
            if (after != before) {
                std::string cell = Record(after, month - 1, Index_Size);
                int value = static_cast<int16_t>(static_cast<uint8_t>(cell[0]) | (static_cast<uint8_t>(cell[1]) << 8));
                if (value == No_Index || value < 0 || value != rec) Fuzz_Fail("a month index written as a value that is not the record");
            }
        }
    }
    return 0;
}
