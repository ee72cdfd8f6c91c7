// Expense and receipt records of any bytes: every field read and shown as the screens and reports
// show it, written back byte for byte, and both files sorted (the sort leaves the old file or a
// new one holding exactly the records that were not deleted).
#include <algorithm>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "transactions/maintenance.h"
#include "shell/sort_screens.h"
#include "core/text.h"

namespace {
std::vector<std::string> Records_Of(const std::string& bytes, long size)
{
    std::vector<std::string> out;
    for (size_t at = 0; at + static_cast<size_t>(size) <= bytes.size(); at += static_cast<size_t>(size))
        out.push_back(bytes.substr(at, static_cast<size_t>(size)));
    return out;
}

// After a sort: the old bytes, or the kept records in some order (with any partial record at the
// end dropped, since it is no record).
void Check_Sorted(const std::string& before, const std::string& after, long size, int name_at)
{
    if (after == before) return;
    std::vector<std::string> kept;
    for (auto& r : Records_Of(before, size)) {
        std::string name = Get_Str(reinterpret_cast<const uint8_t*>(r.data()) + name_at, 25);
        if (name != Deleted_Record_Name) kept.push_back(r);
    }
    std::vector<std::string> got = Records_Of(after, size);
    if (after.size() % static_cast<size_t>(size) != 0) Fuzz_Fail("sorted file holds part of a record");
    std::sort(kept.begin(), kept.end());
    std::sort(got.begin(), got.end());
    if (kept != got) Fuzz_Fail("sorted file is neither the old one nor its records");
}

void Show_Expense(const ExpenseRec& r)
{
    Fuzz_Sink += Shown_Date(r.Date).size() + Typed_Date(r.Date).size() + Stored_Date(r.Date).size();
    Fuzz_Sink += static_cast<size_t>(Month_Of_Stored(r.Date)) + static_cast<size_t>(Account_Record_No(r.Account));
    Fuzz_Sink += Real_Text(r.Amount, 2).size() + Real_Text(Real48_To_Double(r.Amount), 2).size();
}

void Show_Receipt(const ReceiptRec& r)
{
    Fuzz_Sink += Shown_Date(r.Date).size() + static_cast<size_t>(Month_Of_Stored(r.Date));
    for (const Real48& v : {r.StateTax, r.CityTax, r.OtherTax, r.Amount}) Fuzz_Sink += Real_Text(v, 2).size();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Build_File_Names();
    Fuzz_Put("Expenses.Dat", bytes);
    Fuzz_Put("Receipts.Dat", bytes);
    for (const auto& raw : Records_Of(bytes, Expense_Size)) {
        const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
        ExpenseRec r = Expense_From_Bytes(b);
        Show_Expense(r);
        // Written back and read again, a record is what was read (a damaged length is cut once).
        uint8_t back[Expense_Size], again[Expense_Size];
        Expense_To_Bytes(r, back);
        Expense_To_Bytes(Expense_From_Bytes(back), again);
        if (!std::equal(back, back + Expense_Size, again)) Fuzz_Fail("an expense record written back reads differently");
    }
    for (const auto& raw : Records_Of(bytes, Receipt_Size)) {
        const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
        ReceiptRec r = Receipt_From_Bytes(b);
        Show_Receipt(r);
        uint8_t back[Receipt_Size], again[Receipt_Size];
        Receipt_To_Bytes(r, back);
        Receipt_To_Bytes(Receipt_From_Bytes(back), again);
        if (!std::equal(back, back + Receipt_Size, again)) Fuzz_Fail("a receipt record written back reads differently");
    }
    Fuzz_Step([] {
        RecFile f;
        Rec_Open(f, "Expenses.Dat", Expense_Size);
        ExpenseRec r;
        for (long n = Rec_Count(f); n > 0; --n) Read_Expense(f, r);
    });
    // The edit, delete and find screens over the same records, each with a few keys: a record
    // number or cheque number, Enter through the form, and yes to a question.
    const std::string keys = std::string("1\r\r\r\r\r\r\r\r") + '\0' + char(68) + "\rY\r";
    for (void (*screen)() : {Edit_Expense, Delete_Expense, Edit_Receipt, Delete_Receipt, Find_Our_Check_No,
                             Find_Invoice_No, Find_Customer_Check_No}) {
        Fuzz_Fresh_Start();
        Build_File_Names();
        Fuzz_Put("Expenses.Dat", bytes);
        Fuzz_Put("Receipts.Dat", bytes);
        Fuzz_Put_Fresh_Books();
        Keys_Feed(reinterpret_cast<const uint8_t*>(keys.data()), static_cast<int>(keys.size()));
        Fuzz_Step(screen);
    }
    Fuzz_Fresh_Start();
    Build_File_Names();
    Fuzz_Put("Expenses.Dat", bytes);
    Fuzz_Put("Receipts.Dat", bytes);
    Fuzz_Step(Sort_Expense_File);
    Check_Sorted(bytes, Fuzz_Get("Expenses.Dat"), Expense_Size, Expense_Layout::PaidTo.Offset);
    Fuzz_Step(Sort_Receipt_File);
    Check_Sorted(bytes, Fuzz_Get("Receipts.Dat"), Receipt_Size, Receipt_Layout::ReceivedFrom.Offset);
    return 0;
}
