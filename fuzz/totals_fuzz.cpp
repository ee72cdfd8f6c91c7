// Totals and month index files of any size and bytes under the books: every total read, an expense
// and a receipt posted, amended and voided. A file too short stops cleanly; what is written keeps
// each file's size and changes only the cells the record counts in; no index is ever written as
// the "none yet" marker or as a value that is not the record's number.
#include <cstring>

#include "books/books.h"
#include "core/money.h"
#include "data/datafiles.h"
#include "fuzz_common.h"

namespace {
void Check_Only_Changed(const std::string& before, const std::string& after, long rec, long size)
{
    if (before.size() != after.size()) Fuzz_Fail("a totals or index update changed the file's size");
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && static_cast<long>(i) / size != rec) Fuzz_Fail("an update changed another record");
}

std::string Two(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    if (size < 9) return 0;
    // The first bytes choose the account, the amount, the month and the records before; the rest is the file.
    const int account = data[0] % 100;
    Real48 amount;
    std::memcpy(amount.B, data + 1, 6);
    const int month = data[7] % 14;   // 0 and 13: a damaged date
    const long records_before = data[8] % 40;
    const std::string bytes(reinterpret_cast<const char*>(data + 9), size - 9);
    Build_File_Names();
    std::vector<std::string> totals = {"ExpTotal.Dat", "RecTotal.Dat"};
    for (int m = 1; m <= 12; ++m) totals.push_back("Expnse" + Two(m) + ".Dat");
    for (const auto& f : totals) Fuzz_Put(f, bytes);
    Fuzz_Put("Expenses.Idx", bytes);
    Fuzz_Put("Receipts.Idx", bytes);
    ExpenseRec filler;
    filler.Date = "910101";
    std::string prefix;
    for (long i = 0; i < records_before; ++i) {
        uint8_t b[Expense_Size];
        Expense_To_Bytes(filler, b);
        prefix.append(reinterpret_cast<const char*>(b), Expense_Size);
    }
    Fuzz_Put("Expenses.Dat", prefix);
    Fuzz_Put("Receipts.Dat", "");

    for (long r = 0; r < Account_Total_Records; ++r)
        Fuzz_Step([&] { Fuzz_Sink += Real48_To_Double(Read_Total("ExpTotal.Dat", r)) > 0; });

    ExpenseRec e;
    e.Date = "91" + Two(month) + "15";
    e.Account = Two(account);
    e.Amount = amount;
    ReceiptRec r;
    r.Date = e.Date;
    r.Amount = amount;
    Books_Context books = Current_Books();
    std::vector<std::string> before;
    for (const auto& f : totals) before.push_back(Fuzz_Get(f));
    const std::string index_before = Fuzz_Get("Expenses.Idx");
    Fuzz_Step([&] { Post(books, e); });
    Fuzz_Step([&] { Post(books, r); });
    for (size_t k = 0; k < totals.size(); ++k) {
        const std::string after = Fuzz_Get(totals[k]);
        Check_Only_Changed(before[k], after, totals[k] == "RecTotal.Dat" ? month : account, Total_Size);
        if (totals[k].rfind("Expnse", 0) == 0 && totals[k] != "Expnse" + Two(month) + ".Dat" && after != before[k])
            Fuzz_Fail("an expense changed another month's totals");
    }
    const std::string index_after = Fuzz_Get("Expenses.Idx");
    Check_Only_Changed(index_before, index_after, month - 1, Index_Size);
    if (index_after != index_before) {
        const size_t at = static_cast<size_t>(month - 1) * Index_Size;
        const int value = static_cast<int16_t>(static_cast<uint8_t>(index_after[at]) | (static_cast<uint8_t>(index_after[at + 1]) << 8));
        if (value == No_Index || value != records_before) Fuzz_Fail("a month index written as a value that is not the record");
    }
    Fuzz_Step([&] { Amend(books, records_before, e); });
    Fuzz_Step([&] { Void(books, Books_Kind::Expense, records_before); });
    Fuzz_Step([&] { Void(books, Books_Kind::Receipt, 0); });
    for (const auto& f : totals)
        if (Fuzz_Get(f).size() != bytes.size()) Fuzz_Fail("an amend or void changed a totals file's size");
    return 0;
}
