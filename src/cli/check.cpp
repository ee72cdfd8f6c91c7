// Recomputing the totals and month indexes from the records.
#include "cli/check.h"

#include <cstring>
#include <functional>

#include "books/books.h"
#include "cli/books.h"
#include "data/bank_files.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "core/dates.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/host.h"
#include "core/posting.h"

namespace {
using Totals = std::vector<Real48>;

std::string Two_Digits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// What a cell holds against what the records give, in cents.
std::string Amount_Difference(Real48 held, Real48 wanted, bool& differs)
{
    int64_t want = 0;
    Cents_Of(wanted, want);
    int64_t have = 0;
    if (!Cents_Of(held, have)) {
        differs = true;
        return "holds a damaged value, the records give " + Cents_Text(want);
    }
    differs = have != want;
    if (!differs) return "";
    int64_t gap = have - want;
    return "holds " + Cents_Text(have) + ", the records give " + Cents_Text(want) + " (" +
           Cents_Text(gap < 0 ? -gap : gap) + (gap < 0 ? " short)" : " over)");
}

std::string File_Name_Part(const std::string& file)
{
    return file.size() >= DataDir.size() ? file.substr(DataDir.size()) : file;
}

// Compares a totals file with the sums; the file's check, empty Differences when it agrees.
bool Rebuilt_Whole(File_Check& c, const Recomputed_File& made, bool rebuild);

File_Check Compare_Totals(const Recomputed_File& recomputed, const std::function<std::string(int)>& label, bool rebuild)
{
    const std::string& file = recomputed.File;
    Totals wanted(static_cast<size_t>(recomputed.Records));
    for (size_t n = 0; n < wanted.size(); ++n) std::memcpy(wanted[n].B, recomputed.Bytes.data() + n * Total_Size, Total_Size);
    File_Check c;
    c.File = file;
    c.Name = File_Name_Part(file);
    if (Rebuilt_Whole(c, recomputed, rebuild)) return c;
    c.Old_Bytes = Load_Fixed_File(file, Total_Size, static_cast<int>(wanted.size()));
    c.New_Bytes = c.Old_Bytes;
    for (int n = 0; n < static_cast<int>(wanted.size()); ++n) {
        bool differs = false;
        std::string what = Amount_Difference(Total_At(c.Old_Bytes, n), wanted[static_cast<size_t>(n)], differs);
        if (!differs) continue;
        c.Differences.push_back("record " + std::to_string(n) + " (" + label(n) + "): " + what);
        std::memcpy(c.New_Bytes.data() + static_cast<size_t>(n) * Total_Size, wanted[static_cast<size_t>(n)].B,
                    Total_Size);
    }
    return c;
}

// A totals or index file that is missing or of the wrong size: with rebuild, its check is the
// whole file made from the records; without, Load_Fixed_File throws as before.
bool Rebuilt_Whole(File_Check& c, const Recomputed_File& made, bool rebuild)
{
    const size_t want = static_cast<size_t>(made.Rec_Size) * static_cast<size_t>(made.Records);
    std::string bytes;
    int code = Try_Read_File(made.File, bytes);
    const bool missing = code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found;
    if (!rebuild || (code != 0 && !missing) || (code == 0 && bytes.size() == want)) return false;
    c.Old_Bytes = bytes;
    c.New_Bytes = made.Bytes;
    c.Whole = true;
    c.Differences.push_back(missing ? "is missing: made whole from the records"
                                    : "is damaged (" + std::to_string(bytes.size()) + " bytes where its " +
                                          std::to_string(made.Records) + " records make " + std::to_string(want) +
                                          "): made whole from the records");
    return true;
}

// The promise of a month index: 9999 (no record of the month yet) or the number of a record
// inside the file; a month with records has a record number. Which record it names is not
// checked: an index once set stays through deleting, editing and sorting. What breaks the promise
// gets the first record of the month in file order (or 9999 when the month has none).
File_Check Compare_Index(const Recomputed_File& made, const std::vector<std::vector<long>>& months, long file_records,
                         const std::string& kind, bool rebuild)
{
    File_Check c;
    c.File = made.File;
    c.Name = File_Name_Part(made.File);
    if (Rebuilt_Whole(c, made, rebuild)) return c;
    c.Old_Bytes = Load_Fixed_File(made.File, Index_Size, Index_Records);
    c.New_Bytes = c.Old_Bytes;
    for (int m = 1; m <= Index_Records; ++m) {
        const std::vector<long>& records = months[static_cast<size_t>(m)];
        const int16_t want = Index_For_Month(records);
        const int16_t held = Index_At(c.Old_Bytes, m - 1);
        const std::string month = Month_Name(m);
        std::string wrong;
        if (held == No_Index) {
            if (want != No_Index) wrong = "holds 9999, but " + month + " has " + kind + "s";
        } else if (held < 0 || held >= file_records) {
            wrong = "holds " + std::to_string(held) + ", which is no record of the file (it holds " +
                    std::to_string(file_records) + ")";
        }
        if (wrong.empty()) continue;
        c.Differences.push_back("record " + std::to_string(m - 1) + " (" + month + "): " + wrong + "; should hold " +
                                std::to_string(want) +
                                (want != No_Index ? " (the first " + month + " " + kind + " in file order)"
                                 : records.empty()
                                     ? " (no " + month + " " + kind + ")"
                                     : " (the first " + month + " " + kind + ", record " + std::to_string(records[0]) +
                                           ", is past what the index holds)"));
        const uint16_t stored = static_cast<uint16_t>(want);
        c.New_Bytes[static_cast<size_t>(m - 1) * Index_Size] = static_cast<char>(stored & 0xFF);
        c.New_Bytes[static_cast<size_t>(m - 1) * Index_Size + 1] = static_cast<char>(stored >> 8);
    }
    return c;
}

void Keep_If_Differs(std::vector<File_Check>& out, File_Check c)
{
    if (!c.Differences.empty()) out.push_back(std::move(c));
}
}  // namespace

