// The import command: read, weigh, post, say.
#include "cli/import_cmd.h"

#include <map>

#include "books/import.h"
#include "cli/books.h"
#include "cli/export.h"
#include "data/bank_match.h"
#include "data/datafiles.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {
const char* Status_Word(Line_Status s)
{
    switch (s) {
    case Line_Status::Seen: return "seen";
    case Line_Status::Matched: return "matched";
    case Line_Status::New: return "new";
    case Line_Status::Review: return "review";
    }
    // Reached only if the value is none of the four named statuses; the row then gets an empty
    // word.
    return "";
}

// Anything other than Expense is worded as a receipt, so a third kind would need its own case
// here.
std::string Kind_Word(Record_Kind k) { return k == Record_Kind::Expense ? "expense" : "receipt"; }

std::string Record_Text(const Line_Plan& p)
{
    // Record counts from zero and is negative when the plan has no record: 0 prints as "1", 41 as
    // "42", and -1 as an empty text.
    return p.Record >= 0 ? std::to_string(p.Record + 1) : std::string();
}

std::string Csv_Row(const Statement_Line& l, const Line_Plan& p)
{
    // A line seen before leaves name and account empty, though its kind is still written. The
    // field order here must match the header row in Say_Plans.
    bool named = p.Status != Line_Status::Seen;
    return std::to_string(l.Line) + "," + Status_Word(p.Status) + "," + Statement_Iso_Date(l) + "," + Cents_Text(l.Cents) +
           "," + Kind_Word(p.Kind) + "," + Csv_Field(named ? Cp437_To_Utf8(p.Name) : "") + "," +
           Csv_Field(named ? p.Account : "") + "," + Csv_Field(l.Check) + "," + Record_Text(p) + "\r\n";
}

std::string Pad(const std::string& s, size_t width)
{
    // Text already at or over the width comes back whole, so a long value pushes the columns right
    // instead of losing characters.
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string Text_Row(const Statement_Line& l, const Line_Plan& p)
{
    std::string amount = Cents_Text(l.Cents);
    // The amount is right-aligned in 11 columns: an 8-character amount gets 3 spaces before it.
    // The size is tested before subtracting because the difference is unsigned and would wrap to a
    // huge count for a longer amount.
    std::string line = "line " + Pad(std::to_string(l.Line), 5) + " " + Statement_Iso_Date(l) + " " +
                       std::string(amount.size() < 11 ? 11 - amount.size() : 0, ' ') + amount + "  " +
                       Pad(Status_Word(p.Status), 8) + l.Description;
    std::string who = Cp437_To_Utf8(p.Name) + (p.Account.empty() ? "" : ", account " + p.Account);
    switch (p.Status) {
    case Line_Status::Seen: line += " (imported before)"; break;
    case Line_Status::Matched: line += " = " + Kind_Word(p.Kind) + " record " + Record_Text(p) + " (" + who + ")"; break;
    case Line_Status::New:
        // A new line names a record only when its plan holds one; otherwise just the kind and the
        // name follow the arrow.
        line += " -> " + Kind_Word(p.Kind) + (p.Record >= 0 ? " record " + Record_Text(p) : std::string()) + " (" + who + ")";
        break;
    case Line_Status::Review:
        line += p.Name.empty() ? " (no guess)" : " (perhaps " + who + ")";
        break;
    }
    return line + "\n";
}

// One row a statement line, passed on as it is made; the text form ends with the counts.
void Say_Plans(const Statement& s, const std::vector<Line_Plan>& plans, bool csv, bool dry_run, Text_Out& out)
{
    if (csv) out.Put(out.Context, "line,status,date,amount,kind,name,account,check,record\r\n");
    std::map<Line_Status, int> counts;
    for (size_t i = 0; i < plans.size(); ++i) {
        ++counts[plans[i].Status];
        // Plans and statement lines are paired by position, so there must be a line for each plan,
        // in the same order.
        out.Put(out.Context, csv ? Csv_Row(s.Lines[i], plans[i]) : Text_Row(s.Lines[i], plans[i]));
    }
    if (csv) return;
    // Looking up a status that never occurred adds it with a count of zero, so the summary prints
    // "0" for it.
    auto n = [&](Line_Status st) { return std::to_string(counts[st]); };
    out.Put(out.Context, (dry_run ? "Would import: " : "Imported: ") + n(Line_Status::New) + " new, " +
                             n(Line_Status::Matched) + " matched, " + n(Line_Status::Seen) + " seen, " +
                             n(Line_Status::Review) + " to review" +
                             (counts[Line_Status::Review] > 0 ? " (Miscellaneous Features Menu, Import a bank statement)" : "") +
                             ".\n");
}

// The records of a transaction file, after the checks a whole read makes.
long Record_Count(const std::string& file, long rec_size)
{
    RecFile f;
    Open_Record_File(f, file, rec_size);
    return Rec_Count(f);
}
}  // namespace

