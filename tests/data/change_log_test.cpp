// The change log on its own: changes logged and written, stopped after every write and healed at
// the next start, torn and damaged logs, undo and where it stops, and check's view of a log whose
// after-images the files no longer hold.
#include "harness.h"

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "data/change_log.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {
// A save as the books make it: a record appended, then a month index cell, then a totals cell.
Change_Entry Save_Of(const std::string& record)
{
    Change_Entry e;
    e.Kind = Change_Kind::Expense_Entered;
    e.What = "expense 2 ACME SUPPLY 12.50 entered";
    e.Images = {{"Expenses.Dat", Image_Form::Bytes, 8, true, true, "", record},
                {"Expenses.Idx", Image_Form::Bytes, 4, true, true, Hex_Bytes("0F 27"), Hex_Bytes("01 00")},
                {"ExpTotal.Dat", Image_Form::Bytes, 18, true, true, std::string(6, '\0'), "TOTAL3"}};
    return e;
}

class ChangeLog : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Reset();
    }

    // The books before any change, and no log.
    void Reset()
    {
        Delete_File(Change_Log_Name);
        Delete_File("Creditor.Dat");
        Write_Bytes("Expenses.Dat", "RECORD01");
        Write_Bytes("Expenses.Idx", Hex_Bytes("0F 27 0F 27 0F 27"));
        Write_Bytes("ExpTotal.Dat", std::string(30, '\0'));
        Before = Books();
    }

    static Files_Map Books()
    {
        Files_Map m = Snapshot();
        m.erase(Change_Log_Name);
        return m;
    }

    Files_Map Before;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}
}  // namespace

TEST_F(ChangeLog, AChangeIsLoggedWrittenAndReadBackWhole)
{
    Change_Entry e = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", e), 0);
    EXPECT_EQ(Read_Bytes("Expenses.Dat"), "RECORD01RECORD02");
    EXPECT_EQ(Read_Bytes("Expenses.Idx"), Hex_Bytes("0F 27 0F 27 01 00"));
    EXPECT_EQ(Read_Bytes("ExpTotal.Dat").substr(18, 6), "TOTAL3");

    Change_Log log = Read_Change_Log("");
    ASSERT_EQ(log.Entries.size(), 1u);
    EXPECT_TRUE(log.Damage.empty());
    const Change_Entry& back = log.Entries[0];
    EXPECT_EQ(back.End, Change_End::Done);
    EXPECT_EQ(back.When, "1991-03-15 10:00:00");
    EXPECT_EQ(back.What, e.What);
    ASSERT_EQ(back.Images.size(), 3u);
    EXPECT_EQ(back.Images[0].File, "Expenses.Dat");
    EXPECT_EQ(back.Images[0].Offset, 8);
    EXPECT_EQ(back.Images[0].After, "RECORD02");
    EXPECT_EQ(back.Images[1].Before, Hex_Bytes("0F 27"));
    EXPECT_TRUE(Heal_Books("").Lines.empty());
    EXPECT_TRUE(Log_Disagreements("").empty());
}

// A stop after 0, 1, 2 or all 3 writes of a save, before the change is marked complete: the next
// start rolls back a change whose record never reached the file and finishes every other, says
// so once, and marks it so that the start after says nothing.
TEST_F(ChangeLog, AChangeStoppedAfterAnyWriteIsHealedToBeforeOrAfter)
{
    Change_Entry whole = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", whole), 0);
    const Files_Map after = Books();
    for (size_t written = 0; written <= 3; ++written) {
        SCOPED_TRACE(testing::Message() << written << " of 3 writes made");
        Reset();
        Change_Entry e = Save_Of("RECORD02");
        ASSERT_EQ(Log_Begin("", e), 0);
        std::vector<Change_Image> made(e.Images.begin(), e.Images.begin() + static_cast<long>(written));
        ASSERT_EQ(Write_Images("", made, true), 0);

        Heal_Report r = Heal_Books("");
        EXPECT_EQ(r.Code, 0);
        ASSERT_EQ(r.Lines.size(), 1u) << Joined(r.Lines);
        EXPECT_EQ(Books(), written == 0 ? Before : after);
        EXPECT_EQ(r.Lines[0], written == 0 ? "Took back an interrupted change that had not reached the files: " + e.What
                                            : "Finished an interrupted change: " + e.What);
        EXPECT_EQ(Read_Change_Log("").Entries.back().End, written == 0 ? Change_End::Rolled_Back : Change_End::Healed);
        EXPECT_TRUE(Heal_Books("").Lines.empty());
        EXPECT_TRUE(Log_Disagreements("").empty()) << Joined(Log_Disagreements(""));
        // Rolled back, it is no change at all: nothing to undo.
        EXPECT_EQ(Plan_Undo("").Possible, written > 0);
    }
}

