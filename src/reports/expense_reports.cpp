// The expense reports: the summaries from the totals files, and the detail lists of all accounts,
// one account and one supplier from the expense records.
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "reports/report_parts.h"
#include "reports/selection.h"
#include "reports/summary_query.h"
#include "ui/dates.h"
#include "core/text.h"

namespace {
// --- Summaries ---------------------------------------------------------------------------------

struct Account_Lines {
    std::vector<std::string> Lines;   // entry k is Lines[k - 1], cut to 25 characters
    int Highest = 0;                  // the largest account number on the list
};

// False when the list file cannot be read. The highest number is taken from the uncut lines, while
// the lines kept for display are cut.
bool Load_Account_Lines(Account_Lines& list)
{
    std::vector<std::string> lines;
    if (!Read_List_File(Data_File_Names.Accounts, lines)) return false;
    for (const std::string& line : lines) list.Lines.push_back(Left_Part(line, 25));
    list.Highest = Highest_Account(lines);
    return true;
}

// The first of entries 1 to 99 whose number is n; null when none is.
const std::string* Line_Of(const Account_Lines& list, int n)
{
    // A list of 120 lines is searched only up to entry 99; a shorter list is searched to its end.
    // The number is read from an entry's first two characters, and when two entries carry the same
    // number the earlier one wins.
    size_t searched = list.Lines.size() < 99 ? list.Lines.size() : 99;
    for (size_t k = 0; k < searched; ++k)
        if (Text_To_Int(Left_Part(list.Lines[k], 2)) == n) return &list.Lines[k];
    return nullptr;
}
}  // namespace

