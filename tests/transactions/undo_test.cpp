// Every kind of change made on the screens is logged in words, and the maintenance menu's undo
// takes it back with every data file byte for byte as before; undo refuses past a sort.
#include "entry_fixture.h"

#include <functional>

#include "data/change_log.h"
#include "platform/keyboard.h"
#include "record_bytes.h"
#include "shell/sort_screens.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"

namespace {
// Makes each kind of change through the real screens, then checks the log's words for it and that
// undo restores the data files exactly. A Change_Case holds the files to prepare, the keys, the
// screen to run and the expected words, and one loop takes the cases through change, refusal of
// the undo, and undo. Snapshots leave the log out, because it grows with changes and undos alike.
// The other tests cover the sort that undo cannot pass, an empty log, and a save that also adds
// list lines.
struct Change_Case {
    const char* Title;
    std::function<void()> Files;   // beside the fresh data set
    std::string Keys;
    std::function<void()> Operation;
    std::string Words;             // the log's words for it
};

// Overwrites one six-byte real in place: record 3 is bytes 18 to 23. The file must already reach
// that far, as replace throws for a start beyond the end and would lengthen a file that ends
// inside the cell.
std::string Set_Cell(const std::string& file, int record, double amount)
{
    std::string b = Read_Bytes(file);
    Real48 v = Real48_From_Double(amount);
    b.replace(static_cast<size_t>(record) * 6, 6, std::string(reinterpret_cast<const char*>(v.B), 6));
    Write_Bytes(file, b);
    return b;
}

// The record and both totals of account 3, for the year and for January, agree on 10.00, so an
// edit or void starts from consistent books.
void One_Expense()
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Set_Cell("ExpTotal.Dat", 3, 10);
    Set_Cell("Expnse01.Dat", 3, 10);
}

// The receipt is dated March, so its 50.00 belongs in cell 3 of the monthly totals.
void One_Receipt()
{
    Write_Bytes("Receipts.Dat", Receipt_Bytes("910302", "SMITH CO", "1001", "555", 0, 0, 0, 50, "Work"));
    Set_Cell("RecTotal.Dat", 3, 50);
}

// The first case must stay a plain expense entry, since the sort test below takes its keys from
// Cases[0].
const std::vector<Change_Case> Cases = {
    {"expense entered", [] {}, "ACME SUPPLY{Enter}3{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}",
     [] { Enter_Expense(); }, "expense 1 ACME SUPPLY 12.50 entered"},
    {"expense edited", One_Expense, "1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1500{F10}{Enter}", Edit_Expense,
     "expense 1 edited: amount 10.00 -> 15.00"},
    {"expense voided", One_Expense, "1{Enter}Y{Enter}Y{Enter}", Delete_Expense, "expense 1 voided: ACME SUPPLY 10.00"},
    {"receipt entered", [] {},
     "SMITH CO{Enter}031591{Enter}A7{Enter}0{Enter}600{Enter}{Enter}{Enter}10000{Enter}Work{F10}{Enter}",
     [] { Enter_Receipt(); }, "receipt 1 SMITH CO 100.00 entered"},
    {"receipt edited", One_Receipt, "1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}7500{F10}{Enter}",
     Edit_Receipt, "receipt 1 edited: amount 50.00 -> 75.00"},
    {"receipt voided", One_Receipt, "1{Enter}Y{Enter}Y{Enter}", Delete_Receipt, "receipt 1 voided: SMITH CO 50.00"},
};

class Undo : public Entry {};
}  // namespace

