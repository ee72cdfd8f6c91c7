// Bank statements read from their files: CSV with a header or a rules file, OFX 1 and 2 through
// libofx, the identity of each line, and every kind of bad input stopped with file, line and cause.
#include "harness.h"

#include "data/statement_file.h"

namespace {
// Checks that bank statement files become the right lines, and that bad ones are refused with a
// message exact to the word. Most tests write a small file, read it with Read_Statement and
// compare the lines as text made by Row; the others catch Statement_File_Error and compare its
// text. CSV columns come from the header or from a rules file, OFX from two samples whose line
// numbers are checked too. The files are real ones on disk, so a rules file left by one read
// affects the next read of the same statement name.
class Statement_Reading : public Headless {};

// The rules go beside the statement under its name plus .rules, where the reader finds them
// although the second argument names none. Empty rules write no file, but they do not remove one
// from an earlier call either.
Statement Read(const std::string& bytes, const std::string& rules = "")
{
    Write_Bytes("stmt.csv", bytes);
    if (!rules.empty()) Write_Bytes("stmt.csv.rules", rules);
    return Read_Statement("stmt.csv", "");
}

// The brackets keep an empty check number visible, and the amount stays in whole cents, so no
// rounding can hide a difference.
std::string Row(const Statement_Line& l)
{
    return Statement_Iso_Date(l) + " " + std::to_string(l.Cents) + " [" + l.Check + "] " + l.Description;
}

std::vector<std::string> Rows(const Statement& s)
{
    std::vector<std::string> rows;
    for (const Statement_Line& l : s.Lines) rows.push_back(Row(l));
    return rows;
}

TEST_F(Statement_Reading, HeaderRowsNameTheirColumns)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Want;
    };
    // In the first case a comma inside quotes stays text, a doubled quote becomes one, a line
    // break inside quotes becomes a space, and check 000123 loses its zeros. In the second a debit
    // of 12.50 becomes -1250 and a credit of 1,250.00 becomes 125000. In the third the 25 can be
    // no month, so the whole file is read day first and 05/01/2000 is 5 January, even though that
    // row comes earlier; (2.00) is negative and the zero row is dropped.
    const Case cases[] = {
        {"amount column, ISO dates, quoting as RFC 4180 has it",
         "Date,Description,Amount,Check\r\n"
         "2000-01-05,\"OFFICE DEPOT #1234, SEATTLE\",-45.10,\r\n"
         "2000-01-06,\"Say \"\"hi\"\"\nsecond line\",1200.00,\r\n"
         "2000-01-07,CHECK,-300,000123\r\n",
         {"2000-01-05 -4510 [] OFFICE DEPOT #1234, SEATTLE", "2000-01-06 120000 [] Say \"hi\" second line",
          "2000-01-07 -30000 [123] CHECK"}},
        {"debit and credit columns, US dates, a payee column, a blank line",
         "Posted Date,Payee,Debit,Credit,Check Number\n"
         "01/05/2000,STAPLES,12.50,,\n\n"
         "01/06/2000,ACME LTD,,\"1,250.00\",\n",
         {"2000-01-05 -1250 [] STAPLES", "2000-01-06 125000 [] ACME LTD"}},
        {"a day above 12 makes the dates day first; a zero line moves nothing",
         "\xEF\xBB\xBF" "date;memo;amount\n05/01/2000;A;-1.00\n25/01/2000;B;(2.00)\n26/01/2000;NOTE;0.00\n",
         {"2000-01-05 -100 [] A", "2000-01-25 -200 [] B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Rows(Read(c.Bytes)), c.Want);
    }
}

TEST_F(Statement_Reading, RulesFileSaysWhatTheHeaderCannot)
{
    // Skip 2 drops the two title lines. With a decimal comma the point groups thousands, so
    // 1.200,00 is 120000 cents, and money-out positive turns it into -120000. A check number of
    // "-" counts as none.
    Statement s = Read("Bank export\nAccount 1234\n05.01.2000;-;COFFEE HOUSE;4,50\n06.01.2000;77;RENT;1.200,00\n",
                       "# my bank\n"
                       "skip 2\n"
                       "fields date,check,description,amount\n"
                       "date-format %d.%m.%Y\n"
                       "decimal-mark ,\n"
                       "money-out positive\n"
                       "if coffee\n"
                       "supplier Coffee House\n"
                       "account 12\n"
                       "if RENT\n"
                       "  customer Landlord\n");
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"2000-01-05 -450 [] COFFEE HOUSE", "2000-01-06 -120000 [77] RENT"}));
    ASSERT_EQ(s.Rules.size(), 2u);
    // The result is the index of the rule whose text occurs in the description, so 0 is a match
    // and -1 means none. Test it against -1, not as true or false.
    EXPECT_EQ(Rule_For(s.Rules, "coffee house 12"), 0);
    EXPECT_EQ(s.Rules[0].Name, "Coffee House");
    EXPECT_EQ(s.Rules[0].Account, "12");
    // The keyword sets the kind: a customer line makes the party a customer. The indented line is
    // accepted like the others.
    EXPECT_EQ(s.Rules[1].Kind, Party_Kind::Customer);
    EXPECT_EQ(Rule_For(s.Rules, "TAXES"), -1);
}

