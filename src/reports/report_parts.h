// Pieces the report files share: the accumulators, the detail-list engine and its table type,
// and each report's writer. Only the reports' own files include this.
#pragma once
#include <string>

#include "data/datafiles.h"
#include "data/query.h"
#include "data/records.h"
#include "reports/reports.h"
#include "core/money.h"

// The report's accumulators, zero at its start: each held as the double its Real48 reads back as,
// added to as Real48_Add adds (Real48_Add_Into), and made a Real48 where it is shown.
struct Report_Totals {
    double V[10];
};
inline void Add_Into(Real48& sum, Real48 amount) { sum = Real48_Add(sum, amount); }
inline void Add_Into(double& sum, Real48 amount) { Real48_Add_Into(sum, amount); }
inline Real48 Total_Of(double sum) { return Real48_From_Double(sum); }

// A probe of a transaction or totals file as an outcome (Done when it holds records).
Report_Result Probe_Outcome(const std::string FileNamesRec::*file, long rec_size);

// A listing of the records of a date range, one line each, with totals after it: one table row
// per report, for both destinations.
template <class Rec>
struct Detail_List {
    const std::string FileNamesRec::*File;
    bool (*Select)(const Rec&, const ReportSelection&);          // beyond the range; null: all
    void (*Add)(Report_Totals&, const Rec&);
    // Printer: the report's heading after the company heading (raising LineCount), one line per
    // record (appended to an empty line the engine keeps from one record to the next), the heading
    // of each later page and the LineCount it leaves, the totals.
    void (*Print_Heading)(ReportSink&, const ReportSelection&);
    void (*Print_Row)(std::string& line, const Rec&);
    void (*Print_Continuation)(ReportSink&);
    int16_t Count_After_Break;
    void (*Print_Totals)(ReportSink&, const Report_Totals&, const ReportSelection&);
    // Screen: the heading of the first page and of later ones, the count a first page starts
    // with, one line per record (with its record number), the totals' threshold and prompt, the
    // totals.
    void (*Screen_First_Heading)(ReportSink&);
    void (*Screen_Heading)(ReportSink&);
    int16_t Screen_First_Count;
    std::string (*Screen_Row)(long, const Rec&);
    int Totals_Threshold;
    const char* Totals_Prompt;
    void (*Screen_Totals)(const Report_Totals&, const ReportSelection&);
};

template <class Rec>
Report_Result Write_Detail_List(const Detail_List<Rec>& list, ReportSink& sink, const ReportSelection& sel);

// The writers of Write_Report, by report.
Report_Result Write_Expense_Summary(ReportSink& sink, const ReportSelection& sel, bool month);
std::string Expense_Summary_End(const ReportSelection& sel, bool month);   // the screen end message
Report_Result Write_Expense_Details(ReportSink& sink, const ReportSelection& sel, bool one_account);
Report_Result Write_Supplier_Payments(ReportSink& sink, const ReportSelection& sel);
Report_Result Write_Receipt_Summary(ReportSink& sink, const ReportSelection& sel);
Report_Result Write_Receipt_Details(ReportSink& sink, const ReportSelection& sel, bool one_customer);
Report_Result Write_Profit_Loss(ReportSink& sink, const ReportSelection& sel, const Report_Notice& notice);

// Profit and loss in its two halves, for the menu pick that shows windows between them.
struct Profit_Loss_Sums {
    Real48 Receipts, Gross, Deductible, Non_Deductible;
};
void Sum_Receipts(Profit_Loss_Sums& sums, const Date_Range& range, const Report_Notice& notice, int& read_error);
// The printed report, with the expense sums taken half way; the screen report likewise.
Report_Result Print_Profit_Loss(ReportSink& sink, Profit_Loss_Sums& sums, const ReportSelection& sel,
                                const Report_Notice& notice);
Report_Result Show_Profit_Loss(Profit_Loss_Sums& sums, const ReportSelection& sel, const Report_Notice& notice);

// Record field preparation shared by the lists.
std::string Check_Column(const std::string& number);   // padded on the left to 6
// The selected dates as the detail lists' headings give them: "MM/DD/YY thru MM/DD/YY."
std::string Range_Text(const ReportSelection& sel);
