// The books: post, amend and void write the record, then the totals, then the month index, each
// on disk before the next, through one write path whose hooks see every record's bytes before and
// after; groups make several operations one change; Recompute gives the files the records give.
#include "harness.h"

#include <cstdio>
#include <vector>

#include "books/books.h"
#include "core/money.h"
#include "record_bytes.h"

namespace {
// Checks the books by running operations on small files in the working directory and comparing the
// bytes left there with expected values. Fresh_Books lays down an empty year and comes first in a
// test, before Current_Books gives the context that the operations use. Results are read back from
// disk through Cell and Index_Cell, while the returned change shows the planned writes and their
// order. Expect_Recompute_Agrees then derives the totals and indexes again from the records, as a
// second check that does not rest on the expected values written in the test.
std::string Zeros(size_t n) { return std::string(n, '\0'); }

std::string Month_File(int m)
{
    char name[16];
    std::snprintf(name, sizeof name, "Expnse%02d.Dat", m);
    return name;
}

// 0F 27 is 9999 with the low byte first (0x270F), the marker for a month with no record; twelve
// months take 24 bytes.
std::string No_Index_Bytes()
{
    std::string idx;
    for (int i = 0; i < 12; ++i) idx += Hex_Bytes("0F 27");
    return idx;
}

// A totals cell is a six-byte real, so 600 bytes hold cells 0 to 99, one for each two-digit
// account, and 78 bytes hold cells 0 to 12, so a month number is its own cell number. DataDir is
// set before the file names are built from it.
void Fresh_Books()
{
    DataDir = "";
    Build_File_Names();
    Write_Bytes("Expenses.Dat", "");
    Write_Bytes("Receipts.Dat", "");
    Write_Bytes("ExpTotal.Dat", Zeros(600));
    for (int m = 1; m <= 12; ++m) Write_Bytes(Month_File(m), Zeros(600));
    Write_Bytes("RecTotal.Dat", Zeros(78));
    Write_Bytes("Expenses.Idx", No_Index_Bytes());
    Write_Bytes("Receipts.Idx", No_Index_Bytes());
}

ExpenseRec Expense(const std::string& stored_date, const std::string& account, double amount,
                   const std::string& paid_to = "ACME SUPPLY")
{
    // The record goes through its stored byte form, so the test passes the books what a read from
    // disk would give. The temporary string lives until the end of this full expression, which
    // keeps the pointer valid during the call.
    return Expense_From_Bytes(
        reinterpret_cast<const uint8_t*>(Expense_Bytes(stored_date, paid_to, account, "1234", amount, "Paper").data()));
}

ReceiptRec Receipt(const std::string& stored_date, double amount)
{
    // The three taxes, 1, 0.5 and 0.25, are not zero on purpose of the check: if they were added
    // to the takings, the RecTotal comparisons would fail.
    return Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(
        Receipt_Bytes(stored_date, "SMITH CO", "1001", "555", 1, 0.5, 0.25, amount, "Goods").data()));
}

// Cells are found by byte offset: cell 3 is the six bytes from 18. The result is hex text, to
// compare with Money.
std::string Cell(const std::string& file, int record) { return To_Hex(Read_Bytes(file).substr(static_cast<size_t>(record) * 6, 6)); }
std::string Money(double v)
{
    Real48 r = Real48_From_Double(v);
    return To_Hex(std::string(reinterpret_cast<const char*>(r.B), 6));
}
int Index_Cell(const std::string& file, int month)
{
    std::string b = Read_Bytes(file);
    // Months count from 1, so March is bytes 4 and 5, low byte first. The cast to a signed 16-bit
    // value makes a stored number above 32,767 come out negative.
    return static_cast<int16_t>(static_cast<uint8_t>(b[static_cast<size_t>(month - 1) * 2]) |
                                static_cast<uint8_t>(b[static_cast<size_t>(month - 1) * 2 + 1]) << 8);
}