// A run killed before each file operation of a logged change (and of its heal): the next start
// leaves the books before or after the change, never between.
TEST_F(ChangeLog, AKillAtAnyFileOperationHealsToBeforeOrAfter)
{
    Change_Entry whole = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", whole), 0);
    const Files_Map after = Books();
    static int kill_at = 0, ops = 0;
    int kills = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(testing::Message() << "killed before file operation " << at);
        Reset();
        pid_t pid = fork();
        if (pid == 0) {
            kill_at = at;
            ops = 0;
            Fault_Set_Hook([](Fault_Op) {
                if (++ops == kill_at) raise(SIGKILL);
            });
            Change_Entry e = Save_Of("RECORD02");
            _exit(Log_Change("", e));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break;
        }
        ++kills;
        Heal_Books("");
        Files_Map now = Books();
        EXPECT_TRUE(now == Before || now == after) << Changed(Before, now);
        EXPECT_TRUE(Heal_Books("").Lines.empty());
    }
    EXPECT_GE(kills, 5);
}

// Every length a stop can leave of the last entry (and of the completion mark after it): the
// entries before it are kept, the torn bytes are dropped once, and the books follow the last
// readable entry.
TEST_F(ChangeLog, ATornLastEntryIsDroppedAndTheRestKept)
{
    Change_Entry first = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", first), 0);
    const std::string one = Read_Bytes(Change_Log_Name);
    const Files_Map after_first = Books();
    Change_Entry second = Save_Of("RECORD03");
    second.Images[0].Offset = 16;
    second.Images[1].Before = Hex_Bytes("01 00");
    second.Images[1].After = Hex_Bytes("01 00");
    second.Images[2].Before = "TOTAL3";
    second.Images[2].After = "TOTAL6";
    ASSERT_EQ(Log_Change("", second), 0);
    const std::string two = Read_Bytes(Change_Log_Name);
    const Files_Map after_second = Books();
    // The second entry's begin frame ends where its completion mark (22 bytes) starts.
    const size_t begin_end = two.size() - 22;
    for (size_t cut = one.size() + 1; cut < two.size(); ++cut) {
        // Cut inside the begin frame: the change never started writing. Cut inside the completion
        // mark: any of its writes may have been made, all or none.
        for (bool written : {false, true}) {
            if (written && cut < begin_end) continue;
            SCOPED_TRACE(testing::Message() << "log cut at " << cut << " of " << two.size() << (written ? ", written" : ""));
            Write_Bytes(Change_Log_Name, two.substr(0, cut));
            for (const auto& [name, bytes] : written ? after_second : after_first) Write_Bytes(name, bytes);

            Change_Log log = Read_Change_Log("");
            ASSERT_EQ(log.Entries.size(), cut >= begin_end ? 2u : 1u);
            EXPECT_EQ(log.Entries[0].End, Change_End::Done);
            Heal_Report r = Heal_Books("");
            EXPECT_EQ(Books(), written ? after_second : after_first);
            EXPECT_FALSE(r.Lines.empty());
            Change_Log healed = Read_Change_Log("");
            EXPECT_TRUE(healed.Damage.empty());
            EXPECT_EQ(Plan_Undo("").Target.Id, written ? healed.Entries.back().Id : healed.Entries.front().Id);
            EXPECT_TRUE(Heal_Books("").Lines.empty());
        }
    }
}