TEST_F(Undo, EachChangeIsLoggedInWordsAndUndoneByteForByte)
{
    for (const Change_Case& c : Cases) {
        SCOPED_TRACE(c.Title);
        Make_Data_Set();
        // The log must start empty here, because the case expects exactly one entry in it.
        Delete_File(Change_Log_Name);
        c.Files();
        // Taken after Files has run, so the prepared record and totals belong to the state that
        // undo must return to.
        const Files_Map before = Snapshot_Without_Log();
        Fresh_Run();
        Type(c.Keys);
        ASSERT_TRUE(Run_Headless(c.Operation).Returned) << Screen_Dump();
        // Without this a script that changed nothing would pass the undo check below.
        ASSERT_NE(Snapshot_Without_Log(), before) << "the change was not made";
        Change_Log log = Read_Change_Log("");
        ASSERT_EQ(log.Entries.size(), 1u);
        EXPECT_EQ(log.Entries[0].What, c.Words);
        EXPECT_EQ(log.Entries[0].End, Change_End::Done);

        // The pick shows the change in words and asks; N keeps it.
        Fresh_Run();
        Type("N");
        ASSERT_TRUE(Run_Headless(Undo_Last_Change).Returned) << Screen_Dump();
        // Answering N must leave the change in place, so the files still differ from the start.
        ASSERT_NE(Snapshot_Without_Log(), before);
        Fresh_Run();
        Type("Y");
        RunResult r = Run_Headless(Undo_Last_Change);
        // The result stays on the screen until a key comes. The script has none left, so the run
        // ends while the words can still be read.
        EXPECT_TRUE(r.Script_Ran_Out) << Screen_Dump();
        EXPECT_NE(Screen_Dump().find("Undone:"), std::string::npos) << Screen_Dump();
        EXPECT_NE(Screen_Dump().find(c.Words), std::string::npos) << Screen_Dump();
        // Changed puts the differing files into the failure text; the next line compares the
        // complete maps.
        EXPECT_EQ(Changed(before, Snapshot_Without_Log()), "");
        EXPECT_EQ(Snapshot_Without_Log(), before);
        // The undo is logged too, as the newest entry, with the words of the change it took back.
        EXPECT_EQ(Read_Change_Log("").Entries.back().What, "undo: " + c.Words);
    }
}

TEST_F(Undo, TheUndoPickStopsAtASortAndWhenNothingIsLeft)
{
    Fresh_Run();
    Type(Cases[0].Keys);
    ASSERT_TRUE(Run_Headless([] { Enter_Expense(); }).Returned) << Screen_Dump();
    Fresh_Run();
    // The sort is made after the expense, so it is the newest change and stands between undo and
    // that entry.
    Type("{Wait 1}{Enter}");
    ASSERT_TRUE(Run_Headless([] { Sort_Expense_File(); }).Returned) << Screen_Dump();
    const Files_Map sorted = Snapshot_Without_Log();
    Fresh_Run();   // the box waits for a key: the script ends while it is shown
    Run_Headless(Undo_Last_Change);
    EXPECT_NE(Screen_Dump().find("Nothing was undone:"), std::string::npos) << Screen_Dump();
    // The date is that of the preset clock, not of the machine running the test.
    EXPECT_NE(Screen_Dump().find("cannot undo past the sort of 1991-03-15"), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Snapshot_Without_Log(), sorted);

    Make_Data_Set();
    Delete_File(Change_Log_Name);
    Fresh_Run();
    Run_Headless(Undo_Last_Change);
    EXPECT_NE(Screen_Dump().find("nothing to undo."), std::string::npos) << Screen_Dump();
}

// A save that adds its account and supplier to the lists is one change with them: one undo takes
// the entry and both lines back, to the books as they were.
TEST_F(Undo, ListLinesAddedBySaveGoWithTheEntry)
{
    // The list ends with 1A, the DOS end-of-file mark. Adding a line drops it, as the check after
    // the save shows, so undo must bring back this byte too.
    Write_Bytes("Accounts.Dat", "03 Advertising\r\n\x1A");
    Delete_File(Change_Log_Name);
    const Files_Map before = Snapshot_Without_Log();
    Fresh_Run();
    Type("NEW CO{Enter}7{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y07 Rent{Enter}Y");
    ASSERT_TRUE(Run_Headless([] { Enter_Expense(); }).Returned) << Screen_Dump();
    std::vector<std::string> words;
    for (const Change_Entry& e : Read_Change_Log("").Entries) words.push_back(e.What);
    // One log entry for the record and both list lines is what lets a single undo remove them
    // together.
    EXPECT_EQ(words, (std::vector<std::string>{"expense 1 NEW CO 12.50 entered, account 07 Rent added, supplier NEW CO added"}));
    EXPECT_EQ(Read_Bytes("Accounts.Dat"), "03 Advertising\r\n07 Rent\r\n");
    EXPECT_NE(Read_Bytes("Creditor.Dat").find("NEW CO\r\n"), std::string::npos);
    Undo_Plan plan = Plan_Undo("");
    ASSERT_TRUE(plan.Possible) << plan.Reason;
    EXPECT_EQ(plan.Target.What, words[0]);
    ASSERT_EQ(Undo_Change("", plan), 0);
    EXPECT_EQ(Changed(before, Snapshot_Without_Log()), "");
    // Neither the change already undone nor the undo's own log entry is offered again.
    EXPECT_EQ(Plan_Undo("").Reason, "nothing to undo");
}