std::vector<File_Check> Check_Books(bool indexes, bool rebuild)
{
    // The sums as the entry screens form them, by the books: value by value, in file order. The
    // records are visited, not held: a file of millions of records takes no more memory than a
    // small one.
    Books_Sums sums;
    long expense_count = 0, receipt_count = 0;
    // Only the fields the sums read are decoded, from blocks of the stored bytes.
    Each_Stored_Block(Data_File_Names.Expenses, Expense_Size, [&](long first, const uint8_t* bytes, long count) {
        for (long k = 0; k < count; ++k) {
            const uint8_t* rec = bytes + k * Expense_Size;
            Real48 amount;
            Get_Field(rec, Expense_Layout::Amount, amount);
            Need_Sound_Amount(amount, Data_File_Names.Expenses, first + k + 1);   // a damaged amount stops here
            Count_Expense_Bytes(sums, first + k, rec);
        }
        expense_count = first + count;
    });
    Each_Stored_Block(Data_File_Names.Receipts, Receipt_Size, [&](long first, const uint8_t* bytes, long count) {
        for (long k = 0; k < count; ++k) {
            const uint8_t* rec = bytes + k * Receipt_Size;
            Real48 amount;
            Get_Field(rec, Receipt_Layout::Amount, amount);
            Need_Sound_Amount(amount, Data_File_Names.Receipts, first + k + 1);
            Count_Receipt_Bytes(sums, first + k, rec);
        }
        receipt_count = first + count;
    });
    const Recomputed_Books books = Recomputed(Current_Books(), sums);

    auto account = [](int n) { return "account " + Two_Digits(n); };
    std::vector<File_Check> out;
    // ExpTotal.Dat and the twelve month files by account, RecTotal.Dat by month.
    for (size_t k = 0; k + 1 < books.Totals.size(); ++k)
        Keep_If_Differs(out, Compare_Totals(books.Totals[k], account, rebuild));
    Keep_If_Differs(out, Compare_Totals(
                             books.Totals.back(),
                             [](int m) { return m == 0 ? std::string("no month, stays 0") : Month_Name(m); }, rebuild));
    // A missing or damaged index is made whole by a repair even without --indexes: nothing else
    // could mend it.
    for (int k = 0; k < 2; ++k) {
        const Recomputed_File& made = books.Indexes[static_cast<size_t>(k)];
        File_Check whole;
        whole.File = made.File;
        whole.Name = File_Name_Part(made.File);
        if (indexes)
            Keep_If_Differs(out, Compare_Index(made, k == 0 ? books.Expense_Months : books.Receipt_Months,
                                               k == 0 ? expense_count : receipt_count, k == 0 ? "expense" : "receipt",
                                               rebuild));
        else if (Rebuilt_Whole(whole, made, rebuild))
            out.push_back(whole);
    }
    return out;
}