// The totals and index files as Recompute gives them from the transaction files, against the disk.
// The month index names the first record saved for each month; an amend that moves a record to
// another month leaves it, so there only the totals are compared.
void Expect_Recompute_Agrees(const Books_Context& books, bool indexes = true)
{
    std::vector<ExpenseRec> expenses;
    std::vector<ReceiptRec> receipts;
    // An ASSERT in a helper ends only the helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(Read_Books_Records(books, expenses, receipts));
    Recomputed_Books r = Recompute(books, expenses, receipts);
    // The loop runs over pointers to the two lists so that the address tells which list is in hand
    // and the indexes can be left out.
    for (const auto* files : {&r.Totals, &r.Indexes}) {
        if (files == &r.Indexes && !indexes) continue;
        for (const Recomputed_File& f : *files) EXPECT_EQ(To_Hex(Read_Bytes(Host_Path(f.File))), To_Hex(f.Bytes)) << f.File;
    }
}
}  // namespace

TEST_F(Headless, PostWritesTheRecordThenItsTotalsThenTheMonthIndex)
{
    Fresh_Books();
    Books_Context books = Current_Books();
    Books_Result r = Post(books, Expense("910115", "03", 12.5));
    ASSERT_EQ(r.Status, Books_Status::Done);
    EXPECT_EQ(r.Record, 0);
    EXPECT_EQ(r.Change.What, "expense 1 ACME SUPPLY 12.50 entered");
    std::vector<std::string> order;
    for (const Books_Write& w : r.Change.Writes) order.push_back(w.File + " " + std::to_string(w.Record));
    // Account 03 is cell 3 in both totals files, January picks Expnse01.Dat, and its index cell is
    // record 0 because the writes count from 0 while months count from 1.
    EXPECT_EQ(order, (std::vector<std::string>{"Expenses.Dat 0", "ExpTotal.Dat 3", "Expnse01.Dat 3", "Expenses.Idx 0"}));
    EXPECT_EQ(r.Change.Writes[0].Before, "") << "an append";
    EXPECT_EQ(r.Change.Writes[0].After, Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 12.5, "Paper"));
    EXPECT_EQ(To_Hex(r.Change.Writes[3].Before), "0F 27");
    EXPECT_EQ(To_Hex(r.Change.Writes[3].After), "00 00");
    EXPECT_EQ(Read_Bytes("Expenses.Dat"), r.Change.Writes[0].After);
    // As a six-byte real, the exponent byte 84 stands for 2 to the power 3 and the top byte 48 for
    // 1.5625, and 8 x 1.5625 = 12.5. The total of 100.0 below has the same fraction with exponent
    // 87: 64 x 1.5625.
    EXPECT_EQ(Cell("ExpTotal.Dat", 3), "84 00 00 00 00 48");
    EXPECT_EQ(Cell("Expnse01.Dat", 3), "84 00 00 00 00 48");
    EXPECT_EQ(Index_Cell("Expenses.Idx", 1), 0);

    // A second record of the month adds value by value and leaves the month index as it is.
    r = Post(books, Expense("910120", "03", 87.5));
    EXPECT_EQ(r.Record, 1);
    EXPECT_EQ(Cell("ExpTotal.Dat", 3), "87 00 00 00 00 48");   // 100.0
    EXPECT_EQ(Index_Cell("Expenses.Idx", 1), 0);
    EXPECT_EQ(r.Change.Writes.size(), 3u) << "the index cell did not change, so it is not written";

    // Receipts are numbered apart from expenses, so this is receipt 1 after two expenses, and it
    // goes to the March cell.
    r = Post(books, Receipt("910302", 7));
    EXPECT_EQ(r.Change.What, "receipt 1 SMITH CO 7.00 entered");
    EXPECT_EQ(Cell("RecTotal.Dat", 3), Money(7)) << "the amount only: taxes are not takings";
    EXPECT_EQ(Index_Cell("Receipts.Idx", 3), 0);
    Expect_Recompute_Agrees(books);
}

