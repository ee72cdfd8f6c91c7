// Post, Amend, Void and Recompute, and the one write path they share.
#include "books/books.h"
#include "books/change_log_hooks.h"

#include <algorithm>
#include <cstring>

#include "core/money.h"
#include "core/posting.h"
#include "platform/host.h"

Books_Context Current_Books()
{
    Books_Context books;
    books.Data_Dir = DataDir;
    books.Files = Data_File_Names;
    books.Company = &Company;
    books.Hooks = Change_Log_Hooks(DataDir);   // every change of the books logged first
    return books;
}

std::string Books_Month_File(const Books_Context& books, int month) { return Month_File_In(books.Data_Dir, month); }

namespace {
// What differs between expenses and receipts.
template <class Rec>
struct Kind_Rules;

template <>
struct Kind_Rules<ExpenseRec> {
    static constexpr const char* Word = "expense";
    static constexpr long Size = Expense_Size;
    static const std::string& File(const Books_Context& b) { return b.Files.Expenses; }
    static const std::string& Index(const Books_Context& b) { return b.Files.Expense_Index; }
    static const std::string& Name(const ExpenseRec& r) { return r.PaidTo; }
    static void Mark_Deleted(ExpenseRec& r)
    {
        r.PaidTo = Deleted_Record_Name;
        r.Amount = Real48{};
    }
    static std::vector<Posting_Cell> Postings(const ExpenseRec& r) { return Expense_Postings(r.Account, r.Date); }
};

template <>
struct Kind_Rules<ReceiptRec> {
    static constexpr const char* Word = "receipt";
    static constexpr long Size = Receipt_Size;
    static const std::string& File(const Books_Context& b) { return b.Files.Receipts; }
    static const std::string& Index(const Books_Context& b) { return b.Files.Receipt_Index; }
    static const std::string& Name(const ReceiptRec& r) { return r.ReceivedFrom; }
    static void Mark_Deleted(ReceiptRec& r)
    {
        r.ReceivedFrom = Deleted_Record_Name;
        r.StateTax = r.CityTax = r.OtherTax = r.Amount = Real48{};
    }
    static std::vector<Posting_Cell> Postings(const ReceiptRec& r) { return Receipt_Postings(r.Date); }
};

std::string Cell_File(const Books_Context& books, const Posting_Cell& cell)
{
    switch (cell.Book) {
    case Totals_Book::Expense_Year: return books.Files.Expense_Totals;
    case Totals_Book::Expense_Month: return Books_Month_File(books, cell.Month);
    case Totals_Book::Receipt_Year: break;
    }
    return books.Files.Receipt_Totals;
}

// The order writes are made in: transaction records, then totals, then month indexes.
int Write_Rank(const Books_Context& books, const Books_Write& w)
{
    if (w.File == books.Files.Expenses || w.File == books.Files.Receipts) return 0;
    if (w.File == books.Files.Expense_Index || w.File == books.Files.Receipt_Index) return 2;
    return 1;
}

// The change an operation plans into: the open group's, or one of its own.
struct Planner {
    Books_Context& Books;
    Books_Change Own;
    Books_Change& Change() { return Books.Group ? *Books.Group : Own; }

    Books_Write* Planned(const std::string& file, long record)
    {
        std::vector<Books_Write>& w = Change().Writes;
        if (Books.Group) {
            auto f = Books.Group_Places.find(file);
            if (f == Books.Group_Places.end()) return nullptr;
            auto r = f->second.find(record);
            return r == f->second.end() ? nullptr : &w[r->second];
        }
        for (auto it = w.rbegin(); it != w.rend(); ++it)
            if (it->File == file && it->Record == record) return &*it;
        return nullptr;
    }

    // The records the file holds with the planned appends.
    long Count(const std::string& file, long rec_size)
    {
        RecFile f;
        Rec_Open(f, file, rec_size);
        long n = Rec_Count(f);
        Rec_Close(f);
        if (Books.Group) {
            auto end = Books.Group_Ends.find(file);
            return end == Books.Group_Ends.end() ? n : std::max(n, end->second);
        }
        for (const Books_Write& w : Change().Writes)
            if (w.File == file && w.Record >= n) n = w.Record + 1;
        return n;
    }

