// The unreconciled records report.
#include "reports/unreconciled.h"

#include <algorithm>
#include <unordered_set>

#include "core/dates.h"

namespace {
// A report line held back until all are sorted; Cents carries its sign so the total is a plain
// sum.
struct Open_Item {
    std::string Date;      // stored
    const char* Kind;
    long Record;           // from 0
    std::string Number;
    std::string Name;
    int64_t Cents;         // money in positive, money out negative
};

// Sums stay in whole cents and become a double only here, for printing.
std::string Amount_Text(int64_t cents) { return Money_Text(static_cast<double>(cents) / 100.0); }

void Total_Line(ReportSink& sink, const std::string& label, int64_t cents)
{
    std::string line;
    Put_At(line, 3, label);
    Put_At(line, 67, Amount_Text(cents));
    Print_Detail(sink, line);
}
}  // namespace

void Write_Unreconciled(ReportSink& sink, const std::vector<ExpenseRec>& expenses, const std::vector<ReceiptRec>& receipts,
                        const std::vector<Bank_Link>& links, const std::string& to_stored)
{
    // Two sets, because expense 5 and receipt 5 are different records; the numbers are compared
    // with the loop index, from 0.
    std::unordered_set<long> linked_out, linked_in;
    for (const Bank_Link& l : links) (l.Kind == Record_Kind::Expense ? linked_out : linked_in).insert(l.Record);

    std::vector<Open_Item> items;
    int64_t balance = 0;
    auto counts = [&](const std::string& stored, const std::string& name) {
        return name != Deleted_Record_Name && (to_stored.empty() || Compare_Stored_Dates(stored, to_stored) <= 0);
    };
    for (size_t i = 0; i < expenses.size(); ++i) {
        const ExpenseRec& e = expenses[i];
        int64_t cents = 0;
        // A record whose amount gives no cents is left out of the balance as well as the list, so
        // the totals still agree with each other.
        if (!counts(e.Date, e.PaidTo) || !Cents_Of(e.Amount, cents)) continue;
        balance -= cents;
        if (!linked_out.count(static_cast<long>(i)))
            items.push_back({e.Date, "Expense", static_cast<long>(i), e.CheckNo, e.PaidTo, -cents});
    }
    for (size_t i = 0; i < receipts.size(); ++i) {
        const ReceiptRec& r = receipts[i];
        int64_t cents = 0;
        if (!counts(r.Date, r.ReceivedFrom) || !Cents_Of(r.Amount, cents)) continue;
        balance += cents;
        if (!linked_in.count(static_cast<long>(i)))
            items.push_back({r.Date, "Receipt", static_cast<long>(i), r.CheckNo, r.ReceivedFrom, cents});
    }
    // Stable, so records of one day keep expenses before receipts, each in file order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Open_Item& a, const Open_Item& b) { return Compare_Stored_Dates(a.Date, b.Date) < 0; });

    // The date is captured by value because the sink keeps this function as its Continuation, and
    // the sink belongs to the caller.
    auto heading = [to_stored](ReportSink& s) {
        std::string title = "Records not yet on the bank statement";
        if (!to_stored.empty()) title += " to " + Report_Date(to_stored);
        Print_Line(s, Centred_Heading_Line(title, false));
        Print_Line(s);
        Print_Line(s, "  Date      Kind     Record  Check   Name                              Amount");
        Print_Line(s);
    };
    Print_Company_Heading(sink);
    heading(sink);
    // The 4 here and in Count_After_Break is the number of lines heading prints; a line added to
    // heading must change both.
    sink.LineCount = static_cast<int16_t>(sink.LineCount + 4);
    sink.Continuation = heading;
    sink.Count_After_Break = 4;

    int64_t open = 0;
    for (const Open_Item& item : items) {
        std::string line;
        Put_At(line, 3, Report_Date(item.Date));
        Put_At(line, 13, item.Kind);
        // Records are numbered from 1 on paper, so index 0 prints as 1.
        Put_At(line, 22, Pad_Left_To(std::to_string(item.Record + 1), 6));
        Put_At(line, 30, item.Number == "0" ? "cash" : item.Number);
        Put_At(line, 38, item.Name);
        Put_At(line, 67, Amount_Text(item.Cents));
        Print_Detail(sink, line);
        open += item.Cents;
    }
    if (items.empty()) {
        std::string line;
        Put_At(line, 3, "Every record to this date is linked to a bank line.");
        Print_Detail(sink, line);
    }
    Print_Detail(sink, "");
    Total_Line(sink, std::to_string(items.size()) + (items.size() == 1 ? " record" : " records") + " not yet on the statement", open);
    Total_Line(sink, "Book balance (receipts less expenses)", balance);
    // Subtracting the signed total leaves the linked records only. With receipts of 500.00 and
    // expenses of 200.00, of which 50.00 is not linked, the balance is 300.00, open is -50.00 and
    // this line shows 350.00.
    Total_Line(sink, "Book balance less the records not yet on the statement", balance - open);
    Print_Form_Feed(sink);
    Flush_Sink(sink);
}
