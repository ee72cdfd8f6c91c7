// Receipt entry typed through the screen: the record, the month total and the month index.
#include "entry_fixture.h"

#include "platform/files.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "data/entry_state.h"

namespace {
// Customer, date, invoice, cheque, state, city and other tax, amount, received for.
const char* const March_Receipt =
    "SMITH CO{Enter}031591{Enter}A100{Enter}555{Enter}600{Enter}{Enter}{Enter}10000{Enter}Goods{F10}{Enter}";
}  // namespace

// Keystrokes queued with Type are played into the entry screens by Run_Headless, and the tests
// then inspect the screen buffer and the bytes of the data files. A run that uses up its keys ends
// as Script_Ran_Out with the screen still showing, which is how a form or question is examined
// midway; one whose screens were all left ends as Returned. Fresh_Run starts another run inside a
// test but keeps the data files, so a deleted or extended file carries over unless Make_Data_Set
// rebuilds it.
class Receipt : public Entry {};

TEST_F(Receipt, ScreenLayoutBeforeAnyKey)
{
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(28, 6, 24), "] Receipt Entry Screen [");
    EXPECT_EQ(Screen_Text(54, 6, 21), "] F10 to save Entry [");
    const char* labels[] = {"Received from", "Date received", "For invoice number", "Check Number ( 0 if Cash )",
                            "State sales tax collected", "City sales tax collected", "Other tax collected",
                            "Amount received", "Received for"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Screen_Text(15, 7 + i, static_cast<int>(std::string(labels[i]).size())), labels[i]);
        EXPECT_EQ(Attr_At(15, 7 + i), Make_Attr(Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]));
    }
    EXPECT_EQ(Screen_Text(42, 8, 10), "03/15/91  ");
    // The empty tax mask has four places before the point and two after, so it holds six digits.
    EXPECT_EQ(Screen_Text(42, 11, 7), "\u00b7\u00b7\u00b7\u00b7.\u00b7\u00b7");
    EXPECT_NE(Row_Text(20).find(" Press F3 for a list of regular customers. "), std::string::npos);
    EXPECT_EQ(Display_Cursor.Row, 7);
}

TEST_F(Receipt, OnlyTheAmountReceivedGoesIntoTheMonthTotal)
{
    Type(March_Receipt);
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string rec = Read_Bytes("Receipts.Dat");
    // Fatal on a wrong size, because the substr calls below throw when their offset lies past the
    // end of the record.
    ASSERT_EQ(rec.size(), 102u);
    // The date is typed as 031591 but stored year first, as 910315, behind a length byte of 6.
    EXPECT_EQ(To_Hex(rec.substr(0, 7)), To_Hex("\x06" "910315"));
    EXPECT_EQ(rec.substr(7, 9), "\x08SMITH CO");
    // The literal is split because a hex escape takes in following hex digits: written as one
    // piece, the A100 would be read as part of the escape.
    EXPECT_EQ(rec.substr(33, 5), "\x04" "A100");
    EXPECT_EQ(rec.substr(40, 4), "\x03" "555");
    EXPECT_EQ(To_Hex(rec.substr(47, 6)), Money(6.00));
    // City and other tax were passed over with Enter; the two six-byte reals are stored as zeros.
    EXPECT_EQ(To_Hex(rec.substr(53, 12)), To_Hex(std::string(12, '\0')));
    // A six-byte real for 100.00, exponent first: 0x87 less 129 gives 2 to the 6th, and 0x48 in
    // the top byte gives a mantissa of 1.5625, so 64 * 1.5625 = 100. The typed 10000 counts in
    // cents.
    EXPECT_EQ(To_Hex(rec.substr(65, 6)), "87 00 00 00 00 48");
    EXPECT_EQ(rec.substr(71, 6), "\x05Goods");

    // Still 100.00 and not 106.00, so the 6.00 of state tax stays out of the total.
    EXPECT_EQ(Total_At("RecTotal.Dat", 3), "87 00 00 00 00 48");
    // The index counts months from 0, so March is 2 here but 3 in the totals. It holds the
    // position of the month's first receipt, here record 0; 9999 marks a month without one.
    EXPECT_EQ(Index_At("Receipts.Idx", 2), 0);
    EXPECT_EQ(Index_At("Receipts.Idx", 1), 9999);
    // No expense file moved.
    EXPECT_EQ(Read_Bytes("ExpTotal.Dat"), std::string(600, '\0'));
    EXPECT_EQ(Read_Bytes("Expnse03.Dat"), std::string(600, '\0'));
}