    // A record's bytes as they will be once the planned writes are made; empty past the end.
    std::string Held(const std::string& file, long rec_size, long record)
    {
        if (const Books_Write* w = Planned(file, record)) return w->After;
        RecFile f;
        Rec_Open(f, file, rec_size);
        std::string bytes;
        if (record < Rec_Count(f)) {
            bytes.resize(static_cast<size_t>(rec_size));
            Rec_Seek(f, record);
            Rec_Read(f, bytes.data());
        }
        Rec_Close(f);
        return bytes;
    }

    // Plans a record's new bytes: one write per record, keeping the bytes it held first.
    void Write(const std::string& file, long rec_size, long record, const std::string& after)
    {
        if (Books_Write* planned = Planned(file, record)) {
            planned->After = after;
            return;
        }
        std::vector<Books_Write>& writes = Change().Writes;
        writes.push_back({file, rec_size, record, Held(file, rec_size, record), after});
        if (Books.Group) {
            Books.Group_Places[file][record] = writes.size() - 1;
            long& end = Books.Group_Ends[file];
            end = std::max(end, record + 1);
        }
    }

    void Change_Total(const std::string& file, long record, Real48 amount, bool subtract)
    {
        std::string held = Held(file, Total_Size, record);
        // A totals file holds every cell from the start: a short one is damaged, as a read past
        // its end says.
        if (held.size() != static_cast<size_t>(Total_Size)) Runtime_Error(Runtime_Code::Read_Past_End, file);
        Real48 value;
        std::memcpy(value.B, held.data(), Total_Size);
        value = subtract ? Real48_Sub(value, amount) : Real48_Add(value, amount);
        Write(file, Total_Size, record, std::string(reinterpret_cast<const char*>(value.B), Total_Size));
    }
};

// Bytes added to the end of a file where they belong, in place: a stop part way is finished from
// the change log, which holds them and reached the disk first. A failed write cuts the file back.
int Append_In_Place(const Books_Write& w)
{
    if (!File_Writable(w.File)) return Runtime_Code::Access_Denied;
    RecFile f;
    if (int code = Rec_Try_Open(f, w.File, 1)) return code;
    if (!Rec_Try_Write_At(f, w.At, w.After.data(), static_cast<long>(w.After.size()))) {
        Rec_Truncate(f, static_cast<long>(w.At));
        return Runtime_Code::Disk_Full;
    }
    Rec_Sync(f);
    Rec_Close(f);
    return 0;
}

int Apply_Change(Books_Context& books, Books_Change& change, std::string& failed)
{
    // Within a rank the order does not matter, so the writes to one file are made together: a
    // group of many records (an import) then opens and syncs each file once, not once a record.
    std::stable_sort(change.Writes.begin(), change.Writes.end(), [&books](const Books_Write& a, const Books_Write& b) {
        int ra = Write_Rank(books, a), rb = Write_Rank(books, b);
        return ra != rb ? ra < rb : a.File < b.File;
    });
    // A file made with no bytes is still a write: it was not there before.
    std::erase_if(change.Writes, [](const Books_Write& w) { return w.Before == w.After && (w.Record >= 0 || w.Existed); });
    if (change.Writes.empty()) return 0;
    if (books.Hooks.Before_First_Write)
        if (int code = books.Hooks.Before_First_Write(change)) return code;
    for (size_t i = 0; i < change.Writes.size();) {
        const Books_Write& first = change.Writes[i];
        if (first.Record < 0) {
            if (int code = first.Appends ? Append_In_Place(first) : Try_Write_File_Safely(first.File, first.After)) {
                failed = first.File;
                // What was written of the change is taken back, so that it is all or nothing.
                if (books.Hooks.After_Failed_Write) books.Hooks.After_Failed_Write(change);
                return code;
            }
            ++i;
            continue;
        }
        RecFile f;
        Rec_Open(f, first.File, first.Rec_Size);
        for (; i < change.Writes.size() && change.Writes[i].File == first.File && change.Writes[i].Record >= 0; ++i) {
            Rec_Seek(f, change.Writes[i].Record);
            Rec_Write(f, change.Writes[i].After.data());
        }
        Rec_Sync(f);   // on the disk before the next file is written
        Rec_Close(f);
    }
    if (books.Hooks.After_Last_Write) books.Hooks.After_Last_Write(change);
    return 0;
}

// Ends an operation: applied at once outside a group, left planned inside one.
Books_Result Finish(Planner& plan, long record, const std::string& what)
{
    Books_Result result;
    result.Record = record;
    if (plan.Books.Group) return result;   // the group's change is End_Books_Group's to give
    plan.Own.What = what;
    if (int code = Apply_Change(plan.Books, plan.Own, result.File)) {
        result.Status = Books_Status::Refused;
        result.Code = code;
    }
    result.Change = plan.Own;
    return result;
}

template <class Rec>
std::string Record_Bytes_Of(const Rec& rec)
{
    std::string bytes(static_cast<size_t>(Kind_Rules<Rec>::Size), '\0');
    Fields_To_Bytes(rec, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

template <class Rec>
Real48 Amount_Of(const Rec& rec)
{
    return rec.Amount;
}

template <class Rec>
std::string What_Of(const Rec& rec, long record, const char* done)
{
    int64_t cents = 0;
    std::string amount = Cents_Of(Amount_Of(rec), cents) ? Cents_Text(cents) : "?";
    return std::string(Kind_Rules<Rec>::Word) + " " + std::to_string(record + 1) + " " + Kind_Rules<Rec>::Name(rec) +
           " " + amount + " " + done;
}

template <class Rec>
void Count_In(Planner& plan, const Rec& rec, bool subtract)
{
    for (const Posting_Cell& cell : Kind_Rules<Rec>::Postings(rec))
        plan.Change_Total(Cell_File(plan.Books, cell), cell.Record, Amount_Of(rec), subtract);
}

template <class Rec>
Books_Result Post_Record(Books_Context& books, const Rec& rec)
{
    using K = Kind_Rules<Rec>;
    Planner plan{books, {}};
    const std::string& file = K::File(books);
    const long record = plan.Count(file, K::Size);
    plan.Write(file, K::Size, record, Record_Bytes_Of(rec));
    Count_In(plan, rec, false);
    const int month = Month_Of_Stored(rec.Date);
    if (month >= 1 && month <= Index_Records) {
        std::string held = plan.Held(K::Index(books), Index_Size, month - 1);
        if (held.size() != static_cast<size_t>(Index_Size)) Runtime_Error(Runtime_Code::Read_Past_End, K::Index(books));
        {
            const auto* b = reinterpret_cast<const uint8_t*>(held.data());
            int16_t cell = Index_After_Save(static_cast<int16_t>(b[0] | (b[1] << 8)), record);
            const uint16_t v = static_cast<uint16_t>(cell);
            const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
            plan.Write(K::Index(books), Index_Size, month - 1, std::string(bytes, 2));
        }
    }
    return Finish(plan, record, What_Of(rec, record, "entered"));
}

// The stored record `record` as it will be once the planned writes are made; false past the end.
template <class Rec>
bool Held_Record(Planner& plan, long record, Rec& old)
{
    using K = Kind_Rules<Rec>;
    if (record < 0) return false;
    std::string bytes = plan.Held(K::File(plan.Books), K::Size, record);
    if (bytes.size() != static_cast<size_t>(K::Size)) return false;
    Fields_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), old);
    return true;
}

template <class Rec>
Books_Result Amend_Record(Books_Context& books, long record, const Rec& rec)
{
    using K = Kind_Rules<Rec>;
    Planner plan{books, {}};
    Rec old;
    if (!Held_Record(plan, record, old)) return {Books_Status::No_Such_Record, 0, record, {}, {}};
    plan.Write(K::File(books), K::Size, record, Record_Bytes_Of(rec));
    Count_In(plan, old, true);
    Count_In(plan, rec, false);
    return Finish(plan, record, What_Of(rec, record, "edited"));
}

template <class Rec>
Books_Result Void_Record(Books_Context& books, long record)
{
    using K = Kind_Rules<Rec>;
    Planner plan{books, {}};
    Rec old;
    if (!Held_Record(plan, record, old)) return {Books_Status::No_Such_Record, 0, record, {}, {}};
    Rec rec = old;
    K::Mark_Deleted(rec);
    plan.Write(K::File(books), K::Size, record, Record_Bytes_Of(rec));
    Count_In(plan, old, true);
    return Finish(plan, record, What_Of(old, record, "voided"));
}
}  // namespace

