// Changes in words and the log as text and CSV.
#include "data/change_words.h"

#include <cstdio>

#include "data/datafiles.h"
#include "core/money.h"

namespace {
// Puts changes to transaction records and list files into one line of English, and turns the bytes
// of a logged image into readable text. The Values_Of overloads feed both the edit wording and the
// image text, so a field reads the same in either. For a list file, the differing lines are found
// first and worded, then the entry is logged, the file is written, and the entry is closed with
// the outcome.
std::string Money(Real48 value)
{
    // A longer text is cut at 39 characters, still ending in a NUL.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", Real48_To_Double(value));
    return buf;
}

// The name and text of each field, in record order, as the log shows them.
struct Named_Value {
    // Not owned: it points at the string literals in Values_Of.
    const char* Name;
    std::string Text;
};

std::vector<Named_Value> Values_Of(const ExpenseRec& r)
{
    return {{"date", Shown_Date(r.Date)}, {"paid to", r.PaidTo},          {"account", r.Account},
            {"check", r.CheckNo},        {"amount", Money(r.Amount)}, {"description", r.Description}};
}

std::vector<Named_Value> Values_Of(const ReceiptRec& r)
{
    return {{"date", Shown_Date(r.Date)},        {"received from", r.ReceivedFrom}, {"invoice", r.InvoiceNo},
            {"check", r.CheckNo},                {"state tax", Money(r.StateTax)},  {"city tax", Money(r.CityTax)},
            {"other tax", Money(r.OtherTax)},    {"amount", Money(r.Amount)},       {"received for", r.ReceivedFor}};
}

// Works for a record type that has an Amount and a Values_Of overload. The name comes in
// separately because the two records keep it in different fields.
template <class Rec>
std::string Record_Words(const char* noun, Change_Kind kind, long record_no, const Rec& before, const Rec& after,
                         const std::string& before_name, const std::string& after_name)
{
    std::string head = std::string(noun) + " " + std::to_string(record_no);
    switch (kind) {
    case Change_Kind::Expense_Entered:
    case Change_Kind::Receipt_Entered: return head + " " + after_name + " " + Money(after.Amount) + " entered";
    case Change_Kind::Expense_Voided:
    case Change_Kind::Receipt_Voided: return head + " voided: " + before_name + " " + Money(before.Amount);
    default: break;
    }
    // Both lists come from the same overload, so index k is the same field in each. Fields are
    // compared as shown: amounts of 12.501 and 12.504 both read 12.50 and count as unchanged.
    std::vector<Named_Value> was = Values_Of(before), now = Values_Of(after);
    std::string changes;
    for (size_t k = 0; k < was.size(); ++k) {
        if (was[k].Text == now[k].Text) continue;
        changes += (changes.empty() ? ": " : ", ") + std::string(was[k].Name) + " " + was[k].Text + " -> " + now[k].Text;
    }
    return head + " edited" + (changes.empty() ? std::string(": nothing changed") : changes);
}

std::string Joined_Lines(const std::string& bytes)
{
    std::string out;
    for (const std::string& line : List_Lines(bytes)) out += (out.empty() ? "" : " / ") + line;
    return out;
}

bool Is_Month_File(const std::string& name)
{
    return name.size() == 12 && name.compare(0, 6, "Expnse") == 0 && name.compare(8, 4, ".Dat") == 0;
}

}  // namespace

std::string Expense_Change_Words(Change_Kind kind, long record_no, const ExpenseRec& before, const ExpenseRec& after)
{
    return Record_Words("expense", kind, record_no, before, after, before.PaidTo, after.PaidTo);
}

std::string Receipt_Change_Words(Change_Kind kind, long record_no, const ReceiptRec& before, const ReceiptRec& after)
{
    return Record_Words("receipt", kind, record_no, before, after, before.ReceivedFrom, after.ReceivedFrom);
}

std::string List_Change_Words(Change_Kind kind, const std::string& what, const std::string& before, const std::string& after)
{
    switch (kind) {
    case Change_Kind::List_Added: return what + " " + after + " added";
    case Change_Kind::List_Removed: return what + " " + before + " removed";
    default: return what + " " + before + " changed to " + after;
    }
}

