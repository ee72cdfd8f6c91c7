// The nine reports of the two report menus. Each can run interactively (its selection screens,
// the printer prompt, its windows and end message) or be written to a sink with its selections
// given, asking nothing (the printer form to a file, a string or standard output).
#pragma once
#include <functional>
#include <string>

#include "data/query.h"
#include "reports/report_sink.h"

enum class Report_Id {
    Expense_Summary_Year,
    Expense_Summary_Month,
    Expense_Details_All,
    Expense_Details_Account,
    Supplier_Payments,
    Receipt_Summary,
    Receipt_Details_All,
    Receipt_Details_Customer,
    Profit_Loss,
};

// What a report is run on; each report uses the parts its menu pick asks for.
struct ReportSelection {
    Date_Range Range;      // stored YYMMDD, both ends included
    std::string Month;     // "01".."12" for the month summary
    std::string Account;   // two characters for the one-account details
    std::string Supplier;  // exactly as stored, for the supplier payments
    std::string Customer;  // exactly as stored, for the one-customer receipts
};

// How a report run ended. Every value but Done names what the report could not use; the report
// then wrote nothing more (the profit and loss report goes on past missing or empty files).
enum class Report_Outcome {
    Done,
    Expenses_Missing,
    Expenses_Empty,
    Receipts_Missing,
    Receipts_Empty,
    Accounts_Missing,
    Accounts_Empty,
    Suppliers_Missing,
    Suppliers_Empty,
    Customers_Missing,
    Customers_Empty,
    Read_Failed,    // a data file could not be read half way
    Write_Failed,   // the printer (or the sink's writer) failed half way
};
struct Report_Result {
    Report_Outcome Outcome = Report_Outcome::Done;
    int Error = 0;   // the runtime error number of a failed read or write
};

// Told about a file problem that does not end the report (profit and loss goes on with zeros).
using Report_Notice = std::function<void(Report_Outcome)>;

// Writes one report to the sink with the selections given: the printer form to a printer sink
// (its bytes flushed at the end), the screen form to a screen sink. Asks nothing and shows no
// window; the printed report ends with its form feed.
Report_Result Write_Report(Report_Id id, ReportSink& sink, const ReportSelection& selection,
                           const Report_Notice& notice = {});

// The report's name on the command line, which also names its printouts.
std::string Report_Name(Report_Id id);

// The menu pick: selection screens, printer prompt, the report, its messages and end message.
void Run_Report(Report_Id id, Destination destination);

// The reports as the menus name them.
inline void Expense_Summary_Year(Destination d) { Run_Report(Report_Id::Expense_Summary_Year, d); }
inline void Expense_Summary_Month(Destination d) { Run_Report(Report_Id::Expense_Summary_Month, d); }
inline void Expense_Details_All(Destination d) { Run_Report(Report_Id::Expense_Details_All, d); }
inline void Expense_Details_Account(Destination d) { Run_Report(Report_Id::Expense_Details_Account, d); }
inline void Supplier_Payments(Destination d) { Run_Report(Report_Id::Supplier_Payments, d); }
inline void Receipt_Summary(Destination d) { Run_Report(Report_Id::Receipt_Summary, d); }
inline void Receipt_Details_All(Destination d) { Run_Report(Report_Id::Receipt_Details_All, d); }
inline void Receipt_Details_Customer(Destination d) { Run_Report(Report_Id::Receipt_Details_Customer, d); }
inline void Profit_Loss(Destination d) { Run_Report(Report_Id::Profit_Loss, d); }
