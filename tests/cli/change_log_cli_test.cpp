// The change log on the command line: log in words and as CSV, undo and where it stops, check's
// word on a log the files disagree with, and the heal every command makes first.
#include "books_fixture.h"

#include <map>

#include "data/change_log.h"
#include "data/change_words.h"
#include "data/records.h"
#include "platform/clock.h"
#include "core/money.h"

namespace {
// Each test starts from freshly posted books with no change log, so the entries it finds are those
// it made itself.
class Log_Command : public Command_Line {
protected:
    void SetUp() override
    {
        // The base class goes first because Make_Books creates its folder in the working folder
        // set up there.
        Command_Line::SetUp();
        Make_Books();
        Before = Read_Bytes("books/Expenses.Dat");
    }

    // An edit of expense 1 (the amount 12.50 made 13.00), logged and written as the books write it.
    Change_Entry Edit_First(bool write)
    {
        // The old record comes from Before, not from the file, so the file must still hold
        // Before's first record when this is called.
        std::string old_bytes = Before.substr(0, Expense_Size);
        ExpenseRec old_rec = Expense_From_Bytes(reinterpret_cast<const uint8_t*>(old_bytes.data()));
        ExpenseRec new_rec = old_rec;
        new_rec.Amount = Real48_From_Double(13.00);
        std::string new_bytes(Expense_Size, '\0');
        Expense_To_Bytes(new_rec, reinterpret_cast<uint8_t*>(new_bytes.data()));
        Change_Entry e;
        e.Kind = Change_Kind::Expense_Edited;
        e.What = Expense_Change_Words(e.Kind, 1, old_rec, new_rec);
        // The image counts records from 0 where the words and the CSV say 1. It covers
        // Expenses.Dat alone: the totals files keep 12.50 for this expense.
        e.Images = {{"Expenses.Dat", Image_Form::Bytes, 0, true, true, old_bytes, new_bytes}};
        if (write) {
            // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a
            // value.
            EXPECT_EQ(Log_Change("BOOKS\\", e), 0);
        } else {
            // Only begun, the entry stays open in the log, as a stop in mid-change would leave it.
            EXPECT_EQ(Log_Begin("BOOKS\\", e), 0);
        }
        return e;
    }

    // The whole of Expenses.Dat as posted: the source of the old record, the tail for spliced
    // files and the measure of a complete undo.
    std::string Before;
};
}  // namespace

TEST_F(Log_Command, ShowsTheChangesInWordsAndAsCsv)
{
    Edit_First(true);
    // A day later than the first entry, so that --since has something to leave out.
    Clock_Set(1991, 3, 16, 9, 30, 0);
    Change_Entry line;
    line.Kind = Change_Kind::List_Added;
    line.What = List_Change_Words(line.Kind, "supplier", "", "ACME, INC.");
    // A list change carries the complete file before and after, here the same text with one line
    // added at the end.
    line.Images = {{"Creditor.Dat", Image_Form::Whole_File, 0, true, true, Read_Bytes("books/Creditor.Dat"),
                    Read_Bytes("books/Creditor.Dat") + "ACME, INC.\r\n"}};
    ASSERT_EQ(Log_Change("BOOKS\\", line), 0);

    Cli_Result text = Cli({"log"});
    EXPECT_EQ(text.Code, 0) << text.Err;
    EXPECT_EQ(text.Out, "1991-03-15 10:00  expense 1 edited: amount 12.50 -> 13.00\n"
                        "1991-03-16 09:30  supplier ACME, INC. added\n");
    // The date is MM/DD/YY and its own day counts: the change of 03/16 is shown, that of 03/15 is
    // not.
    Cli_Result since = Cli({"log", "--since", "03/16/91"});
    EXPECT_EQ(since.Out, "1991-03-16 09:30  supplier ACME, INC. added\n");

    Cli_Result csv = Cli({"log", "--format", "csv"});
    ASSERT_EQ(csv.Code, 0) << csv.Err;
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(Parse_Csv(csv.Out, rows)) << csv.Out;
    // The header and one row for each change, as both changes touch a single file.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"when", "change", "file", "record", "before", "after"}));
    EXPECT_EQ(rows[1][0], "1991-03-15 10:00:00");
    EXPECT_EQ(rows[1][2], "Expenses.Dat");
    EXPECT_EQ(rows[1][3], "1");
    EXPECT_EQ(rows[1][4], "12/15/1998 | OFFICE DEPOT | 03 | 101 | 12.50 | Paper");
    EXPECT_EQ(rows[1][5], "12/15/1998 | OFFICE DEPOT | 03 | 101 | 13.00 | Paper");
    EXPECT_EQ(rows[2][1], "supplier ACME, INC. added");
    EXPECT_NE(rows[2][5].find("ACME, INC."), std::string::npos);

    // No log yet is an empty one.
    Delete_File("books/Changes.Log");
    EXPECT_EQ(Cli({"log"}).Out, "");
}