TEST_F(Statement_Reading, NamedRulesFileAndHeaderRowWithGivenFields)
{
    Write_Bytes("s.csv", "When,What,How much\n2000-02-01,X,-3.00\n");
    Write_Bytes("my.rules", "fields date,description,amount\n");
    // The header names nothing known, so it is read as a row and its date fails.
    try {
        Read_Statement("s.csv", "my.rules");
        FAIL() << "read";
    } catch (const Statement_File_Error& e) {
        EXPECT_EQ(e.Text(), "s.csv: line 1: the date \"When\" does not parse (a rules file's date-format line gives its form)");
    }
    // With the columns given by the fields line, a header must be skipped by rule, since the
    // reader cannot tell it from a row.
    Write_Bytes("my.rules", "skip 1\nfields date,description,amount\n");
    EXPECT_EQ(Rows(Read_Statement("s.csv", "my.rules")), (std::vector<std::string>{"2000-02-01 -300 [] X"}));
}

TEST_F(Statement_Reading, BadInputNamesFileLineAndWhatIsWrong)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Rules;
        std::string Want;
    };
    const Case cases[] = {
        {"empty file", "", "", "stmt.csv: the file is empty"},
        {"blank file", "\r\n\r\n", "", "stmt.csv: the file is empty"},
        {"binary file", "Date,Amount\n\x7f" "ELF\x01\x02\0\0", "", "stmt.csv: line 2: binary data (byte 1): not a text statement"},
        {"a line of a megabyte", "Date,Amount\n" + std::string(1 << 20, 'x') + "\n", "",
         "stmt.csv: line 2: the line is longer than 4096 characters (not a bank statement?)"},
        {"no date column", "When,Amount\n1,2\n", "",
         "stmt.csv: line 1: the header names no date column (a rules file's fields line can say which column is which)"},
        {"no amount column", "Date,Memo\n2000-01-01,x\n", "",
         "stmt.csv: line 1: the header names no amount column (a rules file's fields line can say which column is which)"},
        {"a date that does not parse", "Date,Amount\n2000-01-01,1\n2000-02-30,2\n", "",
         "stmt.csv: line 3: the date \"2000-02-30\" does not parse (a rules file's date-format line gives its form)"},
        {"a date not in the given form", "Date,Amount\n2000-01-01,1\n", "date-format %d/%m/%Y\n",
         "stmt.csv: line 2: the date \"2000-01-01\" does not parse as %d/%m/%Y"},
        {"an amount that does not parse", "Date,Amount\n2000-01-01,12.3.4\n", "",
         "stmt.csv: line 2: the amount \"12.3.4\" does not parse as an amount"},
        {"an amount beyond a record", "Date,Amount\n2000-01-01,-1000000.00\n", "",
         "stmt.csv: line 2: the amount is beyond 999999.99, more than a record can hold"},
        {"a row with the wrong number of fields", "Date,Amount,Memo\n2000-01-01,1,a\n2000-01-02,2\n", "",
         "stmt.csv: line 3: 2 fields where 3 are expected"},
        {"an unclosed quote", "Date,Amount,Memo\n2000-01-01,1,\"open\n2000-01-02,2,b\n", "",
         "stmt.csv: line 2: a quoted field is not closed"},
        {"text after a closing quote", "Date,Amount,Memo\n2000-01-01,1,\"a\"b\n", "",
         "stmt.csv: line 2: text after the closing quote of a field"},
        {"both debit and credit", "Date,Debit,Credit\n2000-01-01,1,2\n", "", "stmt.csv: line 2: both a debit and a credit"},
        {"an unknown rule", "Date,Amount\n", "skip 1\nsort by date\n", "stmt.csv.rules: line 2: unknown rule \"sort\""},
        {"a rules column of no kind", "Date,Amount\n", "fields date,amount,colour\n",
         "stmt.csv.rules: line 1: unknown column name \"colour\" (date, description, amount, debit, credit, check or _)"},
        {"an account outside an if block", "Date,Amount\n", "account 12\n",
         "stmt.csv.rules: line 1: \"account\" belongs in an if block"},
        {"an account that is no number", "Date,Amount\n", "if X\naccount 1a\n",
         "stmt.csv.rules: line 2: account needs a number from 0 to 99, not \"1a\""},
        {"an OFX file without transactions", "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX></OFX>\n", "",
         "stmt.csv: an OFX file without transactions (no <STMTTRN>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read writes no rules file for empty rules, so the one from the case before would still
        // apply. Removing a file that is not there does no harm.
        std::remove("stmt.csv.rules");
        try {
            Read(c.Bytes, c.Rules);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const Statement_File_Error& e) {
            EXPECT_EQ(e.Text(), c.Want);
        }
    }
    try {
        Read_Statement("missing.csv", "");
        ADD_FAILURE() << "read a missing file";
    } catch (const Statement_File_Error& e) {
        EXPECT_EQ(e.Text(), "missing.csv: no such file");
    }
}