// Every failure leaves by a thrown Cli_Failure, and rows go out only at the end, so a stopped
// import prints none of them.
void Run_Import(const Import_Options& o, Text_Out& out)
{
    Statement statement;
    try {
        statement = Read_Statement(o.Statement, o.Rules);
    } catch (const Statement_File_Error& e) {
        throw Cli_Failure{Cli_Status::Usage, e.Text() + "; nothing was imported"};
    }
    // All years are checked before the lock is tried or a record posted, so one line out of range
    // rejects the whole statement.
    for (const Statement_Line& l : statement.Lines)
        if (!Year_Fits_Books(l.Year))
            throw Cli_Failure{Cli_Status::Usage, o.Statement + ": line " + std::to_string(l.Line) + ": the year " +
                                                     std::to_string(l.Year) +
                                                     " is outside the years the books hold; nothing was imported"};

    // Nothing may change the books between weighing the lines and posting them.
    DirLock books;
    long holder = 0;
    // A dry run never tries the lock, since the first test ends the condition, and so it can run
    // while another copy has the books open. The process number is added only when the holder is
    // known, that is, above zero.
    if (!o.Dry_Run && Dir_Try_Lock(books, DataDir, holder) == Lock_Result::Taken)
        throw Cli_Failure{Cli_Status::Books_Busy,
                          "the books in " + Shown_Name(DataDir.empty() ? "." : DataDir) +
                              " are open in another copy of Ledgerly" +
                              (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                              "; nothing was imported"};
    // The records are weighed a block at a time, never held whole.
    long expenses = Record_Count(Data_File_Names.Expenses, Expense_Size);
    long receipts = Record_Count(Data_File_Names.Receipts, Receipt_Size);
    Bank_State state = Load_Bank_State();
    // The counts must be read first, and links past the last record dropped before planning, so
    // that lines are not weighed against records that no longer exist.
    Drop_Links_Past_End(state, expenses, receipts);
    std::vector<Line_Plan> plans =
        Plan_Import(statement, {[](const Expense_Visit& v) { Each_Expense_Record(v); }, [](const Receipt_Visit& v) { Each_Receipt_Record(v); }},
                    state);
    Books_Context books_context = Current_Books();
    // The context borrows the address of the local lock, so it must not be kept after this
    // function returns.
    books_context.Lock = &books;
    // Done ahead of the dry-run test, so a preview and a real import report from plans treated the
    // same way.
    Hold_Unlisted_Accounts(books_context, plans);
    if (!o.Dry_Run) {
        // Room for one more entry per plan is set aside before anything is posted: 10 entries and
        // 3 plans reserve 13. Running out of memory here therefore stops the import before it has
        // changed a record.
        state.Seen.reserve(state.Seen.size() + plans.size());
        state.Links.reserve(state.Links.size() + plans.size());
        Import_Outcome done = Apply_Import(books_context, statement, plans, state);
        // Posting can stop partway, so the message depends on Posted: above zero it points to the
        // check command, and at zero it says nothing was imported.
        if (done.Code != 0)
            throw Cli_Failure{Cli_Status::Output_Failed, "the import stopped: " + Shown_Name(done.File) + ": " +
                                                             Error_Text(done.Code) +
                                                             (done.Posted > 0 ? "; ledgerly check shows what was posted"
                                                                              : "; nothing was imported")};
    }
    Say_Plans(statement, plans, o.Csv, o.Dry_Run, out);
}
