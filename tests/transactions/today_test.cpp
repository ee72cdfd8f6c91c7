// Entries of this century, what Esc saves, and the offer to create missing data files.
#include "entry_fixture.h"
#include "record_bytes.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "data/entry_state.h"

namespace {
// Runs the expense and receipt entry screens headless, with key scripts, and reads the resulting
// files back. A run that ends with Returned left the screen; one that ends with Script_Ran_Out was
// still waiting for a key, so the display can be inspected as it stood. Fresh_Run starts a new
// script on the same files, while Make_Data_Set also renews the files, which is why tests that
// count totals or records call it between cases. The last two tests remove data files or point to
// an empty folder and answer the offer to create them.
std::string Str_Field(const std::string& text, int n) { return std::string(1, static_cast<char>(text.size())) + text + std::string(n - text.size(), '\0'); }

// The clock has to be set first, because Today_Text is worked out from Today_Number(), which reads
// it. 2026, 12, 24 gives "12/24/26".
void Set_Today(int year, int month, int day)
{
    Clock_Set(year, month, day, 10, 0, 0);
    Today_Text = Day_Number_Text(Today_Number(), 1);
}
}  // namespace

class Today : public Entry {};

TEST_F(Today, AcceptedDatesAreStoredYearFirstInTheirMonth)
{
    struct Case { const char* Typed; const char* Stored; int Month; };
    // Two-digit years are stored as typed, moved to the front: 122426 becomes 261224. Both
    // February 29 cases are real days, since 2000 and 2024 are leap years.
    const Case cases[] = {
        {"122426", "261224", 12}, {"022900", "000229", 2}, {"022924", "240229", 2}, {"010189", "890101", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // New files for each case, so that the entry is record 0 and the totals hold its amount
        // alone.
        Make_Data_Set();
        Fresh_Run();
        Reset_Entry_State();
        // The second Enter after the date leaves the check number empty. 1250 fills the amount
        // from the right and means 12.50.
        Type(std::string("ACME SUPPLY{Enter}3{Enter}") + c.Typed + "{Enter}{Enter}1250{F10}{Enter}");
        RunResult r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        // Seven bytes: the length byte 06 and the six digits of the date.
        EXPECT_EQ(Read_Bytes("Expenses.Dat").substr(0, 7), Str_Field(c.Stored, 6));
        EXPECT_EQ(Total_At(Month_File(c.Month), 3), "84 00 00 00 00 48");
        // The index counts months from 0, so December is entry 11; the value 0 is the number of
        // the month's first record.
        EXPECT_EQ(Index_At("Expenses.Idx", c.Month - 1), 0);
        EXPECT_EQ(Beep_Count(), 0);
    }
}

TEST_F(Today, ScreensOpenOnTodayOfThisCenturyAndSaveIt)
{
    Set_Today(2026, 12, 24);
    ASSERT_EQ(Today_Text, "12/24/26");
    // No keys are typed, so the run ends with the screen open and its first display can be read.
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(42, 11, 10), "12/24/26  ");
    Fresh_Run();
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(42, 8, 10), "12/24/26  ");

    // Saved without touching the date: the record, the December index and the totals.
    Fresh_Run();
    // The Enter directly after the account leaves the date field as it opened, on today's date.
    Type("ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}1250{F10}{Enter}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Expenses.Dat").substr(0, 7), Str_Field("261224", 6));
    EXPECT_EQ(Index_At("Expenses.Idx", 11), 0);
    EXPECT_EQ(Total_At("ExpTotal.Dat", 3), "84 00 00 00 00 48");
    EXPECT_EQ(Total_At("Expnse12.Dat", 3), "84 00 00 00 00 48");

    Reset_Entry_State();
    Fresh_Run();
    Type("SMITH CO{Enter}{Enter}A1{Enter}{Enter}{Enter}{Enter}{Enter}10000{F10}{Enter}");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Receipts.Dat").substr(0, 7), Str_Field("261224", 6));
    EXPECT_EQ(Index_At("Receipts.Idx", 11), 0);
    // Receipt totals are kept by month, so December is cell 12. 87 and 48 give 2^6 * 1.5625 = 100.
    EXPECT_EQ(Total_At("RecTotal.Dat", 12), "87 00 00 00 00 48");
}