TEST_F(Receipt, LaterMarchReceiptLeavesTheIndexAlone)
{
    Type(March_Receipt);
    Type(March_Receipt);
    RunResult r = Run_Headless([] {
        Enter_Receipt();
        Enter_Receipt();
    });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Receipts.Dat").size(), 204u);
    // The second receipt is record 1, yet March must go on pointing at record 0, where its
    // receipts begin.
    EXPECT_EQ(Index_At("Receipts.Idx", 2), 0);
    EXPECT_EQ(Total_At("RecTotal.Dat", 3), Money(200.00));
}

TEST_F(Receipt, TaxFieldRefusesASeventhDigit)
{
    Type("SMITH CO{Enter}{Enter}{Enter}{Enter}1234567{Enter}{F10}{Enter}");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Beeps(), 1);
    // The refused 7 leaves 123456 in the field, which is stored as 1234.56.
    EXPECT_EQ(To_Hex(Read_Bytes("Receipts.Dat").substr(47, 6)), Money(1234.56));
}

TEST_F(Receipt, F3PicksTheCustomerOrOnlyBeepsElsewhere)
{
    Type("{F3}{Enter}");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(42, 7, 8), "SMITH CO");
    EXPECT_EQ(Display_Cursor.Row, 8);   // on to the date
    EXPECT_EQ(Beeps(), 0);

    // F3 in the amount field: the list is shown, then the key beeps.
    Fresh_Run();
    // Up from the first field wraps round to the last one, on row 15.
    Type("{Up}{F3}{Enter}");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Display_Cursor.Row, 15);
    EXPECT_EQ(Beeps(), 1);
    // The customer field is still blank, so the name chosen from the list was not put there.
    EXPECT_EQ(Screen_Text(42, 7, 2), "\u00b7\u00b7");
}

TEST_F(Receipt, MissingCustomerListAtF3DoesNotGiveTheReceiptUp)
{
    Delete_File("Customer.Dat");
    // The missing-file box at F3 and again at the customer check; the receipt is saved.
    Type("{F3}{Enter}JONES{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}500{F10}{Enter}{Enter}");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("Receipts.Dat").size(), 102u);
    EXPECT_EQ(Total_At("RecTotal.Dat", 3), Money(5.00));
    EXPECT_FALSE(Exists("Customer.Dat"));
    EXPECT_EQ(EntryStatus, Entry_Status::None);
}

TEST_F(Receipt, UnlistedCustomerIsOfferedAndDecliningStillSaves)
{
    Type("JONES{Enter}{F10}{Enter}");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(10).find(" This client is not on list of regular clients "), std::string::npos);

    Fresh_Run();
    Type("JONES{Enter}{F10}{Enter}n");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned);
    // One record, though two runs have used this file: the run that stopped at the question had
    // not yet written its receipt.
    EXPECT_EQ(Read_Bytes("Receipts.Dat").size(), 102u);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "SMITH CO\r\n");

    Fresh_Run();
    Type("JONES{Enter}{F10}{Enter}y");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "SMITH CO\r\nJONES\r\n");
    EXPECT_EQ(Name_Picks().Entries[2], "JONES");
}

TEST_F(Receipt, MissingReceiptFileOffersToCreate)
{
    Delete_File("Receipts.Dat");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Your Receipts data files do not exist");
    Fresh_Run();
    Type("N");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned);
    // Answering N leaves the screen without creating the file.
    EXPECT_FALSE(Exists("Receipts.Dat"));
}

