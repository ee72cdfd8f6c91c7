// The engine of the detail lists: the records of a date range read one by one, selected, summed
// and written to the printer with its page breaks or to the screen with its paging.
#include "reports/report_parts.h"

#include <type_traits>

#include "platform/host.h"
#include "core/text.h"

namespace {
// Runs a detail list from a table of functions that describes one report, for expense and receipt
// records alike. The data file is probed first, so a missing or empty one is told before a heading
// is written. Once the destination's heading is set up, one pass over the date range selects, sums
// and writes each record, and the totals come last. The running totals are local to the call,
// while page, paging and error state stay in the caller's sink.
Report_Outcome Missing_Outcome(const std::string FileNamesRec::*file)
{
    if (file == &FileNamesRec::Receipts || file == &FileNamesRec::Receipt_Totals) return Report_Outcome::Receipts_Missing;
    return Report_Outcome::Expenses_Missing;
}

Report_Outcome Empty_Outcome(const std::string FileNamesRec::*file)
{
    if (file == &FileNamesRec::Receipts || file == &FileNamesRec::Receipt_Totals) return Report_Outcome::Receipts_Empty;
    return Report_Outcome::Expenses_Empty;
}
}  // namespace

Report_Result Probe_Outcome(const std::string FileNamesRec::*file, long rec_size)
{
    Query_Result q = Probe_Data_File(Data_File_Names.*file, rec_size);
    switch (q.Status) {
    case Query_Status::Missing: return {Missing_Outcome(file), q.Error};
    case Query_Status::Empty: return {Empty_Outcome(file), 0};
    case Query_Status::Read_Failed: return {Report_Outcome::Read_Failed, q.Error};
    case Query_Status::Ok: break;
    }
    // The default result counts as Done, which Write_Detail_List requires before it starts.
    return {};
}

std::string Check_Column(const std::string& number) { return Pad_Left_To(number, 6); }

std::string Range_Text(const ReportSelection& sel)
{
    return Report_Date(sel.Range.Start) + " thru " + Report_Date(sel.Range.End) + ".";
}

template <class Rec>
Report_Result Write_Detail_List(const Detail_List<Rec>& list, ReportSink& sink, const ReportSelection& sel)
{
    constexpr bool expenses = std::is_same_v<Rec, ExpenseRec>;
    Report_Result probe = Probe_Outcome(list.File, expenses ? Expense_Size : Receipt_Size);
    if (probe.Outcome != Report_Outcome::Done) return probe;

    Report_Totals totals{};
    bool printer = sink.Dest == Destination::Printer;
    if (printer) {
        sink.PageNo = 1;
        Print_Company_Heading(sink);
        list.Print_Heading(sink, sel);
        sink.Continuation = list.Print_Continuation;
        sink.Count_After_Break = list.Count_After_Break;
    } else {
        // The first heading is in place only while Screen_Start runs; after that the sink holds
        // the other one.
        sink.Screen_Heading = list.Screen_First_Heading;
        Screen_Start(sink, list.Screen_First_Count);
        sink.Screen_Heading = list.Screen_Heading;
    }
    auto each = [&] {
        // The two readers differ in type, so the choice is made at compile time and the other
        // branch is discarded.
        if constexpr (expenses) return Each_Expense;
        else return Each_Receipt;
    }();
    std::string line;
    Query_Result q = each(Data_File_Names.*list.File, &sel.Range, [&](long n, const Rec& rec) {
        // A record that is not selected returns true, which keeps the pass going; a sink error
        // returns false to end it.
        if (list.Select && !list.Select(rec, sel)) return true;
        list.Add(totals, rec);
        if (printer) {
            line.clear();
            list.Print_Row(line, rec);
            Print_Detail(sink, line);
        }
        else Screen_Detail(sink, list.Screen_Row(n, rec));
        return sink.Error == 0;
    });
    if (q.Status != Query_Status::Ok) {
        // The file went away or could not be read half way: what was printed leaves the printer.
        if (printer) {
            Print_Form_Feed(sink);
            Flush_Sink(sink);
        }
        // A failure without a code of its own is given one, so Read_Failed comes with a non-zero
        // error here.
        return {Report_Outcome::Read_Failed, q.Error ? q.Error : Runtime_Code::Read_Past_End};
    }
    if (printer) {
        list.Print_Totals(sink, totals, sel);
        Print_Form_Feed(sink);
        if (!Flush_Sink(sink)) return {Report_Outcome::Write_Failed, sink.Error};
    } else {
        Screen_Totals_Break(sink, list.Totals_Threshold, list.Totals_Prompt);
        list.Screen_Totals(totals, sel);
    }
    return {};
}

// The template's body is in this file, so the two record types it serves are instantiated here for
// the report files to link against.
template Report_Result Write_Detail_List(const Detail_List<ExpenseRec>&, ReportSink&, const ReportSelection&);
template Report_Result Write_Detail_List(const Detail_List<ReceiptRec>&, ReportSink&, const ReportSelection&);