namespace {
template <class Rec>
std::vector<Books_Cell> Cells_Of(const Books_Context& books, const Rec& rec)
{
    std::vector<Books_Cell> cells;
    for (const Posting_Cell& c : Kind_Rules<Rec>::Postings(rec)) cells.push_back({Cell_File(books, c), c.Record});
    return cells;
}
}  // namespace

std::vector<Books_Cell> Totals_Cells(const Books_Context& books, const ExpenseRec& rec) { return Cells_Of(books, rec); }
std::vector<Books_Cell> Totals_Cells(const Books_Context& books, const ReceiptRec& rec) { return Cells_Of(books, rec); }

Books_Result Post(Books_Context& books, const ExpenseRec& rec) { return Post_Record(books, rec); }
Books_Result Post(Books_Context& books, const ReceiptRec& rec) { return Post_Record(books, rec); }
Books_Result Amend(Books_Context& books, long record, const ExpenseRec& rec) { return Amend_Record(books, record, rec); }
Books_Result Amend(Books_Context& books, long record, const ReceiptRec& rec) { return Amend_Record(books, record, rec); }

Books_Result Void(Books_Context& books, Books_Kind kind, long record)
{
    return kind == Books_Kind::Expense ? Void_Record<ExpenseRec>(books, record) : Void_Record<ReceiptRec>(books, record);
}

