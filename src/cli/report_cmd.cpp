// Running a report of the Reports menus, or a printed list, without asking anything.
#include "cli/report_cmd.h"

#include <vector>

#include "cli/books.h"
#include "data/bank_files.h"
#include "data/datafiles.h"
#include "data/query.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host.h"
#include "reports/printed_lists.h"
#include "reports/reports.h"
#include "reports/selection.h"
#include "reports/unreconciled.h"
#include "core/text.h"

namespace {
// What a report asks for before it prints.
enum Asks : unsigned { None = 0, Range = 1, Month = 2, Account = 4, Supplier = 8, Customer = 16 };

// Tells which of a row's two ids counts: Id for Write_Report, List for Write_Printed_List.
enum class Report_Kind { Report, List };

// One row of the table behind the names. The id that Kind does not select is filler and is not
// read, so it must not be used without looking at Kind first.
struct Named_Report {
    const char* Name;
    const char* What;
    Report_Kind Kind;
    Report_Id Id;
    Printed_List_Id List;
    // The Asks bits added together, for example Account | Range is 4 + 1 = 5. Selection_For
    // refuses or demands options by testing these bits.
    unsigned Asks;
};

// The table is built once and lives to the end of the program, so Printed_Report can keep a
// pointer to a row. Its order is the order in which Report_Names_Text lists the names.
const std::vector<Named_Report>& Named_Reports()
{
    using K = Report_Kind;
    using R = Report_Id;
    const Printed_List_Id no_list = Printed_List_Id::Accounts;
    static const std::vector<Named_Report> reports = {
        {"expense-summary", "Expense summary - year to date", K::Report, R::Expense_Summary_Year, no_list, None},
        {"expense-summary-month", "Expense summary - select month (--month MM)", K::Report, R::Expense_Summary_Month,
         no_list, Month},
        {"expense-details", "Expense details - all accounts [--from --to]", K::Report, R::Expense_Details_All, no_list,
         Range},
        {"expense-details-account", "Expense details - select account (--account NN) [--from --to]", K::Report,
         R::Expense_Details_Account, no_list, Account | Range},
        {"supplier-payments", "Expense details - select supplier (--supplier NAME) [--from --to]", K::Report,
         R::Supplier_Payments, no_list, Supplier | Range},
        {"receipt-summary", "Receipt summary - year to date", K::Report, R::Receipt_Summary, no_list, None},
        {"receipt-details", "Receipt details - all receipts [--from --to]", K::Report, R::Receipt_Details_All, no_list,
         Range},
        {"receipt-details-customer", "Receipt details - select customer (--customer NAME) [--from --to]", K::Report,
         R::Receipt_Details_Customer, no_list, Customer | Range},
        {"profit-loss", "Profit/Loss - for any date [--from --to]", K::Report, R::Profit_Loss, no_list, Range},
        {"account-list", "Account numbers and names (printed list)", K::List, R::Expense_Summary_Year,
         Printed_List_Id::Accounts, None},
        {"supplier-list", "Frequent suppliers (printed list)", K::List, R::Expense_Summary_Year,
         Printed_List_Id::Suppliers, None},
        {"customer-list", "Frequent customers (printed list)", K::List, R::Expense_Summary_Year,
         Printed_List_Id::Customers, None},
    };
    return reports;
}

// Does not return, so the code after a failed check can count on a checked value.
[[noreturn]] void Usage(const std::string& what)
{
    throw Cli_Failure{Cli_Status::Usage, what + " (ledgerly report --list names the reports)"};
}

[[noreturn]] void Bad_File(const std::string& file, const std::string& what)
{
    throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(file) + ": " + what};
}

// A file the report could not open: missing, or there but not readable (access denied, a folder),
// as check and export tell them apart.
[[noreturn]] void Unusable_File(const std::string& file)
{
    RecFile f;
    int code = Rec_Try_Open(f, file, 1);
    // A code of 0 means the file opened at this second try, so there is no error to quote and it
    // is told as missing too.
    if (code == 0 || code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found)
        Bad_File(file, "missing data file");
    Bad_File(file, "cannot be read: " + Error_Text(code));
}