std::string Image_Side_Text(const Change_Image& im, bool after)
{
    const std::string& bytes = after ? im.After : im.Before;
    // The flags decide here, not the bytes, since a file can exist and be empty.
    if (im.Form == Image_Form::Whole_File) return (after ? im.Remains : im.Existed) ? Joined_Lines(bytes) : "";
    // Without this, an absent side would end up as "0 bytes".
    if (bytes.empty()) return "";
    if (Is_Lines_File(im.File)) return Joined_Lines(bytes);   // the lines an append adds
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
    auto fields = [](const std::vector<Named_Value>& values) {
        std::string s;
        for (const Named_Value& v : values) s += (s.empty() ? "" : " | ") + v.Text;
        return s;
    };
    // The decoder gets only a pointer, so the length is checked first; a record of another size
    // falls through to the byte count.
    if (im.File == "Expenses.Dat" && bytes.size() == static_cast<size_t>(Expense_Size)) return fields(Values_Of(Expense_From_Bytes(b)));
    if (im.File == "Receipts.Dat" && bytes.size() == static_cast<size_t>(Receipt_Size)) return fields(Values_Of(Receipt_From_Bytes(b)));
    if ((im.File == "ExpTotal.Dat" || im.File == "RecTotal.Dat" || Is_Month_File(im.File)) && bytes.size() == 6) {
        Real48 v;
        for (int k = 0; k < 6; ++k) v.B[k] = b[k];
        return Money(v);
    }
    // Low byte first and signed: bytes 2C 01 give 300, FF FF gives -1.
    if ((im.File == "Expenses.Idx" || im.File == "Receipts.Idx") && bytes.size() == 2)
        return std::to_string(static_cast<int16_t>(b[0] | (b[1] << 8)));
    return std::to_string(bytes.size()) + " bytes";
}


Change_Kind List_Change_Text(const std::string& plain, const std::string& before, const std::string& after, std::string& words)
{
    const char* what = plain == "Accounts.Dat" ? "account" : plain == "Creditor.Dat" ? "supplier"
                       : plain == "Customer.Dat" ? "customer" : "list line";
    // The lines that differ, from the front and from the back.
    std::vector<std::string> was = List_Lines(before), now = List_Lines(after);
    size_t front = 0;
    while (front < was.size() && front < now.size() && was[front] == now[front]) ++front;
    // Leaving out the front lines keeps a line from being matched twice. With A, A becoming A, A,
    // A, front is 2 and back stays 0, so the third A is found as added.
    size_t back = 0;
    while (back < was.size() - front && back < now.size() - front && was[was.size() - 1 - back] == now[now.size() - 1 - back]) ++back;
    // Only the first differing line on each side is named. Ash, Birch, Cedar becoming Ash, Cedar
    // gives front 1 and back 1: the old line is Birch, the new one empty, so it is a removal.
    std::string old_line = was.size() - back > front ? was[front] : "";
    std::string new_line = now.size() - back > front ? now[front] : "";
    Change_Kind kind = old_line.empty() ? Change_Kind::List_Added : new_line.empty() ? Change_Kind::List_Removed : Change_Kind::List_Changed;
    words = List_Change_Words(kind, what, old_line, new_line);
    return kind;
}

int Log_List_Change(const std::string& file, bool existed, const std::string& before, const std::string& after,
                    const std::function<int()>& write)
{
    // The folder part keeps its separator: "BOOKS\Accounts.Dat" splits into "BOOKS\" and
    // "Accounts.Dat". A bare name gives an empty folder.
    size_t cut = file.find_last_of("\\/");
    const std::string dir = cut == std::string::npos ? "" : file.substr(0, cut + 1);
    const std::string plain = cut == std::string::npos ? file : file.substr(cut + 1);
    Change_Entry e;
    e.Kind = List_Change_Text(plain, before, after, e.What);
    e.Images = {{plain, Image_Form::Whole_File, 0, existed, true, before, after}};
    if (int code = Log_Begin(dir, e)) return code;
    int code = write();
    // The entry is closed even when the write fails. The write's own error takes precedence; an
    // error in closing is returned only after a good write, so a nonzero result does not prove the
    // list is unchanged.
    if (int end = Log_Complete(dir, e.Id, code ? Change_End::Rolled_Back : Change_End::Done); end && !code) return end;
    return code;
}