void Begin_Books_Group(Books_Context& books, const std::string& what)
{
    if (books.Group) return;
    books.Group = Books_Change{what, {}};
    books.Group_Places.clear();
    books.Group_Ends.clear();
}

Books_Result End_Books_Group(Books_Context& books)
{
    Books_Result result;
    if (!books.Group) return result;
    Books_Change change = std::move(*books.Group);
    books.Group.reset();
    books.Group_Places.clear();
    books.Group_Ends.clear();
    if (int code = Apply_Change(books, change, result.File)) {
        result.Status = Books_Status::Refused;
        result.Code = code;
    }
    result.Change = std::move(change);
    return result;
}

void Drop_Books_Group(Books_Context& books)
{
    books.Group.reset();
    books.Group_Places.clear();
    books.Group_Ends.clear();
}

namespace {
Recomputed_File Totals_File(const std::string& file, const std::vector<double>& sums)
{
    Recomputed_File f{file, Total_Size, static_cast<int>(sums.size()), {}};
    for (double sum : sums) {
        const Real48 c = Real48_From_Double(sum);
        f.Bytes.append(reinterpret_cast<const char*>(c.B), Total_Size);
    }
    return f;
}

Recomputed_File Index_File(const std::string& file, const std::vector<std::vector<long>>& months)
{
    Recomputed_File f{file, Index_Size, Index_Records, {}};
    for (int m = 1; m <= Index_Records; ++m) {
        const uint16_t v = static_cast<uint16_t>(Index_For_Month(months[static_cast<size_t>(m)]));
        f.Bytes += static_cast<char>(v & 0xFF);
        f.Bytes += static_cast<char>(v >> 8);
    }
    return f;
}
}  // namespace

namespace {
double& Cell_Of(Books_Sums& sums, const Posting_Cell& c)
{
    switch (c.Book) {
    case Totals_Book::Expense_Year: return sums.Year[static_cast<size_t>(c.Record)];
    case Totals_Book::Expense_Month: return sums.Month[static_cast<size_t>(c.Month)][static_cast<size_t>(c.Record)];
    case Totals_Book::Receipt_Year: break;
    }
    return sums.Received[static_cast<size_t>(c.Record)];
}

void Note_Month(std::vector<std::vector<long>>& months, const std::string& date, long record)
{
    const int m = Month_Of_Stored(date);
    if (m < 1 || m > 12) return;
    std::vector<long>& records = months[static_cast<size_t>(m)];
    if (records.empty() || Index_Can_Hold(record)) records.push_back(record);
}

void Add_To_Cells(Books_Sums& sums, const Posting_Cell (&cells)[Most_Posting_Cells], int n, Real48 amount)
{
    for (int k = 0; k < n; ++k) Real48_Add_Into(Cell_Of(sums, cells[k]), amount);
}
}  // namespace

