// The bank statement screen: the statement asked for, imported, and its waiting lines reviewed.
#include "transactions/bank_review.h"

#include <algorithm>
#include <string>
#include <vector>

#include "books/books.h"
#include "books/import.h"
#include "core/money.h"
#include "core/text.h"
#include "data/bank_files.h"
#include "data/bank_match.h"
#include "data/datafiles.h"
#include "data/statement_file.h"
#include "lists/screen_table.h"
#include "platform/cp437.h"
#include "transactions/entry_screen.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {
struct Statement_Entry {
    std::string File;
};

const Screen_Table<Statement_Entry> Statement_Screen = {
    "] Import a Bank Statement [",
    {{7, 9, "Statement file", 23, std::string(50, '*'), Opt_May_Be_Empty | Opt_Clear_On_First_Key, 0,
      " CSV, OFX or QFX; a rules file beside it is used (NAME.rules) ", &Statement_Entry::File}},
    {{0, 12, " Press <F10> to import the statement "}, {0, 14, " Press <Esc> to return to the menu "}},
    true};

// The file typed; empty when none was given or Esc was pressed.
std::string Ask_For_Statement()
{
    Statement_Entry rec;
    bool escaped = Run_Screen_Escaped(Statement_Screen, rec);
    // A field of blanks comes back empty, and the caller takes empty as nothing to import.
    std::string file = Strip_Char(rec.File, 'B', ' ');
    return escaped ? "" : file;
}

// Cuts from the front, because the end of a path names the file. With width 64, a 70-character
// text loses its first 9 characters and shows "..." plus the last 61. The width must be at least
// 3, or the unsigned subtraction wraps.
std::string Fit(const std::string& text, size_t width)
{
    return text.size() <= width ? text : "..." + text.substr(text.size() - (width - 3));
}

// Shows the lines from row 10 down and waits for a key. The box grows with them: three lines take
// rows 10 to 12, the prompt goes on row 14 and the bottom edge on row 15.
void Tell(const std::vector<std::string>& lines)
{
    std::vector<MessageLine> shown;
    int row = 10;
    for (const std::string& line : lines) shown.push_back({0, row++, Joined(" ", Fit(line, 64), " ")});
    shown.push_back({0, row + 1, " Press any key to continue "});
    Message_Box(5, 9, 75, row + 2, shown, Message_Wait::Any_Key);
}

// Below the date band, inside the main screen's border.
void Clear_Inside() { Clear_Area(2, 4, 79, 24, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]); }

// One row of the list: date, amount, description, proposed name and account, status.
struct Review_Row {
    // Row_Text and Typed_Of cut this by position, so the month and day need their leading zeros.
    std::string Date;          // YYYY-MM-DD
    int64_t Cents = 0;
    std::string Description;   // UTF-8
    std::string Name;          // code page 437
    std::string Account;
    // Points at a string literal, so nothing is owned. It has no default, so whoever builds a row
    // must give it.
    const char* Status;
};

// The columns before the status take 68 characters (8 + 1 + 11 + 2 + 22 + 1 + 18 + 1 + 2 + 2),
// which leaves 8 for the status; the longest, "matched", has 7. The heading and the pick list use
// the same width, so a wider column has to be matched there.
constexpr int Row_Width = 76;

std::string Row_Text(const Review_Row& r)
{
    std::string date = r.Date.substr(5, 2) + "/" + r.Date.substr(8, 2) + "/" + r.Date.substr(2, 2);
    std::string amount = Cents_Text(r.Cents);
    // The amount is right-aligned in 11 columns: one of 6 characters gets 5 blanks before it. The
    // min keeps the blank count from going below zero for a longer amount, which then pushes the
    // rest of the row to the right. The description is converted before it is cut, so that the cut
    // counts characters and cannot split a UTF-8 sequence.
    std::string text = date + " " + Pad_Right("", 11 - static_cast<int>(std::min<size_t>(amount.size(), 11)), ' ') + amount +
                       "  " + Pad_Right(Left_Part(Cp437(r.Description), 22), 22, ' ') + " " +
                       Pad_Right(Left_Part(r.Name, 18), 18, ' ') + " " + Pad_Right(r.Account, 2, ' ') + "  " + r.Status;
    return Pad_Right(text, Row_Width, ' ');
}

