// Posting an import through the books' operations.
#include "books/import.h"

#include <map>
#include <unordered_set>

#include "core/dates.h"
#include "core/posting.h"
#include "core/text.h"
#include "data/datafiles.h"
#include "platform/cp437.h"
#include "platform/progress.h"

namespace {
// Turns the weighed lines of a bank statement into expense and receipt records and moves the bank
// state on with them. Apply_Import walks plans and statement lines side by side and posts the New
// ones inside one books group. It then adds the missing list names and the bank state, and
// Write_Bank_Files joins the same group. Hold_Unlisted_Accounts has to run before Apply_Import,
// since it turns New plans into Review ones. Take_Waiting_Line and Skip_Waiting_Line change only
// the state in memory, so Write_Bank_Files must follow to keep their work.
std::string Stored_Of(const Statement_Line& l)
{
    char buf[8];
    // 7 March 2026 becomes "260307". The century is dropped here, which is why Year_Fits_Books
    // exists.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", l.Year % 100, l.Month, l.Day);
    return buf;
}

Real48 Amount_Of(int64_t cents)
{
    // The sign is dropped because the kind of record tells which way the money went: -4500 cents
    // is stored as 45.00.
    return Real48_From_Double(static_cast<double>(cents < 0 ? -cents : cents) / 100.0);
}

std::string Cheque_Or_Cash(const std::string& check) { return check.empty() ? "0" : check; }

// The list's names as the pick lists compare them.
std::unordered_set<std::string> Names_Of(const std::string& file)
{
    std::vector<std::string> lines;
    std::unordered_set<std::string> names;
    // A list that cannot be read gives an empty set, so every name then counts as new. The cut and
    // upper case must match the key made in Apply_Import, or listed names would be added again.
    if (Read_List_File(file, lines))
        for (const std::string& l : lines) names.insert(Upper_Text(Left_Part(l, 25)));
    return names;
}

Waiting_Line Waiting_From(const Statement_Line& l, const Line_Plan& p)
{
    return {l.Identity, Statement_Iso_Date(l), l.Cents, l.Check, l.Description, p.Name, p.Account};
}
}  // namespace

// The year must survive the trip through two digits and back. The lower bound is tested first, so
// a negative remainder never reaches Expand_Year.
bool Year_Fits_Books(int year) { return year >= 1900 && Expand_Year(year % 100) == year; }

ExpenseRec Imported_Expense(const Statement_Line& line, const Line_Plan& plan)
{
    ExpenseRec r;
    r.Date = Stored_Of(line);
    r.PaidTo = Left_Part(plan.Name, 25);
    r.Account = plan.Account;
    r.CheckNo = Cheque_Or_Cash(line.Check);
    r.Amount = Amount_Of(line.Cents);
    // Converted before the cut, so the 30 is counted in the converted text.
    r.Description = Left_Part(Cp437(line.Description), 30);
    return r;
}

// A receipt takes no account, so plan.Account is not used here.
ReceiptRec Imported_Receipt(const Statement_Line& line, const Line_Plan& plan)
{
    ReceiptRec r;
    r.Date = Stored_Of(line);
    r.ReceivedFrom = Left_Part(plan.Name, 25);
    r.CheckNo = Cheque_Or_Cash(line.Check);
    r.Amount = Amount_Of(line.Cents);
    r.ReceivedFor = Left_Part(Cp437(line.Description), 30);
    return r;
}

// Only list lines that begin with two digits count as accounts. When the list cannot be read,
// nothing is listed and every New expense goes to Review; receipts are left alone.
void Hold_Unlisted_Accounts(const Books_Context& books, std::vector<Line_Plan>& plans)
{
    std::vector<std::string> lines;
    std::unordered_set<int> listed;
    if (Read_List_File(books.Files.Accounts, lines))
        for (const std::string& l : lines)
            if (l.size() >= 2 && l[0] >= '0' && l[0] <= '9' && l[1] >= '0' && l[1] <= '9') listed.insert(Account_Record_No(l.substr(0, 2)));
    for (Line_Plan& p : plans)
        if (p.Status == Line_Status::New && p.Kind == Record_Kind::Expense &&
            (p.Account.empty() || !listed.count(Account_Record_No(p.Account))))
            p.Status = Line_Status::Review;
}

