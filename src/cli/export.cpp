// CSV tables and the accounting journal.
#include "cli/export.h"

#include <algorithm>
#include <vector>

#include "cli/books.h"
#include "data/datafiles.h"
#include "data/query.h"
#include "data/records.h"
#include "platform/cp437.h"
#include "core/text.h"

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

void Add_Row(std::string& out, const std::vector<std::string>& fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += Csv_Field(fields[i]);
    }
    out += "\r\n";
}

// The name part of an account line: what follows the two-digit number and its space.
std::string Account_Name(const std::string& line)
{
    std::string name = line.size() > 2 ? line.substr(2) : "";
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    return name;
}

std::string Expenses_Csv()
{
    std::vector<ExpenseRec> recs = Load_Expenses();
    std::vector<std::string> accounts = Load_List(Data_File_Names.Accounts);
    const std::string& file = Data_File_Names.Expenses;
    std::string out;
    Add_Row(out, {"record", "date", "paid_to", "account", "account_name", "check_no", "amount", "description",
                  "deleted"});
    for (size_t i = 0; i < recs.size(); ++i) {
        const ExpenseRec& r = recs[i];
        long no = static_cast<long>(i) + 1;
        std::string line = Account_Line(accounts, Account_Record_No(r.Account));
        Add_Row(out, {std::to_string(no), Iso_Date(Record_Date(r.Date, file, no)), Utf8(r.PaidTo), Utf8(r.Account),
                      Utf8(Account_Name(line)), Utf8(r.CheckNo), Cents_Text(Record_Cents(r.Amount, file, no)),
                      Utf8(r.Description), Is_Deleted(r.PaidTo) ? "yes" : "no"});
    }
    return out;
}

std::string Receipts_Csv()
{
    std::vector<ReceiptRec> recs = Load_Receipts();
    const std::string& file = Data_File_Names.Receipts;
    std::string out;
    Add_Row(out, {"record", "date", "received_from", "invoice_no", "check_no", "state_tax", "city_tax", "other_tax",
                  "amount", "received_for", "deleted"});
    for (size_t i = 0; i < recs.size(); ++i) {
        const ReceiptRec& r = recs[i];
        long no = static_cast<long>(i) + 1;
        auto money = [&](Real48 v) { return Cents_Text(Record_Cents(v, file, no)); };
        Add_Row(out, {std::to_string(no), Iso_Date(Record_Date(r.Date, file, no)), Utf8(r.ReceivedFrom),
                      Utf8(r.InvoiceNo), Utf8(r.CheckNo), money(r.StateTax), money(r.CityTax), money(r.OtherTax),
                      money(r.Amount), Utf8(r.ReceivedFor), Is_Deleted(r.ReceivedFrom) ? "yes" : "no"});
    }
    return out;
}

std::string Accounts_Csv()
{
    std::string out;
    Add_Row(out, {"account", "name"});
    for (const std::string& line : Load_List(Data_File_Names.Accounts))
        Add_Row(out, {Utf8(line.substr(0, std::min<size_t>(2, line.size()))), Utf8(Account_Name(line))});
    return out;
}

std::string Names_Csv(const std::string& file)
{
    std::string out;
    Add_Row(out, {"name"});
    for (const std::string& line : Load_List(file)) Add_Row(out, {Utf8(line)});
    return out;
}
}  // namespace

std::string Export_Csv(Csv_Table table)
{
    switch (table) {
    case Csv_Table::Expenses: return Expenses_Csv();
    case Csv_Table::Receipts: return Receipts_Csv();
    case Csv_Table::Accounts: return Accounts_Csv();
    case Csv_Table::Suppliers: return Names_Csv(Data_File_Names.Suppliers);
    case Csv_Table::Customers: return Names_Csv(Data_File_Names.Customers);
    }
    return "";
}