Review_Row Waiting_Row(const Waiting_Line& w) { return {w.Date, w.Cents, w.Description, w.Name, w.Account, "review"}; }

// The entry screen's record for a waiting line: date typed MMDDYY, the proposal, the amount.
std::string Typed_Of(const std::string& iso) { return iso.substr(5, 2) + iso.substr(8, 2) + iso.substr(2, 2); }

// The sign of the amount picks the screen: below zero is an expense, zero or more a receipt. The
// entry itself carries the amount without sign, so -1250 cents becomes 12.50 on the expense
// screen. Returns the record number, negative when the entry was given up.
long Enter_Waiting_Line(const Waiting_Line& w, const Save_Also& also)
{
    Real48 amount = Real48_From_Double(static_cast<double>(w.Cents < 0 ? -w.Cents : w.Cents) / 100.0);
    std::string check = w.Check.empty() ? "0" : w.Check;
    std::string what = Left_Part(Cp437(w.Description), 30);
    if (w.Cents < 0) {
        ExpenseRec e;
        e.Date = Typed_Of(w.Date);
        e.PaidTo = w.Name;
        e.Account = w.Account;
        e.CheckNo = check;
        e.Amount = amount;
        e.Description = what;
        return Enter_Filled_Transaction(Expense_Screen, e, also);
    }
    // A receipt is filled without the proposed account; only the expense takes one.
    ReceiptRec r;
    r.Date = Typed_Of(w.Date);
    r.ReceivedFrom = w.Name;
    r.CheckNo = check;
    r.Amount = amount;
    r.ReceivedFor = what;
    return Enter_Filled_Transaction(Receipt_Screen, r, also);
}

// A skipped line's bank files. Through the books, so that the change log holds what the bank
// files hold; a failed write is taken back whole, so the line waits on.
bool Save_Skip(const Bank_State& state)
{
    Books_Context books = Current_Books();
    if (int code = Write_Bank_Files(books, state, "bank lines reviewed")) {
        Tell({"The bank files could not be written (error " + std::to_string(code) + ").", "The line waits on."});
        return false;
    }
    return true;
}

// Reads, weighs and posts the statement; false (after saying why) when nothing could be done.
bool Import_File(const std::string& file, Bank_State& state, std::vector<Review_Row>& done)
{
    Statement statement;
    try {
        statement = Read_Statement(file, "");
    } catch (const Statement_File_Error& e) {
        Tell({"The statement cannot be imported:", e.File + (e.Line > 0 ? ": line " + std::to_string(e.Line) : ""),
              e.What, "Nothing was imported."});
        return false;
    }
    // Every year is checked before anything is posted, so a single line outside the range refuses
    // the whole statement instead of leaving it half imported.
    for (const Statement_Line& l : statement.Lines)
        if (!Year_Fits_Books(l.Year)) {
            Tell({"The statement cannot be imported:", file + ": line " + std::to_string(l.Line),
                  "the year " + std::to_string(l.Year) + " is outside the years the books hold", "Nothing was imported."});
            return false;
        }
    Books_Context books = Current_Books();
    std::vector<ExpenseRec> expenses;
    std::vector<ReceiptRec> receipts;
    if (!Read_Books_Records(books, expenses, receipts)) {
        Tell({"Your Expenses or Receipts data files do not exist yet,", "or cannot be read. Nothing was imported."});
        return false;
    }
    try {
        state = Read_Bank_State();
    } catch (const Bank_File_Error& e) {
        Tell({"A bank file is damaged:", e.File + (e.Line > 0 ? ": line " + std::to_string(e.Line) : ""), e.What,
              "Nothing was imported."});
        return false;
    }
    // Has to come before Plan_Import, which weighs the statement against these links: one pointing
    // past the last expense or receipt has no record behind it.
    Drop_Links_Past_End(state, static_cast<long>(expenses.size()), static_cast<long>(receipts.size()));
    std::vector<Line_Plan> plans = Plan_Import(statement, expenses, receipts, state);
    // Works on the finished plans and must precede Apply_Import, which acts on them.
    Hold_Unlisted_Accounts(books, plans);
    Import_Outcome outcome = Apply_Import(books, statement, plans, state);
    if (outcome.Code != 0) {
        // Posting can stop part way, so the message depends on whether any line had already gone
        // into the books.
        Tell({"The import stopped: error " + std::to_string(outcome.Code) + " on " + outcome.File,
              outcome.Posted > 0 ? "What was posted stands; ledgerly check shows it." : "Nothing was imported."});
        return false;
    }
    // Plans and statement lines run in parallel, plan i belonging to line i. Only matched and
    // newly posted lines are collected here; those held for review are listed from state.Waiting
    // instead.
    for (size_t i = 0; i < plans.size(); ++i) {
        const Line_Plan& p = plans[i];
        const Statement_Line& l = statement.Lines[i];
        if (p.Status == Line_Status::Matched || p.Status == Line_Status::New)
            done.push_back({Statement_Iso_Date(l), l.Cents, l.Description, p.Name, p.Account,
                            p.Status == Line_Status::Matched ? "matched" : "posted"});
    }
    return true;
}
}  // namespace

