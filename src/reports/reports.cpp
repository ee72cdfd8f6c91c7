// The reports as menu picks and as writers: what each asks first and in which order, the windows
// for files that are missing or empty, and the end messages.
#include "reports/reports.h"

#include <vector>

#include "platform/console.h"
#include "platform/printer.h"
#include "platform/host.h"
#include "reports/report_parts.h"
#include "reports/selection.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/screen.h"
#include "core/text.h"

// Runs a report picked from a menu, or writes one to a sink with its selections given. Run_Report
// finds the step list for the report and destination, walks it to collect selections and test
// files, then hands the filled ReportSelection to Write_Report, which picks the writer. The
// Report_Result that comes back decides between a problem window and the end message. On paper the
// writer's output stands between Begin_Printout and either End_Printout or Drop_Printout. Profit
// and loss takes a path of its own, because a missing or empty file does not stop it.
Report_Result Write_Report(Report_Id id, ReportSink& sink, const ReportSelection& sel, const Report_Notice& notice)
{
    // The flag chooses between two forms of one writer: true for the one month, account or
    // customer, false for the wider report. Profit and loss is the one writer that gets the
    // notice; the others have just their result to tell of a file problem.
    switch (id) {
    case Report_Id::Expense_Summary_Year: return Write_Expense_Summary(sink, sel, false);
    case Report_Id::Expense_Summary_Month: return Write_Expense_Summary(sink, sel, true);
    case Report_Id::Expense_Details_All: return Write_Expense_Details(sink, sel, false);
    case Report_Id::Expense_Details_Account: return Write_Expense_Details(sink, sel, true);
    case Report_Id::Supplier_Payments: return Write_Supplier_Payments(sink, sel);
    case Report_Id::Receipt_Summary: return Write_Receipt_Summary(sink, sel);
    case Report_Id::Receipt_Details_All: return Write_Receipt_Details(sink, sel, false);
    case Report_Id::Receipt_Details_Customer: return Write_Receipt_Details(sink, sel, true);
    case Report_Id::Profit_Loss: return Write_Profit_Loss(sink, sel, notice);
    }
    // Reached only by a value without a case above. The empty result reads as Done with error 0,
    // so a new Report_Id left out of the switch would pass for a written report.
    return {};
}

std::string Report_Name(Report_Id id)
{
    switch (id) {
    case Report_Id::Expense_Summary_Year: return "expense-summary";
    case Report_Id::Expense_Summary_Month: return "expense-summary-month";
    case Report_Id::Expense_Details_All: return "expense-details";
    case Report_Id::Expense_Details_Account: return "expense-details-account";
    case Report_Id::Supplier_Payments: return "supplier-payments";
    case Report_Id::Receipt_Summary: return "receipt-summary";
    case Report_Id::Receipt_Details_All: return "receipt-details";
    case Report_Id::Receipt_Details_Customer: return "receipt-details-customer";
    case Report_Id::Profit_Loss: return "profit-loss";
    }
    return "report";
}

