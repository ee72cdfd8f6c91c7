// Sorting the transaction files by date and the list files by name, through the sort engine.
#include "sort/file_sort.h"

#include <functional>

#include "data/change_log.h"
#include "data/datafiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/bank_files.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sort/sort_engine.h"
#include "sort/stored_date_key.h"

namespace {
// Records move between the files and the engine this many at a time.
constexpr long Batch_Records = 512;
// The sorted file goes to the disk in stretches of this many bytes as it is written.
constexpr int64_t Writeback_Bytes = 4 << 20;

// A list item: the line as read, Str(80), then its sort key, Str(80).
constexpr int List_Text_Len = 80;
constexpr int List_Line_At = 0;
constexpr int List_Key_At = List_Text_Len + 1;
constexpr int List_Item_Size = 2 * (List_Text_Len + 1);

// What differs between the expense and the receipt sort.
struct TransactionSortRec {
    const std::string* File;
    long Rec_Size;
    Field_Place Name;        // the field a deleted record carries Deleted_Record_Name in
    Field_Place Date;        // stored YYMMDD
};

const TransactionSortRec Expense_Sort{&Data_File_Names.Expenses, Expense_Size, Expense_Layout::PaidTo,
                                      Expense_Layout::Date};
const TransactionSortRec Receipt_Sort{&Data_File_Names.Receipts, Receipt_Size, Receipt_Layout::ReceivedFrom,
                                      Receipt_Layout::Date};

void Tell(const Sort_Watch& watch, Sort_Event event, long count, const std::string& file)
{
    if (watch.Step) watch.Step(Sort_Step{event, count, file});
}

// Str(N) texts compared as the stored characters: byte by byte, a prefix first.
bool Str_Less(const uint8_t* a, const uint8_t* b, int n)
{
    int la = a[0] > n ? n : a[0];
    int lb = b[0] > n ? n : b[0];
    int common = la < lb ? la : lb;
    int c = std::memcmp(a + 1, b + 1, static_cast<size_t>(common));
    if (c != 0) return c < 0;
    return la < lb;
}

// The name field holds Deleted_Record_Name.
bool Is_Deleted(const uint8_t* field)
{
    return field[0] == Deleted_Record_Name.size() &&
           std::memcmp(field + 1, Deleted_Record_Name.data(), Deleted_Record_Name.size()) == 0;
}

// One run of a transaction sort: the file being read and what has happened so far.
struct TransactionRunRec {
    const TransactionSortRec& Kind;
    const Sort_Watch& Watch;
    RecFile Source;
    long Released = 0;
    bool Write_Back_Failed = false;
};

void Transaction_Input(TransactionRunRec& run)
{
    const TransactionSortRec& t = run.Kind;
    long total = Rec_Count(run.Source);
    Tell(run.Watch, Sort_Event::Reading, total, *t.File);
    std::vector<uint8_t> batch(static_cast<size_t>(Batch_Records * t.Rec_Size));
    for (long first = 0; first < total; first += Batch_Records) {
        if (first > 0) Tell(run.Watch, Sort_Event::Batch_Read, first, *t.File);
        long n = total - first < Batch_Records ? total - first : Batch_Records;
        Rec_Read_At(run.Source, static_cast<int64_t>(first) * t.Rec_Size, batch.data(), n * t.Rec_Size);
        for (long k = 0; k < n; ++k) {
            const uint8_t* rec = batch.data() + k * t.Rec_Size;
            Tell(run.Watch, Sort_Event::Record_Read, run.Released + 1, *t.File);
            if (Is_Deleted(rec + t.Name.Offset)) continue;
            LSort::Sort_Release(rec);
            ++run.Released;
        }
    }
}

// A sort rewrites a whole file: logged as an event of the books around the rename that puts the
// sorted copy in place (undo does not go past it), and marked as not made when the rename fails.
int Logged_Sort(const std::string& file, const char* how, const std::function<int()>& put_in_place)
{
    Change_Entry e;
    e.Kind = Change_Kind::Sort;
    std::string name = file.compare(0, DataDir.size(), DataDir) == 0 ? file.substr(DataDir.size()) : file;
    e.What = name + " sorted " + how;
    // A log that cannot be written stops the program before the file is replaced, as a failed
    // write of the sorted records does.
    if (int code = Log_Begin(DataDir, e)) Runtime_Error(code, Change_Log_File(DataDir));
    int code = put_in_place();
    Log_Complete(DataDir, e.Id, code ? Change_End::Rolled_Back : Change_End::Done);
    return code;
}

void Cannot_Write(TransactionRunRec& run, const std::string& file)
{
    Tell(run.Watch, Sort_Event::Cannot_Write, run.Released, file);
    run.Write_Back_Failed = true;
}

void Transaction_Output(TransactionRunRec& run)
{
    const TransactionSortRec& t = run.Kind;
    const std::string& file = *t.File;
    // The sorted copy ("<file>.new$") takes the old file's place only when complete; it goes on
    // every other way out, an ended program included.
    RecReplacement replacement;
    if (Rec_Try_Begin_Replace(replacement, file, t.Rec_Size) != 0) {
        Cannot_Write(run, file);
        return;
    }
    RecFile& out = replacement.File;
    Tell(run.Watch, Sort_Event::Writing, run.Released, file);
    std::vector<uint8_t> batch(static_cast<size_t>(Batch_Records * t.Rec_Size));
    long written = 0, in_batch = 0;
    int64_t kicked = 0;   // bytes whose disk writing has been started
    auto flush = [&] {
        if (in_batch == 0) return;
        Rec_Write_At(out, static_cast<int64_t>(written - in_batch) * t.Rec_Size, batch.data(), in_batch * t.Rec_Size);
        in_batch = 0;
        // The disk takes the sorted file while the rest is still coming out of the sort, so the
        // sync before it replaces the old file waits for the last stretch only.
        const int64_t done = static_cast<int64_t>(written) * t.Rec_Size;
        if (done - kicked >= Writeback_Bytes) {
            Rec_Start_Writeback(out, kicked, done - kicked);
            kicked = done;
        }
    };
    while (!LSort::Sort_End()) {
        if (!LSort::Sort_Return(batch.data() + in_batch * t.Rec_Size)) break;
        ++written;
        if (++in_batch == Batch_Records) flush();
    }
    flush();
    // Only a complete file replaces the old one; a sort that ended early keeps the old file.
    if (written == run.Released && Logged_Sort(file, "by date", [&replacement] { return Rec_Try_Finish_Replace(replacement); }) != 0)
        Cannot_Write(run, file);
    Tell(run.Watch, Sort_Event::Written, written, file);
}

Sort_Outcome Sort_Transaction_File(const TransactionSortRec& t, const Sort_Watch& watch)
{
    Sort_Outcome out;
    TransactionRunRec run{t, watch, {}, 0, false};
    if (Rec_Try_Open(run.Source, *t.File, t.Rec_Size) != 0) {
        out.Status = Sort_Status::Missing;
        return out;
    }
    out.Code = LSort::Sort_Run_By_Key(static_cast<int>(t.Rec_Size), [&run] { Transaction_Input(run); },
                                      Stored_Date_Key(t.Date.Offset, t.Rec_Size), [&run] { Transaction_Output(run); });
    Rec_Close(run.Source);
    out.Write_Back_Failed = run.Write_Back_Failed;
    out.Status = out.Code != 0 ? Sort_Status::Engine_Failed
                 : run.Write_Back_Failed ? Sort_Status::Not_Written
                                         : Sort_Status::Sorted;
    return out;
}

// One run of a list sort: the lines read and what has happened so far.
struct ListRunRec {
    std::string Name;
    std::vector<std::string> Lines;
    int Key_Col = 1;
    const Sort_Watch& Watch;
    long Released = 0;
    bool Cancelled = false;   // the watcher gave the sort up while the list was read
    bool Written = false;
    bool Write_Failed = false;
};

void List_Input(ListRunRec& run)
{
    for (const std::string& whole : run.Lines) {
        // Given up while the list is read, the sort ends before the file is touched.
        if (run.Watch.Stop && run.Watch.Stop()) {
            run.Cancelled = true;
            return;
        }
        std::string line = whole.substr(0, List_Text_Len);
        std::string key = line;
        for (int i = 0; i < run.Key_Col - 1 && i < static_cast<int>(key.size()); ++i) key[static_cast<size_t>(i)] = ' ';
        uint8_t item[List_Item_Size] = {};
        Put_Str(item + List_Line_At, List_Text_Len, line);
        Put_Str(item + List_Key_At, List_Text_Len, key);
        Sort_Release(item);
        ++run.Released;
    }
}

bool List_Less(const void* a, const void* b)
{
    return Str_Less(static_cast<const uint8_t*>(a) + List_Key_At, static_cast<const uint8_t*>(b) + List_Key_At,
                    List_Text_Len);
}

void List_Output(ListRunRec& run)
{
    if (run.Cancelled) return;   // the old list stays as it was
    std::string text;
    long written = 0;
    uint8_t item[List_Item_Size];
    while (!Sort_End()) {
        if (!Sort_Return(item)) break;
        text += Get_Str(item + List_Line_At, List_Text_Len) + "\r\n";
        ++written;
    }
    if (written != run.Released) return;   // ended early: the old list stays as it was
    text += List_End;
    if (Logged_Sort(run.Name, "by name", [&run, &text] { return Try_Write_File_Safely(run.Name, text); }) != 0) {
        run.Write_Failed = true;
        return;
    }
    run.Written = true;
}
}  // namespace

