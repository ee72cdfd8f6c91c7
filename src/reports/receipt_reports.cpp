// The receipt reports: the summary from the month totals, the detail lists of all receipts and of
// one customer with their tax totals, and profit and loss over a date range.
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "reports/report_parts.h"
#include "reports/summary_query.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// Writes the receipt summary, the receipt detail lists, and the profit and loss report, each to
// paper or screen. The summary takes ready month totals, while the detail lists are tables of
// functions run by Write_Detail_List, with five accumulators from which net, exempt and taxable
// figures are derived at the end. Profit and loss scans the raw records of both files: the
// receipts are summed first, then the heading and receipts are written, and the expenses are
// summed before the rest follows. A missing or empty file counts as zero there, but ends the other
// reports.
const char* const Month_Labels[12] = {"January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
                                      "July      ", "August    ", "September ", "October   ", "November  ", "December  "};
}  // namespace

// The selection is unnamed because the summary takes no dates from it: it covers whatever the
// totals file holds. The months are read in full before the first line is written, so a failed
// read leaves neither paper nor screen half done.
Report_Result Write_Receipt_Summary(ReportSink& sink, const ReportSelection&)
{
    bool printer = sink.Dest == Destination::Printer;
    Receipt_Months months;
    Query_Result q = Read_Receipt_Months(Data_File_Names.Receipt_Totals, months);
    if (q.Status == Query_Status::Missing) return {Report_Outcome::Receipts_Missing, q.Error};
    if (q.Status == Query_Status::Empty) return {Report_Outcome::Receipts_Empty, 0};
    if (q.Status == Query_Status::Read_Failed) return {Report_Outcome::Read_Failed, q.Error};

    if (printer) {
        Print_Company_Heading(sink);
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, "            " + Long_Date());
        Print_Line(sink, "            Year to date receipt summary.");
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, "                          Month              total receipts");
        Print_Line(sink);
        // Counts the eight lines printed since the company heading. The addition is done as int,
        // hence the cast back to 16 bits.
        sink.LineCount = static_cast<int16_t>(sink.LineCount + 8);
    } else {
        Console_Goto(1, 2);
        Screen_Write("                          Month              total receipts\n\n");
    }
    Real48 running;
    // Months are numbered from 1 in the totals and from 0 in the labels, so a Last of 3 gives
    // January to March. Last must not go above 12, or the label index runs off the table.
    for (long m = 1; m <= months.Last; ++m) {
        const Real48& month = months.Month[m];
        Add_Into(running, month);
        // The dollar signs stand on the January row only. The fillers of the other rows have the
        // same length, so the amounts stay in line.
        bool january = m == 1;
        if (printer) {
            Print_Line(sink);
            // The running sum goes to paper only; the closing year total comes from the file's own
            // figure, not from this sum.
            Print_Line(sink, std::string(20, ' ') + Month_Labels[m - 1] + (january ? "  - - -  $" : "  - - - - ") +
                                 Money_Text(month) + (january ? "   - -  $" : "   - -   ") + Money_Text(running));
            // Each month takes two lines, the blank one and its own.
            sink.LineCount = static_cast<int16_t>(sink.LineCount + 2);
        } else {
            Screen_Write(std::string(25, ' ') + Month_Labels[m - 1] + (january ? "  - - - -$" : "  - - - - ") +
                         Money_Text(month) + "\n");
        }
    }
    if (printer) {
        Print_Line(sink);
        Print_Line(sink);
        Print_Line(sink, "                     Year to Date totals -  $" + Money_Text(months.Year));
        Print_Form_Feed(sink);
        if (!Flush_Sink(sink)) return {Report_Outcome::Write_Failed, sink.Error};
    } else {
        Screen_Write("\n\n\n                    Year to Date totals - - $" + Money_Text(months.Year) + "\n");
    }
    return {};
}

// --- Detail lists ------------------------------------------------------------------------------