TEST_F(Log_Command, BadOptionsAreRefusedWithUsage)
{
    // Some options are good elsewhere but not here: --since belongs to log and is refused for
    // undo. Each line needs at least two words, since the failure message reads args[1].
    const std::vector<std::vector<std::string>> lines = {
        {"log", "--since", "13/45/91"}, {"log", "--format", "xml"}, {"log", "--from", "01/01/91"},
        {"undo", "--since", "01/01/91"}, {"log", "extra"},          {"undo", "--force"},
        {"report", "--format", "csv", "expense-summary"},
    };
    for (const auto& args : lines) {
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Code, 2) << args[0] << " " << args[1] << ": " << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    Edit_First(true);
    const std::string log = Read_Bytes("books/Changes.Log");
    // The output file named here is the log being read; it must be refused before anything is
    // written over it.
    Cli_Result r = Cli({"log", "-o", "books/Changes.Log"});
    EXPECT_EQ(r.Code, 2) << r.Err;
    EXPECT_EQ(Read_Bytes("books/Changes.Log"), log);
}

TEST_F(Log_Command, UndoTakesTheNewestChangeBackAndThenSaysNothingIsLeft)
{
    Edit_First(true);
    // Without this check, an edit that never reached the file would let the comparison after undo
    // pass.
    ASSERT_NE(Read_Bytes("books/Expenses.Dat"), Before);
    Cli_Result dry = Cli({"undo", "--dry-run"});
    EXPECT_EQ(dry.Code, 0) << dry.Err;
    EXPECT_EQ(dry.Out, "Would undo: expense 1 edited: amount 12.50 -> 13.00\n");
    EXPECT_NE(Read_Bytes("books/Expenses.Dat"), Before);

    Cli_Result undo = Cli({"undo"});
    EXPECT_EQ(undo.Code, 0) << undo.Err;
    EXPECT_EQ(undo.Out, "Undid: expense 1 edited: amount 12.50 -> 13.00\n");
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), Before);
    // Undo removes nothing from the log: the old entry is marked and the undo is added as an entry
    // of its own.
    EXPECT_EQ(Cli({"log"}).Out, "1991-03-15 10:00  expense 1 edited: amount 12.50 -> 13.00 [undone]\n"
                                "1991-03-15 10:00  undo: expense 1 edited: amount 12.50 -> 13.00\n");

    // Neither the undone edit nor the undo entry can be undone, so a second call finds nothing.
    Cli_Result again = Cli({"undo"});
    EXPECT_EQ(again.Code, 5);
    EXPECT_EQ(again.Err, "ledgerly: nothing to undo; nothing was changed\n");
}

