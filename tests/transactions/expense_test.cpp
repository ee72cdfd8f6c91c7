// Expense entry typed through the screen: the record, the totals, the month file and the index.
#include "entry_fixture.h"

#include "platform/files.h"
#include "platform/host.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "data/entry_state.h"

namespace {
// Builds a fixed-length text field of n + 1 bytes: a length byte, the characters, then zeros.
// Str_Field("03", 2) gives 02 30 33. The text must not be longer than n, because the subtraction
// is unsigned and would wrap to a huge count that makes std::string throw.
std::string Str_Field(const std::string& text, int n) { return std::string(1, static_cast<char>(text.size())) + text + std::string(n - text.size(), '\0'); }

// Supplier, account, date, cheque number, amount, description; then F10 and Enter at the confirmation.
const char* const First_Expense = "ACME SUPPLY{Enter}3{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}";
}  // namespace

// Inherits the set-up of Entry, so each test starts with a newly written data set and doesn't
// depend on what another test saved.
class Expense : public Entry {};

// Follows one entry into the four files it touches. The checks compare raw bytes, so a change to
// the record layout, the date order or the number format shows up here first.
TEST_F(Expense, TwelveFiftyForAccountThreeLandsInRecordTotalsMonthFileAndIndex)
{
    Type(First_Expense);
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();

    // The date is stored year first, so the typed 010591 becomes 910105, and account 3 becomes 03.
    // The fields take 7 + 26 + 3 + 7 + 6 + 31 = 80 bytes and start at offsets 0, 7, 33, 36, 43 and
    // 49; later tests cut records at these offsets. The amount is 12.50 as a 48-bit real: exponent
    // 0x84 - 129 = 3, mantissa 1.5625, and 1.5625 * 8 = 12.5.
    std::string expected = Str_Field("910105", 6) + Str_Field("ACME SUPPLY", 25) + Str_Field("03", 2) +
                           Str_Field("1234", 6) + Hex_Bytes("84 00 00 00 00 48") + Str_Field("Paper", 30);
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(To_Hex(Read_Bytes("Expenses.Dat")), To_Hex(expected));
    // The account number is the record number in the totals file, so account 3 occupies bytes 18
    // to 23.
    EXPECT_EQ(Total_At("ExpTotal.Dat", 3), "84 00 00 00 00 48");
    EXPECT_EQ(Total_At("Expnse01.Dat", 3), "84 00 00 00 00 48");
    // Month m has index entry m - 1. January's entry goes from 9999, the value of a month with no
    // record yet, to 0, the position of its first record.
    EXPECT_EQ(Index_At("Expenses.Idx", 0), 0);
    // Only the one account of the one month moved.
    EXPECT_EQ(Read_Bytes("ExpTotal.Dat").substr(0, 18), std::string(18, '\0'));
    EXPECT_EQ(Read_Bytes("Expnse02.Dat"), std::string(600, '\0'));
    EXPECT_EQ(Index_At("Expenses.Idx", 1), 9999);
    // These two values outlive the entry: the next new expense opens with this date, in the order
    // it was typed and not in the stored one.
    EXPECT_TRUE(Entry_Saved);
    EXPECT_EQ(Last_Entry_Date, "010591");
    EXPECT_EQ(EntryStatus, Entry_Status::None);
}

// An index entry points at the first record of its month. The second record has position 1, yet
// January must stay at 0, while both totals grow from 12.50 to 14.50.
TEST_F(Expense, SecondJanuaryExpenseAddsUpAndLeavesTheIndexAlone)
{
    // The second entry opens with the first one's date: Enter keeps it.
    Type(First_Expense);
    // The keys are queued behind the first script. The two Enters after the account pass the date
    // and the cheque number unchanged, and 200 is taken as 2.00.
    Type("ACME SUPPLY{Enter}3{Enter}{Enter}{Enter}200{Enter}{F10}{Enter}");
    RunResult r = Run_Headless([] {
        Enter_Expense();
        Enter_Expense();
    });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string bytes = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(bytes.size(), 160u);
    // The second record begins at byte 80. Its date proves that the date offered on the form was
    // converted for storage just like a typed one.
    EXPECT_EQ(bytes.substr(80, 7), Str_Field("910105", 6));
    EXPECT_EQ(Index_At("Expenses.Idx", 0), 0);
    EXPECT_EQ(Total_At("ExpTotal.Dat", 3), Money(14.50));
    EXPECT_EQ(Total_At("Expnse01.Dat", 3), Money(14.50));
}