TEST_F(Receipt, DefaultDatesFollowTheLastSavedEntryAcrossScreens)
{
    // First entry: today. After an expense on 01/05/91 the receipt opens with that date;
    // after a receipt on 02/03/91 the next expense opens with it.
    Type("{Esc}{Esc}");
    Type("ACME SUPPLY{Enter}3{Enter}010591{Enter}{Enter}100{F10}{Enter}");
    Type("SMITH CO{Esc}{Esc}");
    Type("SMITH CO{Enter}020391{F10}{Enter}");
    RunResult r = Run_Headless([] {
        Enter_Receipt();
        EXPECT_EQ(Screen_Text(42, 8, 10), "03/15/91  ");
        Enter_Expense();
        Enter_Receipt();
        EXPECT_EQ(Screen_Text(42, 8, 10), "01/05/91  ");
        Enter_Receipt();
        Enter_Expense();
    });
    ASSERT_TRUE(r.Script_Ran_Out);
    // The expense screen has its date on row 11, not row 8 as on the receipt.
    EXPECT_EQ(Screen_Text(42, 11, 10), "02/03/91  ");
    EXPECT_EQ(Last_Entry_Date, "020391");
}

TEST_F(Receipt, EnterWalksTheFieldsTopToBottomWithTheirMessages)
{
    const char* messages[] = {
        " Press F3 for a list of regular customers. ",  " Enter date payment was received. ",
        " Enter the invoice # for payment received. ",  " Enter their check number ( 0 if cash ) ",
        " Enter the amount of State tax collected. ",   " Enter the amount of City tax collected. ",
        " Enter the amount of Other tax collected. ",   " Enter the amount of the payment received. ",
        " Press F10 to save receipt entry to disk. ",   " Press F3 for a list of regular customers. ",
    };
    std::string keys;
    // Pass i starts afresh and presses Enter i times. The tenth pass, with nine presses, shows the
    // wrap from row 15 back to row 7.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(messages[i]);
        Fresh_Run();
        Type(keys);
        RunResult r = Run_Headless([] { Enter_Receipt(); });
        ASSERT_TRUE(r.Script_Ran_Out);
        int len = static_cast<int>(std::string(messages[i]).size());
        EXPECT_EQ(Display_Cursor.Row, 7 + i % 9);
        // Messages are centred on an 80-column row: one of 43 characters starts at column 18.
        EXPECT_EQ(Screen_Text((80 - len) / 2, 20, len), messages[i]);
        EXPECT_EQ(Attr_At((80 - len) / 2, 20), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
        keys += "{Enter}";
    }
}

TEST_F(Receipt, EachSaveStepReachesTheFileBeforeTheNext)
{
    // Writes of a save, in order: the change log's entry, the record, the month total, the month
    // index.
    struct Case { int Failing; bool Record, Total, Index; };
    // When write n fails, the n - 1 before it must already be in the files: with n = 3 the record
    // is there, but the total and index are unchanged.
    const Case cases[] = {{1, false, false, false}, {2, false, false, false}, {3, true, false, false}, {4, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Failing);
        // The failed save before may have left a record or total behind, so the files are rebuilt
        // for each case.
        Make_Data_Set();
        Fresh_Run();
        Fault_Set(Fault_Op::Write, c.Failing, false, 101);
        Type(March_Receipt);
        RunResult r = Run_Headless([] { Enter_Receipt(); });
        // Cleared ahead of the ASSERT, which leaves the test on failure and would otherwise keep
        // the fault armed.
        Fault_Clear();
        ASSERT_TRUE(r.Halted);
        EXPECT_EQ(Read_Bytes("Receipts.Dat").size(), c.Record ? 102u : 0u);
        EXPECT_EQ(Index_At("Receipts.Idx", 2), c.Index ? 0 : 9999);
        EXPECT_EQ(Total_At("RecTotal.Dat", 3), c.Total ? "87 00 00 00 00 48" : Money(0));
    }
}

TEST_F(Receipt, EscInTheFormAndAtTheConfirmationWritesNothing)
{
    std::string before = All_Files();
    // The first Esc does not drop the form but leads to the same save confirmation; only a second
    // Esc there abandons the entry.
    Type("JONES{Enter}031591{Enter}A7{Esc}");
    RunResult r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(20, 11, 42), " Press <ENTER> to save this entry to disk.");

    Fresh_Run();
    Type("JONES{Enter}031591{Enter}A7{Esc}{Esc}");
    r = Run_Headless([] { Enter_Receipt(); });
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(All_Files(), before);   // not even the unlisted customer was offered
    EXPECT_FALSE(Entry_Saved);
    EXPECT_EQ(Popups_Open(), 0);
}