bool All_Digits(const std::string& text)
{
    // Empty text has to be refused here, since the loop below would find nothing wrong with it.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// MM/DD/YY (or MMDDYY) as the stored YYMMDD; it must name a day.
std::string Stored_Option_Date(const std::string& option, const std::string& text)
{
    std::string digits;
    // Slashes are dropped wherever they stand, so 03/15/25 and 031525 both become 031525.
    // Stored_Date is asked only when exactly six characters are left; 3/5/25 leaves four and is
    // not passed to it.
    for (char c : text)
        if (c != '/') digits += c;
    std::string stored = digits.size() == 6 ? Stored_Date(digits) : "";
    Calendar_Date date;
    if (!Parse_Stored_Date(stored, date)) Usage(option + " " + text + " is not a date (MM/DD/YY)");
    return stored;
}

// A number of one or two digits, from low to high, as two digits.
std::string Two_Digit_Option(const std::string& option, const std::string& text, int low, int high)
{
    // The digits and the length are checked before the number is, so the conversion sees one or
    // two digits and nothing else. For a month, 7 comes back as 07, 13 fails the range and 007
    // fails the length.
    if (!All_Digits(text) || text.size() > 2 || Text_To_Int(text) < low || Text_To_Int(text) > high)
        Usage(option + " " + text + " is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return text.size() == 1 ? "0" + text : text;
}

// A name as the selection field takes it: letters in capitals, at most 25 characters.
std::string Name_Option(const std::string& utf8) { return Left_Part(Upper_Text(Cp437(utf8)), 25); }

// The list a selection is made from must exist and hold names, as the selection screen demands.
void Need_List(const std::string& file)
{
    // Each of the three bad states throws with its own words; returning at all means the list can
    // be used.
    Query_Result q = Probe_Data_File(file, 1);
    if (q.Status == Query_Status::Missing) Unusable_File(file);
    if (q.Status == Query_Status::Empty) Bad_File(file, "the list is empty");
    if (q.Status == Query_Status::Read_Failed) Bad_File(file, "cannot be read: " + Error_Text(q.Error));
}

// Turns the options into a selection in a fixed order: options the report does not take, options
// it lacks, the text of each option, and last the list files. A mistake in the command is thus
// told as Usage before Need_List can report a fault in the data.
ReportSelection Selection_For(const Named_Report& r, const Report_Options& o)
{
    // Profit-loss asks for Range (1), so a --month (2) gives 1 & 2 = 0 and is refused instead of
    // being quietly ignored.
    auto refuse = [&](const std::optional<std::string>& given, unsigned ask, const char* option) {
        if (given && !(r.Asks & ask)) Usage(std::string("report ") + r.Name + " takes no " + option);
    };
    refuse(o.From, Range, "--from");
    refuse(o.To, Range, "--to");
    refuse(o.Month, Month, "--month");
    refuse(o.Account, Account, "--account");
    refuse(o.Supplier, Supplier, "--supplier");
    refuse(o.Customer, Customer, "--customer");
    auto need = [&](const std::optional<std::string>& given, unsigned ask, const char* what) {
        if (!given && (r.Asks & ask)) Usage(std::string("report ") + r.Name + " needs " + what);
    };
    // Range has no line here: an end that is not given keeps its default, so a report with a date
    // window can run without --from and --to.
    need(o.Month, Month, "--month MM");
    need(o.Account, Account, "--account NN");
    need(o.Supplier, Supplier, "--supplier NAME");
    need(o.Customer, Customer, "--customer NAME");

    ReportSelection sel;
    // The date window's own defaults for whichever end is not given.
    sel.Range = Default_Date_Range();
    // Each end is replaced by itself, so --from alone leaves the default end in place.
    if (o.From) sel.Range.Start = Stored_Option_Date("--from", *o.From);
    if (o.To) sel.Range.End = Stored_Option_Date("--to", *o.To);
    if (o.Month) sel.Month = Two_Digit_Option("--month", *o.Month, 1, 12);
    if (o.Account) sel.Account = Two_Digit_Option("--account", *o.Account, 0, 99);
    if (o.Supplier) sel.Supplier = Name_Option(*o.Supplier);
    if (o.Customer) sel.Customer = Name_Option(*o.Customer);
    // Just the list that the report selects from is examined; a report without such a selection
    // does not fail here over a list it does not need.
    if (r.Asks & Account) Need_List(Data_File_Names.Accounts);
    if (r.Asks & Supplier) Need_List(Data_File_Names.Suppliers);
    if (r.Asks & Customer) Need_List(Data_File_Names.Customers);
    return sel;
}

// The file a report could not use, by its outcome.
[[noreturn]] void Report_Failed(const Named_Report& r, const ReportSelection& sel, Report_Result result)
{
    const FileNamesRec& n = Data_File_Names;
    // An outcome says only expenses or receipts, so the file meant is worked out from the report.
    // The two year summaries read the totals files and the month summary reads that month's file:
    // a Month of 03 gives Month_File_Name(3).
    std::string expenses = n.Expenses, receipts = n.Receipts;
    if (r.Id == Report_Id::Expense_Summary_Year) expenses = n.Expense_Totals;
    if (r.Id == Report_Id::Expense_Summary_Month) expenses = Month_File_Name(Text_To_Int(sel.Month));
    if (r.Id == Report_Id::Receipt_Summary) receipts = n.Receipt_Totals;
    const char* empty = "holds no records, so the report prints nothing";
    switch (result.Outcome) {
    // Done leaves the switch for the throw at the end, which this function needs because it must
    // not return. The other cases have no break because each of them throws.
    case Report_Outcome::Done: break;
    case Report_Outcome::Expenses_Missing: Unusable_File(expenses);
    case Report_Outcome::Expenses_Empty: Bad_File(expenses, empty);
    case Report_Outcome::Receipts_Missing: Unusable_File(receipts);
    case Report_Outcome::Receipts_Empty: Bad_File(receipts, empty);
    case Report_Outcome::Accounts_Missing: Unusable_File(n.Accounts);
    case Report_Outcome::Accounts_Empty: Bad_File(n.Accounts, "the list is empty");
    case Report_Outcome::Suppliers_Missing: Unusable_File(n.Suppliers);
    case Report_Outcome::Suppliers_Empty: Bad_File(n.Suppliers, "the list is empty");
    case Report_Outcome::Customers_Missing: Unusable_File(n.Customers);
    case Report_Outcome::Customers_Empty: Bad_File(n.Customers, "the list is empty");
    case Report_Outcome::Read_Failed:
        throw Cli_Failure{Cli_Status::Bad_Data, "a data file of the report could not be read: " + Error_Text(result.Error)};
    case Report_Outcome::Write_Failed:
        // A failed write is the fault of the output and not of the books, hence a status of its
        // own.
        throw Cli_Failure{Cli_Status::Output_Failed, "the report could not be written: " + Error_Text(result.Error)};
    }
    throw Cli_Failure{Cli_Status::Bad_Data, "the report could not be made"};
}

// The records no bank line is linked to: its own selection (--to only) and its own files.
std::string Unreconciled_Report(const Report_Options& o)
{
    // This report has no row in the table, so Selection_For does not see its options and they are
    // checked here.
    if (o.From || o.Month || o.Account || o.Supplier || o.Customer) Usage("report unreconciled takes only --to");
    std::string to = o.To ? Stored_Option_Date("--to", *o.To) : "";
    std::vector<ExpenseRec> expenses = Load_Expenses();
    std::vector<ReceiptRec> receipts = Load_Receipts();
    Bank_State state = Load_Bank_State();
    // The whole report is gathered in memory first, so the writer gets it as one piece and gets
    // nothing if loading a file throws.
    std::string bytes;
    ReportSink sink = Printer_Sink(String_Writer(bytes));
    Write_Unreconciled(sink, expenses, receipts, state.Links, to);
    return bytes;
}
}  // namespace

std::string Report_Names_Text()
{
    std::string out;
    // The longest name, receipt-details-customer, has 24 characters, so a width of 26 keeps at
    // least two spaces before the description. A longer name needs a wider column here and in
    // Year_Report_Names_Text.
    for (const Named_Report& r : Named_Reports()) out += Pad_Right(r.Name, 26, ' ') + r.What + "\n";
    // Added by hand because it is not in the table; Printed_Report likewise catches the name
    // before it searches the table.
    out += Pad_Right("unreconciled", 26, ' ') + "Records no bank line is linked to [--to]\n";
    return out;
}

// Finds the report, checks its selection, then lets the report write through a printer sink into
// writer. A failure of the report itself is thrown only after Write_Report returns, so writer may
// already have been given bytes by then; a caller that must not show half a report has to hold
// them back.
void Printed_Report(const std::string& name, const Report_Options& options, const Byte_Writer& writer,
                    std::vector<std::string>& notes)
{
    if (name == "unreconciled") {
        writer(Unreconciled_Report(options));
        return;
    }
    const Named_Report* found = nullptr;
    for (const Named_Report& r : Named_Reports())
        if (name == r.Name) found = &r;
    if (!found) Usage("unknown report \"" + name + "\"");
    const Named_Report& r = *found;
    // Printed lists pass through here as well: they ask for nothing, so any selection given with
    // one is refused.
    ReportSelection sel = Selection_For(r, options);

    ReportSink sink = Printer_Sink(writer);
    if (r.Kind == Report_Kind::List) {
        const std::string& file = Printed_List_File(r.List);
        // A code other than 0 is a failure. Missing is told apart from unreadable by the code
        // itself, so the file is not opened again as in Unusable_File.
        if (int code = Write_Printed_List(r.List, sink)) {
            if (code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found) Bad_File(file, "missing data file");
            Bad_File(file, "cannot be read: " + Error_Text(code));
        }
        return;
    }
    // Profit and loss goes on past an empty or missing file, as from the menu, with 0 for it: the
    // report says what it could, and the note says what it lacked.
    // One that is there but cannot be read is no missing file: that stays a failure.
    std::string unreadable;
    // The notice only records what it is told while the report is being written; the failure is
    // thrown below, once Write_Report has returned. Both captured variables must therefore outlive
    // that call.
    Report_Notice notice = [&notes, &unreadable](Report_Outcome o) {
        const FileNamesRec& n = Data_File_Names;
        // Outcomes other than these two give a null pointer and are passed over, so an empty file
        // adds no note.
        const std::string* file = o == Report_Outcome::Expenses_Missing   ? &n.Expenses
                                  : o == Report_Outcome::Receipts_Missing ? &n.Receipts
                                                                          : nullptr;
        if (!file) return;
        if (File_Exists(*file)) unreadable = *file;
        else notes.push_back(Shown_Name(*file) + ": missing data file, counted as 0");
    };
    Report_Result result = Write_Report(r.Id, sink, sel, notice);
    // Looked at before the outcome, because a report that went on with 0 for the file can still
    // end as Done. If both files were unreadable, the one noticed last is named.
    if (!unreadable.empty()) Unusable_File(unreadable);
    if (result.Outcome != Report_Outcome::Done) Report_Failed(r, sel, result);
}

std::string Printed_Report(const std::string& name, const Report_Options& options, std::vector<std::string>& notes)
{
    // The bytes stay in this local string until the report is complete, so a caller gets the whole
    // report or an exception, never a part.
    std::string bytes;
    Printed_Report(name, options, String_Writer(bytes), notes);
    return bytes;
}