// Writes the summary from a totals file: one month's file when month is set, otherwise the year's.
// The account list is loaded first because it gives both the text of each row and the highest
// number handed to Sum_Account_Totals. The totals then arrive one account at a time through the
// show callback, and the three sums are written once all accounts are through.
Report_Result Write_Expense_Summary(ReportSink& sink, const ReportSelection& sel, bool month)
{
    bool printer = sink.Dest == Destination::Printer;
    std::string month_name = month ? Selected_Month_Name(sel.Month) : std::string();
    Account_Lines list;
    if (!Load_Account_Lines(list)) return {Report_Outcome::Accounts_Missing, Runtime_Code::File_Not_Found};

    auto heading = [](ReportSink&) {
        Console_Write_Line(std::string("Account#                     total         ") + "Account #                    total");
    };
    if (!printer) {
        sink.Screen_Heading = heading;
        sink.Page_Prompt = "Press <Enter> to continue... ";
        Screen_Start(sink, 1);
    }

    // A month without a name gives an empty file name, which the next test reports as missing
    // expenses instead of trying to open it.
    std::string file = month ? (month_name.empty() ? std::string() : Month_File_Name(Text_To_Int(sel.Month)))
                             : Data_File_Names.Expense_Totals;
    if (file.empty()) return {Report_Outcome::Expenses_Missing, Runtime_Code::File_Not_Found};
    // The printer heading waits until this probe has passed, so a missing or empty totals file
    // puts nothing on paper.
    Query_Result probe = Probe_Data_File(file, Total_Size);
    if (probe.Status == Query_Status::Missing) return {Report_Outcome::Expenses_Missing, probe.Error};
    if (probe.Status == Query_Status::Empty) return {Report_Outcome::Expenses_Empty, 0};

    if (printer) {
        Print_Company_Heading(sink);
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, Long_Date());
        Print_Line(sink, month ? "Expense summary for month of " + month_name + "." : "Expense summary for year to date.");
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, std::string("Account #                      total     ") + "Account #                      total");
        sink.LineCount = static_cast<int16_t>(sink.LineCount + 8);
    }

    // Accounts are shown two to a row, left column first; one missing from the list is summed only.
    bool left = true;
    // The side changes only after an account has been shown, so a number without a list line
    // leaves no hole. With accounts 1, 2 and 4 on the list, 1 stands left, 2 right and 4 left on
    // the next row.
    auto show = [&](int n, Real48 total) {
        const std::string* line = Line_Of(list, n);
        if (!line) return;
        if (printer) {
            // The left half leaves the printed line open and the right half ends it, so LineCount
            // goes up once for each pair. The dollar sign goes to account 1 on the left and
            // account 2 on the right; other amounts get a space of the same width.
            if (left) Print_Text(sink, Pad_Right_To(*line, 25) + (n == 1 ? "$" : " ") + Money_Text(total));
            else Print_Line(sink, "   " + Pad_Right_To(*line, 25) + (n == 2 ? "$" : " ") + Money_Text(total));
            if (!left) ++sink.LineCount;
        } else {
            Console_Goto(left ? 1 : 44, sink.Row);
            Console_Write(*line);
            Console_Goto(left ? 26 : 69, sink.Row);
            Console_Write(Fixed_Text(total, 9));
            // Both halves are placed on the same sink.Row, so the row may be closed only after the
            // right half is written.
            if (!left) {
                Console_Write_Line();
                Screen_Row_Done(sink);
            }
        }
        left = !left;
    };
    Expense_Sums t;
    Query_Result q = Sum_Account_Totals(file, list.Highest, t, show);
    // The file can still vanish or fail between the probe and this read, so the status is tested
    // again.
    if (q.Status == Query_Status::Missing) return {Report_Outcome::Expenses_Missing, q.Error};
    if (q.Status == Query_Status::Read_Failed) return {Report_Outcome::Read_Failed, q.Error};

    if (printer) {
        // After an odd number of accounts the last row is still open, and the first of these calls
        // ends it. With three accounts shown, only the second call gives a blank line.
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, "                Total of all Expenses : $" + Money_Text(t.All));
        Print_Line(sink, " Total of all non-deductible expenses :  " + Money_Text(t.Non_Deductible));
        Print_Line(sink, "                                        ------------");
        Print_Line(sink, "     Total of all deductible expenses : $" + Money_Text(t.Deductible));
        Print_Form_Feed(sink);
        if (!Flush_Sink(sink)) return {Report_Outcome::Write_Failed, sink.Error};
        return {};
    }
    Screen_Totals_Break(sink, 11, "Press <Enter> for totals... ");
    Screen_Write("\n\n");
    Screen_Write(month ? "  Expenses for the month of " + month_name : std::string("          Year to Date totals"));
    Screen_Write("\n\n");
    Screen_Write("               Total of all expenses : $" + Money_Text(t.All) + "\n");
    Screen_Write("Total of all non-deductible expenses :  " + Money_Text(t.Non_Deductible) + "\n");
    Screen_Write("                                       -------------\n");
    Screen_Write("    Total of all deductible expenses : $" + Money_Text(t.Deductible));
    return {};
}

// The year-to-date text does not use sel.Range: it runs from the start of the default range to
// Today_Text, whatever dates the selection holds. The month text takes only the name from the
// selection.
std::string Expense_Summary_End(const ReportSelection& sel, bool month)
{
    if (month) return " End of expense entries on file for " + Selected_Month_Name(sel.Month) + " ";
    return " End of expense entries from " + Report_Date(Default_Date_Range().Start) + " thru " + Today_Text + " ";
}

// --- Detail lists ------------------------------------------------------------------------------