namespace {
// A transaction sort with the bank links following their records to their new places.
template <class Sort_Plan>
Sort_Outcome Sort_Keeping_Links(const Sort_Plan& plan, Record_Kind kind, const std::string& file, long rec_size,
                                const Sort_Watch& watch)
{
    Bank_Relink relink = Begin_Bank_Relink(kind, file, rec_size);
    Sort_Outcome out = Sort_Transaction_File(plan, watch);
    // The sorted file stands either way; links the bank file could not take are check's to name.
    if (out.Status == Sort_Status::Sorted) Finish_Bank_Relink(relink);
    return out;
}
}  // namespace

Sort_Outcome Sort_Expenses(const Sort_Watch& watch)
{
    return Sort_Keeping_Links(Expense_Sort, Record_Kind::Expense, Data_File_Names.Expenses, Expense_Size, watch);
}
Sort_Outcome Sort_Receipts(const Sort_Watch& watch)
{
    return Sort_Keeping_Links(Receipt_Sort, Record_Kind::Receipt, Data_File_Names.Receipts, Receipt_Size, watch);
}

Sort_Outcome Sort_List(const std::string& file, int key_col, const Sort_Watch& watch)
{
    Sort_Outcome out;
    std::string bytes;
    if (Try_Read_File(file, bytes) != 0) {
        out.Status = Sort_Status::Missing;
        return out;
    }
    ListRunRec run{file, List_Lines(bytes), key_col < 1 ? 1 : key_col, watch};
    out.Code = Sort_Run(List_Item_Size, [&run] { List_Input(run); }, List_Less, [&run] { List_Output(run); });
    out.Status = out.Code != 0       ? Sort_Status::Engine_Failed
                 : run.Cancelled     ? Sort_Status::Cancelled
                 : run.Write_Failed  ? Sort_Status::Not_Written
                 : run.Written       ? Sort_Status::Sorted
                                     : Sort_Status::Not_Written;
    out.Write_Back_Failed = run.Write_Failed;
    return out;
}
