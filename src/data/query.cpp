// Record-by-record reading of the transaction files, in blocks so that a large file costs few reads.
#include "data/query.h"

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
    RecFile f;
    Query_Result result = Open_Data_File(f, file, rec_size);
    if (result.Status != Query_Status::Ok) return result;
    std::vector<uint8_t> block(static_cast<size_t>(Block_Records * rec_size));
    Rec rec;
    Progress_Pass(file.substr(file.find_last_of("\\/") + 1), result.Records);
    for (long first = 0; first < result.Records; first += Block_Records) {
        long n = result.Records - first < Block_Records ? result.Records - first : Block_Records;
        if (!Rec_Try_Read_At(f, static_cast<int64_t>(first) * rec_size, block.data(), n * rec_size)) {
            result.Status = Query_Status::Read_Failed;
            result.Error = Runtime_Code::Read_Past_End;   // the file ended or could not be read
            break;
        }
        for (long i = 0; i < n; ++i) {
            // Decoding into the same record each time keeps the texts' storage from one to the next.
            Fields_From_Bytes(block.data() + i * rec_size, rec);
            if (range && !In_Date_Range(*range, rec.Date)) continue;
            if (!visit(first + i + 1, rec)) return result;
        }
        Progress_Advance(n);
    }
    return result;
}
}  // namespace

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