namespace {
// What a menu pick does before the report is written, in its order.
enum class Step { Clear, Month, Account, Supplier, Customer, Ask, Range, Check_Accounts, Check_Expenses, Check_Receipts, Stand_By };

// The order is data: Run_Report takes the steps from front to back, so moving one changes when the
// user is asked and what is on the screen at that moment. The screen lists hold neither Ask nor
// Stand_By.
struct Report_Pick {
    std::vector<Step> Printer_Steps;
    std::vector<Step> Screen_Steps;
    const char* Stand_By;   // the stand-by text of the printed form
};

// The picks are function-local statics, built once, so the returned reference stays good after the
// call. Profit_Loss would end up with the list for all expense details, but Run_Report turns it
// aside before asking for a pick.
const Report_Pick& Pick_Of(Report_Id id)
{
    using S = Step;
    static const Report_Pick summary{{S::Ask, S::Check_Accounts, S::Stand_By}, {S::Check_Accounts},
                                     " Stand by.... Printing Expense Summary "};
    static const Report_Pick month{{S::Month, S::Ask, S::Check_Accounts, S::Stand_By}, {S::Month, S::Check_Accounts},
                                   " Stand by.... Printing Expense Summary "};
    static const Report_Pick all{{S::Clear, S::Range, S::Check_Expenses, S::Clear, S::Ask, S::Stand_By},
                                 {S::Clear, S::Range, S::Check_Expenses},
                                 " Stand by.... Printing Expense Details "};
    static const Report_Pick account{{S::Account, S::Ask, S::Clear, S::Range, S::Check_Expenses, S::Clear, S::Stand_By},
                                     {S::Account, S::Clear, S::Range, S::Check_Expenses},
                                     " Stand by.... Printing Expense Details "};
    // Here and for the customer the stand-by window opens before the file check, so the check can
    // fail with the window up. In the printer lists nothing but a check may follow Stand_By: the
    // asking steps leave Run_Report with a plain return, which would not close the window.
    static const Report_Pick supplier{{S::Supplier, S::Ask, S::Clear, S::Range, S::Clear, S::Stand_By, S::Check_Expenses},
                                      {S::Supplier, S::Clear, S::Range, S::Check_Expenses},
                                      " Stand by.... Printing Expense Details "};
    // There is no check step, so a missing or empty receipts file can come to light only through
    // the result of Write_Report.
    static const Report_Pick receipt_summary{{S::Ask, S::Clear, S::Stand_By}, {S::Clear},
                                             " Stand by.... Printing Receipt Summary "};
    static const Report_Pick receipts_all{{S::Clear, S::Range, S::Ask, S::Check_Receipts, S::Clear, S::Stand_By},
                                          {S::Clear, S::Range, S::Check_Receipts},
                                          " Stand by.... Printing Receipt Details "};
    static const Report_Pick customer{{S::Customer, S::Ask, S::Clear, S::Range, S::Clear, S::Stand_By, S::Check_Receipts},
                                      {S::Customer, S::Clear, S::Range, S::Check_Receipts},
                                      " Stand by.... Printing Receipt Details "};
    switch (id) {
    case Report_Id::Expense_Summary_Year: return summary;
    case Report_Id::Expense_Summary_Month: return month;
    case Report_Id::Expense_Details_All: return all;
    case Report_Id::Expense_Details_Account: return account;
    case Report_Id::Supplier_Payments: return supplier;
    case Report_Id::Receipt_Summary: return receipt_summary;
    case Report_Id::Receipt_Details_All: return receipts_all;
    case Report_Id::Receipt_Details_Customer: return customer;
    case Report_Id::Profit_Loss: break;
    }
    return all;
}

// The printer prompt; true when the user chose to print and the printer is ready.
bool Printing_Wanted()
{
    Ask_To_Print();
    // Esc is tested first, so Printer_Ready is not called once the user has declined.
    return LastKey != Key::Esc && Printer_Ready();
}

// Profit_Loss gives false here, so its window for empty expenses has Wait_Line2 on both
// destinations, while the five expense reports get Wait_Line2_Right on the screen.
bool Is_Expense_Report(Report_Id id)
{
    return id == Report_Id::Expense_Summary_Year || id == Report_Id::Expense_Summary_Month ||
           id == Report_Id::Expense_Details_All || id == Report_Id::Expense_Details_Account ||
           id == Report_Id::Supplier_Payments;
}

std::string Error_Line(const std::string& text, int error)
{
    // 38 is the length of the fixed first lines in Show_Outcome, so the window text keeps its
    // width. " Printing failed" with error 5 makes 16 + 11 = 27 characters, which leaves 11 to
    // fill.
    return Pad_Right_To(text + " (error " + std::to_string(error) + ").", 38);
}

// The window for a file problem of a report and destination.
void Show_Outcome(Report_Id id, Destination d, Report_Result r)
{
    bool printer = d == Destination::Printer;
    // Only the two failure outcomes use r.Error. The windows for missing and empty files ignore
    // it, which is why the profit and loss notice can pass 0.
    switch (r.Outcome) {
    case Report_Outcome::Done: return;
    case Report_Outcome::Expenses_Missing: File_Message(" Your Expenses data files do not exist", Missing_Line2); return;
    case Report_Outcome::Expenses_Empty:
        File_Message(" Your Expenses data files are empty.  ",
                     printer || !Is_Expense_Report(id) ? Wait_Line2 : Wait_Line2_Right);
        return;
    case Report_Outcome::Receipts_Missing: File_Message(" Your Receipts data files do not exist", Missing_Line2); return;
    case Report_Outcome::Receipts_Empty: {
        const char* line2 = Wait_Line2;
        // The second line depends on report and destination: the summary has this text on both,
        // the report of all receipts has it on the screen, the one-customer report has its own on
        // the screen, and the remaining cases keep Wait_Line2.
        if (id == Report_Id::Receipt_Summary || (!printer && id == Report_Id::Receipt_Details_All))
            line2 = "    Press <Enter> to continue...      ";
        else if (!printer && id == Report_Id::Receipt_Details_Customer)
            line2 = "      Press <Enter> to continue...    ";
        File_Message(" Your Receipts data files are empty.  ", line2);
        return;
    }
    case Report_Outcome::Accounts_Missing: File_Message(" Your Accounts data files do not exist", Missing_Line2); return;
    case Report_Outcome::Read_Failed:
        File_Message(Error_Line(" Could not read the data", r.Error), Wait_Line2);
        return;
    case Report_Outcome::Write_Failed:
        File_Message(Error_Line(" Printing failed", r.Error), Wait_Line2);
        return;
    default:   // the list files' problems are shown by the selection screens
        return;
    }
}

// The end message of a report run to its end (the printed receipt summary has none).
void Show_End(Report_Id id, Destination d, const ReportSelection& sel)
{
    bool printer = d == Destination::Printer;
    const std::string more = " There are no more entries in the Database ";
    switch (id) {
    case Report_Id::Expense_Summary_Year:
    case Report_Id::Expense_Summary_Month:
        if (printer) End_Message(more);
        else End_Message(Expense_Summary_End(sel, id == Report_Id::Expense_Summary_Month));
        return;
    case Report_Id::Expense_Details_All:
        End_Message(printer ? more : std::string(" There are no more expense entries in the file "));
        return;
    case Report_Id::Expense_Details_Account:
        // Find_Account_Line turns the two-character number into the start of its line in the
        // accounts list, or gives the number back when no line matches, so the message names the
        // account either way.
        if (printer) End_Message(" End of entries for account #" + Find_Account_Line(sel.Account) + " ");
        else End_Message(" End of payment entries on file for account #" + Find_Account_Line(sel.Account) + " ");
        return;
    case Report_Id::Supplier_Payments:
        if (printer) End_Message(" There are no more entries on file for " + sel.Supplier + " ", "Press <Enter> to continue... ");
        else End_Message(" End of payment entries in the file for " + sel.Supplier + " ");
        return;
    case Report_Id::Receipt_Summary:
        if (!printer) End_Message(" There are no more receipt entries in the file ");
        return;
    case Report_Id::Receipt_Details_All:
        if (printer) End_Message(more, "Press <Enter> to continue... ");
        else End_Message(" There are no more receipt entries in the file ");
        return;
    case Report_Id::Receipt_Details_Customer: End_Message(" There are no more entries for " + sel.Customer + " "); return;
    // Run_Profit_Loss shows its end message itself.
    case Report_Id::Profit_Loss: return;
    }
}

// Declared ahead because Run_Report calls it. The body stands in a reopened unnamed namespace,
// which within one source file is the same namespace.
void Run_Profit_Loss(Destination d);
}  // namespace