// Plans and statement.Lines are paired by index, so there must not be more plans than lines.
Import_Outcome Apply_Import(Books_Context& books, const Statement& statement, std::vector<Line_Plan>& plans,
                            Bank_State& state)
{
    Import_Outcome out;
    std::unordered_set<std::string> waiting;
    // Starts with the lines already waiting, so an identity is queued once even when it comes
    // again in this statement or a later one.
    for (const Waiting_Line& w : state.Waiting) waiting.insert(w.Identity);
    std::unordered_set<std::string> suppliers = Names_Of(books.Files.Suppliers);
    std::unordered_set<std::string> customers = Names_Of(books.Files.Customers);
    std::map<std::string, std::vector<std::string>> additions;   // list file: names

    Begin_Books_Group(books, "import of " + statement.File);
    int64_t to_post = 0;
    for (const Line_Plan& p : plans) to_post += p.Status == Line_Status::New;
    Progress_Pass("posting", to_post);
    for (size_t i = 0; i < plans.size(); ++i) {
        Line_Plan& p = plans[i];
        if (p.Status != Line_Status::New) continue;
        Progress_Advance(1);
        const Statement_Line& l = statement.Lines[i];
        bool out_going = p.Kind == Record_Kind::Expense;
        Books_Result r = out_going ? Post(books, Imported_Expense(l, p)) : Post(books, Imported_Receipt(l, p));
        // Kept for the link made further down; a failed import sets it back to -1.
        p.Record = r.Record;
        std::unordered_set<std::string>& names = out_going ? suppliers : customers;
        std::string key = Upper_Text(Left_Part(p.Name, 25));
        // The insert succeeds only the first time, so a new name on three lines is added once,
        // spelled as on the first of them.
        if (names.insert(key).second)
            additions[out_going ? books.Files.Suppliers : books.Files.Customers].push_back(Left_Part(p.Name, 25));
    }
    // The new names and the bank files go with the records: one change, so that a stop anywhere
    // leaves the whole import or none of it after the next start.
    // The bank state takes the new lines in place (a long history is not copied) and gives them
    // back when the import stops.
    const size_t seen = state.Seen.size(), links = state.Links.size(), waits = state.Waiting.size();
    // The import only appends to these vectors, so cutting them to their old lengths restores
    // them: with 200 seen before and 15 added, entries 200 to 214 go.
    auto give_back = [&] {
        state.Seen.erase(state.Seen.begin() + static_cast<long>(seen), state.Seen.end());
        state.Links.erase(state.Links.begin() + static_cast<long>(links), state.Links.end());
        state.Waiting.erase(state.Waiting.begin() + static_cast<long>(waits), state.Waiting.end());
    };
    auto stop = [&](int code, const std::string& file) {
        give_back();
        Drop_Books_Group(books);
        // Matched plans keep their Record, since it was not set by this import.
        for (Line_Plan& p : plans)
            if (p.Status == Line_Status::New) p.Record = -1;
        out.Code = code;
        out.File = file;
        return out;
    };
    for (const auto& [file, names] : additions)
        if (int code = Add_Books_List_Lines(books, file, names)) return stop(code, file);
    // Must come after the posting loop, which fills in the Record the links need. Review lines
    // wait without becoming seen; lines of other statuses change nothing.
    for (size_t i = 0; i < plans.size(); ++i) {
        const Line_Plan& p = plans[i];
        const Statement_Line& l = statement.Lines[i];
        if (p.Status == Line_Status::New || p.Status == Line_Status::Matched) {
            state.Seen.push_back(l.Identity);
            // The link keeps the statement's signed cents, unlike the record's amount.
            state.Links.push_back({p.Kind, p.Record, l.Cents, l.Identity});
        } else if (p.Status == Line_Status::Review && waiting.insert(l.Identity).second) {
            state.Waiting.push_back(Waiting_From(l, p));
        }
    }
    if (int code = Write_Bank_Files(books, state, "")) return stop(code, books.Data_Dir + Bank_Seen_Name);
    Books_Result done = End_Books_Group(books);
    // End_Books_Group has already been called here, so this path undoes the state and plans as
    // stop does but drops no group.
    if (done.Status == Books_Status::Refused) {
        give_back();
        for (Line_Plan& p : plans)
            if (p.Status == Line_Status::New) p.Record = -1;
        out.Code = done.Code;
        out.File = done.File.empty() ? books.Data_Dir + "Expenses.Dat" : done.File;
        return out;
    }
    // Counted only once the group has ended, so a failed import reports 0 posted.
    for (const Line_Plan& p : plans) out.Posted += p.Status == Line_Status::New;
    return out;
}

int Write_Bank_Files(Books_Context& books, const Bank_State& state, const std::string& what, std::string* failed)
{
    // A group already open belongs to the caller, who ends or drops it, also after a failure here.
    const bool own = !books.Group;
    if (own) Begin_Books_Group(books, what);
    // The identities first, as the files were always written: a line seen but not yet linked is
    // shown as not reconciled, while a line posted but not seen would be posted again.
    // Each text is made when its file is planned: a long history's texts are not held together.
    const std::pair<const char*, std::string (*)(const Bank_State&)> files[] = {
        {Bank_Seen_Name, [](const Bank_State& s) { return Seen_Text(s.Seen); }},
        {Bank_Link_Name, [](const Bank_State& s) { return Links_Text(s.Links); }},
        {Bank_Wait_Name, [](const Bank_State& s) { return Waiting_Text(s.Waiting); }}};
    for (const auto& [name, text] : files)
        if (int code = Write_Books_File(books, books.Data_Dir + name, text(state), what)) {
            if (failed) *failed = books.Data_Dir + name;
            if (own) Drop_Books_Group(books);
            return code;
        }
    if (!own) return 0;
    // A refusal at this point returns its code but leaves failed untouched, since every file was
    // planned.
    Books_Result done = End_Books_Group(books);
    return done.Status == Books_Status::Refused ? done.Code : 0;
}

// waiting is an index into state.Waiting and must be in range. The erase moves later lines down by
// one, so indexes held past it no longer fit.
void Take_Waiting_Line(Bank_State& state, size_t waiting, Record_Kind kind, long record, int64_t cents)
{
    const std::string id = state.Waiting[waiting].Identity;
    state.Seen.push_back(id);
    state.Links.push_back({kind, record, cents, id});
    state.Waiting.erase(state.Waiting.begin() + static_cast<long>(waiting));
}

// The line becomes seen without a link, as no record stands for it.
void Skip_Waiting_Line(Bank_State& state, size_t waiting)
{
    state.Seen.push_back(state.Waiting[waiting].Identity);
    state.Waiting.erase(state.Waiting.begin() + static_cast<long>(waiting));
}