TEST_F(Expense, ScreenLayoutAndFirstFieldBeforeAnyKey)
{
    // With no keys queued, the run ends when the form first waits for one. The screen then stays
    // as it was drawn, and everything below reads it in that state.
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    // Screen positions are given as column, row and length, so this reads 24 cells from column 28
    // of row 6.
    EXPECT_EQ(Screen_Text(28, 6, 24), "] Expense Entry Screen [");
    EXPECT_EQ(Attr_At(28, 6), Make_Attr(Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg]));
    EXPECT_EQ(Screen_Text(54, 6, 21), "] F10 to save Entry [");
    EXPECT_EQ(Attr_At(54, 6), Make_Attr(Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg]));
    struct LabelRec { int Row; const char* Text; };
    const LabelRec labels[] = {{9, "To Whom Paid"}, {10, "Account Number"}, {11, "Date Paid"},
                               {12, "Check Number ( 0 if Cash )"}, {13, "Amount of Check or Cash"},
                               {14, "Description of purchase"}};
    for (const LabelRec& l : labels) {
        EXPECT_EQ(Screen_Text(15, l.Row, static_cast<int>(std::string(l.Text).size())), l.Text);
        EXPECT_EQ(Attr_At(15, l.Row), Make_Attr(Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]));
    }
    EXPECT_NE(Row_Text(18).find(" Press <esc> to exit without saving "), std::string::npos);
    EXPECT_NE(Row_Text(20).find(" Press F1 for a list of regular suppliers. "), std::string::npos);
    // Today's date in the date field, the cursor in To Whom Paid in the active colours.
    EXPECT_EQ(Screen_Text(42, 11, 10), "03/15/91  ");
    EXPECT_EQ(Attr_At(42, 9), Make_Attr(Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg]));
    EXPECT_EQ(Attr_At(42, 10), Make_Attr(Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg]));
    EXPECT_EQ(Display_Cursor.Row, 9);
    EXPECT_EQ(Display_Cursor.Col, 42);
}