TEST_F(Headless, AmendMovesTheAmountAndVoidTakesItOut)
{
    Fresh_Books();
    Books_Context books = Current_Books();
    Post(books, Expense("910115", "03", 10));
    // Date, account and amount all change at once, so the old amount has to leave account 3 and
    // January while the new one enters account 5 and February: four cells, each checked below.
    Books_Result r = Amend(books, 0, Expense("910215", "05", 4));
    ASSERT_EQ(r.Status, Books_Status::Done);
    EXPECT_EQ(r.Change.What, "expense 1 ACME SUPPLY 4.00 edited");
    EXPECT_EQ(Cell("ExpTotal.Dat", 3), Money(0));
    EXPECT_EQ(Cell("ExpTotal.Dat", 5), Money(4));
    EXPECT_EQ(Cell("Expnse01.Dat", 3), Money(0));
    EXPECT_EQ(Cell("Expnse02.Dat", 5), Money(4));
    EXPECT_EQ(Index_Cell("Expenses.Idx", 2), 9999) << "an amend leaves the month index as it is";

    r = Void(books, Books_Kind::Expense, 0);
    ASSERT_EQ(r.Status, Books_Status::Done);
    EXPECT_EQ(r.Change.What, "expense 1 ACME SUPPLY 4.00 voided");
    // The file holds a single record, so its first bytes are the voided one.
    ExpenseRec left = Expense_From_Bytes(reinterpret_cast<const uint8_t*>(Read_Bytes("Expenses.Dat").data()));
    EXPECT_EQ(left.PaidTo, Deleted_Record_Name);
    EXPECT_TRUE(Real48_Is_Zero(left.Amount));
    EXPECT_EQ(left.Date, "910215") << "the record stays, dated as it was";
    EXPECT_EQ(Cell("ExpTotal.Dat", 5), Money(0));
    EXPECT_EQ(Cell("Expnse02.Dat", 5), Money(0));

    Post(books, Receipt("910302", 7));
    Void(books, Books_Kind::Receipt, 0);
    ReceiptRec gone = Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(Read_Bytes("Receipts.Dat").data()));
    EXPECT_EQ(gone.ReceivedFrom, Deleted_Record_Name);
    EXPECT_TRUE(Real48_Is_Zero(gone.StateTax) && Real48_Is_Zero(gone.CityTax) && Real48_Is_Zero(gone.OtherTax));
    EXPECT_EQ(Cell("RecTotal.Dat", 3), Money(0));
    // January's index cell still names record 0, which now carries a February date, so a
    // recomputed index would differ.
    Expect_Recompute_Agrees(books, false);
}

TEST_F(Headless, RecordsTheBooksDoNotHoldChangeNothing)
{
    Fresh_Books();
    Books_Context books = Current_Books();
    Post(books, Expense("910115", "03", 10));
    Files_Map before = Snapshot();
    // One expense is stored, so record 1 is the first number past the end. Together with -1 and a
    // void in the empty receipts file this covers both ends of the range.
    EXPECT_EQ(Amend(books, 1, Expense("910115", "03", 1)).Status, Books_Status::No_Such_Record);
    EXPECT_EQ(Amend(books, -1, Expense("910115", "03", 1)).Status, Books_Status::No_Such_Record);
    EXPECT_EQ(Void(books, Books_Kind::Expense, 7).Status, Books_Status::No_Such_Record);
    EXPECT_EQ(Void(books, Books_Kind::Receipt, 0).Status, Books_Status::No_Such_Record);
    EXPECT_EQ(Changed(before, Snapshot()), "");
}

