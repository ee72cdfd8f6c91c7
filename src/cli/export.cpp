// CSV tables and the accounting journal.
#include "cli/export.h"

#include <algorithm>
#include <vector>

#include "cli/books.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/cp437.h"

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
