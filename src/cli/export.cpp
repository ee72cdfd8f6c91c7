// CSV tables and the accounting journal.
#include "cli/export.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "cli/books.h"
#include "data/datafiles.h"
#include "data/query.h"
#include "data/records.h"
#include "platform/cp437.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/progress.h"

std::string Csv_Field(const std::string& utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {
std::string Utf8(const std::string& cp437) { return Cp437_To_Utf8(cp437); }

void Add_Field(std::string& out, const std::string& utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += Csv_Field(utf8);
}

void Add_Row(std::string& out, std::initializer_list<std::string> fields)
{
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += ',';
        first = false;
        Add_Field(out, f);
    }
    out += "\r\n";
}

// Text gathered for the place it goes, handed on in large pieces.
struct Piece_Out {
    Text_Out& Out;
    std::string Text;
    void Pass_On()
    {
        if (!Text.empty()) Out.Put(Out.Context, Text);
        Text.clear();
    }
    void Row(std::initializer_list<std::string> fields)
    {
        Add_Row(Text, fields);
        if (Text.size() >= (1 << 16)) Pass_On();
    }
};

// The name part of an account line: what follows the two-digit number and its space.
std::string Account_Name(const std::string& line)
{
    std::string name = line.size() > 2 ? line.substr(2) : "";
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    return name;
}

// Every date and amount of the transaction files read as the exports read them, so that a damaged
// record stops the command before the first piece of its text has gone.
void Check_Expenses()
{
    const std::string& file = Data_File_Names.Expenses;
    Each_Expense_Record([&](long i, const ExpenseRec& r) {
        Record_Date(r.Date, file, i + 1);
        Record_Cents(r.Amount, file, i + 1);
    });
}

void Check_Receipts()
{
    const std::string& file = Data_File_Names.Receipts;
    Each_Receipt_Record([&](long i, const ReceiptRec& r) {
        Record_Date(r.Date, file, i + 1);
        for (Real48 v : {r.StateTax, r.CityTax, r.OtherTax, r.Amount}) Record_Cents(v, file, i + 1);
    });
}

// The account names of the list by number, read once: after the expense file has shown itself
// readable, so that a missing expense file is the one named when both are.
struct Account_Names {
    std::vector<std::string> Names;
    const std::string& Of(const std::string& account)
    {
        if (Names.empty()) {
            Names = Account_Lines_By_Number(Load_List(Data_File_Names.Accounts));
            for (std::string& line : Names) line = Utf8(Account_Name(line));
        }
        return Names[static_cast<size_t>(Account_Record_No(account))];
    }
};

void Expenses_Csv(Text_Out& to)
{
    if (to.Check_First) Check_Expenses();
    const std::string& file = Data_File_Names.Expenses;
    Account_Names names;
    Piece_Out out{to, {}};
    out.Row({"record", "date", "paid_to", "account", "account_name", "check_no", "amount", "description", "deleted"});
    Each_Expense_Record([&](long i, const ExpenseRec& r) {
        long no = i + 1;
        out.Row({std::to_string(no), Iso_Date(Record_Date(r.Date, file, no)), Utf8(r.PaidTo), Utf8(r.Account),
                 names.Of(r.Account), Utf8(r.CheckNo),
                 Cents_Text(Record_Cents(r.Amount, file, no)), Utf8(r.Description), Is_Deleted(r.PaidTo) ? "yes" : "no"});
    });
    names.Of("00");   // an empty expense file still needs its account list, as a listing does
    out.Pass_On();
}

void Receipts_Csv(Text_Out& to)
{
    if (to.Check_First) Check_Receipts();
    const std::string& file = Data_File_Names.Receipts;
    Piece_Out out{to, {}};
    out.Row({"record", "date", "received_from", "invoice_no", "check_no", "state_tax", "city_tax", "other_tax", "amount",
             "received_for", "deleted"});
    Each_Receipt_Record([&](long i, const ReceiptRec& r) {
        long no = i + 1;
        auto money = [&](Real48 v) { return Cents_Text(Record_Cents(v, file, no)); };
        out.Row({std::to_string(no), Iso_Date(Record_Date(r.Date, file, no)), Utf8(r.ReceivedFrom), Utf8(r.InvoiceNo),
                 Utf8(r.CheckNo), money(r.StateTax), money(r.CityTax), money(r.OtherTax), money(r.Amount),
                 Utf8(r.ReceivedFor), Is_Deleted(r.ReceivedFrom) ? "yes" : "no"});
    });
    out.Pass_On();
}

void Accounts_Csv(Text_Out& to)
{
    Piece_Out out{to, {}};
    out.Row({"account", "name"});
    for (const std::string& line : Load_List(Data_File_Names.Accounts))
        out.Row({Utf8(line.substr(0, std::min<size_t>(2, line.size()))), Utf8(Account_Name(line))});
    out.Pass_On();
}

void Names_Csv(const std::string& file, Text_Out& to)
{
    Piece_Out out{to, {}};
    out.Row({"name"});
    for (const std::string& line : Load_List(file)) out.Row({Utf8(line)});
    out.Pass_On();
}

void Append_To(void* context, const std::string& text) { static_cast<std::string*>(context)->append(text); }
}  // namespace

