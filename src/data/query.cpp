// Record-by-record reading of the transaction files, in blocks so that a large file costs few reads.
#include "data/query.h"

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "ui/dates.h"

namespace {
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The century of a stored date, from its two-digit year; 0 when the year is not two digits.
int Century_Of(const std::string& date)
{
    if (date.size() < 2 || !Is_Digit(date[0]) || !Is_Digit(date[1])) return 0;
    return Expand_Year((date[0] - '0') * 10 + (date[1] - '0')) / 100;
}

constexpr long Block_Records = 512;

// Decoding into the same record each time keeps the texts' storage from one record to the next.
void Assign(std::string& text, const uint8_t* rec, FieldSpec f)
{
    size_t len = rec[f.Offset] > f.Width - 1 ? static_cast<size_t>(f.Width - 1) : rec[f.Offset];
    text.assign(reinterpret_cast<const char*>(rec + f.Offset + 1), len);
}
void Assign(Real48& value, const uint8_t* rec, FieldSpec f) { std::memcpy(value.B, rec + f.Offset, 6); }

void Decode(const uint8_t* b, ExpenseRec& r)
{
    namespace L = Expense_Layout;
    std::memcpy(r.Raw, b, Expense_Size);
    Assign(r.Date, b, L::Date);
    Assign(r.PaidTo, b, L::PaidTo);
    Assign(r.Account, b, L::Account);
    Assign(r.CheckNo, b, L::CheckNo);
    Assign(r.Amount, b, L::Amount);
    Assign(r.Description, b, L::Description);
}

void Decode(const uint8_t* b, ReceiptRec& r)
{
    namespace L = Receipt_Layout;
    std::memcpy(r.Raw, b, Receipt_Size);
    Assign(r.Date, b, L::Date);
    Assign(r.ReceivedFrom, b, L::ReceivedFrom);
    Assign(r.InvoiceNo, b, L::InvoiceNo);
    Assign(r.CheckNo, b, L::CheckNo);
    Assign(r.StateTax, b, L::StateTax);
    Assign(r.CityTax, b, L::CityTax);
    Assign(r.OtherTax, b, L::OtherTax);
    Assign(r.Amount, b, L::Amount);
    Assign(r.ReceivedFor, b, L::ReceivedFor);
}

template <typename Rec, typename Visit>
Query_Result Each_Record(const std::string& file, long rec_size, const Date_Range* range, const Visit& visit)
{
    Query_Result result;
    RecFile f;
    if (int err = Rec_Try_Open(f, file, rec_size)) {
        result.Status = Query_Status::Missing;
        result.Error = err;
        return result;
    }
    result.Records = Rec_Count(f);
    if (result.Records == 0) {
        Rec_Close(f);
        result.Status = Query_Status::Empty;
        return result;
    }
    std::vector<uint8_t> block(static_cast<size_t>(Block_Records * rec_size));
    Rec rec;
    for (long first = 0; first < result.Records; first += Block_Records) {
        long n = result.Records - first < Block_Records ? result.Records - first : Block_Records;
        if (!Rec_Try_Read_At(f, static_cast<int64_t>(first) * rec_size, block.data(), n * rec_size)) {
            result.Status = Query_Status::Read_Failed;
            result.Error = 100;   // disk read error: the file ended or could not be read
            break;
        }
        for (long i = 0; i < n; ++i) {
            Decode(block.data() + i * rec_size, rec);
            if (range && !In_Date_Range(*range, rec.Date)) continue;
            if (!visit(first + i + 1, rec)) {
                Rec_Close(f);
                return result;
            }
        }
    }
    Rec_Close(f);
    return result;
}
}  // namespace

int Compare_Stored_Dates(const std::string& a, const std::string& b)
{
    int ca = Century_Of(a), cb = Century_Of(b);
    if (ca && cb && ca != cb) return ca < cb ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool In_Date_Range(const Date_Range& range, const std::string& stored_date)
{
    return Compare_Stored_Dates(range.Start, stored_date) <= 0 && Compare_Stored_Dates(stored_date, range.End) <= 0;
}

Query_Result Probe_Data_File(const std::string& file, long rec_size)
{
    Query_Result result;
    RecFile f;
    if (int err = Rec_Try_Open(f, file, rec_size)) {
        result.Status = Query_Status::Missing;
        result.Error = err;
        return result;
    }
    result.Records = Rec_Count(f);
    if (result.Records == 0) result.Status = Query_Status::Empty;
    Rec_Close(f);
    return result;
}

Query_Result Each_Expense(const std::string& file, const Date_Range* range, const Expense_Visit& visit)
{
    return Each_Record<ExpenseRec>(file, Expense_Size, range, visit);
}

Query_Result Each_Receipt(const std::string& file, const Date_Range* range, const Receipt_Visit& visit)
{
    return Each_Record<ReceiptRec>(file, Receipt_Size, range, visit);
}
