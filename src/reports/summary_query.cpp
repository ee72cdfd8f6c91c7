/*
 * Adds up the fixed-size Real48 records of totals files, receipts by month and expenses by
 * account. Both queries clear their result, open the file with Open_Data_File and hand back any
 * status but Ok as it stands. Record n belongs to month or account n, so record 0 is never summed.
 * A read that fails part way gives Read_Failed, and the result then holds only what was added
 * before it.
 */
#include "reports/summary_query.h"

#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"
#include "core/text.h"

namespace {
bool Read_Total_At(RecFile& f, long n, Real48& value) { return Rec_Try_Read_At(f, n * Total_Size, value.B, Total_Size); }

Query_Result Failed_Read()
{
    Query_Result q;
    q.Status = Query_Status::Read_Failed;
    q.Error = Runtime_Code::Read_Past_End;
    return q;
}
}  // namespace

Query_Result Read_Receipt_Months(const std::string& file, Receipt_Months& months)
{
    months = Receipt_Months{};
    RecFile f;
    Query_Result q = Open_Data_File(f, file, Total_Size);
    if (q.Status == Query_Status::Ok && q.Records < 2) q.Status = Query_Status::Empty;   // no month record
    if (q.Status != Query_Status::Ok) return q;
    // A file of 5 records gives months 1 to 4; records after the twelfth month are ignored.
    long last = q.Records - 1 < 12 ? q.Records - 1 : 12;
    for (long m = 1; m <= last; ++m) {
        if (!Read_Total_At(f, m, months.Month[m])) return Failed_Read();
        months.Year = Real48_Add(months.Year, months.Month[m]);
    }
    months.Last = last;
    return q;
}

int Highest_Account(const std::vector<std::string>& lines)
{
    int highest = 0;
    for (const std::string& line : lines) {
        int n = Text_To_Int(Left_Part(line, 2));
        if (n > highest) highest = n;
    }
    return highest;
}

Query_Result Sum_Account_Totals(const std::string& file, int highest, Expense_Sums& sums, const Account_Total_Visit& visit)
{
    sums = Expense_Sums{};
    RecFile f;
    Query_Result q = Open_Data_File(f, file, Total_Size);
    if (q.Status != Query_Status::Ok) return q;
    // With highest 40 and 31 records the loop ends at 30; with highest 0 nothing is summed and the
    // status stays Ok.
    long last = highest < q.Records - 1 ? highest : q.Records - 1;
    for (long n = 1; n <= last; ++n) {
        Real48 total;
        if (!Read_Total_At(f, n, total)) return Failed_Read();
        if (Real48_To_Double(total) <= 0) continue;
        sums.All = Real48_Add(sums.All, total);
        Real48& part = n < First_Non_Deductible ? sums.Deductible : sums.Non_Deductible;
        part = Real48_Add(part, total);
        if (visit) visit(static_cast<int>(n), total);
    }
    return q;
}