void Count_Record(Books_Sums& sums, long record, const ExpenseRec& rec)
{
    Posting_Cell cells[Most_Posting_Cells];
    Add_To_Cells(sums, cells, Expense_Posting_Cells(rec.Account, rec.Date, cells), rec.Amount);
    Note_Month(sums.Expense_Months, rec.Date, record);
}

void Count_Record(Books_Sums& sums, long record, const ReceiptRec& rec)
{
    Posting_Cell cells[Most_Posting_Cells];
    Add_To_Cells(sums, cells, Receipt_Posting_Cells(rec.Date, cells), rec.Amount);
    Note_Month(sums.Receipt_Months, rec.Date, record);
}

void Count_Expense_Bytes(Books_Sums& sums, long record, const uint8_t* bytes)
{
    std::string date, account;
    Real48 amount;
    Get_Field(bytes, Expense_Layout::Date, date);
    Get_Field(bytes, Expense_Layout::Account, account);
    Get_Field(bytes, Expense_Layout::Amount, amount);
    Posting_Cell cells[Most_Posting_Cells];
    Add_To_Cells(sums, cells, Expense_Posting_Cells(account, date, cells), amount);
    Note_Month(sums.Expense_Months, date, record);
}

void Count_Receipt_Bytes(Books_Sums& sums, long record, const uint8_t* bytes)
{
    std::string date;
    Real48 amount;
    Get_Field(bytes, Receipt_Layout::Date, date);
    Get_Field(bytes, Receipt_Layout::Amount, amount);
    Posting_Cell cells[Most_Posting_Cells];
    Add_To_Cells(sums, cells, Receipt_Posting_Cells(date, cells), amount);
    Note_Month(sums.Receipt_Months, date, record);
}

Recomputed_Books Recomputed(const Books_Context& books, const Books_Sums& sums)
{
    Recomputed_Books out;
    out.Totals.push_back(Totals_File(books.Files.Expense_Totals, sums.Year));
    for (int m = 1; m <= 12; ++m) out.Totals.push_back(Totals_File(Books_Month_File(books, m), sums.Month[static_cast<size_t>(m)]));
    out.Totals.push_back(Totals_File(books.Files.Receipt_Totals, sums.Received));
    out.Indexes.push_back(Index_File(books.Files.Expense_Index, sums.Expense_Months));
    out.Indexes.push_back(Index_File(books.Files.Receipt_Index, sums.Receipt_Months));
    out.Expense_Months = sums.Expense_Months;
    out.Receipt_Months = sums.Receipt_Months;
    return out;
}

Recomputed_Books Recompute(const Books_Context& books, const std::vector<ExpenseRec>& expenses,
                           const std::vector<ReceiptRec>& receipts)
{
    Books_Sums sums;
    for (size_t i = 0; i < expenses.size(); ++i) Count_Record(sums, static_cast<long>(i), expenses[i]);
    for (size_t i = 0; i < receipts.size(); ++i) Count_Record(sums, static_cast<long>(i), receipts[i]);
    return Recomputed(books, sums);
}

namespace {
template <class Rec>
bool Read_All(const std::string& file, std::vector<Rec>& out)
{
    std::string bytes;
    if (Try_Read_File(file, bytes) != 0) return false;
    const size_t size = static_cast<size_t>(Kind_Rules<Rec>::Size);
    for (size_t at = 0; at + size <= bytes.size(); at += size) {
        Rec r;
        Fields_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data() + at), r);
        out.push_back(std::move(r));
    }
    return true;
}
}  // namespace

