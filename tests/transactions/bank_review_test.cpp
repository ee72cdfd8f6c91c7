// The bank statement screen: the statement imported, its waiting lines listed with those just
// posted, Enter opening the entry screen filled with the proposal, Del skipping a line for good,
// Esc keeping the rest; and a statement that cannot be read said in a window, nothing imported.
#include "entry_fixture.h"

#include "books/books.h"
#include "data/bank_files.h"
#include "data/change_log.h"
#include "platform/files.h"
#include "transactions/bank_review.h"

namespace {
class Bank_Review : public Entry {
protected:
    void SetUp() override
    {
        Entry::SetUp();
        DataDir = "";
        Build_File_Names();
        // An earlier expense to ACME SUPPLY on account 03.
        ExpenseRec e;
        e.Date = "910201";
        e.PaidTo = "ACME SUPPLY";
        e.Account = "03";
        e.CheckNo = "0";
        e.Amount = Real48_From_Double(5.00);
        Books_Context books = Current_Books();
        Post(books, e);
        Write_Bytes("stmt.csv", "Date,Description,Amount\n"
                                "1991-03-10,ACME SUPPLY #123 SPRINGFIELD,-20.00\n"
                                "1991-03-11,NEW SHOP 0042,-12.50\n"
                                "1991-03-12,SMITH CO DEPOSIT,40.00\n");
    }
    static bool On_Screen(const std::string& text)
    {
        for (int row = 1; row <= 25; ++row)
            if (Row_Text(row).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Bank_Review, WaitingLinesAreEnteredOrSkippedAndTheRestKept)
{
    // Import; skip the deposit (second row); Esc.
    Type("stmt.csv{F10}{Down}{Del}{Esc}");
    RunResult r = Run_Headless(Import_Bank_Statement);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_TRUE(On_Screen("03/11/91      -12.50  NEW SHOP 0042")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("review")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("03/10/91      -20.00  ACME SUPPLY #123 SPRIN ACME SUPPLY        03  posted")) << Screen_Dump();
    EXPECT_FALSE(On_Screen("SMITH CO DEPOSIT"));
    // The confident line was posted as record 2, the deposit skipped for good, the shop waits.
    EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 160u);
    Bank_State state = Read_Bank_State();
    ASSERT_EQ(state.Waiting.size(), 1u);
    EXPECT_EQ(state.Waiting[0].Description, "NEW SHOP 0042");
    EXPECT_EQ(state.Seen.size(), 2u);
    ASSERT_EQ(state.Links.size(), 1u);
    EXPECT_EQ(state.Links[0].Record, 1);
    // The skip was logged as the import was: the log holds what the bank files hold.
    EXPECT_EQ(Log_Disagreements(""), std::vector<std::string>{});

    // Next time: the same statement adds nothing; Enter opens the expense screen filled in.
    Fresh_Run();
    Type("stmt.csv{F10}{Enter}");
    r = Run_Headless(Import_Bank_Statement);
    EXPECT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 160u);
    EXPECT_TRUE(On_Screen("NEW SHOP 0042")) << Screen_Dump();   // the description, filled in
    EXPECT_TRUE(On_Screen("12.50")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("03/11/91")) << Screen_Dump();
}

TEST_F(Bank_Review, SavingTheEntryPostsAndLinksTheLine)
{
    Type("stmt.csv{F10}{Down}{Del}{Enter}NEW SHOP{Enter}03{F10}{Enter}y{Esc}");
    RunResult r = Run_Headless(Import_Bank_Statement);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string expenses = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(expenses.size(), 240u) << Screen_Dump();
    EXPECT_EQ(expenses.substr(160 + 7, 9), "\x08NEW SHOP");
    Bank_State state = Read_Bank_State();
    EXPECT_TRUE(state.Waiting.empty());
    ASSERT_EQ(state.Links.size(), 2u);
    EXPECT_EQ(state.Links[1].Record, 2);
    EXPECT_EQ(state.Links[1].Cents, -1250);
    EXPECT_EQ(state.Seen.size(), 3u);
    EXPECT_EQ(Log_Disagreements(""), std::vector<std::string>{});
}

// Entering a waiting line is one change with the bank files: an undo takes the record and the
// link back together, and the line waits to be entered again.
TEST_F(Bank_Review, AnUndoOfAnEnteredLineMakesTheLineWaitAgain)
{
    Type("stmt.csv{F10}{Down}{Del}{Esc}");
    ASSERT_TRUE(Run_Headless(Import_Bank_Statement).Returned) << Screen_Dump();
    auto books = [] {
        Files_Map m = Snapshot();
        m.erase(Change_Log_Name);
        return m;
    };
    const Files_Map before = books();
    const size_t logged = Read_Change_Log("").Entries.size();
    Fresh_Run();
    Type("stmt.csv{F10}{Enter}NEW SHOP{Enter}03{F10}{Enter}y{Esc}");
    ASSERT_TRUE(Run_Headless(Import_Bank_Statement).Returned) << Screen_Dump();
    ASSERT_TRUE(Read_Bank_State().Waiting.empty());
    Change_Log log = Read_Change_Log("");
    ASSERT_EQ(log.Entries.size(), logged + 1) << "the entry and the bank files are one change";
    EXPECT_EQ(log.Entries.back().What, "expense 3 NEW SHOP 12.50 entered, supplier NEW SHOP added, bank line linked");
    EXPECT_EQ(Log_Disagreements(""), std::vector<std::string>{});

    Undo_Plan plan = Plan_Undo("");
    ASSERT_TRUE(plan.Possible) << plan.Reason;
    ASSERT_EQ(Undo_Change("", plan), 0);
    EXPECT_EQ(Changed(before, books()), "");
    Bank_State state = Read_Bank_State();
    ASSERT_EQ(state.Waiting.size(), 1u);
    EXPECT_EQ(state.Waiting[0].Description, "NEW SHOP 0042");
    EXPECT_EQ(Log_Disagreements(""), std::vector<std::string>{});

    // Offered again on the next review.
    Fresh_Run();
    Type("stmt.csv{F10}");
    Run_Headless(Import_Bank_Statement);
    EXPECT_TRUE(On_Screen("NEW SHOP 0042")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("review")) << Screen_Dump();
}

// A skip whose bank files cannot be written is said, and taken back whole: the line waits on.
TEST_F(Bank_Review, ASkipThatCannotBeWrittenLeavesTheLineWaiting)
{
    Type("stmt.csv{F10}{Esc}");
    ASSERT_TRUE(Run_Headless(Import_Bank_Statement).Returned) << Screen_Dump();
    const Bank_State before = Read_Bank_State();
    ASSERT_GT(before.Waiting.size(), 0u);
    int said = 0;
    for (int nth = 1; nth < 40; ++nth) {
        SCOPED_TRACE(testing::Message() << "write " << nth << " fails");
        Fresh_Run();
        Type("stmt.csv{F10}{Del}");   // the script ends at the window, which stays on the screen
        Fault_Set(Fault_Op::Write, nth, false, 101);
        RunResult r = Run_Headless(Import_Bank_Statement);
        Fault_Clear();
        if (!r.Script_Ran_Out || !On_Screen("The bank files could not be written (error 101).")) continue;
        ++said;
        EXPECT_TRUE(On_Screen("The line waits on.")) << Screen_Dump();
        EXPECT_EQ(Read_Bank_State().Waiting.size(), before.Waiting.size());
        EXPECT_EQ(Read_Bank_State().Seen, before.Seen);
        EXPECT_EQ(Log_Disagreements(""), std::vector<std::string>{});
    }
    EXPECT_GT(said, 0) << "no write of the skip was made to fail";
}

TEST_F(Bank_Review, AStatementThatCannotBeReadIsSaidAndNothingImported)
{
    Write_Bytes("bad.csv", "Date,Description,Amount\n1991-03-10,X,ten\n");
    std::string before = All_Files();
    Type("bad.csv{F10}{Enter}");
    RunResult r = Run_Headless(Import_Bank_Statement);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    EXPECT_EQ(All_Files(), before);
    Fresh_Run();
    Type("bad.csv{F10}");
    Run_Headless(Import_Bank_Statement);
    EXPECT_TRUE(On_Screen("bad.csv: line 2")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("the amount \"ten\" does not parse as an amount")) << Screen_Dump();
    EXPECT_TRUE(On_Screen("Nothing was imported.")) << Screen_Dump();
    EXPECT_FALSE(Exists("BankSeen.Dat"));
}
}  // namespace