TEST_F(Today, EscAsksFirstAndSavesWhatTheScreenShows)
{
    // The amount typed last, with the cursor still in its field.
    struct Case { const char* Keys; bool Receipt; double Amount; };
    const Case cases[] = {
        {"ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}4321{Esc}{Enter}", false, 43.21},
        {"SMITH CO{Enter}{Enter}A1{Enter}{Enter}{Enter}{Enter}{Enter}4321{Esc}{Enter}", true, 43.21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Make_Data_Set();
        Fresh_Run();
        Type(c.Keys);
        RunResult r = Run_Headless([&] { c.Receipt ? Enter_Receipt() : Enter_Expense(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        std::string rec = Read_Bytes(c.Receipt ? "Receipts.Dat" : "Expenses.Dat");
        // The exact size shows that one record was written and no second one: 102 bytes for a
        // receipt, 80 for an expense.
        ASSERT_EQ(rec.size(), c.Receipt ? 102u : 80u);
        // In an expense the amount follows the date, supplier, account and check number: 7 + 26 +
        // 3 + 7 = 43.
        EXPECT_EQ(To_Hex(rec.substr(c.Receipt ? 65 : 43, 6)), Money(c.Amount));
        // Cell 3 serves both cases for different reasons: it is account 3 in the expense totals
        // and March, the month of the preset clock, in the receipt totals.
        EXPECT_EQ(Total_At(c.Receipt ? "RecTotal.Dat" : "ExpTotal.Dat", 3), Money(c.Amount));
    }
}

TEST_F(Today, EscThenEscLeavesWithoutSavingOrComplaining)
{
    // A valid entry, a date being typed, a date cleared: Esc twice leaves with nothing written
    // and no date complaint.
    const char* const cases[] = {
        "ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}4321{Esc}{Esc}",
        "{Tab}{Tab}1{Esc}{Esc}",
        "{Tab}{Tab}{Alt-D}{Esc}{Esc}",
    };
    // One snapshot serves the whole loop, because no case may change a file.
    std::string before = All_Files();
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        Fresh_Run();
        Type(keys);
        RunResult r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_EQ(All_Files(), before);
        // The second script leaves a date of one digit behind, which would be refused if leaving
        // checked it.
        EXPECT_EQ(Beep_Count(), 0);
        EXPECT_EQ(Popups_Open(), 0);
        EXPECT_FALSE(Entry_Saved);
    }
}

TEST_F(Today, EscThenEnterChecksTheFieldAndTheDateBeforeSaving)
{
    // An amount that is not a number: its message, then input again in that field.
    Type("ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}1-2{Esc}{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(21).find("Invalid number"), std::string::npos) << Screen_Dump();
    Fresh_Run();
    // The same script with one more Enter, which dismisses the message. The cursor on row 13 then
    // shows that input went on in the amount field.
    Type("ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}1-2{Esc}{Enter}{Enter}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Display_Cursor.Row, 13);
    EXPECT_EQ(Read_Bytes("Expenses.Dat"), "");

    // Corrected and left with Esc again: saved.
    Fresh_Run();
    // Alt-D empties the field first, otherwise 4321 would be added to the refused text.
    Type("ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}1-2{Esc}{Enter}{Enter}{Alt-D}4321{Esc}{Enter}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(To_Hex(Read_Bytes("Expenses.Dat").substr(43, 6)), Money(43.21));

    // A bad date typed and Esc, Enter: the date complaints, then input again in the date field.
    Make_Data_Set();
    Fresh_Run();
    // Two Tabs pass the supplier and the account. Month 13 and day 40 are both impossible. No key
    // follows the Enter that asks to save, yet no popup is left at the end, so the complaints
    // close without one.
    Type("{Tab}{Tab}134091{Esc}{Enter}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Beep_Count(), 4);
    EXPECT_EQ(Display_Cursor.Row, 11);
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_EQ(Read_Bytes("Expenses.Dat"), "");
}

TEST_F(Today, MissingReceiptFileIsCreatedAloneAndTheYearIsKept)
{
    // A year of expenses: a record, its index and totals.
    Write_Bytes("Expenses.Dat", Expense_Bytes("910105", "ACME SUPPLY", "03", "", 12.5, ""));
    std::string totals(600, '\0');
    totals.replace(18, 6, Hex_Bytes("84 00 00 00 00 48"));
    Write_Bytes("ExpTotal.Dat", totals);
    Write_Bytes("Expnse01.Dat", totals);
    // 78 bytes are 13 six-byte cells; the amount at offset 18 is cell 3, March.
    std::string rec_totals(78, '\0');
    rec_totals.replace(18, 6, Hex_Bytes("87 00 00 00 00 48"));
    Write_Bytes("RecTotal.Dat", rec_totals);
    // January starts at record 0, the other eleven months hold 9999, the value for no records.
    std::string idx = Hex_Bytes("00 00");
    for (int i = 1; i < 12; ++i) idx += Hex_Bytes("0F 27");
    Write_Bytes("Expenses.Idx", idx);
    Delete_File("Receipts.Dat");
    Delete_File("Customer.Dat");
    // Taken after the two deletions, so that what differs later is the work of the offer alone.
    Files_Map before = Snapshot();

    // Y and straight on to the receipt screen: no keep questions.
    Type("Y");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] Receipt Entry Screen ["), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Popups_Open(), 0);

    // The receipt totals and index described the receipts that are gone: they start again too.
    Files_Map after = Snapshot();
    EXPECT_EQ(after.at("Receipts.Dat"), "");
    EXPECT_EQ(after.at("Customer.Dat"), "");
    EXPECT_EQ(after.at("RecTotal.Dat"), std::string(78, '\0'));
    std::string fresh_idx;
    for (int i = 0; i < 12; ++i) fresh_idx += Hex_Bytes("0F 27");
    EXPECT_EQ(To_Hex(after.at("Receipts.Idx")), To_Hex(fresh_idx));
    // These four are checked above. Taking them out of both maps leaves the expense side and the
    // remaining files, which must be unchanged.
    for (const char* f : {"Receipts.Dat", "Customer.Dat", "RecTotal.Dat", "Receipts.Idx"}) {
        after.erase(f);
        before.erase(f);
    }
    EXPECT_EQ(Changed(before, after), "");
}

TEST_F(Today, OfferInAFolderWithoutDataMakesTheWholeSetAsANewYearDoes)
{
    DataDir = "C:\\FRESH\\";
    // The file names contain the data directory, so they have to be built again after DataDir
    // changes.
    Build_File_Names();
    Type("Y");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] Expense Entry Screen ["), std::string::npos) << Screen_Dump();
    std::string idx;
    for (int i = 0; i < 12; ++i) idx += Hex_Bytes("0F 27");
    for (const char* f : {"Expenses.Dat", "Receipts.Dat", "Accounts.Dat", "Creditor.Dat", "Customer.Dat"})
    {
        // Exists shows that the file was made, the next check that it is empty.
        EXPECT_TRUE(Exists(std::string("FRESH/") + f)) << f;
        EXPECT_EQ(Read_Bytes(std::string("FRESH/") + f), "") << f;
    }
    EXPECT_EQ(Read_Bytes("FRESH/Expenses.Idx"), idx);
    EXPECT_EQ(Read_Bytes("FRESH/Receipts.Idx"), idx);
    EXPECT_EQ(Read_Bytes("FRESH/ExpTotal.Dat"), std::string(600, '\0'));
    EXPECT_EQ(Read_Bytes("FRESH/RecTotal.Dat"), std::string(78, '\0'));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Read_Bytes("FRESH/" + Month_File(m)), std::string(600, '\0')) << m;
}
