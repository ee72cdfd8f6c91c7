/*
 * Builds a known set of books on disk and runs commands against it, so tests can compare output
 * and file bytes with fixed records. Make_Books writes the company file and empty data files, then
 * posts both record tables in order, which leaves the totals and month indexes to the posting
 * code. It ends by clearing the global data directory, so a later Cli call has to start from the
 * files. Cli runs inside the test's process and shares its globals, while Shell goes through the
 * system shell and collects output in two files.
 */
#include "books_fixture.h"

#include "books/books.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "cli/cli.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/cp437.h"
#include "record_bytes.h"
#include "core/money.h"

namespace {
std::string Zeros(size_t n) { return std::string(n, '\0'); }
}  // namespace

std::string Books_File(const std::string& name) { return "BOOKS\\" + name; }

const std::vector<Fixture_Expense>& Fixture_Expenses()
{
    // Dates are YYMMDD. Account 03 sums to 12.50 + 7.25 = 19.75, and tests spell out such figures,
    // so changing a row breaks them. Account 42 is the one missing from Accounts.Dat below.
    static const std::vector<Fixture_Expense> e = {
        {"981215", "OFFICE DEPOT", "03", "101", 12.50, "Paper"},
        {"990105", Cp437("SMITH, \"BIG\" JOHN"), "05", "102", 1234.56, "Advice, January"},
        {"990310", Cp437("CAFÉ ROYAL"), "88", "0", 45.00, Cp437("Dinner for 2 ½ hours")},
        {"991231", "OFFICE DEPOT", "03", "103", 7.25, "Toner"},
        {"000101", "PHONE CO", "42", "104", 99.99, "Line rental"},
        {"000229", "DELETED RECORD", "03", "105", 0.0, "Wrong entry"},
        {"010315", "OFFICE DEPOT", "05", "106", 0.01, "Pen"},
        {"011130", "GAS & OIL", "90", "107", 250.00, "Fuel"},
    };
    return e;
}

const std::vector<Fixture_Receipt>& Fixture_Receipts()
{
    static const std::vector<Fixture_Receipt> r = {
        {"981201", "ACME, INC.", "1001", "5001", 5.00, 2.00, 0.0, 107.00, "Widgets"},
        {"990115", "BETA \"B\" CO", "1002", "0", 0.0, 0.0, 0.0, 100.00, "Service"},
        {"000105", Cp437("ÇA VA"), "1003", "5003", 6.25, 1.25, 0.50, 120.00, "Parts"},
        {"000301", "DELETED RECORD", "1004", "5004", 0.0, 0.0, 0.0, 0.0, "Refunded"},
        {"010115", "ACME, INC.", "1005", "5005", 0.0, 0.0, 3.00, 53.00, "Repair"},
    };
    return r;
}

void Make_Books()
{
    // mkdir fails when the folder exists, so a second call in one test needs it removed first. A
    // failed ASSERT leaves only this function; the caller runs on.
    ASSERT_EQ(mkdir("books", 0755), 0);
    Company = CompanyRec{};
    Company.Name = "Ledger Works";
    Company.Address = "12 High Street";
    Company.City = "Springfield";
    Company.State = "IL";
    Company.Zip = "62701";
    Company.Phone = "(217) 555-0100";
    Company.Year_Start = "0101";
    Company.Data_Dir = "BOOKS\\";
    Write_Company_File();
    Use_Company_Data_Dir();

    // An empty year as a new account year leaves it.
    std::string no_index;
    // The bytes 0F 27 are 9999 in little-endian order (0x270F), the marker for a month without a
    // record.
    for (int i = 0; i < Index_Records; ++i) no_index += "\x0F\x27";
    Write_Bytes("books/Expenses.Dat", "");
    Write_Bytes("books/Receipts.Dat", "");
    // 600 bytes are 100 six-byte amounts, and six zero bytes read as 0.00.
    Write_Bytes("books/ExpTotal.Dat", Zeros(600));
    for (int m = 1; m <= 12; ++m) Write_Bytes(Host_Path(Month_File_Name(m)), Zeros(600));
    // 13 amounts: record 0 stands for no month and stays 0, records 1 to 12 are the months.
    Write_Bytes("books/RecTotal.Dat", Zeros(78));
    Write_Bytes("books/Expenses.Idx", no_index);
    Write_Bytes("books/Receipts.Idx", no_index);
    Write_Bytes("books/Accounts.Dat", Cp437("03 Advertising\r\n05 Legal, \"pro\" fees\r\n88 Meals\r\n90 Fuel\r\n"));
    Write_Bytes("books/Creditor.Dat", Cp437("OFFICE DEPOT\r\nSMITH, \"BIG\" JOHN\r\nCAFÉ ROYAL\r\n"));
    Write_Bytes("books/Customer.Dat", Cp437("ACME, INC.\r\nÇA VA\r\n\x1A"));

    // Each record saved as the entry screens save it: posted by the books (a set given as it is,
    // with no change log of its making).
    Books_Context books = Current_Books();
    books.Hooks = {};
    for (const Fixture_Expense& x : Fixture_Expenses()) {
        std::string bytes = Expense_Bytes(x.Date, x.PaidTo, x.Account, x.CheckNo, x.Amount, x.Description);
        // Table order fixes the record numbers the indexes hold: the first row is record 0,
        // December's first, and the second is record 1, January's first.
        Post(books, Expense_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data())));
    }
    for (const Fixture_Receipt& x : Fixture_Receipts()) {
        std::string bytes = Receipt_Bytes(x.Date, x.From, x.Invoice, x.CheckNo, x.State, x.City, x.Other, x.Amount, x.For);
        Post(books, Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data())));
    }
    // The command line finds everything again from Company.NFO.
    DataDir = "";
    // A test that calls the books directly after this must call Use_Company_Data_Dir again.
    Build_File_Names();
}

Cli_Result Cli(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    Cli_Result r;
    r.Code = Run_Command_Line(args, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

bool Parse_Csv(const std::string& text, std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) return false;   // an unclosed quote
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // After a closing quote only a comma or CR may follow; a text that ends here is
            // refused further down.
            if (i < text.size() && text[i] != ',' && text[i] != '\r') return false;
        }
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
            if (text[i] == '"' || text[i] == '\n') return false;
            field += text[i++];
        }
        if (i >= text.size()) return false;   // every record ends with CR LF
        row.push_back(field);
        field.clear();
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
        i += 2;
        rows.push_back(row);
        row.clear();
    }
    // A text ending just after a comma leaves a started row and is refused; an empty text passes
    // with no rows.
    return row.empty();
}

Cli_Result Shell(const std::string& command)
{
    Cli_Result r;
    // The parentheses make the redirections cover the whole command, even several joined by
    // semicolons.
    std::string full = "(" + command + ") > shell.out 2> shell.err";
    int status = std::system(full.c_str());
    // system returns a wait status, not the exit code; a command ended by a signal gives -1.
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = Read_Bytes("shell.out");
    r.Err = Read_Bytes("shell.err");
    std::remove("shell.out");
    std::remove("shell.err");
    return r;
}

bool Have_Tool(const std::string& name) { return Shell("command -v " + name).Code == 0; }