namespace {
// The first printed page of all three lists has the wide heading. On continuation pages the
// all-accounts list keeps it, while the one-account and one-supplier lists change to the narrow
// one.
const char* const Wide_Heading = "  Date   Acc#   Ck#   Amount   Paid to                    Description";
const char* const Narrow_Heading = "  Date  Acc#  Ck#  Amount   Paid to                   Description";

// Expenses need a single sum, so only the first accumulator is used, and the totals functions of
// these lists read the same one.
void Add_Amount(Report_Totals& t, const ExpenseRec& r) { Add_Into(t.V[0], r.Amount); }

// A printed line; the one-account list has a wider amount and no space before it.
void Print_Row(std::string& line, const ExpenseRec& r, bool wide_amount)
{
    Append_Report_Date(line, r.Date);
    line += "  ";
    line += r.Account;
    line += ' ';
    Append_Left_Padded(line, r.CheckNo, 6);
    // The space and the 9-character amount take as much room as the 10-character amount alone.
    // With an 8-character date and a 2-character account, 8 + 2 + 2 + 1 + 6 + 10 + 2 = 31
    // characters come before the payee, which starts in column 32 either way.
    if (!wide_amount) line += ' ';
    Append_Fixed(line, r.Amount, wide_amount ? 10 : 9);
    line += "  ";
    Append_Right_Padded(line, r.PaidTo, 25);
    line += "  ";
    // The append stops at the end of a shorter description, so no length test is needed.
    line.append(r.Description, 0, 20);
}

// Builds the row by fixed columns rather than by appending, so a short field does not shift those
// after it. n is the record number handed over by the reader, not a count of the rows shown.
std::string Screen_Row(long n, const ExpenseRec& r, bool wide_amount)
{
    std::string line;
    Put_At(line, 1, Pad_Left_To(std::to_string(n), 4));
    Put_At(line, 6, Report_Date(r.Date));
    Put_At(line, 15, r.Account);
    Put_At(line, 18, Check_Column(r.CheckNo));
    // Both widths end in the same column: 24 + 10 - 1 and 25 + 9 - 1 are both 33.
    if (wide_amount) Put_At(line, 24, Fixed_Text(r.Amount, 10));
    else Put_At(line, 25, Fixed_Text(r.Amount, 9));
    Put_At(line, 35, r.PaidTo);
    // Twenty characters from column 61 end in column 80, the last of an 80-column row.
    Put_At(line, 61, Left_Part(r.Description, 20));
    return line;
}

void Page_Number(ReportSink& s) { Print_Line(s, "Page " + std::to_string(s.PageNo)); }

// Counts its own three lines in LineCount, so a heading that calls it must not add them again.
void Date_And_Page(ReportSink& s)
{
    Print_Line(s);
    Print_Line(s);
    Print_Line(s, Long_Date() + "       Page " + std::to_string(s.PageNo));
    s.LineCount = static_cast<int16_t>(s.LineCount + 3);
}

// The vendor title starts in column 35 and the description in column 61, where Screen_Row puts
// those fields; moving one means moving the other.
void Expense_Screen_Heading(ReportSink&)
{
    Console_Goto(1, 1);
    Console_Write(std::string("Rec#   Date  Acc#  Ck#   Amount   ") + "Vendor                    Description");
}

void Supplier_Screen_Heading(ReportSink&)
{
    Console_Goto(1, 1);
    Console_Write(std::string("Rec#   Date  Acc#  Ck#   Amount   ") + "Supplier                  Description");
}

// The entries are matched to the members of Detail_List by position, so their order matters. The
// null selector takes every record of the date range. The printed totals function is empty but has
// to be there, because Write_Detail_List calls it without a test; the combined total is shown on
// the screen only.
const Detail_List<ExpenseRec> All_Accounts{
    &FileNamesRec::Expenses, nullptr, Add_Amount,
    [](ReportSink& s, const ReportSelection& sel) {
        Date_And_Page(s);
        Print_Line(s, "Detail of expenses from " + Range_Text(sel));
        Print_Line(s);
        Print_Line(s);
        Print_Line(s, Wide_Heading);
        s.LineCount = static_cast<int16_t>(s.LineCount + 5);
    },
    [](std::string& line, const ExpenseRec& r) { Print_Row(line, r, false); },
    [](ReportSink& s) {
        Page_Number(s);
        Print_Line(s, Wide_Heading);
    },
    3,
    [](ReportSink&, const Report_Totals&, const ReportSelection&) {},
    Expense_Screen_Heading, Expense_Screen_Heading, 0,
    [](long n, const ExpenseRec& r) { return Screen_Row(n, r, false); },
    17, " Press <Enter> for totals... ",
    [](const Report_Totals& t, const ReportSelection&) {
        Screen_Write("\n         Total for all expenses combined       $ " + Money_Text(Total_Of(t.V[0])));
    },
};

// Accounts are compared as text, so "1" and "01" would be different accounts. The row has the wide
// amount on paper and on the screen, and the total is written to both.
const Detail_List<ExpenseRec> One_Account{
    &FileNamesRec::Expenses,
    [](const ExpenseRec& r, const ReportSelection& sel) { return r.Account == sel.Account; }, Add_Amount,
    [](ReportSink& s, const ReportSelection& sel) {
        Date_And_Page(s);
        Print_Line(s, "Detail of expenses for account number " + Find_Account_Line(sel.Account) + ".");
        Print_Line(s, "Dates " + Range_Text(sel));
        Print_Line(s);
        Print_Line(s);
        Print_Line(s, Wide_Heading);
        s.LineCount = static_cast<int16_t>(s.LineCount + 6);
    },
    [](std::string& line, const ExpenseRec& r) { Print_Row(line, r, true); },
    [](ReportSink& s) {
        Page_Number(s);
        Print_Line(s, Narrow_Heading);
    },
    3,
    [](ReportSink& s, const Report_Totals& t, const ReportSelection& sel) {
        Print_Line(s);
        Print_Line(s, "Total payments for account #" + Find_Account_Line(sel.Account) + ":  $" + Money_Text(Total_Of(t.V[0])));
    },
    Expense_Screen_Heading, Expense_Screen_Heading, 0,
    [](long n, const ExpenseRec& r) { return Screen_Row(n, r, true); },
    17, " Press <Enter> for totals... ",
    [](const Report_Totals& t, const ReportSelection& sel) {
        Screen_Write("\nTotal of payments for account #" + Find_Account_Line(sel.Account) + "    $" + Money_Text(Total_Of(t.V[0])) +
                     "\n");
    },
};

// The payee must equal the chosen supplier exactly: a different spelling, case or trailing space
// leaves the payment out of both rows and total. The paper row has the narrow amount and the
// screen row the wide one, with its right edge in the same column.
const Detail_List<ExpenseRec> One_Supplier{
    &FileNamesRec::Expenses,
    [](const ExpenseRec& r, const ReportSelection& sel) { return r.PaidTo == sel.Supplier; }, Add_Amount,
    [](ReportSink& s, const ReportSelection& sel) {
        Date_And_Page(s);
        Print_Line(s, "Detail of payments made to " + sel.Supplier + ".");
        Print_Line(s, "From " + Range_Text(sel));
        Print_Line(s);
        Print_Line(s, Wide_Heading);
        s.LineCount = static_cast<int16_t>(s.LineCount + 4);
    },
    [](std::string& line, const ExpenseRec& r) { Print_Row(line, r, false); },
    [](ReportSink& s) {
        Page_Number(s);
        Print_Line(s, Narrow_Heading);
    },
    3,
    [](ReportSink& s, const Report_Totals& t, const ReportSelection& sel) {
        Print_Line(s);
        Print_Line(s, "      $ " + Fixed_Text(Total_Of(t.V[0]), 9) + " in total payments made to " + sel.Supplier);
        // Counts the blank line and the total line just printed.
        s.LineCount = static_cast<int16_t>(s.LineCount + 2);
    },
    Supplier_Screen_Heading, Supplier_Screen_Heading, 0,
    [](long n, const ExpenseRec& r) { return Screen_Row(n, r, true); },
    17, " Press <Enter> to continue... ",
    [](const Report_Totals& t, const ReportSelection& sel) {
        Screen_Write("\n Total of payments made to " + sel.Supplier + "     $" + Money_Text(Total_Of(t.V[0])) + " \n");
    },
};
}  // namespace

// Both tables have the same type, so one call serves either. sel.Account matters only when
// one_account is set.
Report_Result Write_Expense_Details(ReportSink& sink, const ReportSelection& sel, bool one_account)
{
    return Write_Detail_List(one_account ? One_Account : All_Accounts, sink, sel);
}

// sel.Supplier must be filled in beforehand, since it is both the selector and part of the heading
// and total.
Report_Result Write_Supplier_Payments(ReportSink& sink, const ReportSelection& sel)
{
    return Write_Detail_List(One_Supplier, sink, sel);
}