// A record whose stored month is damaged counts in its year total only (no "Expnse00.Dat" is
// opened, which once stopped the program at a delete), and a receipt's in nothing.
TEST_F(Headless, ADamagedMonthCountsInTheYearOnly)
{
    Fresh_Books();
    // Months 13 and 00 are both outside the year. The files are written directly, so the damaged
    // records are there before the books touch them.
    Write_Bytes("Expenses.Dat", Expense_Bytes("911315", "ACME SUPPLY", "03", "1", 6, "Paper"));
    // 18 zero bytes are cells 0 to 2, then comes the 6.00 of account 03, then 96 empty cells: 600
    // bytes in all, the state that the record above should have left.
    Write_Bytes("ExpTotal.Dat", Zeros(18) + Hex_Bytes(Money(6)) + Zeros(576));
    Write_Bytes("Receipts.Dat", Receipt_Bytes("910015", "SMITH CO", "1", "1", 0, 0, 0, 2, "Goods"));
    Books_Context books = Current_Books();
    Expect_Recompute_Agrees(books);
    Post(books, Expense("910015", "03", 0));   // a damaged month names no index cell
    EXPECT_EQ(Read_Bytes("Expenses.Idx"), No_Index_Bytes());
    // The void has to take 6.00 from the year total while finding no month file to change.
    Books_Result r = Void(books, Books_Kind::Expense, 0);
    ASSERT_EQ(r.Status, Books_Status::Done);
    EXPECT_EQ(Cell("ExpTotal.Dat", 3), Money(0));
    EXPECT_EQ(Void(books, Books_Kind::Receipt, 0).Status, Books_Status::Done);
    EXPECT_EQ(To_Hex(Read_Bytes("RecTotal.Dat")), To_Hex(Zeros(78)));
    Expect_Recompute_Agrees(books);
}

TEST_F(Headless, TheHooksSeeEveryWriteAndMayRefuseTheChange)
{
    Fresh_Books();
    Books_Context books = Current_Books();
    std::vector<std::string> heard;
    Files_Map at_first_write;
    // The snapshot is taken inside the hook, which is how the test can tell that the files are
    // still untouched when it runs.
    books.Hooks.Before_First_Write = [&](const Books_Change& c) {
        heard.push_back("before " + c.What + " " + std::to_string(c.Writes.size()));
        at_first_write = Snapshot();
        return 0;
    };
    books.Hooks.After_Last_Write = [&](const Books_Change& c) { heard.push_back("after " + c.What); };
    Files_Map untouched = Snapshot();
    Post(books, Expense("910115", "03", 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"before expense 1 ACME SUPPLY 10.00 entered 4",
                                               "after expense 1 ACME SUPPLY 10.00 entered"}));
    EXPECT_EQ(Changed(untouched, at_first_write), "") << "the hook runs before anything is written";

    // A refusal (an error number) leaves every file as it was.
    books.Hooks.Before_First_Write = [](const Books_Change&) { return 101; };
    Files_Map before = Snapshot();
    // Three writes, not four: January's index cell already names record 0 from the first post, so
    // only the record and two totals cells would change.
    Books_Result r = Post(books, Expense("910116", "03", 1));
    EXPECT_EQ(r.Status, Books_Status::Refused);
    EXPECT_EQ(r.Code, 101);
    EXPECT_EQ(r.Change.Writes.size(), 3u) << "the refused change still says what it would have written";
    EXPECT_EQ(Changed(before, Snapshot()), "");
}