// --- The journal ---------------------------------------------------------------------------------
namespace {
// Runs of spaces made one and the ends trimmed: two spaces would end an account name.
std::string Single_Spaced(const std::string& text)
{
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

std::string Dollars(int64_t cents) { return Joined("$", Cents_Text(cents)); }

std::string Posting(const std::string& account, int64_t cents)
{
    return "    " + account + "  " + Dollars(cents) + "\n";
}

const char* const Cash = "assets:cash";
const char* const Sales = "income:sales";
const char* const Tax_Accounts[3] = {"liabilities:sales tax:state", "liabilities:sales tax:city",
                                     "liabilities:sales tax:other"};

struct Journal_Entry {
    int Date_Key;
    std::string Text;
};

std::string Expense_Account(const ExpenseRec& r, const std::vector<std::string>& accounts)
{
    int n = Account_Record_No(r.Account);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", n);
    std::string line = Account_Line(accounts, n);
    std::string name = line.empty() ? number : Account_Part(line);
    return std::string(n >= First_Non_Deductible ? "expenses:non-deductible:" : "expenses:deductible:") + name;
}

std::string Header(const Calendar_Date& date, const std::string& check_no, const std::string& payee,
                   const std::string& description)
{
    const bool coded = Fits_In_Code(check_no);
    std::string text = Iso_Date(date) + (coded ? " " + Code(check_no) : std::string());
    std::string name = Payee(payee);
    if (!name.empty()) text += " " + name;
    std::string note = Comment(description);
    if (!note.empty()) text += "  ; " + note;
    text += "\n";
    if (!coded) text += "    ; check: " + Comment(check_no) + "\n";
    return text;
}
}  // namespace

std::string Export_Journal()
{
    std::vector<ExpenseRec> expenses = Load_Expenses();
    std::vector<ReceiptRec> receipts = Load_Receipts();
    std::vector<std::string> accounts = Load_List(Data_File_Names.Accounts);
    std::vector<Journal_Entry> entries;
    std::vector<std::string> used;
    for (size_t i = 0; i < expenses.size(); ++i) {
        const ExpenseRec& r = expenses[i];
        if (Is_Deleted(r.PaidTo)) continue;
        const std::string& file = Data_File_Names.Expenses;
        long no = static_cast<long>(i) + 1;
        Calendar_Date date = Record_Date(r.Date, file, no);
        int64_t cents = Record_Cents(r.Amount, file, no);
        std::string account = Expense_Account(r, accounts);
        used.push_back(account);
        entries.push_back({Date_Key(date), Header(date, r.CheckNo, r.PaidTo, r.Description) +
                                               Posting(account, cents) + Posting(Cash, -cents)});
    }
    for (size_t i = 0; i < receipts.size(); ++i) {
        const ReceiptRec& r = receipts[i];
        if (Is_Deleted(r.ReceivedFrom)) continue;
        const std::string& file = Data_File_Names.Receipts;
        long no = static_cast<long>(i) + 1;
        Calendar_Date date = Record_Date(r.Date, file, no);
        int64_t amount = Record_Cents(r.Amount, file, no);
        int64_t taxes[3] = {Record_Cents(r.StateTax, file, no), Record_Cents(r.CityTax, file, no),
                            Record_Cents(r.OtherTax, file, no)};
        std::string text = Header(date, r.CheckNo, r.ReceivedFrom, r.ReceivedFor);
        std::string invoice = Comment(r.InvoiceNo);
        if (!invoice.empty()) text += "    ; invoice: " + invoice + "\n";
        text += Posting(Cash, amount) + Posting(Sales, -(amount - taxes[0] - taxes[1] - taxes[2]));
        for (int t = 0; t < 3; ++t)
            if (taxes[t] != 0) text += Posting(Tax_Accounts[t], -taxes[t]);
        entries.push_back({Date_Key(date), text});
    }
    // In date order; one day's expenses before its receipts, each in file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Journal_Entry& a, const Journal_Entry& b) { return a.Date_Key < b.Date_Key; });

    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::string out = "; The books exported by Ledgerly: one transaction per live record, in date order.\n"
                      "commodity $\n    format $1,000.00\n\ntag invoice\n";
    for (const char* a : {Cash, Sales, Tax_Accounts[0], Tax_Accounts[1], Tax_Accounts[2]})
        out += std::string("account ") + a + "\n";
    for (const std::string& a : used) out += "account " + a + "\n";
    for (const Journal_Entry& e : entries) out += "\n" + e.Text;
    return out;
}