std::vector<Partial_Record> Partial_Records()
{
    std::vector<Partial_Record> found;
    const std::pair<const std::string*, long> files[] = {{&Data_File_Names.Expenses, Expense_Size},
                                                         {&Data_File_Names.Receipts, Receipt_Size}};
    for (const auto& [file, rec_size] : files) {
        RecFile f;
        if (Rec_Try_Open(f, *file, 1) != 0) continue;   // missing or unreadable: said where it is read
        const long size = Rec_Count(f);
        const long whole = size / rec_size * rec_size;
        if (whole != size) {
            Partial_Record p{*file, whole, std::string(static_cast<size_t>(size - whole), '\0')};
            Rec_Read_At(f, whole, p.Tail.data(), size - whole);
            found.push_back(p);
        }
        Rec_Close(f);
    }
    return found;
}

std::string Tail_Text(const std::string& tail)
{
    std::string hex;
    for (size_t i = 0; i < tail.size() && i < 16; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(tail[i]));
        if (i) hex += ' ';
        hex += b;
    }
    if (tail.size() > 16) hex += " ...";
    return Joined(std::to_string(tail.size()), tail.size() == 1 ? " byte (" : " bytes (", hex, ")");
}

std::string Differences_Text(const std::vector<File_Check>& files)
{
    std::string out;
    for (const File_Check& f : files)
        for (const std::string& d : f.Differences) out += f.Name + " " + d + "\n";
    return out;
}

std::vector<std::string> Check_Bank_Links()
{
    Bank_State state = Load_Bank_State();
    std::vector<std::string> found;
    if (state.Links.empty()) return found;
    std::vector<ExpenseRec> expenses = Load_Expenses();
    std::vector<ReceiptRec> receipts = Load_Receipts();
    const std::string file = Shown_Name(DataDir + Bank_Link_Name);
    for (size_t i = 0; i < state.Links.size(); ++i) {
        const Bank_Link& l = state.Links[i];
        bool expense = l.Kind == Record_Kind::Expense;
        std::string what = std::string(expense ? "expense" : "receipt") + " record " + std::to_string(l.Record + 1);
        size_t count = expense ? expenses.size() : receipts.size();
        std::string wrong;
        if (l.Record < 0 || static_cast<size_t>(l.Record) >= count) {
            wrong = "which is no longer there (the file holds " + std::to_string(count) + ")";
        } else {
            const std::string& name = expense ? expenses[static_cast<size_t>(l.Record)].PaidTo
                                              : receipts[static_cast<size_t>(l.Record)].ReceivedFrom;
            Real48 amount = expense ? expenses[static_cast<size_t>(l.Record)].Amount : receipts[static_cast<size_t>(l.Record)].Amount;
            int64_t cents = 0;
            bool readable = Cents_Of(amount, cents);
            if (Is_Deleted(name)) {
                wrong = "which has been deleted";
            } else if (!readable || (expense ? -cents : cents) != l.Cents) {
                wrong = "which holds " + (readable ? Cents_Text(expense ? -cents : cents) : std::string("no amount")) +
                        " where the bank line has " + Cents_Text(l.Cents) + " (changed, or moved by a sort)";
            }
        }
        if (!wrong.empty())
            found.push_back(file + ": line " + std::to_string(i + 1) + ": a bank line is linked to " + what + ", " + wrong);
    }
    return found;
}