namespace {
// Subscripts into Report_Totals::V, shared by Add_Receipt, which fills the slots, and Derive,
// which reads them. V needs room for at least five.
enum { GR, ST, CT, OT, EX };

bool Is_Zero(Real48 v) { return Real48_To_Double(v) == 0.0; }

// The amount includes the taxes, so it goes into the gross as it stands and the taxes are summed
// beside it.
void Add_Receipt(Report_Totals& t, const ReceiptRec& r)
{
    Add_Into(t.V[GR], r.Amount);
    Add_Into(t.V[ST], r.StateTax);
    Add_Into(t.V[CT], r.CityTax);
    Add_Into(t.V[OT], r.OtherTax);
    // A receipt counts as exempt only when all three taxes are zero. One of 50.00 without tax goes
    // into both gross and exempt; one of 107.00 with 7.00 state tax goes into gross and state tax.
    if (Is_Zero(r.StateTax) && Is_Zero(r.CityTax) && Is_Zero(r.OtherTax)) Add_Into(t.V[EX], r.Amount);
}

// The accumulators after the last record as Real48s, and the sums made from them.
struct Derived {
    // The members hide the enumerators of the same names only inside this struct. Derive is a free
    // function, so its subscripts still mean the enumerators.
    Real48 GR, ST, CT, OT, EX;
    Real48 TX, NR, TS;
};
Derived Derive(const Report_Totals& t)
{
    Derived d;
    d.GR = Total_Of(t.V[GR]);
    d.ST = Total_Of(t.V[ST]);
    d.CT = Total_Of(t.V[CT]);
    d.OT = Total_Of(t.V[OT]);
    d.EX = Total_Of(t.V[EX]);
    d.TX = Real48_Add(Real48_Add(d.ST, d.CT), d.OT);
    d.NR = Real48_Sub(d.GR, d.TX);
    d.TS = Real48_Sub(d.NR, d.EX);
    return d;
}

// A printed line: the last column is at most `most` characters of its text.
void Print_Row(std::string& line, const ReceiptRec& r, const std::string& last_column, size_t most)
{
    // With an 8-character date, 55 characters come before the last column, so a limit of 25 keeps
    // the line within 80. Amounts and numbers too long for their fields would push the rest to the
    // right.
    Append_Report_Date(line, r.Date);
    Append_Fixed(line, r.Amount, 10);
    Append_Fixed(line, r.StateTax, 8);
    Append_Fixed(line, r.CityTax, 7);
    Append_Fixed(line, r.OtherTax, 7);
    line += ' ';
    Append_Left_Padded(line, r.CheckNo, 6);
    line += ' ';
    Append_Left_Padded(line, r.InvoiceNo, 6);
    line += ' ';
    // The append stops at the end of a shorter text, and std::string::npos as the limit takes all
    // of it.
    line.append(last_column, 0, most);
}

// Places the fields by fixed columns with one free column between neighbours from the amount on:
// the amount takes 14 to 22, the state tax 24 to 29, the city tax 31 to 35. Widening one field
// means moving those after it.
std::string Screen_Row(long n, const ReceiptRec& r, const std::string& last_column)
{
    std::string line;
    Put_At(line, 1, Pad_Left_To(std::to_string(n), 4));
    Put_At(line, 6, Report_Date(r.Date));
    Put_At(line, 14, Fixed_Text(r.Amount, 9));
    Put_At(line, 24, Fixed_Text(r.StateTax, 6));
    Put_At(line, 31, Fixed_Text(r.CityTax, 5));
    Put_At(line, 37, Fixed_Text(r.OtherTax, 5));
    Put_At(line, 43, Check_Column(r.CheckNo));
    Put_At(line, 50, Check_Column(r.InvoiceNo));
    // Padding to 25 and cutting to 24 gives a field of exactly 24 characters, columns 57 to 80,
    // for short and long texts alike.
    Put_At(line, 57, Left_Part(Pad_Right_To(last_column, 25), 24));
    return line;
}

// Prints one line and leaves LineCount alone, unlike the expense lists' function of the same name,
// so the first-page headings that call it count this line themselves.
void Date_And_Page(ReportSink& s) { Print_Line(s, Long_Date() + "     Page " + std::to_string(s.PageNo)); }

// The two headings differ in their last title only: the one-customer list shows what was paid for,
// the other who paid.
const char* const Customer_Heading = "  Date     Amt.Ck   St.tax  Cy.tax  Other   Ck#   Inv#  Description";
const char* const All_Heading = "  Date     Amt.Ck   St.tax  Cy.tax  Other   Ck#   Inv#  From";

void Screen_Heading_For(ReportSink&)
{
    Console_Goto(1, 1);
    Console_Write_Line("Rec#   Date    Amt.Ck  St.tax Cy.tx Other   Ck#   Inv#  For");
}
void Screen_Heading_From(ReportSink&)
{
    Console_Goto(1, 1);
    Console_Write_Line("Rec#   Date    Amt.Ck  St.tax Cy.tx Other   Ck#   Inv#  From");
}

// The totals block of the all-receipts lists, for both destinations.
std::vector<std::string> All_Totals_Lines(const Report_Totals& t)
{
    Derived d = Derive(t);
    return {
        "    Gross       Exempt     Taxable    State    City     Other      Gross",
        "    Sales       Sales       Sales      Tax      Tax      Tax      Receipts",
        Fixed_Text(d.NR, 10) + "  " + Fixed_Text(d.EX, 10) + "  " + Fixed_Text(d.TS, 10) + "  " + Fixed_Text(d.ST, 7) +
            "  " + Fixed_Text(d.CT, 7) + "  " + Fixed_Text(d.OT, 7) + "  " + Fixed_Text(d.GR, 10),
        "",
        "    Gross Sales     - Amount received EXCLUDING State, City & Other Tax.",
        "    Exempt Sales    - Amount received for which NO taxes were collected.",
        "    Taxable Sales   - Amount received for which taxes WERE collected.",
        "    Gross Receipts  - Amount received INCLUDING State, City & Other Tax.",
    };
}

// The customer must equal the record's text exactly, including case and spaces. As the name is
// already in the heading, the rows show what the money was received for, cut to 25 characters on
// paper.
const Detail_List<ReceiptRec> One_Customer{
    &FileNamesRec::Receipts,
    [](const ReceiptRec& r, const ReportSelection& sel) { return r.ReceivedFrom == sel.Customer; }, Add_Receipt,
    [](ReportSink& s, const ReportSelection& sel) {
        Print_Line(s);
        Print_Line(s);
        Date_And_Page(s);
        Print_Line(s, "Detail of receipts from " + sel.Customer + ".");
        Print_Line(s, "From " + Range_Text(sel));
        Print_Line(s);
        Print_Line(s, Customer_Heading);
        // Seven lines, with the one from Date_And_Page included.
        s.LineCount = static_cast<int16_t>(s.LineCount + 7);
    },
    [](std::string& line, const ReceiptRec& r) { Print_Row(line, r, r.ReceivedFor, 25); },
    [](ReportSink& s) {
        Date_And_Page(s);
        Print_Line(s, Customer_Heading);
    },
    1,
    [](ReportSink& s, const Report_Totals& t, const ReportSelection&) {
        // The net figure is the gross less all three taxes, so it still contains the exempt
        // receipts shown beside it.
        Derived d = Derive(t);
        Print_Line(s);
        Print_Line(s, "   Gross     State       City       Other       Net        Exempt ");
        Print_Line(s, "  Receipts    Tax        Tax         Tax      Receipts    Receipts");
        Print_Line(s, Joined(" ", Fixed_Text(d.GR, 9), " ", Fixed_Text(d.ST, 8), "   ", Fixed_Text(d.CT, 7),
                             "     ", Fixed_Text(d.OT, 7), "    ", Fixed_Text(d.NR, 9), "   ", Fixed_Text(d.EX, 9)));
        Print_Line(s);
        Print_Line(s, "  Gross Receipts  - Amount received INCLUDING State, City & Other Taxes.");
        Print_Line(s, "  Net Receipts    - Amount received EXCLUDING State, City & Other taxes.");
        Print_Line(s, "  Exempt Receipts - Amount received for which NO taxes were collected.");
        // Counts the eight lines of the block, blank ones included.
        s.LineCount = static_cast<int16_t>(s.LineCount + 8);
    },
    Screen_Heading_For, Screen_Heading_From, 1,
    [](long n, const ReceiptRec& r) { return Screen_Row(n, r, r.ReceivedFor); },
    17, "Press <Enter> to continue... ",
    [](const Report_Totals& t, const ReportSelection&) {
        Derived d = Derive(t);
        Screen_Write("\n Gross Receipts  State Tax  City Tax  Other Tax  Net Receipts  Exempt Receipts\n");
        Screen_Write("   " + Fixed_Text(d.GR, 10) + "   " + Fixed_Text(d.ST, 9) + "   " + Fixed_Text(d.CT, 7) + "   " +
                     Fixed_Text(d.OT, 7) + "    " + Fixed_Text(d.NR, 10) + "    " + Fixed_Text(d.EX, 10) + "\n");
    },
};

// Without a selector every receipt in the date range is listed. The payer's name is printed in
// full on paper, while Screen_Row cuts it to 24 characters.
const Detail_List<ReceiptRec> All_Receipts{
    &FileNamesRec::Receipts, nullptr, Add_Receipt,
    [](ReportSink& s, const ReportSelection& sel) {
        Print_Line(s);
        Print_Line(s);
        Date_And_Page(s);
        Print_Line(s, "Detailed receipt totals from " + Range_Text(sel));
        Print_Line(s);
        Print_Line(s);
        Print_Line(s, All_Heading);
        s.LineCount = static_cast<int16_t>(s.LineCount + 7);
    },
    [](std::string& line, const ReceiptRec& r) { Print_Row(line, r, r.ReceivedFrom, std::string::npos); },
    [](ReportSink& s) {
        Date_And_Page(s);
        Print_Line(s, All_Heading);
    },
    1,
    [](ReportSink& s, const Report_Totals& t, const ReportSelection&) {
        // The totals block is not split: past 49 lines it starts a page of its own.
        if (s.LineCount > 49) {
            Print_Form_Feed(s);
            // The page number goes up before Date_And_Page, which prints it.
            ++s.PageNo;
            Date_And_Page(s);
        }
        // A blank line and the eight totals lines make nine, so a block begun at the limit of 49
        // ends at 58.
        Print_Line(s);
        for (const std::string& line : All_Totals_Lines(t)) Print_Line(s, line);
    },
    Screen_Heading_From, Screen_Heading_From, 1,
    [](long n, const ReceiptRec& r) { return Screen_Row(n, r, r.ReceivedFrom); },
    10, " Press <Enter> to continue... ",
    [](const Report_Totals& t, const ReportSelection&) {
        Screen_Write("\n");
        for (const std::string& line : All_Totals_Lines(t)) Screen_Write(line + "\n");
    },
};
}  // namespace