TEST_F(ChangeLog, DamageInTheMiddleKeepsTheEntriesAroundIt)
{
    std::vector<std::string> records = {"RECORD02", "RECORD03", "RECORD04"};
    for (size_t k = 0; k < records.size(); ++k) {
        Change_Entry e = Save_Of(records[k]);
        e.Images.resize(1);
        e.Images[0].Offset = static_cast<int64_t>(8 * (k + 1));
        ASSERT_EQ(Log_Change("", e), 0);
    }
    Change_Log whole = Read_Change_Log("");
    ASSERT_EQ(whole.Entries.size(), 3u);
    std::string bytes = Read_Bytes(Change_Log_Name);
    bytes[static_cast<size_t>(whole.Entries[1].Id) + 30] ^= 0x55;
    Write_Bytes(Change_Log_Name, bytes);

    Change_Log log = Read_Change_Log("");
    ASSERT_EQ(log.Entries.size(), 2u);
    EXPECT_EQ(log.Entries[0].Images[0].After, "RECORD02");
    EXPECT_EQ(log.Entries[1].Images[0].After, "RECORD04");
    ASSERT_EQ(log.Damage.size(), 1u);
    EXPECT_FALSE(log.Damage[0].Torn_Tail);
    const Files_Map books = Books();
    Heal_Report r = Heal_Books("");
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_NE(r.Lines[0].find("cannot be read; the entries around them are kept"), std::string::npos) << r.Lines[0];
    EXPECT_EQ(Books(), books);
    EXPECT_TRUE(Heal_Books("").Lines.empty());
    EXPECT_EQ(Read_Change_Log("").Entries.size(), 2u);

    // The last change, left open, with its own entry damaged: the books stay as they are.
    Reset();
    Change_Entry open = Save_Of("RECORD02");
    ASSERT_EQ(Log_Begin("", open), 0);
    bytes = Read_Bytes(Change_Log_Name);
    bytes[40] ^= 0x01;
    Write_Bytes(Change_Log_Name, bytes);
    Heal_Books("");
    EXPECT_EQ(Books(), Before);
}

// Whether a save is under way, as a reader beside it tells from the log: the last entry not marked
// complete, or its bytes still being appended (every cut of the log's last frames), but not a
// whole log, a healed one, or one with damage before a complete last entry.
TEST_F(ChangeLog, TheLogEndsOpenWhileAChangeIsBeingMade)
{
    EXPECT_FALSE(Log_Ends_Open("")) << "no log";
    Change_Entry first = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", first), 0);
    const std::string one = Read_Bytes(Change_Log_Name);
    EXPECT_FALSE(Log_Ends_Open(""));
    Change_Entry second = Save_Of("RECORD03");
    second.Images[0].Offset = 16;
    ASSERT_EQ(Log_Begin("", second), 0);
    const std::string begun = Read_Bytes(Change_Log_Name);
    EXPECT_TRUE(Log_Ends_Open(""));
    ASSERT_EQ(Log_Complete("", second.Id), 0);
    const std::string two = Read_Bytes(Change_Log_Name);
    EXPECT_FALSE(Log_Ends_Open(""));
    for (size_t cut = one.size() + 1; cut < two.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "log cut at " << cut << " of " << two.size());
        Write_Bytes(Change_Log_Name, two.substr(0, cut));
        EXPECT_TRUE(Log_Ends_Open(""));
    }

    // Damage in the middle: the log is read whole, and its last entry decides.
    std::string damaged = two;
    damaged[static_cast<size_t>(first.Id) + 30] ^= 0x55;
    damaged[0] = 'X';
    Write_Bytes(Change_Log_Name, damaged);
    EXPECT_FALSE(Log_Ends_Open(""));
    Write_Bytes(Change_Log_Name, damaged.substr(0, begun.size()));
    EXPECT_TRUE(Log_Ends_Open(""));

    // An open entry that a start has healed is closed.
    Write_Bytes(Change_Log_Name, begun);
    Heal_Books("");
    EXPECT_FALSE(Log_Ends_Open(""));
}

