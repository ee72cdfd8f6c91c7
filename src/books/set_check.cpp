// Checking a whole set of books in a folder.
#include "books/set_check.h"

#include <algorithm>

#include "books/books.h"
#include "core/money.h"
#include "data/bank_files.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "data/query.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

std::string Bytes_Text(int64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// A transaction file of whole records within what the format holds; empty when it is.
std::string Record_File_Problem(int64_t size, long rec_size)
{
    if (size > Max_Data_File)
        return Bytes_Text(size) + ", more than the " + std::to_string(Max_Data_File) + " a data file can hold";
    if (size % rec_size != 0)
        return Bytes_Text(size) + " is not a whole number of " + std::to_string(rec_size) + "-byte records";
    return "";
}

// Cells of a totals file whose cents differ from the recomputed ones (a damaged value differs).
int Cells_Differing(const std::string& held, const std::string& wanted)
{
    int n = 0;
    for (size_t at = 0; at + Total_Size <= wanted.size() && at + Total_Size <= held.size(); at += Total_Size) {
        Real48 h, w;
        held.copy(reinterpret_cast<char*>(h.B), Total_Size, at);
        wanted.copy(reinterpret_cast<char*>(w.B), Total_Size, at);
        int64_t hc = 0, wc = 0;
        Cents_Of(w, wc);
        if (!Cents_Of(h, hc) || hc != wc) ++n;
    }
    return n;
}

// The records of one transaction file counted into the sums; a problem when one cannot be.
template <typename Rec, typename Each>
std::string Count_File(const std::string& file, Each each, Books_Sums& sums)
{
    std::string problem;
    Query_Result q = each(file, nullptr, [&](long record_no, const Rec& r) {
        int64_t cents = 0;
        if (!Cents_Of(r.Amount, cents)) {
            problem = "record " + std::to_string(record_no) + ": an amount no books can hold (damaged)";
            return false;
        }
        Count_Record(sums, record_no - 1, r);
        return true;
    });
    if (problem.empty() && (q.Status == Query_Status::Missing || q.Status == Query_Status::Read_Failed))
        problem = "cannot be read (" + Runtime_Error_Name(q.Error) + ")";
    return problem;
}
}  // namespace

std::vector<Set_Problem> Check_Data_Set(const std::string& folder)
{
    Books_Context set;
    set.Data_Dir = folder;
    set.Files = File_Names_In(folder);
    std::vector<Set_Problem> problems;
    auto plain = [&folder](const std::string& file) { return file.substr(folder.size()); };

    // Every file there, of the size its records make.
    std::vector<std::string> totals = {set.Files.Expense_Totals};
    for (int m = 1; m <= 12; ++m) totals.push_back(Books_Month_File(set, m));
    totals.push_back(set.Files.Receipt_Totals);
    auto want_size = [&](const std::string& file) -> int64_t {
        if (file == set.Files.Receipt_Totals) return Receipt_Total_Records * Total_Size;
        if (file == set.Files.Expense_Index || file == set.Files.Receipt_Index) return Index_Records * Index_Size;
        for (const std::string& t : totals)
            if (t == file) return Account_Total_Records * Total_Size;
        return -1;   // a transaction file or a list
    };
    const std::vector<std::string> bank = Bank_File_Names();
    bool records_whole = true;
    std::vector<bool> size_right;
    for (const std::string& name : Data_Set_Names()) {
        const std::string file = folder + name;
        int64_t size = File_Size(file);
        // The bank import's files come with the first import: a set without them is whole.
        if (size < 0 && !File_Exists(file) && std::find(bank.begin(), bank.end(), name) != bank.end()) continue;
        if (size < 0) {
            problems.push_back({name, File_Exists(file) ? "cannot be read" : "missing"});
            if (file == set.Files.Expenses || file == set.Files.Receipts) records_whole = false;
            continue;
        }
        if (file == set.Files.Expenses || file == set.Files.Receipts) {
            std::string why = Record_File_Problem(size, file == set.Files.Expenses ? Expense_Size : Receipt_Size);
            if (!why.empty()) {
                problems.push_back({name, why});
                records_whole = false;
            }
            continue;
        }
        int64_t want = want_size(file);
        if (want >= 0 && size != want)
            problems.push_back({name, Bytes_Text(size) + " where its records make " + std::to_string(want)});
    }
    if (!records_whole) return problems;

    // The totals against the records.
    Books_Sums sums;
    std::string expenses = Count_File<ExpenseRec>(set.Files.Expenses, Each_Expense, sums);
    std::string receipts = Count_File<ReceiptRec>(set.Files.Receipts, Each_Receipt, sums);
    if (!expenses.empty()) problems.push_back({plain(set.Files.Expenses), expenses});
    if (!receipts.empty()) problems.push_back({plain(set.Files.Receipts), receipts});
    if (!expenses.empty() || !receipts.empty()) return problems;   // no sums to hold the totals to
    for (const Recomputed_File& f : Recomputed(set, sums).Totals) {
        std::string held;
        if (File_Size(f.File) != static_cast<int64_t>(f.Bytes.size()) || Try_Read_File(f.File, held) != 0) continue;
        if (int n = Cells_Differing(held, f.Bytes))
            problems.push_back({plain(f.File), std::to_string(n) + (n == 1 ? " record disagrees" : " records disagree") +
                                                   " with the records"});
    }
    return problems;
}