// sel.Customer is used only by the one-customer table; the date range applies to both.
Report_Result Write_Receipt_Details(ReportSink& sink, const ReportSelection& sel, bool one_customer)
{
    return Write_Detail_List(one_customer ? One_Customer : All_Receipts, sink, sel);
}

// --- Profit and loss ---------------------------------------------------------------------------

namespace {
// How a sum's read ended: a missing or empty file told (it counts as zero), a failed read kept.
void Note_Query(const Query_Result& q, Report_Outcome missing, Report_Outcome empty, const Report_Notice& notice,
                int& read_error)
{
    // The notice function may be empty, so it is tested before each call. read_error is written
    // only on a failed read: a missing or empty file leaves it unchanged, and the report goes on
    // with zero.
    if (q.Status == Query_Status::Missing && notice) notice(missing);
    if (q.Status == Query_Status::Empty && notice) notice(empty);
    if (q.Status == Query_Status::Read_Failed) read_error = q.Error;
}
}  // namespace

// The sums read only the date, account and amount of each record: those are all that is decoded
// of the stored bytes, and the sums run as doubles rounded as a Real48 after each addition.
void Sum_Receipts(Profit_Loss_Sums& sums, const Date_Range& range, const Report_Notice& notice, int& read_error)
{
    // The sum starts at zero and stays there when no record is read, which is what a missing or
    // empty file needs.
    double receipts = 0.0;
    std::string date;
    Query_Result q = Each_Record_Block(Data_File_Names.Receipts, Receipt_Size, [&](long, const uint8_t* bytes, long count) {
        // A block holds count records end to end, so the pointer moves by the record size and
        // stops just past the last one.
        for (const uint8_t* rec = bytes; rec < bytes + count * Receipt_Size; rec += Receipt_Size) {
            Get_Field(rec, Receipt_Layout::Date, date);
            // The date is decoded first, so a record outside the range costs no further decoding.
            if (!In_Date_Range(range, date)) continue;
            Real48 amount;
            Get_Field(rec, Receipt_Layout::Amount, amount);
            Real48_Add_Into(receipts, amount);
        }
        return true;
    });
    // Sets only the receipts; the expense fields are left for Sum_Expenses. After a failed read
    // this can be a partial sum, so the caller has to look at read_error before using it.
    sums.Receipts = Real48_From_Double(receipts);
    Note_Query(q, Report_Outcome::Receipts_Missing, Report_Outcome::Receipts_Empty, notice, read_error);
}