// Logs no run of the program writes: garbage, cut frames, lengths past the end. None stops the
// reader or the heal, and none changes the books.
TEST_F(ChangeLog, ALogOfNoiseNeverTouchesTheBooks)
{
    Change_Entry e = Save_Of("RECORD02");
    ASSERT_EQ(Log_Begin("", e), 0);
    const std::string frame = Read_Bytes(Change_Log_Name);
    const std::vector<std::string> logs = {
        Random_Bytes(4000, 1),
        frame.substr(0, 12) + Random_Bytes(200, 2),
        "LgCh" + Hex_Bytes("FF FF FF FF 00 00 00 00"),
        "LgChLgChLgCh",
        frame.substr(0, 4) + Hex_Bytes("05 00 00 00") + frame.substr(8),
    };
    for (size_t k = 0; k < logs.size(); ++k) {
        SCOPED_TRACE(k);
        Write_Bytes(Change_Log_Name, logs[k]);
        Heal_Report r = Heal_Books("");
        EXPECT_EQ(r.Code, 0);
        EXPECT_FALSE(r.Lines.empty());
        EXPECT_EQ(Books(), Before);
        EXPECT_FALSE(Plan_Undo("").Possible);
    }
}

TEST_F(ChangeLog, UndoTakesChangesBackNewestFirstByteForByte)
{
    std::vector<Files_Map> states = {Books()};
    Change_Entry save = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", save), 0);
    states.push_back(Books());
    // An edit of the record just saved and a list line added.
    Change_Entry edit;
    edit.Kind = Change_Kind::Expense_Edited;
    edit.What = "expense 2 edited: amount 12.50 -> 13.00";
    edit.Images = {{"Expenses.Dat", Image_Form::Bytes, 8, true, true, "RECORD02", "RECORD2B"},
                   {"ExpTotal.Dat", Image_Form::Bytes, 18, true, true, "TOTAL3", "TOTAL4"}};
    ASSERT_EQ(Log_Change("", edit), 0);
    states.push_back(Books());
    Change_Entry list;
    list.Kind = Change_Kind::List_Added;
    list.What = "supplier ACME SUPPLY added";
    list.Images = {{"Creditor.Dat", Image_Form::Whole_File, 0, false, true, "", "ACME SUPPLY\r\n\x1A"}};
    ASSERT_EQ(Log_Change("", list), 0);
    states.push_back(Books());

    for (size_t k = states.size() - 1; k > 0; --k) {
        Undo_Plan plan = Plan_Undo("");
        ASSERT_TRUE(plan.Possible) << plan.Reason;
        ASSERT_EQ(Undo_Change("", plan), 0);
        EXPECT_EQ(Books(), states[k - 1]) << "after undoing " << plan.Target.What;
        EXPECT_TRUE(Log_Disagreements("").empty()) << Joined(Log_Disagreements(""));
    }
    Undo_Plan none = Plan_Undo("");
    EXPECT_FALSE(none.Possible);
    EXPECT_EQ(none.Reason, "nothing to undo");
    Change_Log log = Read_Change_Log("");
    ASSERT_EQ(log.Entries.size(), 6u);
    EXPECT_EQ(log.Entries.back().What, "undo: expense 2 ACME SUPPLY 12.50 entered");
}

