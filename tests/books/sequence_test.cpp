// Random sequences of posts, amends and voids, some through the entry, edit and delete screens
// as a user types them and some through the books as the command line calls them, with record
// numbers past 32,767: afterwards every totals file is byte for byte what Recompute gives from the
// records, and every month index names the first record saved for its month that the index can
// hold. Amounts are whole quarters, which the six-byte real adds and takes away exactly; with any
// cents the totals agree to the cent (the command line's check compares them so).
#include <random>
#include <vector>

#include "books/books.h"
#include "core/posting.h"
#include "record_bytes.h"
#include "transactions/entry_fixture.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"

namespace {
// A record as the test keeps it: its kind, stored date, account and amount in cents.
struct Kept {
    bool Receipt;
    std::string Date;
    std::string Account;
    int Cents;
    bool Voided = false;
};

// Runs random operations and keeps a small model beside them: which records are live, how many
// were stored, and what each month's index cell should hold. Start sets files and model to the
// same state, Step changes both, and Expect_Books_Agree compares the files with the model and with
// Recompute. A step that changes one without the other breaks the comparisons after it.
class Sequence : public Entry {
protected:
    std::mt19937 Random;
    std::vector<long> Expenses, Receipts;   // record numbers of the records not voided
    // Counts of records stored, voided ones included, since a void leaves its record in the file.
    // The count is therefore also the next record's number.
    long Expense_Count = 0, Receipt_Count = 0;
    // Indexed by month, 1 to 12; element 0 is set but not compared.
    int16_t Expense_Index[13], Receipt_Index[13];

    void Start(unsigned seed, long expenses_before)
    {
        // A fixed seed makes the run repeatable, so a failure comes back with the same seed.
        Random.seed(seed);
        Make_Data_Set();
        Write_Bytes("Accounts.Dat", "03 Advertising\r\n05 Legal\r\n12 Rent\r\n40 Fuel\r\n");
        for (int m = 0; m < 13; ++m) Expense_Index[m] = Receipt_Index[m] = No_Index;
        // Records of no amount before the sequence: January's first is record 0.
        std::string before;
        const std::string filler = Expense_Bytes("910105", "ACME SUPPLY", "03", "0", 0, "");
        for (long i = 0; i < expenses_before; ++i) before += filler;
        Write_Bytes("Expenses.Dat", before);
        // The fillers are dated January and bypass the books, so January's index cell must be set
        // to record 0 both on disk and in the model. With no fillers both keep the no-record
        // marker.
        if (expenses_before > 0) {
            std::string idx = Read_Bytes("Expenses.Idx");
            // The length 2 is needed: built from the literal alone, the string would stop at the
            // first zero byte and be empty.
            idx.replace(0, 2, std::string("\0\0", 2));
            Write_Bytes("Expenses.Idx", idx);
            Expense_Index[1] = 0;
        }
        Expense_Count = expenses_before;
        Receipt_Count = 0;
        Expenses.clear();
        Receipts.clear();
        DataDir = "";
        Build_File_Names();
    }

    // Takes the remainder directly instead of a standard distribution, whose results may differ
    // between libraries. n must be above zero, so callers test for an empty list first.
    int Pick(int n) { return static_cast<int>(Random() % static_cast<unsigned>(n)); }
    std::string Two(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }
    // Dates are typed month first but stored year first: 5 March is typed 030591 and stored as
    // 910305.
    std::string Typed_Date_Of(int month, int day) { return Two(month) + Two(day) + "91"; }
    std::string Account() { return std::vector<std::string>{"03", "05", "12", "40"}[static_cast<size_t>(Pick(4))]; }
    // Quarters run from 25 to 1,000,000 cents, that is 0.25 to 10,000.00; otherwise any amount
    // from 0.01 to 99,999.99.
    int Cents(bool quarters) { return quarters ? 25 * (1 + Pick(40000)) : 1 + Pick(9999999); }

    void Saved(bool receipt, int month)
    {
        long& count = receipt ? Receipt_Count : Expense_Count;
        int16_t& cell = (receipt ? Receipt_Index : Expense_Index)[month];
        // Record numbers start at 0, so the count before it is raised is the number of the record
        // just stored. Raising it first would put every index cell and live record off by one.
        cell = Index_After_Save(cell, count);
        (receipt ? Receipts : Expenses).push_back(count);
        ++count;
    }

    void Run_Screen(const std::string& keys, const std::function<void()>& screen)
    {
        Fresh_Run();
        Type(keys);
        RunResult r = Run_Headless(screen);
        // This ends only Run_Screen when the screen does not return; Step still goes on, and the
        // loops in the tests stop on HasFailure.
        ASSERT_TRUE(r.Returned) << Screen_Dump();
    }

