// Printing a reference list on the report frame's printer sink.
#include "reports/printed_lists.h"

#include <string>
#include <vector>

#include "data/datafiles.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "reports/report_sink.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// Prints one of three reference lists, or writes it to a sink given by the caller. The identifier
// picks a table entry with the data file, the title and the printout name. The whole file is read
// into memory before output starts, so an open failure returns its code with nothing written. Both
// ways then share one routine that cuts the lines and breaks the pages; only the interactive one
// asks first and wraps the output in a named printout.
constexpr int Printed_Width = 40;   // of a list line, on paper
constexpr int Lines_Per_Page = 58;  // list lines before a page break (the break itself counts on the next page)

struct Printed_List {
    std::string FileNamesRec::*File;
    const char* Title;
    const char* Name;   // of its printouts
};

// The entries are static, so the returned references stay valid after the call. A value that is
// neither accounts nor customers gives the suppliers.
const Printed_List& List_Of(Printed_List_Id id)
{
    static const Printed_List accounts{&FileNamesRec::Accounts, "Ledgerly - Account Numbers & Names", "account-list"};
    static const Printed_List customers{&FileNamesRec::Customers, "Ledgerly - Frequent Customers Names", "customer-list"};
    static const Printed_List suppliers{&FileNamesRec::Suppliers, "Ledgerly - Frequent Suppliers Names", "supplier-list"};
    switch (id) {
    case Printed_List_Id::Accounts: return accounts;
    case Printed_List_Id::Customers: return customers;
    case Printed_List_Id::Suppliers: break;
    }
    return suppliers;
}

void Write_Lines(const Printed_List& list, const std::string& bytes, ReportSink& sink)
{
    std::vector<std::string> lines = List_Lines(bytes);
    if (lines.empty()) lines.push_back("");   // at least one line is read, so an empty list prints one
    Print_Line(sink, list.Title);
    Print_Line(sink);
    int counter = 0;
    for (const std::string& line : lines) {
        // The test comes before the line is printed, so a list of exactly 58 lines gets no second
        // page. With 120 lines, page one holds 1 to 58, page two 59 to 117 and page three 118 to
        // 120.
        if (++counter > Lines_Per_Page) {
            Print_Form_Feed(sink);
            Print_Line(sink, list.Title);
            Print_Line(sink);
            counter = 0;
        }
        Print_Line(sink, Left_Part(line, Printed_Width));
    }
    Print_Form_Feed(sink);
}

// The result 0 covers both a finished printout and Esc at the prompt; another value is the read's
// error code.
int Print_List(Printed_List_Id id)
{
    const Printed_List& list = List_Of(id);
    const std::string& file = Printed_List_File(id);
    std::string bytes;
    if (int code = Try_Read_File(file, bytes)) return code;

    // Esc at the printer prompt prints nothing.
    if (Message_Popup(15, 11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Colors[Role::Box_Style],
                      " Turn on your printer and press the <Enter> key. ") == Key::Esc)
        return 0;
    Console_Clear();
    Put_Centred(11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Printing " + file + " ");

    ReportSink sink = Printer_Sink();
    // The printout is opened under the list's name before the first line and closed only after the
    // sink has been flushed.
    Begin_Printout(list.Name);
    Write_Lines(list, bytes, sink);
    if (!Flush_Sink(sink)) Runtime_Error(sink.Error, "LPT1");
    End_Printout();
    return 0;
}
}  // namespace

const std::string& Printed_List_File(Printed_List_Id id) { return Data_File_Names.*(List_Of(id).File); }

int Print_Account_List() { return Print_List(Printed_List_Id::Accounts); }
int Print_Customer_List() { return Print_List(Printed_List_Id::Customers); }
int Print_Supplier_List() { return Print_List(Printed_List_Id::Suppliers); }

int Write_Printed_List(Printed_List_Id id, ReportSink& sink)
{
    const Printed_List& list = List_Of(id);
    std::string bytes;
    if (int code = Try_Read_File(Printed_List_File(id), bytes)) return code;
    Write_Lines(list, bytes, sink);
    Flush_Sink(sink);
    return 0;
}