namespace {
// The counterpart of Sum_Receipts for the expense file: it fills the other three sums and leaves
// the receipts as they are, so both can work on one struct in turn.
void Sum_Expenses(Profit_Loss_Sums& sums, const Date_Range& range, const Report_Notice& notice, int& read_error)
{
    double gross = 0.0, deductible = 0.0, non_deductible = 0.0;
    std::string date, account;
    Query_Result q = Each_Record_Block(Data_File_Names.Expenses, Expense_Size, [&](long, const uint8_t* bytes, long count) {
        for (const uint8_t* rec = bytes; rec < bytes + count * Expense_Size; rec += Expense_Size) {
            Get_Field(rec, Expense_Layout::Date, date);
            if (!In_Date_Range(range, date)) continue;
            Get_Field(rec, Expense_Layout::Account, account);
            Real48 amount;
            Get_Field(rec, Expense_Layout::Amount, amount);
            // Each amount goes into exactly one of the two parts and also into the gross. Expenses
            // of 40.00 below the first non-deductible account and 10.00 from it upwards give
            // 40.00, 10.00 and a gross of 50.00.
            Real48_Add_Into(Account_Record_No(account) < First_Non_Deductible ? deductible : non_deductible, amount);
            Real48_Add_Into(gross, amount);
        }
        return true;
    });
    sums.Gross = Real48_From_Double(gross);
    sums.Deductible = Real48_From_Double(deductible);
    sums.Non_Deductible = Real48_From_Double(non_deductible);
    Note_Query(q, Report_Outcome::Expenses_Missing, Report_Outcome::Expenses_Empty, notice, read_error);
}

enum class Result_Kind { Profit, Loss, None };
// Compares the receipts with the deductible expenses alone; the gross and the non-deductible sums
// play no part. Receipts of 500.00 against 420.00 deductible give a profit of 80.00, even with
// 30.00 more that is not deductible. The smaller is taken from the larger, so the amount is
// positive for a loss too. When both are equal the amount is not set and must not be used.
Result_Kind Result_Of(const Profit_Loss_Sums& s, Real48& amount)
{
    double receipts = Real48_To_Double(s.Receipts), expenses = Real48_To_Double(s.Deductible);
    if (receipts > expenses) {
        amount = Real48_Sub(s.Receipts, s.Deductible);
        return Result_Kind::Profit;
    }
    if (expenses > receipts) {
        amount = Real48_Sub(s.Deductible, s.Receipts);
        return Result_Kind::Loss;
    }
    return Result_Kind::None;
}
}  // namespace

