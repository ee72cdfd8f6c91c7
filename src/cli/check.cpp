// Recomputing the totals and month indexes from the records.
#include "cli/check.h"

#include <cstring>
#include <functional>

#include "cli/books.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "core/dates.h"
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
File_Check Compare_Totals(const std::string& file, const Totals& wanted,
                          const std::function<std::string(int)>& label)
{
    File_Check c;
    c.File = file;
    c.Name = File_Name_Part(file);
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

File_Check Compare_Index(const std::string& file, const std::vector<std::vector<long>>& months, const std::string& kind)
{
    File_Check c;
    c.File = file;
    c.Name = File_Name_Part(file);
    c.Old_Bytes = Load_Fixed_File(file, Index_Size, Index_Records);
    c.New_Bytes = c.Old_Bytes;
    for (int m = 1; m <= Index_Records; ++m) {
        const std::vector<long>& records = months[static_cast<size_t>(m)];
        int16_t want = Index_For_Month(records);
        int16_t held = Index_At(c.Old_Bytes, m - 1);
        if (held == want) continue;
        std::string month = Month_Name(m);
        c.Differences.push_back("record " + std::to_string(m - 1) + " (" + month + "): holds " + std::to_string(held) +
                                ", should hold " + std::to_string(want) +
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

std::vector<File_Check> Check_Books(bool indexes)
{
    // The sums as the entry screens form them: value by value, in file order, by the posting rules.
    // The records are visited, not held: a file of millions of records takes no more memory than a
    // small one (of a month's record numbers only its first and those an index cell can hold are
    // kept: no later one changes the cell).
    Totals year(Account_Total_Records);
    std::vector<Totals> month(13, Totals(Account_Total_Records));
    Totals received(Receipt_Total_Records);
    auto cell_of = [&](const Posting_Cell& c) -> Real48& {
        switch (c.Book) {
        case Totals_Book::Expense_Year: return year[static_cast<size_t>(c.Record)];
        case Totals_Book::Expense_Month: return month[static_cast<size_t>(c.Month)][static_cast<size_t>(c.Record)];
        case Totals_Book::Receipt_Year: break;
        }
        return received[static_cast<size_t>(c.Record)];
    };
    std::vector<std::vector<long>> expense_months(13), receipt_months(13);
    auto note_month = [](std::vector<std::vector<long>>& months, const std::string& date, long i) {
        int m = Month_Of_Stored(date);
        if (m < 1 || m > 12) return;
        std::vector<long>& records = months[static_cast<size_t>(m)];
        if (records.empty() || Index_Can_Hold(i)) records.push_back(i);
    };
    Each_Expense_Record([&](long i, const ExpenseRec& r) {
        Record_Cents(r.Amount, Data_File_Names.Expenses, i + 1);   // a damaged amount stops here
        for (const Posting_Cell& c : Expense_Postings(r.Account, r.Date)) cell_of(c) = Real48_Add(cell_of(c), r.Amount);
        note_month(expense_months, r.Date, i);
    });
    Each_Receipt_Record([&](long i, const ReceiptRec& r) {
        Record_Cents(r.Amount, Data_File_Names.Receipts, i + 1);
        for (const Posting_Cell& c : Receipt_Postings(r.Date)) cell_of(c) = Real48_Add(cell_of(c), r.Amount);
        note_month(receipt_months, r.Date, i);
    });

    auto account = [](int n) { return "account " + Two_Digits(n); };
    std::vector<File_Check> out;
    Keep_If_Differs(out, Compare_Totals(Data_File_Names.Expense_Totals, year, account));
    for (int m = 1; m <= 12; ++m) Keep_If_Differs(out, Compare_Totals(Month_File_Name(m), month[static_cast<size_t>(m)], account));
    Keep_If_Differs(out, Compare_Totals(Data_File_Names.Receipt_Totals, received,
                                        [](int m) { return m == 0 ? std::string("no month, stays 0") : Month_Name(m); }));
    if (indexes) {
        Keep_If_Differs(out, Compare_Index(Data_File_Names.Expense_Index, expense_months, "expense"));
        Keep_If_Differs(out, Compare_Index(Data_File_Names.Receipt_Index, receipt_months, "receipt"));
    }
    return out;
}

std::string Differences_Text(const std::vector<File_Check>& files)
{
    std::string out;
    for (const File_Check& f : files)
        for (const std::string& d : f.Differences) out += f.Name + " " + d + "\n";
    return out;
}