    ExpenseRec Expense_Of(int month, int day, const std::string& account, int cents)
    {
        // The named string keeps the bytes alive for the conversion below. Cents become units
        // here: 1250 gives 12.5.
        std::string b = Expense_Bytes("91" + Two(month) + Two(day), "ACME SUPPLY", account, "77", cents / 100.0, "Paper");
        return Expense_From_Bytes(reinterpret_cast<const uint8_t*>(b.data()));
    }
    ReceiptRec Receipt_Of(int month, int day, int cents)
    {
        std::string b = Receipt_Bytes("91" + Two(month) + Two(day), "SMITH CO", "A100", "555", 0, 0, 0, cents / 100.0, "Goods");
        return Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(b.data()));
    }

    ExpenseRec Expense_At(long record)
    {
        const std::string bytes = Read_Bytes("Expenses.Dat").substr(static_cast<size_t>(record) * Expense_Size, Expense_Size);
        return Expense_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()));
    }

    // One operation, chosen at random, through the screens or the books.
    void Step(bool quarters)
    {
        const bool screens = Pick(2) == 0;
        // Month, day and amount are drawn before the case is chosen, even for a void that uses
        // none of them. Adding, removing or reordering a draw changes the whole sequence that a
        // seed gives.
        const int month = 1 + Pick(12), day = 1 + Pick(28), cents = Cents(quarters);
        // The screens are given the amount as bare digits of cents: 1250 is typed for 12.50, and
        // the check after an amend compares the stored amount with cents / 100.
        const std::string amount = std::to_string(cents);
        switch (Pick(6)) {
        case 0:
        case 1: {   // a new expense
            const std::string account = Account();
            if (screens) {
                // The screen asks in another order than the record stores: payee, account, date,
                // check number, amount. The values match Expense_Of, so both routes should store
                // the same expense.
                Run_Screen("ACME SUPPLY{Enter}" + account + "{Enter}" + Typed_Date_Of(month, day) + "{Enter}77{Enter}" + amount +
                     "{Enter}Paper{F10}{Enter}", [] { Enter_Expense(); });
            } else {
                Books_Context books = Current_Books();
                ASSERT_EQ(Post(books, Expense_Of(month, day, account, cents)).Status, Books_Status::Done);
            }
            Saved(false, month);
            break;
        }
        case 2: {   // a new receipt
            if (screens) {
                // The three bare Enters after 555 leave three fields empty, where Receipt_Of
                // passes three zeros.
                Run_Screen("SMITH CO{Enter}" + Typed_Date_Of(month, day) + "{Enter}A100{Enter}555{Enter}{Enter}{Enter}{Enter}" +
                     amount + "{Enter}Goods{F10}{Enter}", [] { Enter_Receipt(); });
            } else {
                Books_Context books = Current_Books();
                ASSERT_EQ(Post(books, Receipt_Of(month, day, cents)).Status, Books_Status::Done);
            }
            Saved(true, month);
            break;
        }
        case 3: {   // an expense amended: another account, date and amount
            // With no live expense the step does nothing, so forty steps may give fewer than forty
            // operations.
            if (Expenses.empty()) return;
            const long record = Expenses[static_cast<size_t>(Pick(static_cast<int>(Expenses.size())))];
            const std::string account = Account();
            if (screens) {
                // The screens number records from 1, so record 0 is typed as 1; the books take the
                // number from 0.
                Run_Screen(std::to_string(record + 1) + "{Enter}{Enter}{Enter}{Alt-D}" + account + "{Enter}" + Typed_Date_Of(month, day) +
                     "{Enter}{Enter}" + amount + "{F10}{Enter}", Edit_Expense);
            } else {
                Books_Context books = Current_Books();
                ASSERT_EQ(Amend(books, record, Expense_Of(month, day, account, cents)).Status, Books_Status::Done);
            }
            // Saved is not called: an amend adds no record and leaves the month index alone, so
            // the model stays as it is. The record is read back from disk to show that the new
            // values arrived.
            const ExpenseRec now = Expense_At(record);
            EXPECT_EQ(now.Date, "91" + Two(month) + Two(day));
            EXPECT_EQ(now.Account, account);
            EXPECT_EQ(now.Amount, Real48_From_Double(cents / 100.0)) << amount;
            break;
        }
        case 4: {   // a receipt amended (the books)
            if (Receipts.empty()) return;
            const long record = Receipts[static_cast<size_t>(Pick(static_cast<int>(Receipts.size())))];
            Books_Context books = Current_Books();
            ASSERT_EQ(Amend(books, record, Receipt_Of(month, day, cents)).Status, Books_Status::Done);
            break;
        }
        case 5: {   // a record voided
            const bool receipt = Pick(2) == 0;
            // A reference, so the erase below takes the record out of the fixture's own list and
            // later steps cannot amend or void it again. The stored counts are not lowered.
            std::vector<long>& live = receipt ? Receipts : Expenses;
            if (live.empty()) return;
            const size_t k = static_cast<size_t>(Pick(static_cast<int>(live.size())));
            const long record = live[k];
            live.erase(live.begin() + static_cast<long>(k));
            if (screens) {
                Run_Screen(std::to_string(record + 1) + "{Enter}Y{Enter}Y{Enter}", receipt ? Delete_Receipt : Delete_Expense);
            } else {
                Books_Context books = Current_Books();
                ASSERT_EQ(Void(books, receipt ? Books_Kind::Receipt : Books_Kind::Expense, record).Status, Books_Status::Done);
            }
            if (receipt) {
                const std::string bytes = Read_Bytes("Receipts.Dat").substr(static_cast<size_t>(record) * Receipt_Size, Receipt_Size);
                EXPECT_EQ(Receipt_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data())).ReceivedFrom, Deleted_Record_Name);
            } else {
                EXPECT_EQ(Expense_At(record).PaidTo, Deleted_Record_Name);
            }
            break;
        }
        }
    }

    void Expect_Books_Agree(bool byte_for_byte)
    {
        Books_Context books = Current_Books();
        std::vector<ExpenseRec> expenses;
        std::vector<ReceiptRec> receipts;
        ASSERT_TRUE(Read_Books_Records(books, expenses, receipts));
        EXPECT_EQ(static_cast<long>(expenses.size()), Expense_Count);
        EXPECT_EQ(static_cast<long>(receipts.size()), Receipt_Count);
        Recomputed_Books r = Recompute(books, expenses, receipts);
        for (const Recomputed_File& f : r.Totals) {
            const std::string held = Read_Bytes(f.File);
            // The loop below walks both byte strings by the length of the one on disk, so unequal
            // lengths must stop the check here.
            ASSERT_EQ(held.size(), f.Bytes.size()) << f.File;
            if (byte_for_byte) {
                EXPECT_EQ(To_Hex(held), To_Hex(f.Bytes)) << f.File;
                continue;
            }
            // A total kept by adding and taking away may round differently in its last bits from
            // one summed afresh, so each six-byte cell is turned into whole cents before
            // comparing.
            for (size_t at = 0; at < held.size(); at += 6) {
                Real48 a, b;
                std::memcpy(a.B, held.data() + at, 6);
                std::memcpy(b.B, f.Bytes.data() + at, 6);
                int64_t ca = 0, cb = 0;
                ASSERT_TRUE(Cents_Of(a, ca) && Cents_Of(b, cb));
                EXPECT_EQ(ca, cb) << f.File << " record " << at / 6;
            }
        }
        // The pairs hold pointers to the model arrays, not copies, and those arrays are indexed by
        // month from 1 while the file starts with January at byte 0.
        for (const auto& [file, model] : {std::pair{"Expenses.Idx", Expense_Index}, std::pair{"Receipts.Idx", Receipt_Index}}) {
            const std::string idx = Read_Bytes(file);
            ASSERT_EQ(idx.size(), 24u);
            for (int m = 1; m <= 12; ++m) {
                const auto* b = reinterpret_cast<const uint8_t*>(idx.data() + (m - 1) * 2);
                EXPECT_EQ(static_cast<int16_t>(b[0] | b[1] << 8), model[m]) << file << " month " << m;
            }
        }
    }
};
}  // namespace

TEST_F(Sequence, ScreensAndBooksKeepTotalsThatRecomputeGivesByteForByte)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Start(seed, 0);
        // The loop stops at the first failure, because a step that ended early may have left the
        // model out of line with the files.
        for (int i = 0; i < 40 && !HasFailure(); ++i) Step(true);
        Expect_Books_Agree(true);
    }
}

TEST_F(Sequence, PastTheSixteenBitRecordNumbersTheIndexKeepsTheMarker)
{
    // The sequence starts at record 32,760 and runs past 32,767.
    Start(7, 32760);
    for (int i = 0; i < 40 && !HasFailure(); ++i) Step(true);
    // Makes sure the run crossed the limit: a count above 32,768 means that record 32,768 was
    // stored. From 32,760 that takes at least nine new expenses, the first eight of which still
    // fit the index.
    EXPECT_GT(Expense_Count, 32768);
    Expect_Books_Agree(true);
}

TEST_F(Sequence, AnyCentsAgreeToTheCent)
{
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        Start(seed, 0);
        // Amounts of any cents go with the comparison in cents below; the byte comparison holds
        // only for quarters.
        for (int i = 0; i < 40 && !HasFailure(); ++i) Step(false);
        Expect_Books_Agree(false);
    }
}