// Expects sums.Receipts to be filled already and adds the expense sums itself, midway through the
// page. The notice function can therefore be called after the heading and the receipts have gone
// to the sink.
Report_Result Print_Profit_Loss(ReportSink& sink, Profit_Loss_Sums& sums, const ReportSelection& sel,
                                const Report_Notice& notice)
{
    int read_error = 0;
    const std::string pad(14, ' ');
    Print_Company_Heading(sink);
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink, pad + Long_Date());
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink);
    sink.LineCount = static_cast<int16_t>(sink.LineCount + 5);
    Print_Line(sink, pad + "Profit/Loss report from " + Range_Text(sel));
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink, pad + "Total Receipts from sales/service        " + Fixed_Text(sums.Receipts, 9));
    sink.LineCount = static_cast<int16_t>(sink.LineCount + 5);
    Sum_Expenses(sums, sel.Range, notice, read_error);
    // The heading and receipts are already in the sink, so the page is ended and flushed before
    // the failure is returned.
    if (read_error) {
        Print_Form_Feed(sink);
        Flush_Sink(sink);
        return {Report_Outcome::Read_Failed, read_error};
    }
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink, pad + "Gross expense total       " + Fixed_Text(sums.Gross, 9));
    Print_Line(sink, pad + "Non deductible expenses   " + Fixed_Text(sums.Non_Deductible, 9));
    Print_Line(sink, "                                        -----------");
    Print_Line(sink, pad + "Net deductible expenses                  " + Fixed_Text(sums.Deductible, 9));
    Print_Line(sink);
    Print_Line(sink);
    Print_Line(sink);
    sink.LineCount = static_cast<int16_t>(sink.LineCount + 9);
    Real48 amount;
    // Equal receipts and expenses print no result line, and the amount stays unread.
    switch (Result_Of(sums, amount)) {
    case Result_Kind::Profit: Print_Line(sink, pad + "Total Profit                             " + Fixed_Text(amount, 9)); break;
    case Result_Kind::Loss:
        // The loss is marked by its brackets, since the amount itself carries no minus sign.
        Print_Line(sink, "           Total Loss                                 (" + Fixed_Text(amount, 9) + ")");
        break;
    case Result_Kind::None: break;
    }
    Print_Form_Feed(sink);
    if (!Flush_Sink(sink)) return {Report_Outcome::Write_Failed, sink.Error};
    return {};
}