bool Read_Books_Records(const Books_Context& books, std::vector<ExpenseRec>& expenses, std::vector<ReceiptRec>& receipts)
{
    std::vector<ExpenseRec> e;
    std::vector<ReceiptRec> r;
    if (!Read_All(books.Files.Expenses, e) || !Read_All(books.Files.Receipts, r)) return false;
    expenses = std::move(e);
    receipts = std::move(r);
    return true;
}

int Replace_Books_File(Books_Context& books, const Recomputed_File& file)
{
    std::string before;
    if (int code = Try_Read_File(file.File, before)) return code;
    return Write_Books_File(books, file.File, file.Bytes, "rewrote " + file.File);
}

namespace {
// The file as the disk holds it; exists false when it is not there.
int Disk_File_Bytes(const std::string& file, std::string& bytes, bool& exists)
{
    bytes.clear();
    exists = File_Exists(file);
    return exists ? Try_Read_File(file, bytes) : 0;
}

// Whether the file holds a beginning of bytes (size: how much of it), compared a block at a time
// so that none of a long file is held. False for a file that is not there or cannot be read.
bool File_Begins(const std::string& file, const std::string& bytes, int64_t& size)
{
    size = 0;
    RecFile f;
    if (!File_Exists(file) || Rec_Try_Open(f, file, 1)) return false;
    size = Rec_Count(f);
    if (size > static_cast<int64_t>(bytes.size())) return false;
    constexpr int64_t Block = 64 * 1024;
    std::string block;
    for (int64_t at = 0; at < size; at += Block) {
        const int64_t n = std::min(Block, size - at);
        block.resize(static_cast<size_t>(n));
        if (!Rec_Try_Read_At(f, at, block.data(), static_cast<long>(n))) return false;
        if (bytes.compare(static_cast<size_t>(at), static_cast<size_t>(n), block) != 0) return false;
    }
    return true;
}

// How a whole file's new bytes are written: an append when they only add to its end, else the
// whole file with its old bytes.
int Plan_File_Write(Books_Write& w, std::string&& bytes)
{
    int64_t size = 0;
    w.Appends = File_Begins(w.File, bytes, size) && static_cast<int64_t>(bytes.size()) > size;
    if (w.Appends) {
        w.Existed = true;
        w.At = size;
        w.Before.clear();
        w.After = bytes.substr(static_cast<size_t>(size));
        return 0;
    }
    w.At = 0;
    w.After = std::move(bytes);
    return Disk_File_Bytes(w.File, w.Before, w.Existed);
}
}  // namespace

int Books_File_Bytes(const Books_Context& books, const std::string& file, std::string& bytes, bool& exists)
{
    if (books.Group) {
        auto f = books.Group_Places.find(file);
        if (f != books.Group_Places.end())
            if (auto w = f->second.find(-1); w != f->second.end()) {
                const Books_Write& planned = books.Group->Writes[w->second];
                exists = true;
                if (!planned.Appends) {
                    bytes = planned.After;
                    return 0;
                }
                if (int code = Disk_File_Bytes(file, bytes, exists)) return code;
                bytes.resize(static_cast<size_t>(planned.At));
                bytes += planned.After;
                return 0;
            }
    }
    return Disk_File_Bytes(file, bytes, exists);
}

int Write_Books_File(Books_Context& books, const std::string& file, std::string bytes, const std::string& what)
{
    Planner plan{books, {}};
    if (Books_Write* planned = plan.Planned(file, -1)) return Plan_File_Write(*planned, std::move(bytes));
    Books_Write w{file, 0, -1, {}, {}, true};
    if (int code = Plan_File_Write(w, std::move(bytes))) return code;
    std::vector<Books_Write>& writes = plan.Change().Writes;
    writes.push_back(std::move(w));
    if (books.Group) {
        books.Group_Places[file][-1] = writes.size() - 1;
        return 0;
    }
    plan.Own.What = what;
    std::string failed;
    return Apply_Change(books, plan.Own, failed);
}

int Add_Books_List_Lines(Books_Context& books, const std::string& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    bool exists = false;
    if (int code = Books_File_Bytes(books, file, bytes, exists)) return code;
    return Write_Books_File(books, file, List_With_Lines(bytes, exists, lines), "lines added to " + file);
}
