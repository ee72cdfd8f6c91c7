// What an import decides for each statement line before anything is written: seen, matched to a
// record entered by hand, new with a guess from earlier records or the rules, or review; and the
// bank files that remember links, seen lines and waiting lines.
#include "harness.h"

#include "data/bank_files.h"
#include "data/bank_match.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"

namespace {
// The date is in the stored YYMMDD form and the amount is positive for money paid out, whereas a
// statement line has signed cents. A check of "0" stands for a record without a cheque number.
ExpenseRec Expense(const std::string& yymmdd, const std::string& to, const std::string& account, double amount,
                   const std::string& check = "0")
{
    ExpenseRec e;
    e.Date = yymmdd;
    e.PaidTo = to;
    e.Account = account;
    e.CheckNo = check;
    e.Amount = Real48_From_Double(amount);
    return e;
}

ReceiptRec Receipt(const std::string& yymmdd, const std::string& from, double amount, const std::string& check = "0")
{
    ReceiptRec r;
    r.Date = yymmdd;
    r.ReceivedFrom = from;
    r.CheckNo = check;
    r.Amount = Real48_From_Double(amount);
    return r;
}

// The date is cut at fixed places, so it must be YYYY-MM-DD in full. Negative cents are money out.
// The identity stays unset until Of gives the whole list to Set_Identities.
Statement_Line Line(const std::string& iso, int64_t cents, const std::string& desc, const std::string& check = "")
{
    Statement_Line l;
    l.Year = std::stoi(iso.substr(0, 4));
    l.Month = std::stoi(iso.substr(5, 2));
    l.Day = std::stoi(iso.substr(8, 2));
    l.Cents = cents;
    l.Description = desc;
    l.Check = check;
    return l;
}

Statement Of(std::vector<Statement_Line> lines, std::vector<Statement_Rule> rules = {})
{
    Statement s;
    s.Lines = std::move(lines);
    s.Rules = std::move(rules);
    // Runs once the lines are in place, since it works on the list as a whole. The identities are
    // what a Bank_State names its seen, linked and waiting lines by.
    Set_Identities(s.Lines);
    return s;
}

const char* Status_Name(Line_Status s)
{
    switch (s) {
    case Line_Status::Seen: return "seen";
    case Line_Status::Matched: return "matched";
    case Line_Status::New: return "new";
    default: return "review";
    }
}

// Turns a plan into one short text that a list can be compared by. The record number appears for a
// match only, and "review /" means that neither a name nor an account was found.
std::string Plan_Text(const Line_Plan& p)
{
    std::string t = Status_Name(p.Status);
    // Record is a position in the expenses or in the receipts, and the text does not tell which.
    if (p.Status == Line_Status::Matched) t += " " + std::to_string(p.Record);
    if (p.Status == Line_Status::New || p.Status == Line_Status::Review) t += " " + p.Name + "/" + p.Account;
    return t;
}

// Plans come back in the order of the statement's lines, so the expected lists below are read side
// by side with them.
std::vector<std::string> Plans(const Statement& s, const std::vector<ExpenseRec>& e, const std::vector<ReceiptRec>& r,
                               const Bank_State& state = {})
{
    std::vector<std::string> out;
    for (const Line_Plan& p : Plan_Import(s, e, r, state)) out.push_back(Plan_Text(p));
    return out;
}

// A match needs the same amount in the right direction, a near enough date and no contradicting
// cheque number, and it uses the record up. Lines left over are guessed at from the same records.
TEST(Bank_Matching, RecordsEnteredByHandStandForTheirLines)
{
    std::vector<ExpenseRec> expenses = {
        Expense("000103", "CITY POWER", "20", 60.00),            // 0
        Expense("000103", "PRINT SHOP", "03", 125.00, "1001"),   // 1: cheque 1001
        Expense("000103", "PRINT SHOP", "03", 125.00, "1002"),   // 2: cheque 1002
        Expense("000101", "TAXI", "15", 9.00),                    // 3
        Expense("000110", "DELETED RECORD", "15", 0.0),          // 4
    };
    std::vector<ReceiptRec> receipts = {Receipt("000105", "ACME LTD", 800.00, "5521")};
    // Records 1 and 2 differ only in their cheque number, so the number has to decide between
    // them. Cheque 1003 has the amount and date of both and still matches neither.
    Statement s = Of({
        Line("2000-01-05", -12500, "CHECK 1002", "1002"),   // cheque two days late: record 2, not 1
        Line("2000-01-05", -6000, "CITY POWER"),           // within a week
        Line("2000-01-05", -6000, "CITY POWER"),           // the record is linked once only: new
        Line("2000-01-09", -900, "TAXI"),                  // eight days after: too late, new
        Line("2000-01-06", 80000, "DEPOSIT"),              // money in against the receipt
        Line("2000-01-05", -80000, "TRANSFER"),            // money out never matches a receipt
        Line("2000-01-04", -12500, "CHECK 1003", "1003"),  // a cheque number no record has
    });
    // The two "matched 0" are different records: the first is expense 0, the second receipt 0. The
    // second CITY POWER line finds its record taken, but that record still supplies the name and
    // account of the guess.
    EXPECT_EQ(Plans(s, expenses, receipts),
              (std::vector<std::string>{"matched 2", "matched 0", "new CITY POWER/20", "new TAXI/15", "matched 0",
                                        "review /", "review /"}));
}

TEST(Bank_Matching, LinkedAndSeenLinesAreNotTakenAgain)
{
    std::vector<ExpenseRec> expenses = {Expense("000103", "CITY POWER", "20", 60.00)};
    Statement s = Of({Line("2000-01-05", -6000, "CITY POWER"), Line("2000-01-06", -6000, "CITY POWER 2")});
    Bank_State state;
    state.Seen = {s.Lines[0].Identity};
    // The link uses up record 0. Without it the second line, of the same amount and three days
    // after the record, would fit and be matched.
    state.Links = {{Record_Kind::Expense, 0, -6000, s.Lines[0].Identity}};
    // A line already waiting stays in review with the name and account kept for it, although the
    // earlier record would also give a guess for a new line.
    state.Waiting = {{s.Lines[1].Identity, "2000-01-06", -6000, "", "CITY POWER 2", "CITY POWER", "20"}};
    std::vector<Line_Plan> plans = Plan_Import(s, expenses, {}, state);
    EXPECT_EQ(Plan_Text(plans[0]), "seen");
    EXPECT_EQ(Plan_Text(plans[1]), "review CITY POWER/20");
    EXPECT_TRUE(plans[1].Waiting_Already);
}

TEST(Bank_Guessing, NoisyDescriptionsFindTheEarlierNameAndItsMostUsedAccount)
{
    // Blue Bottle Coffee has account 12 twice and 31 once, with 31 the latest, so the expected 12
    // shows that use counts and not recency. SHELL and SHELL OIL have different accounts, so the
    // account tells which name was picked.
    std::vector<ExpenseRec> expenses = {
        Expense("991201", "Blue Bottle Coffee", "12", 4.00), Expense("991202", "Blue Bottle Coffee", "12", 5.00),
        Expense("991203", "Blue Bottle Coffee", "31", 6.00), Expense("991204", "AMAZON", "07", 10.00),
        Expense("991205", "SHELL", "40", 30.00),            Expense("991206", "SHELL OIL", "41", 31.00),
        Expense("991207", "Office Depot", "07", 40.00),
    };
    struct Case {
        const char* Description;
        std::string Want;
    };
    const Case cases[] = {
        {"SQ *BLUE BOTTLE COFFEE 0042 SAN FRANCISCO CA", "new Blue Bottle Coffee/12"},
        {"blue bottle cof", "new Blue Bottle Coffee/12"},                   // truncated, mixed case
        {"POS PURCHASE 12/03 BLUEBOTTLE COFFEE #44", "new Blue Bottle Coffee/12"},
        {"AMAZON*MK12AB3 SEATTLE WA", "new AMAZON/07"},                     // NAME*CODE join
        {"CHECKCARD 0312 OFFICE DEPOT #1234 XXXX5678", "new Office Depot/07"},
        {"SHELL OIL 57442 DALLAS TX", "new SHELL OIL/41"},                  // the longer name that fits
        {"SHELL 1234 AUSTIN TX", "new SHELL/40"},
        {"SHELLBEACH CAFE", "review /"},                                   // not where a word ends
        {"BLUE APRON", "review /"},                                        // a word alike is not the name
        {"TRADER JOES #552", "review /"},                                  // never seen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        // Each description is planned as a statement of its own, and 12.34 is the amount of no
        // record, so no line can be matched and only the guess is tested.
        EXPECT_EQ(Plans(Of({Line("2000-01-05", -1234, c.Description)}), expenses, {}), std::vector<std::string>{c.Want});
    }
}

TEST(Bank_Guessing, RulesComeFirstAndReceiptsGuessTheirCustomer)
{
    std::vector<ExpenseRec> expenses = {Expense("991201", "LANDLORD", "22", 900.00), Expense("991201", "COFFEE", "12", 3.00)};
    std::vector<ReceiptRec> receipts = {Receipt("991215", "ACME LTD", 100.00)};
    // The second field is false on the one rule that names no party. An empty account on a
    // supplier rule is filled from that supplier's records, here 22 for LANDLORD.
    std::vector<Statement_Rule> rules = {
        {"COFFEE", true, Party_Kind::Supplier, "Corner Cafe", "14"},
        {"RENT", true, Party_Kind::Supplier, "LANDLORD", ""},   // its account from the records
        {"REFUND", true, Party_Kind::Customer, "Shop", ""},     // a customer for money out: asked
        {"FEE", false, Party_Kind::Supplier, "", "33"},         // only an account
    };
    // COFFEE HOUSE and RENT JAN have the amounts of the two expenses, but those are dated 1
    // December, 35 days earlier, too far for a match. The lines therefore go on to the rules.
    Statement s = Of({Line("2000-01-05", -300, "COFFEE HOUSE"), Line("2000-01-05", -90000, "RENT JAN"),
                      Line("2000-01-05", -500, "REFUND"), Line("2000-01-05", 25000, "ACME LTD DEPOSIT 123"),
                      Line("2000-01-05", -200, "COFFEE FEE")},
                     rules);
    // COFFEE HOUSE takes the rule's Corner Cafe and 14, not the earlier record's COFFEE and 12.
    // COFFEE FEE fits two rules, and the later one's account 33 does not replace the 14 of the
    // first. A receipt has no account, so ACME LTD ends in a bare slash.
    EXPECT_EQ(Plans(s, expenses, receipts),
              (std::vector<std::string>{"new Corner Cafe/14", "new LANDLORD/22", "review Shop/", "new ACME LTD/",
                                        "new Corner Cafe/14"}));
}

// For the tests that write and read real files; the tests above work on values in memory and need
// no fixture.
class Bank_Files : public Headless {};

TEST_F(Bank_Files, WrittenWholeAndReadBack)
{
    // The names are rebuilt after DataDir changes, so that the files written below are the ones
    // Read_Bank_State opens.
    DataDir = "";
    Build_File_Names();
    Bank_State state;
    state.Links = {{Record_Kind::Expense, 3, -300, "L|2000-01-05|-300||COFFEE"}, {Record_Kind::Receipt, 0, 1999, "B|1/X9"}};
    state.Seen = {"L|2000-01-05|-300||COFFEE", "B|1/X9", "B|1/X10"};
    // The tab in the description is deliberate. Tabs separate the fields of a waiting line, so one
    // kept inside a text would shift the fields after it; it is written as a blank and reads back
    // as one.
    state.Waiting = {{"B|1/X10", "2000-01-14", -1999, "1002", "CHECK\tTAB", "", ""}};
    Write_Bytes("BankLink.Dat", Links_Text(state.Links));
    Write_Bytes("BankSeen.Dat", Seen_Text(state.Seen));
    Write_Bytes("BankWait.Dat", Waiting_Text(state.Waiting));
    // Checked as literal bytes, because a reading back alone would not notice a change made to
    // writer and reader together. A link is its kind letter, record, cents and identity, with a
    // newline after each line.
    EXPECT_EQ(Read_Bytes("BankLink.Dat"), "E\t3\t-300\tL|2000-01-05|-300||COFFEE\nR\t0\t1999\tB|1/X9\n");
    EXPECT_EQ(Read_Bytes("BankWait.Dat"), "B|1/X10\t2000-01-14\t-1999\t1002\tCHECK TAB\t\t\n");
    Bank_State back = Read_Bank_State();
    EXPECT_EQ(Links_Text(back.Links), Links_Text(state.Links));
    EXPECT_EQ(back.Seen, state.Seen);
    ASSERT_EQ(back.Waiting.size(), 1u);
    EXPECT_EQ(back.Waiting[0].Description, "CHECK TAB");

    // The backup, restore and archive carry them.
    std::vector<std::string> names = Data_Set_Names();
    for (const char* bank : {"BankLink.Dat", "BankSeen.Dat", "BankWait.Dat"})
        EXPECT_NE(std::find(names.begin(), names.end(), bank), names.end()) << bank;

    Write_Bytes("BankLink.Dat", "E\t3\t-300\tok\nE\tthree\t-300\tx\n");
    try {
        Read_Bank_State();
        // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
        FAIL() << "read a damaged link";
    } catch (const Bank_File_Error& e) {
        EXPECT_EQ(e.Line, 2);
    }
    // The damaged link file is still there at this point and would make the read throw, so an
    // empty result shows that it was deleted and that an absent file counts as no links.
    Delete_Bank_Files();
    EXPECT_TRUE(Read_Bank_State().Links.empty());
}
}  // namespace