TEST_F(Expense, PicksFillTheirFieldsAndMoveOn)
{
    // Picking an entry moves the cursor on by itself. That is why F2 can follow the first pick
    // directly: it already arrives in the account field, where it is accepted.
    Type("{F1}{Enter}{F2}{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(42, 9, 11), "ACME SUPPLY");
    // The account's name stands beside its number; the cursor went on to the date.
    EXPECT_EQ(Screen_Text(42, 10, 14), "03 Advertising");
    EXPECT_EQ(Display_Cursor.Row, 11);
    EXPECT_EQ(Beep_Count(), 0);
}

TEST_F(Expense, PickKeyInTheWrongFieldOnlyBeeps)
{
    // Row is the field where the cursor must still be at the end. Each script closes with an
    // Enter, which must not carry the cursor out of the field that refused the pick key.
    struct Case { const char* Keys; const char* Why; int Row; };
    const Case cases[] = {
        {"{Tab}{F1}{Enter}", "F1 in Account Number", 10},
        {"{F2}{Enter}", "F2 in To Whom Paid", 9},
        {"{Tab}{Tab}{F2}{Enter}", "F2 in Date Paid", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        Fresh_Run();
        Type(c.Keys);
        RunResult r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Script_Ran_Out);
        // Beeps() counts tones of any pitch, and tones with no silence between them count as one,
        // so a second beep of another kind would be noticed too.
        EXPECT_EQ(Beeps(), 1);   // the engine's one beep for the key
        EXPECT_EQ(Display_Cursor.Row, c.Row);
        // Middle dots fill the empty cells of a field; seeing them in both fields shows that no
        // list entry was put into either.
        EXPECT_EQ(Screen_Text(42, 9, 4), "\u00b7\u00b7\u00b7\u00b7");
        EXPECT_EQ(Screen_Text(42, 10, 2), "\u00b7\u00b7");
    }
}

TEST_F(Expense, EscInTheFormAsksThenChecksTheDate)
{
    // A bad date left with Enter, then Esc and Enter at the confirmation: two complaints and the
    // input again in the date field.
    Type("{Tab}{Tab}134091{Enter}{Esc}{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    // Month 13 and day 40 are refused separately, with two beeps each, which makes 4. A further
    // check when the field is left with Enter would bring the count to 8.
    EXPECT_EQ(Beep_Count(), 4);
    EXPECT_EQ(Display_Cursor.Row, 11);
    EXPECT_EQ(Attr_At(42, 11), Make_Attr(Colors[Role::Field_Active_Fg], Colors[Role::Field_Active_Bg]));
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(Expense, EscAtTheConfirmationWritesNothing)
{
    std::string before = All_Files();
    // This first script stops at the confirmation so that its text can be read; the second one
    // repeats the keys and adds the Esc that leaves. Esc in the form leads to the same question as
    // F10.
    Type("ACME SUPPLY{Enter}3{Esc}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 11, 42), " Press <ENTER> to save this entry to disk.");
    EXPECT_EQ(Screen_Text(20, 12, 42), " Press <ESC> to exit without saving entry.");

    Fresh_Run();
    Type("ACME SUPPLY{Enter}3{Esc}{Esc}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(All_Files(), before);
    EXPECT_FALSE(Entry_Saved);
}

TEST_F(Expense, UnlistedAccountDeclinedGoesBackToTheFormWithWhatWasTyped)
{
    std::string before = All_Files();
    // Both the supplier and the account are unlisted, and the account is asked about first. The
    // script ends at that question so that its box can be read.
    Type("NEW SHOP{Enter}7{Enter}{Enter}{Enter}1250{F10}{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(10).find("This account number isn't on your list of accounts"), std::string::npos);
    EXPECT_NE(Row_Text(12).find("  Do you wish to add it to your list? ( Y/N )  "), std::string::npos);

    // N: the form again, as typed, and nothing on disk yet.
    Fresh_Run();
    Type("NEW SHOP{Enter}7{Enter}{Enter}{Enter}1250{F10}{Enter}n");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    EXPECT_EQ(Popups_Open(), 0);
    EXPECT_EQ(Screen_Text(42, 9, 8), "NEW SHOP");
    EXPECT_EQ(Screen_Text(42, 10, 2), "\u00B77");
    EXPECT_EQ(Screen_Text(42, 13, 9), "\u00B7\u00B7\u00B7\u00B712.50");
    EXPECT_EQ(All_Files(), before);

    // The account put right there saves the expense with everything else as typed.
    Fresh_Run();
    // After the first n, Enter passes the supplier, Alt-D empties the account field and 3 replaces
    // the 7. The second confirmation leads straight to the supplier question, because account 3 is
    // listed, and the last n declines it without losing the expense.
    Type("NEW SHOP{Enter}7{Enter}{Enter}{Enter}1250{F10}{Enter}n{Enter}{Alt-D}3{F10}{Enter}n");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string bytes = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(bytes.size(), 80u);
    // Nine bytes from offset 7 are the length byte and the eight characters of the name; the
    // account field follows at offset 33.
    EXPECT_EQ(bytes.substr(7, 9), Str_Field("NEW SHOP", 8));
    EXPECT_EQ(bytes.substr(33, 3), Str_Field("03", 2));
    EXPECT_EQ(Total_At("ExpTotal.Dat", 3), Money(12.50));
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n");

    // Or Esc there leaves without saving, as from any entry.
    Fresh_Run();
    // The run before this one saved an expense, so the files must be made anew before they can be
    // compared with the snapshot taken at the start.
    Make_Data_Set();
    Type("NEW SHOP{Enter}7{F10}{Enter}n{Esc}{Esc}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(All_Files(), before);
    EXPECT_EQ(EntryStatus, Entry_Status::None);
    EXPECT_EQ(ListAddMode, List_Add_Mode::Neutral);
}

TEST_F(Expense, UnlistedAccountAcceptedAppendsTheTypedLine)
{
    // Y answers the offer and the rest up to Enter is the new line, which goes to the list exactly
    // as typed. The record takes its account from the form, not from this line.
    Type("ACME SUPPLY{Enter}7{F10}{Enter}Y07 Travel{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n07 Travel\r\n");
    EXPECT_EQ(Read_Bytes("Expenses.Dat").substr(33, 3), Str_Field("07", 2));
    // The pick list was read again with the new line.
    EXPECT_EQ(Account_Picks().Count, 2);
    // Entries are counted from 1, so the second line of the file is entry 2 and equals Count.
    EXPECT_EQ(Account_Picks().Entries[2], "07 Travel");
}

TEST_F(Expense, EmptyAccountIsSavedAsZeroAfterTheOffer)
{
    Type("ACME SUPPLY{Enter}{F10}{Enter}Y00 Misc{Enter}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    // The literal is split because a hex escape would take the 0 after it as another digit. The
    // explicit length 3 keeps the closing zero byte. The record holds a single 0, although the
    // line added to the list starts with 00.
    EXPECT_EQ(Read_Bytes("Expenses.Dat").substr(33, 3), std::string("\x01" "0\0", 3));
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n00 Misc\r\n");
}

TEST_F(Expense, SupplierInOtherLetterCaseIsOfferedAgain)
{
    // Names are compared with regard to letter case, so Acme Supply on the list doesn't match the
    // capitals in the field. Y adds a second spelling and leaves the old line alone.
    struct Case { const char* Answer; bool Added; };
    const Case cases[] = {{"Y", true}, {"N", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        Make_Data_Set();
        Write_Bytes("Creditor.Dat", "Acme Supply\r\n");
        Fresh_Run();
        Type("ACME SUPPLY{Enter}3{F10}{Enter}");
        RunResult r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_NE(Row_Text(10).find(" Supplier is not on list of regular suppliers. "), std::string::npos);
        EXPECT_NE(Row_Text(12).find(" Do you wish to add them to your list? ( Y/N ) "), std::string::npos);

        // Starts over with new files, so the size of 80 bytes further down can come from the
        // second run alone.
        Make_Data_Set();
        Write_Bytes("Creditor.Dat", "Acme Supply\r\n");
        Fresh_Run();
        Type(std::string("ACME SUPPLY{Enter}3{F10}{Enter}") + c.Answer);
        r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Returned);
        // Declining the supplier never gives the expense up.
        EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 80u);
        EXPECT_EQ(Read_Bytes("Creditor.Dat"), c.Added ? "Acme Supply\r\nACME SUPPLY\r\n" : "Acme Supply\r\n");
    }
}

TEST_F(Expense, MissingSupplierListAtF1GivesTheExpenseUp)
{
    Delete_File("Creditor.Dat");
    // Taken after the deletion, so the missing list belongs to the state that must be found again
    // at the end.
    std::string before = All_Files();
    Type("{F1}");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(10).find("Bad or Missing file."), std::string::npos);

    Fresh_Run();
    // The first Enter closes the error box. No Enter follows F10, so the entry has to return
    // without a confirmation being answered, and with nothing written.
    Type("{F1}{Enter}ACME SUPPLY{Enter}3{F10}");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(All_Files(), before);
    EXPECT_EQ(EntryStatus, Entry_Status::None);
}

TEST_F(Expense, MissingExpenseFileOffersToCreateTheDataFiles)
{
    Delete_File("Expenses.Dat");
    Type("");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Expenses data files do not exist");
    EXPECT_EQ(Screen_Text(22, 11, 38), " Its totals and month index restart.  ");
    EXPECT_EQ(Screen_Text(22, 12, 38), "  Do you wish to create them? (Y/N)   ");
    // The box text starts at column 22 and its closing bracket falls on column 56, so the cursor
    // waits one blank further on, at column 58.
    EXPECT_EQ(Display_Cursor.Col, 58);
    EXPECT_EQ(Display_Cursor.Row, 12);

    Fresh_Run();
    Type("n");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned);
    EXPECT_FALSE(Exists("Expenses.Dat"));
    EXPECT_EQ(Popups_Open(), 0);

    // Y: the missing file is created, without the keep questions, and the expense screen opens.
    Fresh_Run();
    Type("y");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    EXPECT_TRUE(Exists("Expenses.Dat"));
    EXPECT_NE(Row_Text(6).find("] Expense Entry Screen ["), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Popups_Open(), 0);
}

TEST_F(Expense, CreatingAMissingTransactionFileRestartsOnlyItsOwnTotalsAndIndex)
{
    // Totals and indexes left from records that are gone must not outlive them; the other kind's
    // totals and the lists describe files that are still there.
    struct Case {
        // Missing is the file that is deleted, and Enter the screen that notices it. Restarted
        // lists the files that must come back empty of data, and Kept those that must not change
        // by a byte.
        const char* Missing;
        void (*Enter)();
        std::vector<std::string> Restarted;
        std::vector<std::string> Kept;
    };
    std::vector<std::string> expense_derived = {"Expenses.Idx", "ExpTotal.Dat"};
    for (int m = 1; m <= 12; ++m) expense_derived.push_back(Month_File(m));
    const std::vector<std::string> lists = {"Accounts.Dat", "Creditor.Dat", "Customer.Dat"};
    // For a missing receipts file, all that is derived from expenses has to survive, together with
    // the expenses themselves and the three lists.
    std::vector<std::string> keep_for_receipts = expense_derived;
    keep_for_receipts.insert(keep_for_receipts.end(), lists.begin(), lists.end());
    keep_for_receipts.push_back("Expenses.Dat");
    std::vector<std::string> keep_for_expenses = {"Receipts.Idx", "RecTotal.Dat", "Receipts.Dat"};
    keep_for_expenses.insert(keep_for_expenses.end(), lists.begin(), lists.end());
    const Case cases[] = {
        {"Expenses.Dat", [] { Enter_Expense(); }, expense_derived, keep_for_expenses},
        {"Receipts.Dat", [] { Enter_Receipt(); }, {"Receipts.Idx", "RecTotal.Dat"}, keep_for_receipts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Missing);
        // Each round fills the files afresh, since the round before has reset some of them.
        Make_Data_Set();
        // Every file holds something that a fresh one would not.
        const std::string used_index = Hex_Bytes("00 00") + std::string(22, '\x0F');
        for (const char* idx : {"Expenses.Idx", "Receipts.Idx"}) Write_Bytes(idx, used_index);
        Write_Bytes("ExpTotal.Dat", std::string(600, '\x11'));
        for (int m = 1; m <= 12; ++m) Write_Bytes(Month_File(m), std::string(600, '\x11'));
        Write_Bytes("RecTotal.Dat", std::string(78, '\x11'));
        Write_Bytes("Expenses.Dat", std::string(80, '\x22'));
        Write_Bytes("Receipts.Dat", std::string(102, '\x22'));
        Delete_File(c.Missing);
        // Taken after the deletion and before the run. It supplies the contents expected of the
        // kept files and the sizes expected of the restarted totals.
        Files_Map before = Snapshot(true);
        Fresh_Run();
        // y creates the files, the first Esc leaves the form and the second one leaves the
        // confirmation, so no entry is saved into the new file.
        Type("y{Esc}{Esc}");
        RunResult r = Run_Headless(c.Enter);
        ASSERT_TRUE(r.Returned || r.Script_Ran_Out) << Screen_Dump();
        EXPECT_EQ(Read_Bytes(c.Missing), "");
        for (const std::string& name : c.Restarted) {
            std::string bytes = Read_Bytes(name);
            // An index restarts with twelve entries of 9999, stored low byte first as 0F 27. A
            // totals file restarts as zeros at its former size.
            if (name.find(".Idx") != std::string::npos) {
                std::string fresh;
                for (int i = 0; i < 12; ++i) fresh += Hex_Bytes("0F 27");
                EXPECT_EQ(To_Hex(bytes), To_Hex(fresh)) << name;
            } else {
                EXPECT_EQ(bytes, std::string(before[name].size(), '\0')) << name;
            }
        }
        for (const std::string& name : c.Kept) EXPECT_EQ(Read_Bytes(name), before[name]) << name;
    }
}

TEST_F(Expense, StopWhileUpdatingTotalsKeepsTheRecord)
{
    // Writes: the change log's entry, the record, then the year total, which fails; the month
    // index comes last.
    Fault_Set(Fault_Op::Write, 3, false, 101);
    Type(First_Expense);
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 101);
    // The record goes to disk before the totals, so a stop in between leaves an expense that the
    // totals don't yet include, rather than a total with no record behind it.
    EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 80u);
    EXPECT_EQ(Index_At("Expenses.Idx", 0), 9999);
    EXPECT_EQ(Read_Bytes("ExpTotal.Dat"), std::string(600, '\0'));
}

TEST_F(Expense, LettersOfCodePage437AreTakenStoredAsTheirByteAndShown)
{
    // The supplier field takes capitals (é becomes É where the code page has it, ß has none), the
    // description takes every character; the record holds code page 437 bytes.
    Type("café ßü{Enter}3{Enter}010591{Enter}{Enter}100{Enter}Señor ½ kg{F10}");
    // Stops at the confirmation, where the form can still be read on the screen. The next run
    // types the same keys and goes on to save.
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
    EXPECT_EQ(Screen_Text(42, 9, 7), "CAFÉ ßÜ") << Screen_Dump();
    EXPECT_EQ(Screen_Text(42, 14, 10), "Señor ½ kg");
    EXPECT_EQ(Beep_Count(), 0);

    Fresh_Run();
    // The final y accepts the new supplier, so the same name can be checked in the record and in
    // the list file.
    Type("café ßü{Enter}3{Enter}010591{Enter}{Enter}100{Enter}Señor ½ kg{F10}{Enter}y");
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    const std::string bytes = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(bytes.size(), 80u);
    // The length byte counts stored bytes: seven for CAFÉ ßÜ, one for each letter. It stands in a
    // literal of its own because the C after it is a hex digit and would join the escape.
    EXPECT_EQ(To_Hex(bytes.substr(7, 8)), To_Hex(std::string("\x07" "CAF\x90 \xE1\x9A", 8)));
    EXPECT_EQ(To_Hex(bytes.substr(49, 11)), To_Hex(std::string("\x0A" "Se\xA4or \xAB kg", 11)));
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "ACME SUPPLY\r\nCAF\x90 \xE1\x9A\r\n");

    // A number field still takes digits only.
    Fresh_Run();
    // Enter moves from the supplier to the account field, which refuses the letter with a single
    // beep.
    Type("X{Enter}é");
    r = Run_Headless([] { Enter_Expense(); });
    EXPECT_EQ(Beep_Count(), 1);
}

TEST_F(Expense, BlankAnswersAddNothingToTheLists)
{
    // Y to the account offer and an empty line: no blank entry, the expense is still saved.
    Type("ACME SUPPLY{Enter}7{F10}{Enter}Y{Enter}");
    // No supplier typed: nothing to offer.
    Type("{Tab}3{F10}{Enter}");
    // Both entries run in one go. The first is offered account 7 and gets a blank line; the second
    // skips the supplier with Tab and uses the listed account 3, so it is asked nothing after the
    // confirmation.
    RunResult r = Run_Headless([] {
        Enter_Expense();
        Enter_Expense();
    });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n");
    EXPECT_EQ(Read_Bytes("Creditor.Dat"), "ACME SUPPLY\r\n");
    std::string bytes = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(bytes.size(), 160u);
    EXPECT_EQ(bytes.substr(33, 3), Str_Field("07", 2));
    // Byte 87 is 80 + 7, the length byte of the supplier in the second record.
    EXPECT_EQ(bytes.substr(87, 1), std::string(1, '\0'));   // the second one's empty supplier
}

TEST_F(Expense, EditingFormsOpenWithTheRecordsStoredDate)
{
    // Sets up a remembered date that differs from both records. If an edit form took the date of
    // the last entry, as a new entry does, 02/03/91 would appear.
    Entry_Saved = true;
    Last_Entry_Date = "020391";
    // Static storage lets the lambdas below use the records without capturing them.
    static ExpenseRec expense;
    static ReceiptRec receipt;
    expense.Date = "910105";
    receipt.Date = "921229";
    RunResult r = Run_Headless([] {
        Draw_Screen(Expense_Screen);
        Build_Entry_Form(Expense_Screen, expense, Entry_Mode::Edit);
        Run_Form(2);
    });
    ASSERT_TRUE(r.Script_Ran_Out);
    // Opening the form rewrites the date in the record itself from stored to typed order, 910105
    // to 010591, so while it is being edited the record doesn't hold the form that belongs on
    // disk.
    EXPECT_EQ(expense.Date, "010591");
    EXPECT_EQ(Screen_Text(42, 11, 10), "01/05/91  ");

    r = Run_Headless([] {
        Draw_Screen(Receipt_Screen);
        Build_Entry_Form(Receipt_Screen, receipt, Entry_Mode::Edit);
        Run_Form(2);
    });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(receipt.Date, "122992");
    EXPECT_EQ(Screen_Text(42, 8, 10), "12/29/92  ");
}

TEST_F(Expense, EnterWalksTheFieldsTopToBottomWithTheirMessages)
{
    struct Step { int Row; const char* Message; };
    // The seventh step repeats the first: Enter in the last field goes back to the top and doesn't
    // end the form.
    const Step steps[] = {
        {9, " Press F1 for a list of regular suppliers. "},
        {10, " Press  F2  for a list of account numbers. "},
        {11, " Enter the date you paid by check or cash. (MM/DD/YY) "},
        {12, " Enter your check number ( 0 if cash ) "},
        {13, " Enter the amount you paid by check or cash. "},
        {14, " Press F10 to save your expense entry to disk. "},
        {9, " Press F1 for a list of regular suppliers. "},
    };
    std::string keys;
    // Each round starts the screen again with one more Enter than the round before, so step n is
    // reached by n - 1 of them.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Message);
        Fresh_Run();
        Type(keys);
        RunResult r = Run_Headless([] { Enter_Expense(); });
        ASSERT_TRUE(r.Script_Ran_Out);
        int len = static_cast<int>(std::string(s.Message).size());
        EXPECT_EQ(Display_Cursor.Row, s.Row);
        // The message is centred on 80 columns. The supplier message has 43 characters, so it
        // starts at (80 - 43) / 2 = 18, rounded down.
        EXPECT_EQ(Screen_Text((80 - len) / 2, 20, len), s.Message);
        EXPECT_EQ(Attr_At((80 - len) / 2, 20), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
        keys += "{Enter}";
    }
}

TEST_F(Expense, NewAccountLineIsAskedForInItsOwnBox)
{
    Type("ACME SUPPLY{Enter}7{F10}{Enter}Y");
    RunResult r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 9, 41), "  re-enter your 2 digit account number,  ");
    EXPECT_EQ(Screen_Text(20, 10, 41), "    a <space> then your account name     ");
    EXPECT_EQ(Attr_At(20, 9), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    // The input field is drawn 25 cells wide, from column 28 to column 52, and both of its ends
    // are checked for the field colour.
    EXPECT_EQ(Screen_Text(28, 12, 25), std::string(25, ' '));
    EXPECT_EQ(Attr_At(28, 12), Make_Attr(Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg]));
    EXPECT_EQ(Attr_At(52, 12), Make_Attr(Colors[Role::Field_Idle_Fg], Colors[Role::Field_Idle_Bg]));
    EXPECT_EQ(Display_Cursor.Col, 28);
    EXPECT_EQ(Display_Cursor.Row, 12);
    // The box covers the description field below it to its last cell, and a long line stays inside.
    EXPECT_EQ(Attr_At(71, 14), Attr_At(9, 14)) << Screen_Dump();
    EXPECT_EQ(Screen_Text(71, 14, 1), "\u255D") << Screen_Dump();
    Fresh_Run();
    // Sixty letters are more than the box can show. They may run past the 25 coloured cells up to
    // column 70, but column 71 must keep the same border character as row 9.
    Type("ACME SUPPLY{Enter}7{F10}{Enter}Y" + std::string(60, 'x'));
    r = Run_Headless([] { Enter_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(70, 12, 1), "x");
    EXPECT_EQ(Screen_Text(71, 12, 1), Screen_Text(71, 9, 1)) << Screen_Dump();
}

TEST_F(Expense, EachSaveStepReachesTheFileBeforeTheNext)
{
    // Writes of a save, in order: the change log's entry, the record, the year total, the month
    // total, the month index. Making the Nth one fail stops the program with everything before it
    // on disk, nothing after.
    struct Case { int Failing; bool Record, Year, Month, Index; };
    // Each row adds one more completed write. Index stays false throughout, because it is the
    // fifth and last write and no row lets it succeed.
    const Case cases[] = {
        {1, false, false, false, false},
        {2, false, false, false, false},
        {3, true, false, false, false},
        {4, true, true, false, false},
        {5, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Failing);
        Make_Data_Set();
        Fresh_Run();
        Fault_Set(Fault_Op::Write, c.Failing, false, 101);
        Type(First_Expense);
        RunResult r = Run_Headless([] { Enter_Expense(); });
        // Comes before the checks because a failing ASSERT leaves the test at once and would skip
        // it, with the fault still set.
        Fault_Clear();
        ASSERT_TRUE(r.Halted);
        EXPECT_EQ(r.Exit_Code, 101);
        // A failure at write 1 leaves no expense either: the change log's entry has to be written
        // before the record is.
        EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), c.Record ? 80u : 0u);
        EXPECT_EQ(Index_At("Expenses.Idx", 0), c.Index ? 0 : 9999);
        EXPECT_EQ(Total_At("ExpTotal.Dat", 3), c.Year ? "84 00 00 00 00 48" : Money(0));
        EXPECT_EQ(Total_At("Expnse01.Dat", 3), c.Month ? "84 00 00 00 00 48" : Money(0));
    }
}