TEST_F(Headless, AGroupIsOneChangeWithOneWritePerRecord)
{
    Fresh_Books();
    Books_Context books = Current_Books();
    int before_calls = 0;
    Books_Change seen;
    books.Hooks.Before_First_Write = [&](const Books_Change& c) {
        ++before_calls;
        seen = c;
        return 0;
    };
    Files_Map untouched = Snapshot();
    Begin_Books_Group(books, "import of 3 records");
    EXPECT_EQ(Post(books, Expense("910115", "03", 10)).Record, 0);
    EXPECT_EQ(Post(books, Expense("910116", "03", 2.5)).Record, 1) << "a planned append counts";
    EXPECT_EQ(Amend(books, 0, Expense("910115", "03", 1)).Status, Books_Status::Done) << "a planned record amends";
    EXPECT_EQ(Changed(untouched, Snapshot()), "") << "nothing is written before the group ends";
    Books_Result r = End_Books_Group(books);
    ASSERT_EQ(r.Status, Books_Status::Done);
    EXPECT_EQ(before_calls, 1);
    EXPECT_EQ(seen.What, "import of 3 records");
    std::vector<std::string> order;
    for (const Books_Write& w : seen.Writes) order.push_back(w.File + " " + std::to_string(w.Record));
    // The amend of record 0 is folded into its append, and the three operations share one write
    // for each totals cell. Records come first, then totals, then the index, as for a single post.
    EXPECT_EQ(order, (std::vector<std::string>{"Expenses.Dat 0", "Expenses.Dat 1", "ExpTotal.Dat 3", "Expnse01.Dat 3",
                                               "Expenses.Idx 0"}));
    // Between the operations the planned total passed through 10 and 12.5, but Before must show
    // what is on disk, where the cell is still zero.
    EXPECT_EQ(seen.Writes[2].Before, Zeros(6)) << "the bytes before the group";
    // 10 + 2.5 - 10 + 1 = 3.5.
    EXPECT_EQ(Cell("ExpTotal.Dat", 3), Money(3.5));
    Expect_Recompute_Agrees(books);

    // A dropped group writes nothing.
    Files_Map kept = Snapshot();
    Begin_Books_Group(books, "dropped");
    Post(books, Expense("910117", "03", 1));
    Drop_Books_Group(books);
    EXPECT_EQ(Changed(kept, Snapshot()), "");
}

TEST_F(Headless, AFailingTotalsFileStopsTheProgram)
{
    struct Case {
        const char* Name;
        bool Create;
        int Code;
    };
    const Case cases[] = {{"missing", false, 2}, {"short", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh_Books();
        std::remove("RecTotal.Dat");
        // Twelve bytes hold cells 0 and 1, while the May receipt needs cell 5, at bytes 30 to 35.
        if (c.Create) Write_Bytes("RecTotal.Dat", Zeros(12));
        // The leading :: is needed because the test class inherits a private Run from
        // testing::Test, which name lookup would find first.
        RunResult r = ::Run([] {
            Books_Context books = Current_Books();
            Post(books, Receipt("910502", 1));
        });
        EXPECT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, c.Code);
    }
}

// Past record 32,767 a month's index cell keeps 9999 (35,000 would read back as -30,536); the next
// record of the month whose number fits takes it, as Recompute says.
TEST_F(Headless, APostPastTheIndexRangeKeepsTheMarker)
{
    Fresh_Books();
    const std::string filler = Expense_Bytes("910105", "ACME SUPPLY", "03", "0", 0, "");
    std::string many;
    // The filler records have no amount, so the zeroed totals files already agree with them and
    // need no setting up.
    for (int i = 0; i < 35000; ++i) many += filler;
    Write_Bytes("Expenses.Dat", many);
    Books_Context books = Current_Books();
    Books_Result r = Post(books, Expense("910315", "03", 1));
    EXPECT_EQ(r.Record, 35000);
    EXPECT_EQ(Index_Cell("Expenses.Idx", 3), 9999);
    EXPECT_EQ(Index_Cell("Expenses.Idx", 1), 9999) << "no January record was posted through the books";
    EXPECT_EQ(Cell("Expnse03.Dat", 3), Money(1));
    // The fillers were written straight to the file, so January's cell never received record 0. It
    // is filled in by hand here, or the comparison with Recompute would fail on the index.
    std::string idx = No_Index_Bytes();
    idx.replace(0, 2, Zeros(2));   // January's first record is record 0
    Write_Bytes("Expenses.Idx", idx);
    Expect_Recompute_Agrees(books);
}