// Stops at the first step that fails: the asking steps just return, the checks go through give_up.
// The sink and the printout are made after the loop, so a run abandoned during the steps has no
// printout to drop.
void Run_Report(Report_Id id, Destination d)
{
    if (id == Report_Id::Profit_Loss) {
        Run_Profit_Loss(d);
        return;
    }
    bool printer = d == Destination::Printer;
    const Report_Pick& pick = Pick_Of(id);
    ReportSelection sel;
    bool standing_by = false;
    // Captures by reference, so it sees standing_by as it is at the moment of failure, not as it
    // was here. The stand-by window is closed before the problem window opens.
    auto give_up = [&](Report_Result r) {
        if (standing_by) Close_Stand_By();
        Show_Outcome(id, d, r);
    };
    for (Step step : printer ? pick.Printer_Steps : pick.Screen_Steps) {
        switch (step) {
        case Step::Clear: Console_Clear(); break;
        case Step::Month:
            if (!Select_Month(d, sel.Month)) return;
            break;
        case Step::Account:
            if (!Select_Account(d, sel.Account)) return;
            break;
        case Step::Supplier:
            if (!Select_Supplier(d, sel.Supplier)) return;
            break;
        case Step::Customer:
            if (!Select_Customer(d, sel.Customer)) return;
            break;
        case Step::Ask:
            if (!Printing_Wanted()) return;
            break;
        case Step::Range:
            if (!Enter_Date_Range(sel.Range)) return;
            break;
        case Step::Check_Accounts:
            // Only the status Missing stops the summary here; an empty accounts file goes on to
            // the writer.
            if (Probe_Data_File(Data_File_Names.Accounts, 1).Status == Query_Status::Missing) {
                give_up({Report_Outcome::Accounts_Missing, Runtime_Code::File_Not_Found});
                return;
            }
            break;
        case Step::Check_Expenses:
        case Step::Check_Receipts: {
            // The pointer to member names the file within FileNamesRec, so both checks share one
            // body. Name and record size are chosen by the same test and must stay paired.
            Report_Result r = Probe_Outcome(step == Step::Check_Expenses ? &FileNamesRec::Expenses : &FileNamesRec::Receipts,
                                            step == Step::Check_Expenses ? Expense_Size : Receipt_Size);
            if (r.Outcome != Report_Outcome::Done) {
                give_up(r);
                return;
            }
            break;
        }
        case Step::Stand_By:
            Stand_By(pick.Stand_By);
            // From here on give_up or the normal end has to call Close_Stand_By.
            standing_by = true;
            break;
        }
    }
    ReportSink sink = printer ? Printer_Sink() : Screen_Sink();
    if (printer) Begin_Printout(Report_Name(id));
    // No notice is passed, since profit and loss, the one report that takes it, has already left
    // this function.
    Report_Result r = Write_Report(id, sink, sel);
    if (r.Outcome != Report_Outcome::Done) {
        // A printout broken off half way is dropped before the problem window opens and does not
        // reach End_Printout.
        if (printer) Drop_Printout();
        give_up(r);
        return;
    }
    if (standing_by) Close_Stand_By();
    // A false from End_Printout ends the run without the end message, which would otherwise tell
    // of a finished report. For the screen the call is skipped.
    if (printer && !End_Printout()) return;
    Show_End(id, d, sel);
}

