// CSV tables and the accounting journal.
#include "cli/export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string_view>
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
        Pass_On_When_Full();
    }
    void Pass_On_When_Full()
    {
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

// --- A record's fields read where they lie, without a record in memory -------------------------
std::string_view Str_Of(const uint8_t* rec, Field_Place f)
{
    const size_t len = std::min<size_t>(rec[f.Offset], static_cast<size_t>(f.Width - 1));
    return {reinterpret_cast<const char*>(rec + f.Offset + 1), len};
}

Real48 Money_Of(const uint8_t* rec, Field_Place f)
{
    Real48 value;
    Get_Field(rec, f, value);
    return value;
}

bool Deleted(const uint8_t* rec, Field_Place name) { return Str_Of(rec, name) == Deleted_Record_Name; }

// The record's date; one that names no day throws, naming the record.
Calendar_Date Date_Of(const uint8_t* rec, Field_Place f, const std::string& file, long record_no)
{
    Calendar_Date date;
    const std::string_view stored = Str_Of(rec, f);
    return Parse_Stored_Date(stored, date) ? date : Record_Date(std::string(stored), file, record_no);
}

int Account_Of(const uint8_t* rec) { return Account_Record_No(std::string(Str_Of(rec, Expense_Layout::Account))); }

void Put_Number(std::string& out, long n)
{
    char text[24];
    const auto done = std::to_chars(text, text + sizeof text, n);
    out.append(text, done.ptr);
}

// The bytes of a text that go into an export as they are: printable ASCII but for those the
// export's syntax reads (and a blank, where blanks are looked at apart).
struct Plain_Bytes {
    bool Is[256] = {};
    constexpr explicit Plain_Bytes(const char* except)
    {
        for (int c = 0x20; c <= 0x7E; ++c) Is[c] = true;
        for (const char* e = except; *e; ++e) Is[static_cast<uint8_t>(*e)] = false;
    }
};
constexpr Plain_Bytes Csv_Plain(",\"");

// A record's text as one CSV field in UTF-8, quoted when it holds a comma or a quote (no byte of
// code page 437 stands for a line break: 10 and 13 are glyphs).
void Put_Csv_Text(std::string& out, std::string_view cp437)
{
    // Most texts are plain: added whole.
    bool plain = true, quoted = false;
    for (char c : cp437) {
        plain &= Csv_Plain.Is[static_cast<uint8_t>(c)];
        quoted |= c == ',' || c == '"';
    }
    if (plain) {
        out.append(cp437);
        return;
    }
    if (!quoted) return Cp437_Put_Utf8(out, cp437);
    out += '"';
    for (char c : cp437) {
        if (c == '"') out += '"';
        Cp437_Put_Utf8(out, static_cast<uint8_t>(c));
    }
    out += '"';
}

// Every date and amount of a transaction file read as the exports read them, so that a damaged
// record stops the command before the first piece of its text has gone.
void Check_Expenses()
{
    namespace L = Expense_Layout;
    const std::string& file = Data_File_Names.Expenses;
    Each_Stored_Block(file, Expense_Size, [&](long first, const uint8_t* rec, long n) {
        for (long no = first + 1; no <= first + n; ++no, rec += Expense_Size) {
            Date_Of(rec, L::Date, file, no);
            Need_Sound_Amount(Money_Of(rec, L::Amount), file, no);
        }
    });
}

void Check_Receipts()
{
    namespace L = Receipt_Layout;
    const std::string& file = Data_File_Names.Receipts;
    Each_Stored_Block(file, Receipt_Size, [&](long first, const uint8_t* rec, long n) {
        for (long no = first + 1; no <= first + n; ++no, rec += Receipt_Size) {
            Date_Of(rec, L::Date, file, no);
            for (Field_Place m : {L::StateTax, L::CityTax, L::OtherTax, L::Amount}) Need_Sound_Amount(Money_Of(rec, m), file, no);
        }
    });
}

// The account names of the list by number as CSV fields, read once: after the expense file has
// shown itself readable, so that a missing expense file is the one named when both are.
struct Account_Names {
    std::vector<std::string> Fields;
    const std::string& Of(int account)
    {
        if (Fields.empty()) {
            Fields = Account_Lines_By_Number(Load_List(Data_File_Names.Accounts));
            for (std::string& line : Fields) line = Csv_Field(Utf8(Account_Name(line)));
        }
        return Fields[static_cast<size_t>(account)];
    }
};

// Both layouts begin with the date: the rows and the journal's windows read it there.
static_assert(Expense_Layout::Date.Offset == Receipt_Layout::Date.Offset && Expense_Layout::Date.Width == Receipt_Layout::Date.Width);

// One row per record of a transaction file: its number and date, then what row adds (from the
// comma after the date to the line's end).
template <typename Row>
void Put_Record_Rows(Piece_Out& out, const std::string& file, long rec_size, Row row)
{
    std::string& text = out.Text;
    Each_Stored_Block(file, rec_size, [&](long first, const uint8_t* rec, long n) {
        for (long no = first + 1; no <= first + n; ++no, rec += rec_size) {
            Put_Number(text, no);
            text += ',';
            text += Iso_Date(Date_Of(rec, Expense_Layout::Date, file, no));   // where both layouts hold it
            row(text, no, rec);
            out.Pass_On_When_Full();
        }
    });
}

void Expenses_Csv(Text_Out& to)
{
    namespace L = Expense_Layout;
    const std::string& file = Data_File_Names.Expenses;
    if (to.Check_First) Check_Expenses();
    Account_Names names;
    Piece_Out out{to, {}};
    out.Row({"record", "date", "paid_to", "account", "account_name", "check_no", "amount", "description", "deleted"});
    // In the order the fields are checked: the date, then the account list, then the amount.
    Put_Record_Rows(out, file, Expense_Size, [&](std::string& text, long no, const uint8_t* rec) {
        text += ',';
        Put_Csv_Text(text, Str_Of(rec, L::PaidTo));
        text += ',';
        Put_Csv_Text(text, Str_Of(rec, L::Account));
        text += ',';
        text += names.Of(Account_Of(rec));
        text += ',';
        Put_Csv_Text(text, Str_Of(rec, L::CheckNo));
        text += ',';
        Put_Cents_Text(text, Record_Cents(Money_Of(rec, L::Amount), file, no));
        text += ',';
        Put_Csv_Text(text, Str_Of(rec, L::Description));
        text += Deleted(rec, L::PaidTo) ? ",yes\r\n" : ",no\r\n";
    });
    names.Of(0);   // an empty expense file still needs its account list, as a listing does
    out.Pass_On();
}

void Receipts_Csv(Text_Out& to)
{
    namespace L = Receipt_Layout;
    const std::string& file = Data_File_Names.Receipts;
    if (to.Check_First) Check_Receipts();
    Piece_Out out{to, {}};
    out.Row({"record", "date", "received_from", "invoice_no", "check_no", "state_tax", "city_tax", "other_tax", "amount",
             "received_for", "deleted"});
    Put_Record_Rows(out, file, Receipt_Size, [&](std::string& text, long no, const uint8_t* rec) {
        for (Field_Place t : {L::ReceivedFrom, L::InvoiceNo, L::CheckNo}) {
            text += ',';
            Put_Csv_Text(text, Str_Of(rec, t));
        }
        for (Field_Place m : {L::StateTax, L::CityTax, L::OtherTax, L::Amount}) {
            text += ',';
            Put_Cents_Text(text, Record_Cents(Money_Of(rec, m), file, no));
        }
        text += ',';
        Put_Csv_Text(text, Str_Of(rec, L::ReceivedFor));
        text += Deleted(rec, L::ReceivedFrom) ? ",yes\r\n" : ",no\r\n";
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
// How a text of the books goes into the journal: in UTF-8, runs of blanks made one and the ends
// trimmed (two spaces would end an account name or a payee), and what the journal's syntax reads
// as its own replaced.
enum class Journal_Text {
    Account,   // ":" would make a sub-account: "-"
    Payee,     // ";" would begin a comment: ","
    Comment,   // ledger reads "[date]" as a date and "key:: value" as an expression: "()" and ": :"
    Code,      // as it is
};

// What each kind takes as it is, blanks apart (in the order of Journal_Text).
constexpr Plain_Bytes Journal_Plain[] = {Plain_Bytes(": "), Plain_Bytes("; "), Plain_Bytes(":[] "), Plain_Bytes(" ")};

// Adds the text to out; false when it is blank and nothing was added.
bool Put_Journal_Text(std::string& out, std::string_view cp437, Journal_Text kind)
{
    // Most texts are printable ASCII with single spaces and nothing to replace: added whole.
    bool plain = !cp437.empty() && cp437.front() != ' ' && cp437.back() != ' ', blank = false;
    const bool* as_is = Journal_Plain[static_cast<int>(kind)].Is;
    for (char c : cp437) {
        const bool space = c == ' ';
        plain &= as_is[static_cast<uint8_t>(c)] | (space & !blank);
        blank = space;
    }
    if (plain) {
        out.append(cp437);
        return true;
    }
    const size_t start = out.size();
    blank = false;   // a blank waiting for what follows it
    for (char ch : cp437) {
        uint8_t c = static_cast<uint8_t>(ch);
        if (c == ' ' || c == 0) {   // 0 shows as a blank
            blank = out.size() > start;
            continue;
        }
        if (kind == Journal_Text::Comment && c == ':' && !blank && out.size() > start && out.back() == ':') out += ' ';
        if (blank) out += ' ';
        blank = false;
        if (kind == Journal_Text::Account && c == ':') c = '-';
        if (kind == Journal_Text::Payee && c == ';') c = ',';
        if (kind == Journal_Text::Comment && c == '[') c = '(';
        if (kind == Journal_Text::Comment && c == ']') c = ')';
        Cp437_Put_Utf8(out, c);
    }
    return out.size() > start;
}

std::string Journal_String(const std::string& cp437, Journal_Text kind)
{
    std::string out;
    Put_Journal_Text(out, cp437, kind);
    return out;
}

// "    account  $-12.50" and a line end.
void Put_Posting(std::string& out, std::string_view account, int64_t cents)
{
    out += "    ";
    out += account;
    out += "  $";
    Put_Cents_Text(out, cents);
    out += '\n';
}

const char* const Cash = "assets:cash";
const char* const Sales = "income:sales";
const char* const Tax_Accounts[3] = {"liabilities:sales tax:state", "liabilities:sales tax:city",
                                     "liabilities:sales tax:other"};

// The journal account of every expense account number 0..99.
std::vector<std::string> Expense_Accounts(const std::vector<std::string>& accounts)
{
    std::vector<std::string> names(100);
    for (int n = 0; n < 100; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", n);
        std::string line = Account_Line(accounts, n);
        names[static_cast<size_t>(n)] = std::string(n >= First_Non_Deductible ? "expenses:non-deductible:" : "expenses:deductible:") +
                                        (line.empty() ? std::string(number) : Journal_String(line, Journal_Text::Account));
    }
    return names;
}

// The first line of an entry: date, code, payee and comment. hledger and ledger read a code up to
// its first ")": a cheque number holding one cannot be a code and goes into a "check:" tag
// instead, which both read back whole.
void Put_Header(std::string& out, std::string_view iso_date, std::string_view check_no, std::string_view payee,
                std::string_view description)
{
    const bool coded = check_no.find(')') == std::string_view::npos;
    out += iso_date;
    if (coded) {
        out += " (";
        Put_Journal_Text(out, check_no, Journal_Text::Code);
        out += ')';
    }
    out += ' ';
    if (!Put_Journal_Text(out, payee, Journal_Text::Payee)) out.pop_back();
    out += "  ; ";
    if (!Put_Journal_Text(out, description, Journal_Text::Comment)) out.resize(out.size() - 4);
    out += '\n';
    if (!coded) {
        out += "    ; check: ";
        Put_Journal_Text(out, check_no, Journal_Text::Comment);
        out += '\n';
    }
}

// What an entry needs of its record, packed for the window: the record's number in its file, for
// an expense its account number and amount, for a receipt its four amounts, then each text as a
// length byte and the bytes it uses.
namespace EL = Expense_Layout;
namespace RL = Receipt_Layout;
constexpr size_t Packed_Expense_Fixed = 4 + 1 + 6 + 3, Packed_Receipt_Fixed = 4 + 4 * 6 + 4;
constexpr size_t Text_Room(Field_Place f) { return static_cast<size_t>(f.Width - 1); }
constexpr size_t Most_Packed_Expense = Packed_Expense_Fixed + Text_Room(EL::CheckNo) + Text_Room(EL::PaidTo) +
                                       Text_Room(EL::Description);
constexpr size_t Most_Packed_Receipt = Packed_Receipt_Fixed + Text_Room(RL::CheckNo) + Text_Room(RL::ReceivedFrom) +
                                       Text_Room(RL::ReceivedFor) + Text_Room(RL::InvoiceNo);

size_t Packed_Expense_Size(const uint8_t* rec)
{
    return Packed_Expense_Fixed + Str_Of(rec, EL::CheckNo).size() + Str_Of(rec, EL::PaidTo).size() +
           Str_Of(rec, EL::Description).size();
}

size_t Packed_Receipt_Size(const uint8_t* rec)
{
    return Packed_Receipt_Fixed + Str_Of(rec, RL::CheckNo).size() + Str_Of(rec, RL::ReceivedFrom).size() +
           Str_Of(rec, RL::ReceivedFor).size() + Str_Of(rec, RL::InvoiceNo).size();
}

struct Packer {
    uint8_t* At;
    void Bytes(const void* from, size_t n)
    {
        std::memcpy(At, from, n);
        At += n;
    }
    void Text(std::string_view text)
    {
        *At++ = static_cast<uint8_t>(text.size());
        Bytes(text.data(), text.size());
    }
};

void Pack_Expense(uint8_t* at, const uint8_t* rec, uint32_t number)
{
    Packer p{at};
    p.Bytes(&number, 4);
    *p.At++ = static_cast<uint8_t>(Account_Of(rec));
    p.Bytes(rec + EL::Amount.Offset, 6);
    for (Field_Place t : {EL::CheckNo, EL::PaidTo, EL::Description}) p.Text(Str_Of(rec, t));
}

void Pack_Receipt(uint8_t* at, const uint8_t* rec, uint32_t number)
{
    Packer p{at};
    p.Bytes(&number, 4);
    for (Field_Place m : {RL::Amount, RL::StateTax, RL::CityTax, RL::OtherTax}) p.Bytes(rec + m.Offset, 6);
    for (Field_Place t : {RL::CheckNo, RL::ReceivedFrom, RL::ReceivedFor, RL::InvoiceNo}) p.Text(Str_Of(rec, t));
}

struct Unpacker {
    const uint8_t* At;
    long Record_No()
    {
        uint32_t number;
        std::memcpy(&number, At, 4);
        At += 4;
        return static_cast<long>(number) + 1;
    }
    Real48 Money()
    {
        Real48 v;
        std::memcpy(v.B, At, 6);
        At += 6;
        return v;
    }
    std::string_view Text()
    {
        const size_t n = *At++;
        At += n;
        return {reinterpret_cast<const char*>(At - n), n};
    }
};

void Put_Expense_Entry(std::string& out, std::string_view iso_date, const uint8_t* packed,
                       const std::vector<std::string>& account_of)
{
    Unpacker u{packed};
    const long no = u.Record_No();
    const int account = *u.At++;
    const int64_t cents = Record_Cents(u.Money(), Data_File_Names.Expenses, no);
    const std::string_view check_no = u.Text(), paid_to = u.Text(), description = u.Text();
    Put_Header(out, iso_date, check_no, paid_to, description);
    Put_Posting(out, account_of[static_cast<size_t>(account)], cents);
    Put_Posting(out, Cash, -cents);
}

void Put_Receipt_Entry(std::string& out, std::string_view iso_date, const uint8_t* packed)
{
    Unpacker u{packed};
    const std::string& file = Data_File_Names.Receipts;
    const long no = u.Record_No();
    const int64_t amount = Record_Cents(u.Money(), file, no);
    int64_t taxes[3];
    for (int64_t& tax : taxes) tax = Record_Cents(u.Money(), file, no);
    const std::string_view check_no = u.Text(), from = u.Text(), for_what = u.Text(), invoice = u.Text();
    Put_Header(out, iso_date, check_no, from, for_what);
    out += "    ; invoice: ";
    if (Put_Journal_Text(out, invoice, Journal_Text::Comment))
        out += '\n';
    else
        out.resize(out.size() - 15);
    Put_Posting(out, Cash, amount);
    Put_Posting(out, Sales, -(amount - taxes[0] - taxes[1] - taxes[2]));
    for (int t = 0; t < 3; ++t)
        if (taxes[t] != 0) Put_Posting(out, Tax_Accounts[t], -taxes[t]);
}

// A day's place in the journal's order: the two-digit years stand for 1978..2077.
constexpr int First_Year = 1978;
constexpr uint32_t Day_Slots = 100 * 12 * 31;
uint16_t Day_Slot(const Calendar_Date& d)
{
    const int slot = ((d.Year - First_Year) * 12 + d.Month - 1) * 31 + d.Day - 1;
    return static_cast<uint16_t>(slot < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(slot), Day_Slots - 1));
}

std::string Iso_Date_Of_Slot(uint32_t slot)
{
    return Iso_Date(Calendar_Date{First_Year + static_cast<int>(slot / 372), static_cast<int>(slot / 31 % 12) + 1,
                                  static_cast<int>(slot % 31) + 1});
}

// The day of a record whose date has been read once and found good, from its digits alone. A
// record changed since may give any number: callers keep to the days they know.
uint32_t Known_Day(const uint8_t* rec)
{
    auto two = [rec](int at) { return (rec[1 + at] - '0') * 10 + (rec[2 + at] - '0'); };
    const int yy = two(0);
    return static_cast<uint32_t>(((yy < 78 ? yy + 22 : yy - 78) * 12 + two(2) - 1) * 31 + two(4) - 1);
}

// A window: where each of its entries lies (No_Place: not filled, only when a file changed since
// its order was made), then the entries packed, in the order their records were read.
constexpr uint32_t No_Place = 0xFFFFFFFF;

// The days a block of records holds (of its live records; none: First > Last).
struct Block_Days {
    uint16_t First = Day_Slots, Last = 0;
};

// The journal's order, from one pass over the records: for each day how many live expenses and
// receipts it has and the bytes they take in a window, and for each block of a file the days it
// holds. A day's entries are its
// expenses, then its receipts, each in file order; entry n of the journal is the one whose day's
// run holds it.
struct Journal_Order {
    RecFile Expenses, Receipts;
    long Expense_Count = 0, Receipt_Count = 0;
    std::vector<Block_Days> Expense_Blocks, Receipt_Blocks;
    std::vector<uint32_t> Day_Expenses, Day_Receipts;
    std::vector<uint64_t> Day_Bytes;
    std::vector<uint32_t> Starts;   // the first entry of each day; the last is the count
    bool Used[100] = {};            // the expense accounts the entries post to
};

// Records read at a time by the window passes; the days of each such block are noted once.
constexpr long Block_Bytes = 1 << 16;
long Records_Per_Block(long rec_size) { return Block_Bytes / rec_size; }

// Each live record of a file with its number (from 1) and its day, whose date is read first (a
// damaged one throws); the days of each block are noted, and count is the records seen.
template <typename Each>
void Each_Live_Record(const std::string& file, long rec_size, Field_Place name, std::vector<Block_Days>& blocks,
                      long& count, Each each)
{
    const long per_block = Records_Per_Block(rec_size);
    Each_Stored_Block(file, rec_size, [&](long first, const uint8_t* rec, long n) {
        count = first + n;
        blocks.resize(static_cast<size_t>((count + per_block - 1) / per_block));
        for (long no = first + 1; no <= first + n; ++no, rec += rec_size) {
            if (Deleted(rec, name)) continue;
            const uint16_t day = Day_Slot(Date_Of(rec, EL::Date, file, no));
            each(rec, no, day);
            Block_Days& b = blocks[static_cast<size_t>((no - 1) / per_block)];
            b.First = std::min(b.First, day);
            b.Last = std::max(b.Last, day);
        }
    });
}

// Every date and amount is read (and a damaged one stops the export) before any text goes.
void Order_Journal(Journal_Order& o)
{
    const std::string& exp_file = Data_File_Names.Expenses;
    const std::string& rec_file = Data_File_Names.Receipts;
    o.Day_Expenses.assign(Day_Slots, 0);
    o.Day_Receipts.assign(Day_Slots, 0);
    o.Day_Bytes.assign(Day_Slots, 0);
    Each_Live_Record(exp_file, Expense_Size, EL::PaidTo, o.Expense_Blocks, o.Expense_Count,
                     [&](const uint8_t* rec, long no, uint16_t day) {
                         Need_Sound_Amount(Money_Of(rec, EL::Amount), exp_file, no);
                         o.Used[Account_Of(rec)] = true;
                         ++o.Day_Expenses[day];
                         o.Day_Bytes[day] += 4 + Packed_Expense_Size(rec);
                     });
    Each_Live_Record(rec_file, Receipt_Size, RL::ReceivedFrom, o.Receipt_Blocks, o.Receipt_Count,
                     [&](const uint8_t* rec, long no, uint16_t day) {
                         for (Field_Place m : {RL::StateTax, RL::CityTax, RL::OtherTax, RL::Amount})
                             Need_Sound_Amount(Money_Of(rec, m), rec_file, no);
                         ++o.Day_Receipts[day];
                         o.Day_Bytes[day] += 4 + Packed_Receipt_Size(rec);
                     });
    o.Starts.assign(Day_Slots + 1, 0);
    for (uint32_t d = 0; d < Day_Slots; ++d) o.Starts[d + 1] = o.Starts[d] + o.Day_Expenses[d] + o.Day_Receipts[d];
}

// The entries cut into windows that fit in `budget` bytes: the entry after each window's last.
// A day more than a window holds is cut where its records would fill one at the most each could
// take (a record larger than the budget makes a window alone).
std::vector<uint32_t> Plan_Windows(const Journal_Order& o, size_t budget)
{
    std::vector<uint32_t> ends;
    uint64_t used = 0;
    uint32_t entry = 0;
    auto close = [&] {
        if (used > 0) ends.push_back(entry);
        used = 0;
    };
    for (uint32_t d = 0; d < Day_Slots; ++d) {
        const uint32_t count = o.Day_Expenses[d] + o.Day_Receipts[d];
        if (used + o.Day_Bytes[d] > budget) close();
        if (o.Day_Bytes[d] <= budget) {
            used += o.Day_Bytes[d];
            entry += count;
            continue;
        }
        for (uint32_t k = 0; k < count; ++k) {
            const uint64_t most = 4 + (k < o.Day_Expenses[d] ? Most_Packed_Expense : Most_Packed_Receipt);
            if (used + most > budget) close();
            used += most;
            ++entry;
        }
    }
    if (entry > (ends.empty() ? 0 : ends.back())) ends.push_back(entry);
    return ends;
}

uint32_t Day_Of_Entry(const Journal_Order& o, uint32_t entry)
{
    return static_cast<uint32_t>(std::upper_bound(o.Starts.begin(), o.Starts.end(), entry) - o.Starts.begin() - 1);
}

// The records of entries [first, end) packed into window, in one pass over the files in file
// order. Only the blocks that hold a day of the window are read, so books entered in about date
// order are read about once in all.
void Fill_Window(Journal_Order& o, uint32_t first, uint32_t end, std::vector<uint32_t>& window)
{
    const uint32_t first_day = Day_Of_Entry(o, first), last_day = Day_Of_Entry(o, end - 1);
    const size_t days = last_day - first_day + 1;
    uint32_t* const place = window.data();
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(window.data());
    const size_t room = window.size() * 4;
    std::fill(place, place + (end - first), No_Place);
    size_t tail = size_t(end - first) * 4;
    // Per day of the window: the next entry of its run, and the entry its run (or the window) stops at.
    std::vector<uint32_t> next(days), stop(days);
    std::vector<uint8_t> block(static_cast<size_t>(Block_Bytes));
    uint32_t filled = 0;
    // One file: its records of the window's days take the entries [run start, run end) of their
    // day's run in turn, so that a record changed since the order was made cannot land outside.
    auto pass = [&](RecFile& f, const std::string& file, long count, const std::vector<Block_Days>& blocks, long rec_size,
                    bool expenses) {
        for (size_t i = 0; i < days; ++i) {
            const uint32_t d = first_day + static_cast<uint32_t>(i);
            next[i] = o.Starts[d] + (expenses ? 0 : o.Day_Expenses[d]);
            stop[i] = std::min(end, expenses ? o.Starts[d] + o.Day_Expenses[d] : o.Starts[d + 1]);
        }
        // Copies the loop keeps in registers: the stores through next_of could otherwise reach them.
        uint32_t* const next_of = next.data();
        const uint32_t* const stop_of = stop.data();
        const uint32_t day_0 = first_day, day_count = static_cast<uint32_t>(days), entry_0 = first;
        const long per_block = Records_Per_Block(rec_size);
        const Field_Place name = expenses ? EL::PaidTo : RL::ReceivedFrom;
        for (long from = 0, b = 0; from < count && filled < end - first; from += per_block, ++b) {
            const Block_Days& held = blocks[static_cast<size_t>(b)];
            if (held.Last < first_day || held.First > last_day) continue;
            const long n = std::min(per_block, count - from);
            Read_Records_At(f, file, from, n, block.data());
            const uint8_t* rec = block.data();
            for (long i = 0; i < n; ++i, rec += rec_size) {
                const uint32_t day = Known_Day(rec) - day_0;
                if (day >= day_count || Deleted(rec, name)) continue;
                const uint32_t entry = next_of[day]++;
                if (entry < entry_0 || entry >= stop_of[day]) continue;
                const size_t size = expenses ? Packed_Expense_Size(rec) : Packed_Receipt_Size(rec);
                if (tail + size > room) continue;   // changed since: it no longer fits
                place[entry - first] = static_cast<uint32_t>(tail);
                if (expenses)
                    Pack_Expense(bytes + tail, rec, static_cast<uint32_t>(from + i));
                else
                    Pack_Receipt(bytes + tail, rec, static_cast<uint32_t>(from + i));
                tail += size;
                ++filled;
            }
        }
    };
    pass(o.Expenses, Data_File_Names.Expenses, o.Expense_Count, o.Expense_Blocks, Expense_Size, true);
    pass(o.Receipts, Data_File_Names.Receipts, o.Receipt_Count, o.Receipt_Blocks, Receipt_Size, false);
}
}  // namespace

// The journal is in date order while the files are in the order of entry. Only counts per day
// are kept for the whole books; the records are read again a window of days at a time, as many
// as fit in window_bytes packed, and written in order from there.
void Export_Journal(Text_Out& to, size_t window_bytes)
{
    Journal_Order o;
    Open_Record_File(o.Expenses, Data_File_Names.Expenses, Expense_Size);
    Open_Record_File(o.Receipts, Data_File_Names.Receipts, Receipt_Size);
    const std::vector<std::string> account_of = Expense_Accounts(Load_List(Data_File_Names.Accounts));
    Order_Journal(o);

    std::vector<std::string> used_names;
    for (int n = 0; n < 100; ++n)
        if (o.Used[n]) used_names.push_back(account_of[static_cast<size_t>(n)]);
    std::sort(used_names.begin(), used_names.end());
    used_names.erase(std::unique(used_names.begin(), used_names.end()), used_names.end());
    std::string text = "; The books exported by Ledgerly: one transaction per live record, in date order.\n"
                       "commodity $\n    format $1,000.00\n\ntag invoice\n";
    for (const char* a : {Cash, Sales, Tax_Accounts[0], Tax_Accounts[1], Tax_Accounts[2]})
        text += std::string("account ") + a + "\n";
    for (const std::string& a : used_names) text += "account " + a + "\n";

    const std::vector<uint32_t> ends = Plan_Windows(o, window_bytes);
    // the places first, then the packed entries; room for one record larger than the budget
    std::vector<uint32_t> window((std::max(window_bytes, 4 + Most_Packed_Receipt) + 3) / 4);
    const uint8_t* const packed = reinterpret_cast<const uint8_t*>(window.data());
    uint32_t first = 0;
    Progress_Pass("writing", static_cast<int64_t>(o.Starts[Day_Slots]));
    for (uint32_t end : ends) {
        Fill_Window(o, first, end, window);
        const uint32_t* place = window.data();
        uint32_t day = Day_Of_Entry(o, first);
        std::string iso_date = Iso_Date_Of_Slot(day);
        for (uint32_t entry = first; entry < end; ++entry) {
            if (o.Starts[day + 1] <= entry) {
                while (o.Starts[day + 1] <= entry) ++day;
                iso_date = Iso_Date_Of_Slot(day);
            }
            const uint32_t at = place[entry - first];
            // the entries lie in the order they were read: ask for the next ones' bytes early
            if (entry + 4 < end && place[entry + 4 - first] != No_Place) __builtin_prefetch(packed + place[entry + 4 - first]);
            if (at == No_Place) continue;
            text += '\n';
            if (entry - o.Starts[day] < o.Day_Expenses[day])
                Put_Expense_Entry(text, iso_date, packed + at, account_of);
            else
                Put_Receipt_Entry(text, iso_date, packed + at);
            if (text.size() >= (1 << 16)) {
                to.Put(to.Context, text);
                text.clear();
            }
        }
        Progress_Advance(end - first);
        first = end;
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