void Export_Csv(Csv_Table table, Text_Out& out)
{
    switch (table) {
    case Csv_Table::Expenses: return Expenses_Csv(out);
    case Csv_Table::Receipts: return Receipts_Csv(out);
    case Csv_Table::Accounts: return Accounts_Csv(out);
    case Csv_Table::Suppliers: return Names_Csv(Data_File_Names.Suppliers, out);
    case Csv_Table::Customers: return Names_Csv(Data_File_Names.Customers, out);
    }
}

std::string Export_Csv(Csv_Table table)
{
    std::string text;
    Text_Out out{Append_To, &text};
    Export_Csv(table, out);
    return text;
}

// --- The journal ---------------------------------------------------------------------------------
namespace {
// Runs of spaces made one and the ends trimmed: two spaces would end an account name.
std::string Single_Spaced(const std::string& text)
{
    if (text.find("  ") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Replace_All(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// An account's name: a ":" would make a sub-account of it.
std::string Account_Part(const std::string& cp437) { return Single_Spaced(Replace_All(Utf8(cp437), ":", "-")); }

// A payee: a ";" would begin a comment.
std::string Payee(const std::string& cp437) { return Single_Spaced(Replace_All(Utf8(cp437), ";", ",")); }

// A comment: ledger reads "[date]" in a comment as a date and "key:: value" as an expression.
std::string Comment(const std::string& cp437)
{
    std::string text = Utf8(cp437);
    for (char& c : text) {
        if (c == '[') c = '(';
        if (c == ']') c = ')';
    }
    while (text.find("::") != std::string::npos) text = Replace_All(text, "::", ": :");
    return Single_Spaced(text);
}

// hledger and ledger read a code up to its first ")": a cheque number holding one cannot be a
// code and goes into a "check:" tag instead, which both read back whole.
bool Fits_In_Code(const std::string& cp437) { return cp437.find(')') == std::string::npos; }

std::string Code(const std::string& cp437) { return Joined("(", Single_Spaced(Utf8(cp437)), ")"); }

// "    account  $-12.50" and a line end, added to out.
void Add_Posting(std::string& out, const std::string& account, int64_t cents)
{
    out += "    ";
    out += account;
    out += "  $";
    out += Cents_Text(cents);
    out += '\n';
}

const char* const Cash = "assets:cash";
const char* const Sales = "income:sales";
const char* const Tax_Accounts[3] = {"liabilities:sales tax:state", "liabilities:sales tax:city",
                                     "liabilities:sales tax:other"};

std::string Expense_Account(const ExpenseRec& r, const std::vector<std::string>& accounts)
{
    int n = Account_Record_No(r.Account);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", n);
    std::string line = Account_Line(accounts, n);
    std::string name = line.empty() ? number : Account_Part(line);
    return std::string(n >= First_Non_Deductible ? "expenses:non-deductible:" : "expenses:deductible:") + name;
}

void Add_Header(std::string& out, const Calendar_Date& date, const std::string& check_no, const std::string& payee,
                const std::string& description)
{
    const bool coded = Fits_In_Code(check_no);
    out += Iso_Date(date);
    if (coded) {
        out += ' ';
        out += Code(check_no);
    }
    std::string name = Payee(payee);
    if (!name.empty()) {
        out += ' ';
        out += name;
    }
    std::string note = Comment(description);
    if (!note.empty()) {
        out += "  ; ";
        out += note;
    }
    out += '\n';
    if (!coded) {
        out += "    ; check: ";
        out += Comment(check_no);
        out += '\n';
    }
}
}  // namespace

namespace {
// A day's place in the journal's order: the two-digit years stand for 1978..2077.
constexpr int First_Year = 1978;
constexpr size_t Day_Slots = 100 * 12 * 31;
size_t Day_Slot(const Calendar_Date& d)
{
    const int slot = ((d.Year - First_Year) * 12 + d.Month - 1) * 31 + d.Day - 1;
    return slot < 0 ? 0 : std::min(static_cast<size_t>(slot), Day_Slots - 1);
}

void Add_Expense_Entry(std::string& out, const ExpenseRec& r, long no, const std::vector<std::string>& account_of)
{
    const std::string& file = Data_File_Names.Expenses;
    Calendar_Date date = Record_Date(r.Date, file, no);
    int64_t cents = Record_Cents(r.Amount, file, no);
    Add_Header(out, date, r.CheckNo, r.PaidTo, r.Description);
    Add_Posting(out, account_of[static_cast<size_t>(Account_Record_No(r.Account))], cents);
    Add_Posting(out, Cash, -cents);
}

void Add_Receipt_Entry(std::string& out, const ReceiptRec& r, long no)
{
    const std::string& file = Data_File_Names.Receipts;
    Calendar_Date date = Record_Date(r.Date, file, no);
    int64_t amount = Record_Cents(r.Amount, file, no);
    int64_t taxes[3] = {Record_Cents(r.StateTax, file, no), Record_Cents(r.CityTax, file, no),
                        Record_Cents(r.OtherTax, file, no)};
    Add_Header(out, date, r.CheckNo, r.ReceivedFrom, r.ReceivedFor);
    std::string invoice = Comment(r.InvoiceNo);
    if (!invoice.empty()) {
        out += "    ; invoice: ";
        out += invoice;
        out += '\n';
    }
    Add_Posting(out, Cash, amount);
    Add_Posting(out, Sales, -(amount - taxes[0] - taxes[1] - taxes[2]));
    for (int t = 0; t < 3; ++t)
        if (taxes[t] != 0) Add_Posting(out, Tax_Accounts[t], -taxes[t]);
}
}  // namespace

// The journal is in date order while the files are in the order of entry. Only small keys are
// sorted: a count of live records per day, then each record's number in its day's run (expenses
// before receipts, each in file order), and the records are read again in that order where they
// lie. Memory grows by four bytes a record, never by its text.
void Export_Journal(Text_Out& to)
{
    const std::string& exp_file = Data_File_Names.Expenses;
    const std::string& rec_file = Data_File_Names.Receipts;
    RecFile expenses, receipts;
    Open_Record_File(expenses, exp_file, Expense_Size);
    Open_Record_File(receipts, rec_file, Receipt_Size);
    std::vector<std::string> accounts = Load_List(Data_File_Names.Accounts);
    std::vector<std::string> account_of(100);
    for (int n = 0; n < 100; ++n) {
        ExpenseRec r;
        r.Account = std::to_string(n);
        account_of[static_cast<size_t>(n)] = Expense_Account(r, accounts);
    }

    // Every date and amount is read (and a damaged one stops the export) before any text goes.
    std::vector<uint32_t> starts(Day_Slots + 1, 0);
    bool used[100] = {};
    long expense_count = 0;
    Each_Expense_Record([&](long i, const ExpenseRec& r) {
        expense_count = i + 1;
        if (Is_Deleted(r.PaidTo)) return;
        ++starts[Day_Slot(Record_Date(r.Date, exp_file, i + 1)) + 1];
        Record_Cents(r.Amount, exp_file, i + 1);
        used[Account_Record_No(r.Account)] = true;
    });
    Each_Receipt_Record([&](long i, const ReceiptRec& r) {
        if (Is_Deleted(r.ReceivedFrom)) return;
        ++starts[Day_Slot(Record_Date(r.Date, rec_file, i + 1)) + 1];
        for (Real48 v : {r.StateTax, r.CityTax, r.OtherTax, r.Amount}) Record_Cents(v, rec_file, i + 1);
    });
    for (size_t d = 1; d <= Day_Slots; ++d) starts[d] += starts[d - 1];
    // The order: expense k as k, receipt k as expense_count + k.
    std::vector<uint32_t> order(starts[Day_Slots]);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    Each_Expense_Record([&](long i, const ExpenseRec& r) {
        if (!Is_Deleted(r.PaidTo)) order[next[Day_Slot(Record_Date(r.Date, exp_file, i + 1))]++] = static_cast<uint32_t>(i);
    });
    Each_Receipt_Record([&](long i, const ReceiptRec& r) {
        if (!Is_Deleted(r.ReceivedFrom))
            order[next[Day_Slot(Record_Date(r.Date, rec_file, i + 1))]++] = static_cast<uint32_t>(expense_count + i);
    });
    std::vector<uint32_t>().swap(next);

    std::vector<std::string> used_names;
    for (int n = 0; n < 100; ++n)
        if (used[n]) used_names.push_back(account_of[static_cast<size_t>(n)]);
    std::sort(used_names.begin(), used_names.end());
    used_names.erase(std::unique(used_names.begin(), used_names.end()), used_names.end());
    std::string text = "; The books exported by Ledgerly: one transaction per live record, in date order.\n"
                       "commodity $\n    format $1,000.00\n\ntag invoice\n";
    for (const char* a : {Cash, Sales, Tax_Accounts[0], Tax_Accounts[1], Tax_Accounts[2]})
        text += std::string("account ") + a + "\n";
    for (const std::string& a : used_names) text += "account " + a + "\n";

    uint8_t bytes[Receipt_Size > Expense_Size ? Receipt_Size : Expense_Size];
    ExpenseRec e;
    ReceiptRec r;
    Progress_Pass("writing", static_cast<int64_t>(order.size()));
    int64_t unreported = 0;
    for (uint32_t k : order) {
        text += '\n';
        if (k < static_cast<uint32_t>(expense_count)) {
            Read_Record_At(expenses, exp_file, static_cast<long>(k), bytes);
            Fields_From_Bytes(bytes, e);
            Add_Expense_Entry(text, e, static_cast<long>(k) + 1, account_of);
        } else {
            const long no = static_cast<long>(k) - expense_count;
            Read_Record_At(receipts, rec_file, no, bytes);
            Fields_From_Bytes(bytes, r);
            Add_Receipt_Entry(text, r, no + 1);
        }
        if (text.size() >= (1 << 16)) {
            to.Put(to.Context, text);
            text.clear();
        }
        if (++unreported == 512) {
            Progress_Advance(unreported);
            unreported = 0;
        }
    }
    if (!text.empty()) to.Put(to.Context, text);
}

std::string Export_Journal()
{
    std::string text;
    Text_Out out{Append_To, &text};
    Export_Journal(out);
    return text;
}