namespace {
// Receipts are summed first; the sums then go to Print_Profit_Loss or Show_Profit_Loss together
// with the same notice, so a file problem met there is also shown without ending the report.
void Run_Profit_Loss(Destination d)
{
    bool printer = d == Destination::Printer;
    if (printer && !Printing_Wanted()) return;
    Profit_Loss_Sums sums{};
    ReportSelection sel;
    // A missing or empty file is shown and counts as zero; the report goes on.
    Report_Notice notice = [d](Report_Outcome o) { Show_Outcome(Report_Id::Profit_Loss, d, {o, 0}); };
    Console_Clear();
    if (!Enter_Date_Range(sel.Range)) return;
    // Cleared before the receipts are read, so that a window for a missing or empty file stands on
    // the same clean screen as the report, not on what the range entry left behind.
    Console_Clear();
    int read_error = 0;
    // Runs before Begin_Printout, so a failed read needs just its window and has no printout to
    // drop.
    Sum_Receipts(sums, sel.Range, notice, read_error);
    if (read_error) {
        Show_Outcome(Report_Id::Profit_Loss, d, {Report_Outcome::Read_Failed, read_error});
        return;
    }
    Report_Result r;
    if (printer) {
        // Put directly on the screen and not through Stand_By, so no Close_Stand_By follows.
        Put_Text(21, 12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], "Stand by... Printing Profit/Loss report.");
        ReportSink sink = Printer_Sink();
        Begin_Printout(Report_Name(Report_Id::Profit_Loss));
        r = Print_Profit_Loss(sink, sums, sel, notice);
        // Both branches settle the printout. After a failed write r still holds the outcome for
        // the window below; a false from End_Printout leaves with neither that window nor the end
        // message.
        if (r.Outcome != Report_Outcome::Done) Drop_Printout();
        else if (!End_Printout()) return;
    } else {
        r = Show_Profit_Loss(sums, sel, notice);
    }
    if (r.Outcome != Report_Outcome::Done) {
        Show_Outcome(Report_Id::Profit_Loss, d, r);
        return;
    }
    End_Message(printer ? "      Profit/Loss Report - Printer       " : " Profit/Loss Report Screen ");
}
}  // namespace