// Where undo stops: past an event that rewrote whole files, and at a change whose bytes something
// not undone changed again (a record written behind the log's back, a record appended after it).
TEST_F(ChangeLog, UndoStopsAtWholeFileEventsAndAtBytesChangedAgain)
{
    struct Case {
        const char* Title;
        std::function<void()> After_Save;
        const char* Reason;
    };
    const std::vector<Case> cases = {
        {"a sort after the save",
         [] {
             Change_Entry sort;
             sort.Kind = Change_Kind::Sort;
             sort.What = "Expenses.Dat sorted by date";
             ASSERT_EQ(Log_Change("", sort), 0);
         },
         "cannot undo past the sort of 1991-03-15 10:00 (Expenses.Dat sorted by date): it rewrote whole files"},
        {"the record written again outside the log",
         [] {
             std::string b = Read_Bytes("Expenses.Dat");
             b[9] = 'X';
             Write_Bytes("Expenses.Dat", b);
         },
         "cannot undo expense 2 ACME SUPPLY 12.50 entered: Expenses.Dat record 2 was changed again later by a change "
         "that is not undone"},
        {"a record appended after it",
         [] { Write_Bytes("Expenses.Dat", Read_Bytes("Expenses.Dat") + "RECORD03"); },
         "cannot undo expense 2 ACME SUPPLY 12.50 entered: Expenses.Dat record 2 was changed again later by a change "
         "that is not undone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Reset();
        Change_Entry save = Save_Of("RECORD02");
        ASSERT_EQ(Log_Change("", save), 0);
        c.After_Save();
        const Files_Map books = Books();
        Undo_Plan plan = Plan_Undo("");
        EXPECT_FALSE(plan.Possible);
        EXPECT_EQ(plan.Reason, c.Reason);
        EXPECT_EQ(Undo_Change("", plan), 0);
        EXPECT_EQ(Books(), books);
    }
}

// A backup logged after a save changed nothing of the books: undo passes over it to the save.
TEST_F(ChangeLog, UndoPassesOverABackup)
{
    Change_Entry save = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", save), 0);
    Change_Entry backup;
    backup.Kind = Change_Kind::Backup;
    backup.What = "backup of 21 files to BK\\";
    ASSERT_EQ(Log_Change("", backup), 0);
    Undo_Plan plan = Plan_Undo("");
    ASSERT_TRUE(plan.Possible) << plan.Reason;
    EXPECT_EQ(plan.Target.Id, save.Id);
    EXPECT_EQ(Read_Change_Log("").Entries.back().Kind, Change_Kind::Backup);
}

TEST_F(ChangeLog, CheckNamesThePlacesThatDisagreeWithTheLastAfterImages)
{
    Change_Entry save = Save_Of("RECORD02");
    ASSERT_EQ(Log_Change("", save), 0);
    std::string totals = Read_Bytes("ExpTotal.Dat");
    totals[18] = 'X';
    Write_Bytes("ExpTotal.Dat", totals);
    std::vector<std::string> lines = Log_Disagreements("");
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_EQ(lines[0], "Changes.Log: ExpTotal.Dat record 3 does not hold what the last change to it left "
                        "(expense 2 ACME SUPPLY 12.50 entered, 1991-03-15 10:00:00)");
    // A rewrite of whole files since (a repair) is where the log's word ends.
    Change_Entry repair;
    repair.Kind = Change_Kind::Repair;
    repair.What = "ExpTotal.Dat rewritten from the records";
    ASSERT_EQ(Log_Change("", repair), 0);
    EXPECT_TRUE(Log_Disagreements("").empty());
}

// A log that fails to be written: nothing else may be written, and the log stays whole.
TEST_F(ChangeLog, ALogWriteThatFailsLeavesTheBooksAndTheLogAsTheyWere)
{
    for (Fault_Op op : {Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Create}) {
        SCOPED_TRACE(Op_Name(op));
        Reset();
        Fault_Set(op, 1, false, 101);
        Change_Entry e = Save_Of("RECORD02");
        EXPECT_NE(Log_Change("", e), 0);
        Fault_Clear();
        EXPECT_EQ(Books(), Before);
        EXPECT_TRUE(Read_Change_Log("").Damage.empty());
        EXPECT_TRUE(Read_Change_Log("").Entries.empty());
    }
}