TEST_F(Log_Command, CheckSaysWhereTheFilesLeftTheLog)
{
    Edit_First(true);
    // The record put back behind the log's back.
    std::string bytes = Read_Bytes("books/Expenses.Dat");
    // Only the first record goes back to 12.50. The totals never took the 13.00, so they agree
    // with the records again and the log is the only thing that disagrees.
    Write_Bytes("books/Expenses.Dat", Before.substr(0, Expense_Size) + bytes.substr(Expense_Size));
    Cli_Result r = Cli({"check"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("Changes.Log: Expenses.Dat record 1 does not hold what the last change to it left "
                         "(expense 1 edited: amount 12.50 -> 13.00, 1991-03-15 10:00:00)\n"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("1 thing in the change log disagrees with the files.\nThe totals agree with the records.\n"),
              std::string::npos)
        << r.Out;
    // The record no longer holds what the edit left, so undo stops instead of writing over it.
    EXPECT_EQ(Cli({"undo"}).Code, 5);
}

// A change a stop left open is finished by whatever command comes next, which says so once.
TEST_F(Log_Command, EveryCommandFirstFinishesAnInterruptedChange)
{
    for (const char* command : {"check", "log", "export", "undo"}) {
        SCOPED_TRACE(command);
        // Each round needs the unedited file and no log, because the round before left a finished
        // edit in both.
        Write_Bytes("books/Expenses.Dat", Before);
        Delete_File("books/Changes.Log");
        Change_Entry e = Edit_First(false);
        // The new record is in the file while its log entry is still open: the stop came between
        // the write and the entry's end.
        Write_Bytes("books/Expenses.Dat", e.Images[0].After + Before.substr(Expense_Size));
        std::vector<std::string> args = {command};
        if (std::string(command) == "export") args = {"export", "csv", "accounts"};
        // A real undo would take the healed edit back and add its own entry, so the last entry
        // would not be the healed one and the second run would complain that nothing is left.
        if (std::string(command) == "undo") args = {"undo", "--dry-run"};
        Cli_Result r = Cli(args);
        EXPECT_EQ(r.Err, "ledgerly: Finished an interrupted change: expense 1 edited: amount 12.50 -> 13.00\n");
        EXPECT_EQ(Read_Change_Log("BOOKS\\").Entries.back().End, Change_End::Healed);
        // The heal closed the entry, so the same command run again has nothing to report.
        EXPECT_EQ(Cli(args).Err, "");
    }
}

// An import is one change of many records: logged once, and undone with every totals and index
// file byte for byte as before.
TEST_F(Log_Command, AnImportIsOneChangeAndUndoTakesItAllBack)
{
    // Both imported rows are dated December, so Expnse12.Dat is the one month file compared.
    auto data_files = [] {
        std::map<std::string, std::string> m;
        for (const char* name : {"Expenses.Dat", "Receipts.Dat", "ExpTotal.Dat", "RecTotal.Dat", "Expenses.Idx",
                                 "Receipts.Idx", "Expnse12.Dat"})
            m[name] = Read_Bytes(std::string("books/") + name);
        return m;
    };
    const auto before = data_files();
    // One amount is negative and one positive, so the import has money going out and money coming
    // in.
    Write_Bytes("dec.csv", "Date,Description,Amount,Check\r\n"
                           "2001-12-05,Office Depot,-3.00,\r\n"
                           "2001-12-10,\"ACME, INC. DEPOSIT 5512\",300.00,\r\n");
    Cli_Result r = Cli({"import", "dec.csv"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    ASSERT_NE(data_files(), before);
    Change_Log log = Read_Change_Log("BOOKS\\");
    // Make_Books posts without logging, so the import's entry is the only one.
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_EQ(log.Entries[0].Kind, Change_Kind::Import);
    EXPECT_NE(log.Entries[0].What.find("(2 records)"), std::string::npos) << log.Entries[0].What;
    Cli_Result undo = Cli({"undo"});
    EXPECT_EQ(undo.Code, 0) << undo.Err;
    EXPECT_EQ(data_files(), before);
}
