// CSV exports: RFC 4180, UTF-8, ISO dates by the two-digit year rule, amounts with two decimals,
// read back by a CSV parser to the values of the records.
#include "books_fixture.h"
#include "record_bytes.h"
#include "data/records.h"
#include "core/money.h"

using Rows = std::vector<std::vector<std::string>>;

namespace {
Rows Export(const std::string& table)
{
    Cli_Result r = Cli({"export", "csv", table});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    Rows rows;
    EXPECT_TRUE(Parse_Csv(r.Out, rows)) << r.Out;
    return rows;
}
}  // namespace

TEST_F(Command_Line, ExpensesReadBackToTheirValues)
{
    Make_Books();
    Rows expected = {
        {"record", "date", "paid_to", "account", "account_name", "check_no", "amount", "description", "deleted"},
        {"1", "1998-12-15", "OFFICE DEPOT", "03", "Advertising", "101", "12.50", "Paper", "no"},
        {"2", "1999-01-05", "SMITH, \"BIG\" JOHN", "05", "Legal, \"pro\" fees", "102", "1234.56", "Advice, January", "no"},
        {"3", "1999-03-10", "CAFÉ ROYAL", "88", "Meals", "0", "45.00", "Dinner for 2 ½ hours", "no"},
        {"4", "1999-12-31", "OFFICE DEPOT", "03", "Advertising", "103", "7.25", "Toner", "no"},
        {"5", "2000-01-01", "PHONE CO", "42", "", "104", "99.99", "Line rental", "no"},
        {"6", "2000-02-29", "DELETED RECORD", "03", "Advertising", "105", "0.00", "Wrong entry", "yes"},
        {"7", "2001-03-15", "OFFICE DEPOT", "05", "Legal, \"pro\" fees", "106", "0.01", "Pen", "no"},
        {"8", "2001-11-30", "GAS & OIL", "90", "Fuel", "107", "250.00", "Fuel", "no"},
    };
    EXPECT_EQ(Export("expenses"), expected);
    // The bytes of a quoted row, as a spreadsheet receives them.
    std::string out = Cli({"export", "csv", "expenses"}).Out;
    EXPECT_NE(out.find("\r\n2,1999-01-05,\"SMITH, \"\"BIG\"\" JOHN\",05,\"Legal, \"\"pro\"\" fees\",102,1234.56,"
                       "\"Advice, January\",no\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("CAF\xC3\x89 ROYAL"), std::string::npos);   // UTF-8, not code page 437's 0x90
}

TEST_F(Command_Line, ReceiptsReadBackToTheirValues)
{
    Make_Books();
    Rows expected = {
        {"record", "date", "received_from", "invoice_no", "check_no", "state_tax", "city_tax", "other_tax", "amount",
         "received_for", "deleted"},
        {"1", "1998-12-01", "ACME, INC.", "1001", "5001", "5.00", "2.00", "0.00", "107.00", "Widgets", "no"},
        {"2", "1999-01-15", "BETA \"B\" CO", "1002", "0", "0.00", "0.00", "0.00", "100.00", "Service", "no"},
        {"3", "2000-01-05", "ÇA VA", "1003", "5003", "6.25", "1.25", "0.50", "120.00", "Parts", "no"},
        {"4", "2000-03-01", "DELETED RECORD", "1004", "5004", "0.00", "0.00", "0.00", "0.00", "Refunded", "yes"},
        {"5", "2001-01-15", "ACME, INC.", "1005", "5005", "0.00", "0.00", "3.00", "53.00", "Repair", "no"},
    };
    EXPECT_EQ(Export("receipts"), expected);
}

TEST_F(Command_Line, ListsReadBackToTheirLines)
{
    Make_Books();
    EXPECT_EQ(Export("accounts"),
              (Rows{{"account", "name"}, {"03", "Advertising"}, {"05", "Legal, \"pro\" fees"}, {"88", "Meals"},
                    {"90", "Fuel"}}));
    EXPECT_EQ(Export("suppliers"), (Rows{{"name"}, {"OFFICE DEPOT"}, {"SMITH, \"BIG\" JOHN"}, {"CAFÉ ROYAL"}}));
    // The list ends at its Ctrl-Z.
    EXPECT_EQ(Export("customers"), (Rows{{"name"}, {"ACME, INC."}, {"ÇA VA"}}));
}

TEST_F(Command_Line, CsvEdgeValues)
{
    Make_Books();
    // Negative amounts, control bytes in a text (shown as the screen shows them, so no line break
    // reaches a field), an empty list, the first and last years of the rule.
    ExpenseRec r;
    r.Date = "771231";
    r.PaidTo = "LINE\r\nBREAK";
    r.Account = "07";
    r.CheckNo = "";
    r.Amount = Real48_From_Double(-0.05);
    r.Description = " padded ";
    Write_Bytes("books/Expenses.Dat", Record_Bytes(r));
    r.Date = "780101";
    Append_File("books/Expenses.Dat", Record_Bytes(r));
    Write_Bytes("books/Accounts.Dat", "");
    Rows rows = Export("expenses");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "2077-12-31", "LINE♪◙BREAK", "07", "", "", "-0.05", " padded ",
                                                 "no"}));
    EXPECT_EQ(rows[2][1], "1978-01-01");
    EXPECT_EQ(Export("accounts"), (Rows{{"account", "name"}}));
}