TEST_F(Statement_Reading, EqualLinesOfOneStatementAreCountedInTheirIdentity)
{
    Statement s = Read("Date,Description,Amount\n2000-01-05,Coffee,-3.00\n2000-01-05,COFFEE ,-3.00\n"
                       "2000-01-05,Coffee,-3.50\n");
    // The indexing below needs three lines, so the test stops here if the count is off.
    ASSERT_EQ(s.Lines.size(), 3u);
    // The identity joins date, cents, check number and description, here with an empty check
    // number between two bars. The description is put in capitals and trimmed, so "Coffee" and
    // "COFFEE " are equal.
    EXPECT_EQ(s.Lines[0].Identity, "L|2000-01-05|-300||COFFEE");
    // The second equal line gets #2, so two real payments of the same day and amount stay apart.
    // The number comes from the order within the statement.
    EXPECT_EQ(s.Lines[1].Identity, "L|2000-01-05|-300||COFFEE|#2");
    // The amount differs, so the count does not go on from the two lines above.
    EXPECT_EQ(s.Lines[2].Identity, "L|2000-01-05|-350||COFFEE");
    // The same statement again gives the same identities.
    Statement again = Read_Statement("stmt.csv", "");
    for (size_t i = 0; i < s.Lines.size(); ++i) EXPECT_EQ(again.Lines[i].Identity, s.Lines[i].Identity);
}

const char* const Ofx1 =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20000131<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>111<ACCTID>2222<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20000101<DTEND>20000131\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20000105<TRNAMT>-125.00<FITID>T-1<CHECKNUM>001001<NAME>CHECK 1001</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>POS<DTPOSTED>20000107120000<TRNAMT>-4.35<FITID>T-2<NAME>SQ *BLUE BOTTLE 0042<MEMO>card 1234</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20000110<TRNAMT>800<FITID>T-3<NAME>ACME DEPOSIT</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>670.65<DTASOF>20000131</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

const char* const Ofx2 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
    "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
    "<DTSERVER>20000131</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
    "<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>111</BANKID><ACCTID>2222</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20000101</DTSTART><DTEND>20000131</DTEND>\n"
    "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20000112</DTPOSTED><TRNAMT>-60.00</TRNAMT><FITID>X9</FITID><NAME>CITY POWER</NAME></STMTTRN>\n"
    "<STMTTRN><TRNTYPE>CHECK</TRNTYPE><DTPOSTED>20000114</DTPOSTED><TRNAMT>-19.99</TRNAMT><FITID>X10</FITID><CHECKNUM>1002</CHECKNUM><NAME>CHECK</NAME></STMTTRN>\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

TEST_F(Statement_Reading, OfxVersionsOneAndTwo)
{
    struct Case {
        const char* Name;
        const char* Bytes;
        std::vector<std::string> Want;
        std::vector<int> Lines;
        std::string First_Identity;
    };
    // Check 001001 becomes 1001, the time after 20000107 is dropped, and 800 becomes 80000 cents.
    // The memo "card 1234" does not appear, as the name alone makes the description. An identity
    // from OFX starts with B and is built from the bank, the account and the FITID, where a CSV
    // line starts with L and uses its contents.
    const Case cases[] = {
        {"version 1, SGML", Ofx1,
         {"2000-01-05 -12500 [1001] CHECK 1001", "2000-01-07 -435 [] SQ *BLUE BOTTLE 0042", "2000-01-10 80000 [] ACME DEPOSIT"},
         {16, 17, 18},
         "B|111  2222/T-1"},
        {"version 2, XML", Ofx2, {"2000-01-12 -6000 [] CITY POWER", "2000-01-14 -1999 [1002] CHECK"}, {8, 9}, "B|111  2222/X9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write_Bytes("bank.qfx", c.Bytes);
        Statement s = Read_Statement("bank.qfx", "");
        EXPECT_EQ(s.Format, Statement_Format::Ofx);
        EXPECT_EQ(Rows(s), c.Want);
        std::vector<int> lines;
        for (const Statement_Line& l : s.Lines) lines.push_back(l.Line);
        // The line numbers are those of the file as the bank wrote it, so that a message can point
        // to the transaction.
        EXPECT_EQ(lines, c.Lines);
        ASSERT_FALSE(s.Lines.empty());
        EXPECT_EQ(s.Lines[0].Identity, c.First_Identity);
    }
}

TEST_F(Statement_Reading, OfxTransactionWithoutItsBankIdIsRefusedByLine)
{
    std::string bad = Ofx2;
    bad.replace(bad.find("<FITID>X10</FITID>"), 18, "");
    Write_Bytes("bank.ofx", bad);
    try {
        Read_Statement("bank.ofx", "");
        FAIL() << "read";
    } catch (const Statement_File_Error& e) {
        EXPECT_EQ(e.Text(), "bank.ofx: line 9: the transaction has no bank id (FITID)");
    }
}
}  // namespace