// Imports once, then loops over the list until the user leaves or nothing is left to show. The
// bank state read by Import_File is kept in memory for the whole loop; each skip or entry changes
// it and writes the bank files at once, so leaving needs no save of its own.
void Import_Bank_Statement()
{
    std::string file = Ask_For_Statement();
    if (file.empty()) return;
    Bank_State state;
    std::vector<Review_Row> done;
    if (!Import_File(file, state, done)) return;

    for (;;) {
        std::vector<std::string> rows;
        // Waiting lines go first and in their own order, so that a row's position is also its
        // index in state.Waiting. The rows are rebuilt on every pass because a skip or an entry
        // changes both lists.
        for (const Waiting_Line& w : state.Waiting) rows.push_back(Row_Text(Waiting_Row(w)));
        for (const Review_Row& r : done) rows.push_back(Row_Text(r));
        if (rows.empty()) {
            Tell({"Every line of the statement was seen before.", "Nothing waits for review."});
            return;
        }
        Clear_Inside();
        Put_Centred(3, Colors[Role::Box_Title_Fg], Colors[Role::Screen_Bg], " Bank statement lines ");
        Put_Centred(5, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg],
                    Pad_Right("  Date         Amount  Description            Name               Ac  Status", Row_Width, ' '));
        Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg],
                    " <Enter> enter the line   <Del> skip it for good   <Esc> keep the rest ");
        Pick_Settings settings = Pick_Defaults();
        settings.Top = 7;
        settings.Rows = 13;
        settings.Width = Row_Width;
        settings.Allow_Tick = false;
        // Del is told apart below; Enter and the left button both lead to the entry screen.
        settings.Exit_Keys = {Key::Enter, Key::Left_Button, Key::Del};
        Pick_Result picked = Pick_List(settings, rows.data(), Row_Width, static_cast<int>(rows.size()));
        if (picked.Choice == 0 || picked.Last_Key == Key::Esc || picked.Last_Key == Key::Right_Button) return;
        // Choice counts from 1. With 3 waiting lines and 2 done ones, choice 4 gives index 3,
        // which is past the waiting lines, and the list is simply shown again.
        size_t at = static_cast<size_t>(picked.Choice - 1);
        if (at >= state.Waiting.size()) continue;   // a line dealt with already
        if (picked.Last_Key == Key::Del) {
            Skip_Waiting_Line(state, at);
            // After a failed write the state in memory no longer agrees with the bank files, so
            // the screen is left rather than carried on with it.
            if (!Save_Skip(state)) return;
            continue;
        }
        // A copy, not a reference: the save changes state.Waiting while the line is still needed,
        // both inside the save and for the "posted" row afterwards.
        const Waiting_Line line = state.Waiting[at];
        Clear_Inside();
        // The line is taken in the save's own change: a stop between the record and the bank
        // files must not leave the record posted and the line waiting to be entered again.
        const Save_Also take = [&state, at, &line](Books_Context& books, long record, std::string& failed) {
            // The record kind follows the same sign test as Enter_Waiting_Line, so the link points
            // into the file the record was saved in. The two tests must stay alike.
            Take_Waiting_Line(state, at, line.Cents < 0 ? Record_Kind::Expense : Record_Kind::Receipt, record, line.Cents);
            return Write_Bank_Files(books, state, "", &failed);
        };
        long record = Enter_Waiting_Line(line, take);
        if (record < 0) continue;   // given up: the line waits on
        done.push_back({line.Date, line.Cents, line.Description, line.Name, line.Account, "posted"});
    }
}