// The screen counterpart of Print_Profit_Loss, with the same order of work. It needs no sink,
// because the report fits one screen and its lines stand at fixed positions.
Report_Result Show_Profit_Loss(Profit_Loss_Sums& sums, const ReportSelection& sel, const Report_Notice& notice)
{
    int read_error = 0;
    Console_Goto(16, 2);
    Screen_Write("Profit/Loss report from " + Report_Date(sel.Range.Start) + " thru " + Report_Date(sel.Range.End) + "\n");
    Console_Goto(14, 7);
    Screen_Write("Total Receipts from sales/service        " + Fixed_Text(sums.Receipts, 9) + "\n");
    Sum_Expenses(sums, sel.Range, notice, read_error);
    // The title and the receipts stay on the screen when the expenses cannot be read; nothing
    // below them is drawn.
    if (read_error) return {Report_Outcome::Read_Failed, read_error};
    Console_Goto(14, 10);
    Screen_Write("Gross expense total       " + Fixed_Text(sums.Gross, 9) + "\n");
    Console_Goto(14, 11);
    Screen_Write("Non deductible expenses   " + Fixed_Text(sums.Non_Deductible, 9) + "\n");
    Console_Goto(40, 12);
    Screen_Write("-----------\n");
    Console_Goto(14, 13);
    Screen_Write("Net deductible expenses                  " + Fixed_Text(sums.Deductible, 9) + "\n");
    Real48 amount;
    Result_Kind kind = Result_Of(sums, amount);
    // The cursor moves down only when there is a result to write; otherwise it stays below the net
    // expenses.
    if (kind != Result_Kind::None) Console_Goto(14, 16);
    if (kind == Result_Kind::Profit) Screen_Write("Total Profit                             " + Fixed_Text(amount, 9) + "\n");
    if (kind == Result_Kind::Loss) Screen_Write("Total Loss                              (" + Fixed_Text(amount, 9) + ")\n");
    return {};
}

// Reads the receipts before choosing the destination, so a failure there returns with nothing
// printed. Missing or empty files do not stop the report: the notice function, if given, is told
// once for the receipts and once for the expenses, and the sums concerned are zero.
Report_Result Write_Profit_Loss(ReportSink& sink, const ReportSelection& sel, const Report_Notice& notice)
{
    Profit_Loss_Sums sums{};
    int read_error = 0;
    // The screen is cleared before the receipts are read: a window for a missing or empty file
    // stands on the clean screen of the report.
    if (sink.Dest != Destination::Printer) Console_Clear();
    Sum_Receipts(sums, sel.Range, notice, read_error);
    if (read_error) return {Report_Outcome::Read_Failed, read_error};
    if (sink.Dest == Destination::Printer) return Print_Profit_Loss(sink, sums, sel, notice);
    return Show_Profit_Loss(sums, sel, notice);
}
