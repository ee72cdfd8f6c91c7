// Record-by-record reading of the transaction files, in blocks so that a large file costs few reads.
#include "data/query.h"

#include <type_traits>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/progress.h"
#include "core/dates.h"

Query_Result Open_Data_File(RecFile& f, const std::string& file, long rec_size)
{
    Query_Result result;
    if (int err = Rec_Try_Open(f, file, rec_size)) {
        result.Status = Query_Status::Missing;
        result.Error = err;
        return result;
    }
    result.Records = Rec_Count(f);
    if (result.Records == 0) result.Status = Query_Status::Empty;
    // More than the format holds: damaged, and not worth reading to the end to find so.
    if (static_cast<int64_t>(result.Records) * rec_size > Max_Data_File) {
        result.Status = Query_Status::Read_Failed;
        result.Error = Runtime_Code::Read_Past_End;
    }
    return result;
}

namespace {
constexpr long Block_Records = 512;

template <typename Rec, typename Visit>
Query_Result Each_Record(const std::string& file, long rec_size, const Date_Range* range, const Visit& visit)
{
    constexpr Field_Place date_at = std::is_same_v<Rec, ExpenseRec> ? Expense_Layout::Date : Receipt_Layout::Date;
    Rec rec;
    std::string date;
    return Each_Record_Block(file, rec_size, [&](long first_no, const uint8_t* bytes, long count) {
        for (long i = 0; i < count; ++i) {
            const uint8_t* at = bytes + i * rec_size;
            // The date decides first: a record outside the range is not decoded at all.
            if (range) {
                Get_Field(at, date_at, date);
                if (!In_Date_Range(*range, date)) continue;
            }
            // Decoding into the same record each time keeps the texts' storage from one to the next.
            Fields_From_Bytes(at, rec);
            if (!visit(first_no + i, rec)) return false;
        }
        return true;
    });
}
}  // namespace

Query_Result Each_Record_Block(const std::string& file, long rec_size, const Block_Visit& visit)
{
    RecFile f;
    Query_Result result = Open_Data_File(f, file, rec_size);
    if (result.Status != Query_Status::Ok) return result;
    const long per_block = Block_Records;
    std::vector<uint8_t> block(static_cast<size_t>(per_block * rec_size));
    Progress_Pass(file.substr(file.find_last_of("\\/") + 1), result.Records);
    for (long first = 0; first < result.Records; first += per_block) {
        long n = result.Records - first < per_block ? result.Records - first : per_block;
        if (!Rec_Try_Read_At(f, static_cast<int64_t>(first) * rec_size, block.data(), n * rec_size)) {
            result.Status = Query_Status::Read_Failed;
            result.Error = Runtime_Code::Read_Past_End;   // the file ended or could not be read
            break;
        }
        if (!visit(first + 1, block.data(), n)) break;
        Progress_Advance(n);
    }
    return result;
}

bool In_Date_Range(const Date_Range& range, const std::string& stored_date)
{
    return Compare_Stored_Dates(range.Start, stored_date) <= 0 && Compare_Stored_Dates(stored_date, range.End) <= 0;
}

Query_Result Probe_Data_File(const std::string& file, long rec_size)
{
    RecFile f;
    return Open_Data_File(f, file, rec_size);
}

Query_Result Each_Expense(const std::string& file, const Date_Range* range, const Expense_Visit& visit)
{
    return Each_Record<ExpenseRec>(file, Expense_Size, range, visit);
}

Query_Result Each_Receipt(const std::string& file, const Date_Range* range, const Receipt_Visit& visit)
{
    return Each_Record<ReceiptRec>(file, Receipt_Size, range, visit);
}
