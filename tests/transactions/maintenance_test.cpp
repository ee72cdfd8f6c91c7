// Editing, deleting and finding saved expenses and receipts: the record rewritten in place and its
// amount moved in the totals.
#include "entry_fixture.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"
#include "data/entry_state.h"
#include "data/record_scan.h"
#include "record_bytes.h"
#include "shell/menu_tree.h"

namespace {
// A receipt received for "Goods", with a state tax only.
std::string Goods_Receipt(const char* date, const char* name, const char* invoice, const char* check, double state,
                          double amount)
{
    // The two zeros are the city and the other tax, which leaves the state tax as the one tax that
    // can differ between the receipts built here. The screen tests rely on this when they look for
    // 0.00 in both fields.
    return Receipt_Bytes(date, name, invoice, check, state, 0, 0, amount, "Goods");
}

// Totals files holding the given amounts at the given records and zero everywhere else.
using Cells = std::map<std::pair<std::string, int>, double>;
}  // namespace

// A totals file is a row of six-byte amounts. In the expense files the record number is the
// account, in RecTotal.Dat it is the month. A test describes the totals as a short list of cells,
// writes them with Write_Totals, runs a screen, and has Expect_Totals compare the files with a
// second list. The rest of the fixture, such as typed keys and screen reading, comes from Entry.
class Maintenance : public Entry {
protected:
    // The six bytes are copied into the string before the statement ends. That matters because the
    // Real48 they are read from is a temporary that is gone afterwards.
    static std::string Bytes_Of(double v) { return std::string(reinterpret_cast<const char*>(Real48_From_Double(v).B), 6); }

    // All fourteen files are blanked before a cell is set, so no amount of an earlier case is
    // left. The sizes fix the records a cell may name: 600 bytes are records 0 to 99, and the 78
    // bytes of RecTotal.Dat are records 0 to 12, which leaves record 12 for December. A cell
    // {"ExpTotal.Dat", 3} lands at byte 18.
    static void Write_Totals(const Cells& cells)
    {
        Write_Bytes("ExpTotal.Dat", std::string(600, '\0'));
        for (int m = 1; m <= 12; ++m) Write_Bytes(Month_File(m), std::string(600, '\0'));
        Write_Bytes("RecTotal.Dat", std::string(78, '\0'));
        for (const auto& [cell, v] : cells) {
            std::string b = Read_Bytes(cell.first);
            b.replace(static_cast<size_t>(cell.second) * 6, 6, Bytes_Of(v));
            Write_Bytes(cell.first, b);
        }
    }

    // Every totals file compared with what the cells say, record by record.
    static void Expect_Totals(const Cells& cells)
    {
        // A cell that is not in the map is expected to hold zero. A moved amount is therefore
        // checked at both ends: it must be in the new cell and gone from the old one. An empty map
        // asks for zero in all the totals.
        std::vector<std::string> files = {"ExpTotal.Dat", "RecTotal.Dat"};
        for (int m = 1; m <= 12; ++m) files.push_back(Month_File(m));
        for (const std::string& f : files) {
            std::string b = Read_Bytes(f);
            for (int rec = 0; rec * 6 < static_cast<int>(b.size()); ++rec) {
                auto it = cells.find({f, rec});
                EXPECT_EQ(To_Hex(b.substr(static_cast<size_t>(rec) * 6, 6)), Money(it == cells.end() ? 0 : it->second))
                    << f << " record " << rec;
            }
        }
    }
};

// Each case edits a single record and gives the totals before and after. An expense counts twice,
// in the year file and in its month's file, both at its account number. A receipt counts once, at
// its month, so a new date moves it within the same file.
TEST_F(Maintenance, EditMovesTheAmountToTheNewAccountAndMonth)
{
    struct Case {
        const char* Why;
        bool Receipt;
        std::string Record;
        Cells Before;
        // Each Enter moves one field on. In the expense form four of them pass name, account, date
        // and cheque number and reach the amount. In the receipt form four reach the state tax and
        // seven the amount received.
        const char* Keys;   // after the record number and the key that goes on with editing
        Cells After;
    };
    const std::string expense = Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper");
    const std::string receipt = Goods_Receipt("910302", "SMITH CO", "A100", "555", 2, 50);
    // The expense of 10.00 is dated January and booked to account 03, hence record 3 of the year
    // file and record 3 of Expnse01.Dat. The receipt dated in March is record 3 of RecTotal.Dat,
    // where the 3 is the month.
    const Cells expense_in = {{{"ExpTotal.Dat", 3}, 10}, {{"Expnse01.Dat", 3}, 10}};
    const Cells receipt_in = {{{"RecTotal.Dat", 3}, 50}};
    // Amounts are typed without a decimal point: 1500 is 15.00. A new month leaves the expense's
    // year cell at 10 and moves only the month cell, while a new account moves both. A changed tax
    // moves nothing, because the receipt totals hold the amount received alone. The date 122426 is
    // December 2026, so its 50.00 goes to record 12.
    const Case cases[] = {
        {"10.00 to 15.00 in the same account and month", false, expense, expense_in,
         "{Enter}{Enter}{Enter}{Enter}{Alt-D}1500{F10}{Enter}", {{{"ExpTotal.Dat", 3}, 15}, {{"Expnse01.Dat", 3}, 15}}},
        {"January to February", false, expense, expense_in, "{Enter}{Enter}021591{F10}{Enter}",
         {{{"ExpTotal.Dat", 3}, 10}, {{"Expnse02.Dat", 3}, 10}}},
        {"account 03 to 12", false, expense, expense_in, "{Enter}{Alt-D}12{F10}{Enter}",
         {{{"ExpTotal.Dat", 12}, 10}, {{"Expnse01.Dat", 12}, 10}}},
        {"receipt from 03/02/91 to 04/02/91", true, receipt, receipt_in, "{Enter}040291{F10}{Enter}",
         {{{"RecTotal.Dat", 4}, 50}}},
        {"only a tax changed", true, receipt, receipt_in, "{Enter}{Enter}{Enter}{Enter}{Alt-D}300{F10}{Enter}", receipt_in},
        // The first key typed into an amount replaces it rather than running on from it.
        {"10.00 typed over with 15.00", false, expense, expense_in, "{Enter}{Enter}{Enter}{Enter}1500{F10}{Enter}",
         {{{"ExpTotal.Dat", 3}, 15}, {{"Expnse01.Dat", 3}, 15}}},
        {"50.00 typed over with 75.00", true, receipt, receipt_in,
         "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}7500{F10}{Enter}", {{{"RecTotal.Dat", 3}, 75}}},
        {"into this century", true, receipt, receipt_in, "{Enter}122426{F10}{Enter}", {{{"RecTotal.Dat", 12}, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // The data set is made first and the totals and record are written over it. In the other
        // order the case's own amounts could be replaced, and without the fresh set a case would
        // start from what the one before it saved.
        Make_Data_Set();
        Write_Totals(c.Before);
        Write_Bytes(c.Receipt ? "Receipts.Dat" : "Expenses.Dat", c.Record);
        const std::string index_before = Read_Bytes(c.Receipt ? "Receipts.Idx" : "Expenses.Idx");
        Fresh_Run();
        Type(std::string("1{Enter}{Enter}") + c.Keys);
        RunResult r = Run_Headless([&] { c.Receipt ? Edit_Receipt() : Edit_Expense(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        Expect_Totals(c.After);
        // The index has to stay byte for byte the same even in the cases that move a record to
        // another month. The file size staying the same shows that the record was rewritten in its
        // place and not added at the end.
        EXPECT_EQ(Read_Bytes(c.Receipt ? "Receipts.Idx" : "Expenses.Idx"), index_before);
        EXPECT_EQ(Read_Bytes(c.Receipt ? "Receipts.Dat" : "Expenses.Dat").size(), c.Record.size());
        // An edit is not a new entry, so it must leave neither the saved flag nor a status behind.
        EXPECT_FALSE(Entry_Saved);
        EXPECT_EQ(EntryStatus, Entry_Status::None);
    }
    // The rewritten record of the last case: the new date, everything else as it was.
    std::string rec = Read_Bytes("Receipts.Dat");
    // Dates are typed month first but stored year first, so 122426 becomes 261224 behind a length
    // byte of 6. The literal is split in two because a hex escape takes in all the hex digits that
    // follow it, and "\x06261224" would be read as one oversized character.
    EXPECT_EQ(rec.substr(0, 7), std::string("\x06" "261224"));
    EXPECT_EQ(rec.substr(7), receipt.substr(7));
}

TEST_F(Maintenance, EditScreenShowsTheStoredRecordWithItsOwnDate)
{
    // Even after an entry of another date was saved in this run.
    Entry_Saved = true;
    // February 3 differs from the record's January 15, so a screen that took its date from the
    // last entry would fail the check of the date below.
    Last_Entry_Date = "020391";
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Type("1{Enter}");
    RunResult r = Run_Headless([] { Edit_Expense(); });
    // Running out of keys is the wanted end here. The program is stopped while it waits for the
    // next key, which leaves the screen it was showing in place to be read. Runs that are meant to
    // finish check Returned instead.
    ASSERT_TRUE(r.Script_Ran_Out);
    const size_t title = Row_Text(6).find("] Edit Expense Entry Screen [");
    ASSERT_NE(title, std::string::npos) << Screen_Dump();
    EXPECT_EQ(Attr_At(26, 6), Make_Attr(Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg]));
    EXPECT_EQ(Screen_Text(42, 9, 11), "ACME SUPPLY");
    EXPECT_EQ(Screen_Text(42, 10, 2), "03");
    // The stored 910115 is shown with its century while the record is only displayed. The form
    // opened further down shows the same date in eight characters, as it would be typed.
    EXPECT_EQ(Screen_Text(42, 11, 10), "01/15/1991");
    EXPECT_EQ(Screen_Text(42, 12, 4), "1234");
    EXPECT_EQ(Screen_Text(42, 13, 6), " 10.00");
    EXPECT_EQ(Screen_Text(42, 14, 5), "Paper");
    EXPECT_EQ(Screen_Text(26, 18, 28), " Displaying record Number 1 ");
    EXPECT_EQ(Screen_Text(20, 21, 42), " Press <ENTER> to continue with editing.  ");
    EXPECT_EQ(Screen_Text(20, 22, 42), " Press <ESC> to exit without editing.     ");

    // The form opens on the record, its date in the typed order.
    Fresh_Run();
    // The second Enter answers the box about going on with editing, and the script then ends
    // inside the form.
    Type("1{Enter}{Enter}");
    r = Run_Headless([] { Edit_Expense(); });
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(42, 11, 8), "01/15/91");
    // Row 9 holds the name paid, the first field of the expense form.
    EXPECT_EQ(Display_Cursor.Row, 9);

    // Esc at the box leaves; Esc in the form and at the confirmation saves nothing.
    std::string before = All_Files();
    // The first script leaves at the box under the record. In the second one Esc closes the form
    // and the other Esc answers the confirmation that follows it.
    for (const char* keys : {"1{Enter}{Esc}", "1{Enter}{Enter}{Esc}{Esc}"}) {
        SCOPED_TRACE(keys);
        Fresh_Run();
        Type(keys);
        r = Run_Headless([] { Edit_Expense(); });
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_EQ(All_Files(), before);
        // A way out that forgot to close its window would leave the files right and still fail
        // here.
        EXPECT_EQ(Popups_Open(), 0);
    }
}

TEST_F(Maintenance, ChoosingTheRecord)
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "A100", "555", 2, 50));
    // The four screens ask the same thing with different wording, columns and colours, so the
    // table holds what each one shows. Input_Col follows from the prompt, which starts at column
    // 18: 39 characters put the cursor at 57, and the 41 of the DELETE prompt put it at 59.
    struct Op { const char* Name; std::function<void()> Run; int Count_Col; const char* Count; const char* Cancel; const char* Prompt; int Input_Col; bool Delete; };
    const Op ops[] = {
        {"edit expense", Edit_Expense, 18, "There are 1 records in the Database.", "Enter 0 to cancel editing & return to menu.",
         "Enter Record number you wish to Edit : ", 57, false},
        {"delete expense", Delete_Expense, 26, "There are 1 records in the file.", "Enter 0 to cancel editing & return to menu.",
         "Enter Record number you wish to DELETE : ", 59, true},
        {"edit receipt", Edit_Receipt, 18, "There are 1 records in the Database.", "Enter 0 to cancel editing & return to menu.",
         "Enter Record number you wish to Edit : ", 57, false},
        {"delete receipt", Delete_Receipt, 24, "There are 1 receipts in the file.", "Enter 0 to cancel deleting & return to menu.",
         "Enter Record number you wish to DELETE : ", 59, true},
    };
    std::string before = All_Files();
    for (const Op& op : ops) {
        SCOPED_TRACE(op.Name);
        Fresh_Run();
        // No key has been typed, so the run stops at the first prompt with the count and the
        // cancel line on the screen.
        RunResult r = Run_Headless(op.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Screen_Text(op.Count_Col, 9, static_cast<int>(std::string(op.Count).size())), op.Count);
        EXPECT_EQ(Screen_Text(18, 11, static_cast<int>(std::string(op.Cancel).size())), op.Cancel);
        int len = static_cast<int>(std::string(op.Prompt).size());
        EXPECT_EQ(Screen_Text(18, 13, len), op.Prompt);
        // The delete prompts stand in the message colours, the edit prompts in the plain screen
        // colours.
        EXPECT_EQ(Attr_At(18, 13), op.Delete ? Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg])
                                             : Make_Attr(Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]));
        EXPECT_EQ(Display_Cursor.Col, op.Input_Col);
        EXPECT_EQ(Display_Cursor.Row, 13);
        // 0, a number above the count and text that is not a number return at once.
        for (const char* k : {"0{Enter}", "2{Enter}", "x{Enter}", "{Enter}", "-1{Enter}"}) {
            SCOPED_TRACE(k);
            Fresh_Run();
            Type(k);
            r = Run_Headless(op.Run);
            ASSERT_TRUE(r.Returned) << Screen_Dump();
            EXPECT_EQ(All_Files(), before);
        }
    }

    // A missing file: its box until a line is read, and nothing created.
    Delete_File("Expenses.Dat");
    Fresh_Run();
    RunResult r = Run_Headless(Delete_Expense);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), " Error! You must first create file by ");
    EXPECT_EQ(Screen_Text(22, 11, 38), " going to the Setup Menu and pressing ");
    EXPECT_EQ(Screen_Text(22, 12, 38), "   B    to start a new account year.  ");
    EXPECT_EQ(Screen_Text(22, 14, 38), "      Press <enter> to continue.      ");
    Fresh_Run();
    // Enter closes the box, and the screen must then return without asking for a record number.
    // The check that follows would catch an open that creates the missing file.
    Type("{Enter}");
    r = Run_Headless(Edit_Expense);
    ASSERT_TRUE(r.Returned);
    EXPECT_FALSE(Exists("Expenses.Dat"));
    EXPECT_EQ(Popups_Open(), 0);
}

// A delete keeps the record in the file and rewrites it, so the numbers of the records behind it
// do not shift. The test goes through both questions, the answers that stop the delete, the delete
// itself, and an edit that brings the record back into the totals.
TEST_F(Maintenance, DeleteAsksTwiceThenMarksTheRecordAndTakesItsAmountOut)
{
    const std::string expense = Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper");
    Write_Bytes("Expenses.Dat", expense);
    Write_Totals({{{"ExpTotal.Dat", 3}, 10}, {{"Expnse01.Dat", 3}, 10}});
    Entry_Saved = true;
    // A date other than the record's own, so that the January date checked below can only have
    // come from the record.
    Last_Entry_Date = "020391";
    Type("1{Enter}");
    RunResult r = Run_Headless(Delete_Expense);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(26, 6, 28), "] DELETE AN EXPENSE RECORD [") << Screen_Dump();
    EXPECT_EQ(Attr_At(26, 6), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    EXPECT_EQ(Screen_Text(42, 11, 10), "01/15/1991");
    EXPECT_EQ(Screen_Text(26, 18, 28), " Displaying record Number 1 ");
    EXPECT_EQ(Screen_Text(24, 20, 31), " Continue with DELETING  Y/N ? ");
    EXPECT_EQ(Attr_At(24, 20), Make_Attr(Colors[Role::Message_Fg], Colors[Role::Message_Bg]));
    // The question takes 31 columns from column 24, that is 24 to 54. One blank follows at 55 and
    // the answer is read at 56.
    EXPECT_EQ(Display_Cursor.Col, 56);
    EXPECT_EQ(Display_Cursor.Row, 20);

    Fresh_Run();
    Type("1{Enter}y{Enter}");
    r = Run_Headless(Delete_Expense);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(24, 20, 31), " ARE YOU POSITIVE !      Y/N ? ");
    // The second question swaps the foreground and background of the first, so the two can be told
    // apart by colour as well as by wording.
    EXPECT_EQ(Attr_At(24, 20), Make_Attr(Colors[Role::Message_Bg], Colors[Role::Message_Fg]));

    // N (or anything but Y) to either question changes nothing.
    std::string before = All_Files();
    // These runs share one set of files. Each must leave them unchanged, both for the comparison
    // and because the delete that follows still needs the record whole. The last script shows that
    // an empty answer to the second question counts as no.
    for (const char* keys : {"1{Enter}N{Enter}", "1{Enter}Y{Enter}n{Enter}", "1{Enter}Y{Enter}{Enter}"}) {
        SCOPED_TRACE(keys);
        Fresh_Run();
        Type(keys);
        r = Run_Headless(Delete_Expense);
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_EQ(All_Files(), before);
    }

    Fresh_Run();
    // A small y is taken as well as a capital one, here at the second question and in the run
    // above at the first.
    Type("1{Enter}Y{Enter}y{Enter}");
    r = Run_Headless(Delete_Expense);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    std::string rec = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(rec.size(), 80u);
    // Only the name and the amount change; date, account, cheque number and description stay. The
    // whole record can be compared because the 14 characters of DELETED RECORD cover all 11 of the
    // old name, so no old letters are left behind it.
    EXPECT_EQ(To_Hex(rec), To_Hex(Expense_Bytes("910115", "DELETED RECORD", "03", "1234", 0, "Paper")));
    Expect_Totals({});

    // Edited again, its new amount counts once more.
    Fresh_Run();
    // The name is cleared with Alt-D and typed again, then four Enters lead to the amount. The
    // deleted record holds 0.00, so the edit takes nothing out and puts 20.00 in, and both cells
    // end at 20.
    Type("1{Enter}{Enter}{Alt-D}ACME SUPPLY{Enter}{Enter}{Enter}{Enter}2000{F10}{Enter}");
    r = Run_Headless(Edit_Expense);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    Expect_Totals({{{"ExpTotal.Dat", 3}, 20}, {{"Expnse01.Dat", 3}, 20}});
    // The name as typed (the old name's tail bytes stay behind its length), the amount, the rest as it was.
    rec = Read_Bytes("Expenses.Dat");
    const std::string again = Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 20, "Paper");
    // The name field starts at byte 7 with its length byte, followed by 25 characters, so the next
    // field begins at byte 33. Get_Str reads by the length and ignores the letters left from the
    // longer name. The bytes before and after the field are compared exactly.
    EXPECT_EQ(Get_Str(reinterpret_cast<const uint8_t*>(rec.data()) + 7, 25), "ACME SUPPLY");
    EXPECT_EQ(To_Hex(rec.substr(0, 7)), To_Hex(again.substr(0, 7)));
    EXPECT_EQ(To_Hex(rec.substr(33)), To_Hex(again.substr(33)));
    // If the flag is still set, the date beside it must be the one given at the start: neither the
    // delete nor the edit may put the record's date in its place.
    EXPECT_FALSE(Entry_Saved && Last_Entry_Date != "020391");
}

TEST_F(Maintenance, RecordScreensKeepTheirFramesTitlesAndAnswersInPlace)
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "4001", "555", 2, 50));
    // The second table below reuses this type for the delete questions and leaves Keys and Title
    // empty, since its loop reads only Why and Run.
    struct Case {
        const char* Why;
        std::function<void()> Run;
        const char* Keys;   // up to the first question or the form
        const char* Title;
        bool Saves;         // "] F10 to save Entry [" shown
    };
    const Case cases[] = {
        {"edit expense", Edit_Expense, "1{Enter}", "] Edit Expense Entry Screen [", true},
        {"edit receipt", Edit_Receipt, "1{Enter}", "] Edit Receipt Record Screen [", true},
        {"delete expense", Delete_Expense, "1{Enter}", "] DELETE AN EXPENSE RECORD [", false},
        {"delete receipt", Delete_Receipt, "1{Enter}", "] DELETE RECEIPT RECORD SCREEN [", false},
        {"find invoice", Find_Invoice_No, "4001{Enter}", "] Invoice Record Screen [", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        Fresh_Run();
        // With the screen cleared first, a title or tag found on row 6 was drawn by this run and
        // not by the case before it.
        Console_Clear();
        Type(c.Keys);
        RunResult r = Run_Headless(c.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        const std::string row = Row_Text(6);
        const size_t title = row.find(c.Title);
        ASSERT_NE(title, std::string::npos) << Screen_Dump();
        const size_t tag = row.find("] F10 to save Entry [");
        EXPECT_EQ(tag != std::string::npos, c.Saves) << Screen_Dump();
        if (c.Saves) {
            // The comparison is strict: the place just after the title must lie before the tag,
            // which keeps at least one cell of the frame between them.
            EXPECT_LT(title + std::string(c.Title).size(), tag) << "the title runs into the tag";
        }
    }

    // The answers to the delete questions: beside the question, the first one gone before the
    // second is asked, and a long answer stopped at the frame.
    const Case deletes[] = {
        {"delete expense", Delete_Expense, "", "", false},
        {"delete receipt", Delete_Receipt, "", "", false},
    };
    for (const Case& c : deletes) {
        SCOPED_TRACE(c.Why);
        Fresh_Run();
        Console_Clear();
        // There is no Enter after the y, so the answer is still on the screen when the keys run
        // out.
        Type("1{Enter}y");
        RunResult r = Run_Headless(c.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Screen_Text(56, 20, 1), "y") << Screen_Dump();
        // Columns 1 and 4 hold the two frame lines at the left. They are intact only if the answer
        // was written beside the question and not at the start of the row.
        EXPECT_EQ(Screen_Text(1, 20, 4), "\u2502  \u2502") << Screen_Dump();

        Fresh_Run();
        Type("1{Enter}y{Enter}");
        r = Run_Headless(c.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        // After Enter the second question is up, and the answer cells, columns 56 to 75, must be
        // blank again. A y left there would look like an answer already given.
        EXPECT_EQ(Screen_Text(56, 20, 20), std::string(20, ' ')) << Screen_Dump();

        Fresh_Run();
        Type("1{Enter}y" + std::string(40, 'x'));
        r = Run_Headless(c.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        // The script types 41 characters, but only 20 cells lie between column 56 and the frame.
        // The last of them, column 75, holds an x, the frame line at 76 is whole, and 77 beyond it
        // is blank.
        EXPECT_EQ(Screen_Text(75, 20, 3), "x\u2502 ") << Screen_Dump();
    }

    // Esc at the record number, at the questions and at the search prompt leaves with nothing changed.
    const std::string before = All_Files();
    // The scripts leave from different depths: at the record number, at the first and the second
    // delete question, halfway through typing a search number, and at the question under a found
    // record.
    const std::pair<std::function<void()>, const char*> escapes[] = {
        {Edit_Expense, "{Esc}"},           {Delete_Receipt, "{Esc}"},          {Delete_Expense, "1{Enter}{Esc}"},
        {Delete_Receipt, "1{Enter}y{Enter}{Esc}"}, {Find_Invoice_No, "40{Esc}"}, {Find_Invoice_No, "4001{Enter}{Esc}"},
    };
    for (const auto& [run, keys] : escapes) {
        SCOPED_TRACE(keys);
        Fresh_Run();
        Type(keys);
        RunResult r = Run_Headless(run);
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_EQ(All_Files(), before);
        EXPECT_EQ(Popups_Open(), 0);
    }
}

// An empty file is not treated as a missing one. The search runs over no records and ends at its
// usual line with the number looked for, where a missing file gets an error box.
TEST_F(Maintenance, ASearchOfAnEmptyFileSaysNothingWasFound)
{
    Write_Bytes("Receipts.Dat", "");
    Type("4001{Enter}");
    RunResult r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(12).find(" Did not find invoice number 4001 in the file. "), std::string::npos) << Screen_Dump();
    EXPECT_NE(Row_Text(14).find(" Press <enter> to continue. "), std::string::npos);
}

TEST_F(Maintenance, DeletedReceiptKeepsItsDateAndNumbersWithNoAmounts)
{
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "A100", "555", 2, 50));
    Write_Totals({{{"RecTotal.Dat", 3}, 50}});
    Type("1{Enter}");
    RunResult r = Run_Headless(Delete_Receipt);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] DELETE RECEIPT RECORD SCREEN ["), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Screen_Text(42, 8, 10), "03/02/1991");
    EXPECT_EQ(Screen_Text(42, 11, 6), "  2.00");
    EXPECT_NE(Row_Text(18).find(" Displaying record Number 1 "), std::string::npos);
    // The answer is read one blank after the question, inside the frame.
    EXPECT_EQ(Display_Cursor.Col, 56);
    EXPECT_EQ(Display_Cursor.Row, 20);

    Fresh_Run();
    Type("1{Enter}Y{Enter}");
    r = Run_Headless(Delete_Receipt);
    ASSERT_TRUE(r.Script_Ran_Out);
    // The spacing differs from the expense screen's second question, but the text fills the same
    // 31 columns and so covers the whole first question.
    EXPECT_EQ(Screen_Text(24, 20, 31), "   ARE YOU POSITIVE !    Y/N ? ");

    Fresh_Run();
    Type("1{Enter}Y{Enter}Y{Enter}");
    r = Run_Headless(Delete_Receipt);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    // Only the text fields are set. The three taxes and the amount stay as a new ReceiptRec holds
    // them, which is what the delete must leave in the file. Date, invoice, cheque number and
    // description are those of the receipt before it was deleted.
    ReceiptRec expected;
    expected.Date = "910302";
    expected.ReceivedFrom = "DELETED RECORD";
    expected.InvoiceNo = "A100";
    expected.CheckNo = "555";
    expected.ReceivedFor = "Goods";
    uint8_t b[Receipt_Size];
    Receipt_To_Bytes(expected, b);
    // Tail bytes of the old name stay where the shorter texts do not reach.
    std::string got = Read_Bytes("Receipts.Dat");
    ASSERT_EQ(got.size(), 102u);
    EXPECT_EQ(Get_Str(reinterpret_cast<const uint8_t*>(got.data()) + 7, 25), "DELETED RECORD");
    EXPECT_EQ(To_Hex(got.substr(33)), To_Hex(std::string(reinterpret_cast<char*>(b), Receipt_Size).substr(33)));
    EXPECT_EQ(got.substr(0, 7), std::string("\x06" "910302"));
    Expect_Totals({});
}

TEST_F(Maintenance, EditWritesTheRecordFirstThenMovesTheTotals)
{
    // Writes of an edit from January to February: the change log's entry, the record, then each
    // totals cell once with the old amount out and the new one in: January, then February (the
    // year total of the same account is left as it holds). A failure stops with its error number,
    // everything before it on disk and nothing after.
    struct Case { int Failing; bool Record; double Year; double January; double February; };
    // Failing counts the writes of the edit from 1. If the third fails, the record already says
    // February while January still holds its 10.00. If the fourth fails, January has been emptied
    // and February is not yet filled. The year cell is 10 in all four cases, since 10.00 goes out
    // and 10.00 comes in.
    const Case cases[] = {
        {1, false, 10, 10, 0}, {2, false, 10, 10, 0}, {3, true, 10, 10, 0}, {4, true, 10, 0, 0},
    };
    // A write cut short (a full disk) is undone before the stop: the same states as a failed write.
    for (Fault_Op op : {Fault_Op::Write, Fault_Op::Short_Write})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Op_Name(op) << " " << c.Failing);
        // A failed run leaves the record and the totals out of step, so the files are built again
        // for each case.
        Make_Data_Set();
        Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
        Write_Totals({{{"ExpTotal.Dat", 3}, 10}, {{"Expnse01.Dat", 3}, 10}});
        Fresh_Run();
        // The fault is set after the data files are written, so that the count applies to the
        // writes of the edit. It is cleared before the files are read back.
        Fault_Set(op, c.Failing, false, 101);
        Type("1{Enter}{Enter}{Enter}{Enter}021591{F10}{Enter}");
        RunResult r = Run_Headless(Edit_Expense);
        Fault_Clear();
        ASSERT_TRUE(r.Halted) << Screen_Dump();
        EXPECT_EQ(r.Exit_Code, 101);
        // The first seven bytes are the date with its length byte, enough to tell whether the
        // record was rewritten.
        EXPECT_EQ(Read_Bytes("Expenses.Dat").substr(0, 7), std::string("\x06") + (c.Record ? "910215" : "910115"));
        EXPECT_EQ(Total_At("ExpTotal.Dat", 3), Money(c.Year));
        EXPECT_EQ(Total_At("Expnse01.Dat", 3), Money(c.January));
        EXPECT_EQ(Total_At("Expnse02.Dat", 3), Money(c.February));
    }
}

TEST_F(Maintenance, FindsShowTheFirstMatchAndOfferToEditIt)
{
    // Both receipts carry invoice 1001, so a search by invoice has to stop at the first. Their
    // cheque numbers differ, which lets the search for 777 reach the second.
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "1001", "555", 2, 50) +
                                    Goods_Receipt("910402", "JONES", "1001", "777", 0, 30));
    Write_Totals({{{"RecTotal.Dat", 3}, 50}, {{"RecTotal.Dat", 4}, 30}});

    Type("1001{Enter}");
    RunResult r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] Invoice Record Screen ["), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Screen_Text(42, 7, 8), "SMITH CO");
    // The invoice screen puts the record number on row 24; the search by customer cheque number
    // has it on row 18.
    EXPECT_NE(Row_Text(24).find("Displaying record Number 1"), std::string::npos);
    EXPECT_EQ(Screen_Text(24, 20, 31), " Edit this invoice       Y/N ? ");
    EXPECT_EQ(Attr_At(24, 20), Make_Attr(Colors[Role::Screen_Fg], Colors[Role::Screen_Bg]));

    // The second one by its cheque number.
    Fresh_Run();
    Type("777{Enter}");
    r = Run_Headless(Find_Customer_Check_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] Edit Receipt Record Screen ["), std::string::npos);
    EXPECT_EQ(Screen_Text(42, 7, 5), "JONES");
    EXPECT_NE(Row_Text(18).find("Displaying record Number 2"), std::string::npos);
    EXPECT_EQ(Screen_Text(24, 20, 31), " Edit this check         Y/N ? ");

    // A blank after the number finds nothing, and the line says what was looked for.
    Fresh_Run();
    Type("1001 {Enter}");
    r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(12).find(" Did not find invoice number 1001  in the file. "), std::string::npos) << Screen_Dump();
    EXPECT_NE(Row_Text(14).find(" Press <enter> to continue. "), std::string::npos);

    // N, or N at the save question after editing, changes nothing.
    std::string before = All_Files();
    // The four ways out are the question under the record, the box after a failed search, the save
    // question, and Esc from the form. The n has no Enter after it, because the save question of a
    // find is answered by a single key.
    for (const char* keys : {"1001{Enter}N{Enter}", "1001 {Enter}{Enter}", "1001{Enter}Y{Enter}{Enter}040291{F10}n",
                             "1001{Enter}Y{Enter}{Esc}{Esc}"}) {
        SCOPED_TRACE(keys);
        Fresh_Run();
        Type(keys);
        r = Run_Headless(Find_Invoice_No);
        ASSERT_TRUE(r.Returned) << Screen_Dump();
        EXPECT_EQ(All_Files(), before);
    }

    // Y, an edit and Y: the first one moved from March to April.
    Fresh_Run();
    // The script stops before the answer so that the question can be read. The run after it
    // repeats the same keys with the Y added.
    Type("1001{Enter}Y{Enter}{Enter}040291{F10}");
    r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(23, 11, 35), " Save this revised record? ( Y/N ) ");
    // The question starts at column 23 and the cursor waits on its N, 31 columns further on.
    EXPECT_EQ(Display_Cursor.Col, 54);
    Fresh_Run();
    Type("1001{Enter}Y{Enter}{Enter}040291{F10}Y");
    r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    // April held 30.00 from the second receipt and takes the 50.00 that leaves March, which makes
    // 80.00. March is not in the list and must therefore be zero.
    Expect_Totals({{{"RecTotal.Dat", 4}, 80}});
    EXPECT_EQ(Read_Bytes("Receipts.Dat").substr(0, 7), std::string("\x06" "910402"));

    // After a find too, an amount typed over is the amount typed: 50.00 becomes 60.00.
    Fresh_Run();
    // The Enter after Y answers the question, and seven more pass the fields in front of the
    // amount. The total goes from 80.00 to 90.00: 50.00 out and 60.00 in.
    Type("1001{Enter}Y{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}6000{F10}Y");
    r = Run_Headless(Find_Invoice_No);
    ASSERT_TRUE(r.Returned) << Screen_Dump();
    Expect_Totals({{{"RecTotal.Dat", 4}, 90}});
}

// The finds read the file a block of records at a time: a match on either side of a block's edge,
// in the last record, twice, or behind a damaged length byte is found as a record-by-record read
// would find it, and a torn record after the last whole one is never read.
TEST_F(Maintenance, FindsReadBlocksAndStillFindTheFirstMatch)
{
    // The positions in the table are worked out from the number of whole records that fit in a
    // block, so they stay at the edges if the block size changes. Records count from 0: index
    // expense_block is the first of the second block, and expense_block - 1 the last of the first.
    const long expense_block = Scan_Block_Bytes / Expense_Size;
    const long receipt_block = Scan_Block_Bytes / Receipt_Size;
    enum class Oddity { None, Long_Length, Torn_Tail };
    struct Case {
        const char* Name;
        bool Receipts;
        long Count;
        std::vector<long> Matches;   // records holding the number sought
        Oddity Odd;
        const char* Typed;
        long Expect;                 // the record shown, from 0; -1: not found
    };
    // Where two records match, the lower one must win although they lie in different blocks. The
    // seven sevens are sought in a file whose record 9 holds six of them, the full width of the
    // field, so a search that cut the typed number to the width would wrongly find it.
    const Case cases[] = {
        {"expense: first of the second block", false, 2 * expense_block + 5, {expense_block}, Oddity::None, "777777", expense_block},
        {"expense: last of the first block", false, 2 * expense_block + 5, {expense_block - 1}, Oddity::None, "777777",
         expense_block - 1},
        {"expense: the last record", false, 2 * expense_block + 5, {2 * expense_block + 4}, Oddity::None, "777777",
         2 * expense_block + 4},
        {"expense: the earlier of two in different blocks", false, 3 * expense_block, {expense_block + 3, 2 * expense_block + 1},
         Oddity::None, "777777", expense_block + 3},
        {"expense: a length byte above the width reads as the width", false, expense_block + 2, {expense_block + 1},
         Oddity::Long_Length, "777777", expense_block + 1},
        {"expense: longer than the field never matches", false, 10, {9}, Oddity::None, "7777777", -1},
        {"expense: a torn record after the last is not read", false, expense_block, {}, Oddity::Torn_Tail, "777777", -1},
        {"expense: in no record", false, 2 * expense_block + 5, {}, Oddity::None, "777777", -1},
        {"receipt: first of the second block", true, 2 * receipt_block + 7, {receipt_block}, Oddity::None, "777777", receipt_block},
        {"receipt: the last record", true, 2 * receipt_block + 7, {2 * receipt_block + 6}, Oddity::None, "777777",
         2 * receipt_block + 6},
        {"receipt: a one-record file", true, 1, {0}, Oddity::None, "777777", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string bytes;
        // A record without the sought number holds its own position as its number, and the name
        // REC k tells on the screen which record was found.
        for (long k = 0; k < c.Count; ++k) {
            const bool match = std::find(c.Matches.begin(), c.Matches.end(), k) != c.Matches.end();
            const std::string number = match ? "777777" : std::to_string(k);
            const std::string name = "REC " + std::to_string(k);
            bytes += c.Receipts ? Goods_Receipt("910302", name.c_str(), number.c_str(), "1", 0, 1)
                                : Expense_Bytes("910115", name, "03", number, 1, "Paper");
            // The record just added is the last Expense_Size bytes of the text, and the offset of
            // the field leads to its length byte. The value 200 is far more than the field can
            // hold, and the six characters behind it are left as they were.
            if (match && c.Odd == Oddity::Long_Length) bytes[bytes.size() - Expense_Size + Expense_Layout::CheckNo.Offset] = '\xC8';
        }
        // Fifty bytes of a record follow exactly one block of whole ones, so they stand where the
        // next block would begin. They must not be taken for a record.
        if (c.Odd == Oddity::Torn_Tail) bytes += Expense_Bytes("910115", "TORN", "03", "777777", 1, "Paper").substr(0, 50);
        Write_Bytes(c.Receipts ? "Receipts.Dat" : "Expenses.Dat", bytes);
        const std::string before = All_Files();
        Fresh_Run();
        Type(std::string(c.Typed) + "{Enter}");
        RunResult r = Run_Headless(c.Receipts ? Find_Invoice_No : Find_Our_Check_No);
        // A hit and a miss both end by waiting for a key, so the script runs out either way.
        ASSERT_TRUE(r.Script_Ran_Out) << Screen_Dump();
        if (c.Expect < 0) {
            const std::string line = c.Receipts ? std::string(" Did not find invoice number ") + c.Typed + " in the file. "
                                                : std::string(" Your check number ") + c.Typed + " was not found in file. ";
            EXPECT_NE(Row_Text(12).find(line), std::string::npos) << Screen_Dump();
        } else {
            const std::string name = "REC " + std::to_string(c.Expect);
            // The blank after the name is compared too, otherwise REC 1 would also pass for REC
            // 12. The record number below is closed by a blank for the same reason, and is one
            // higher than the index because the screen counts from 1.
            EXPECT_EQ(Screen_Text(42, c.Receipts ? 7 : 9, static_cast<int>(name.size()) + 1), name + " ") << Screen_Dump();
            EXPECT_NE(Row_Text(c.Receipts ? 24 : 18).find("Displaying record Number " + std::to_string(c.Expect + 1) + " "),
                      std::string::npos)
                << Screen_Dump();
        }
        EXPECT_EQ(All_Files(), before);
    }
}

// A delete leaves the cheque number in the record, so the search still finds it, shown under the
// name DELETED RECORD and open to editing like another record.
TEST_F(Maintenance, DeletedExpenseIsFoundByItsChequeNumber)
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1111", 10, "Paper") +
                                    Expense_Bytes("910116", "DELETED RECORD", "03", "1234", 0, "Ink"));
    Write_Totals({{{"ExpTotal.Dat", 3}, 10}, {{"Expnse01.Dat", 3}, 10}});
    Type("1234{Enter}");
    RunResult r = Run_Headless(Find_Our_Check_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(6).find("] Found Check Screen ["), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Screen_Text(42, 9, 14), "DELETED RECORD");
    EXPECT_NE(Row_Text(18).find("Displaying record Number 2"), std::string::npos);
    EXPECT_EQ(Screen_Text(24, 20, 31), " Edit this check entry   Y/N ? ");
    EXPECT_EQ(Display_Cursor.Col, 56);

    std::string before = All_Files();
    Fresh_Run();
    Type("1234{Enter}N{Enter}");
    r = Run_Headless(Find_Our_Check_No);
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(All_Files(), before);

    Fresh_Run();
    Type("99{Enter}");
    r = Run_Headless(Find_Our_Check_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_NE(Row_Text(12).find(" Your check number 99 was not found in file. "), std::string::npos) << Screen_Dump();

    // A missing file: the search's own box.
    Delete_File("Expenses.Dat");
    Fresh_Run();
    // No key is typed, so the box comes up before a number is asked for. Its text differs from the
    // box the edit and delete screens show for the same missing file.
    r = Run_Headless(Find_Our_Check_No);
    ASSERT_TRUE(r.Script_Ran_Out);
    EXPECT_EQ(Screen_Text(22, 10, 38), "    Error!    Bad or missing file.    ");
    EXPECT_EQ(Screen_Text(22, 11, 38), "  Make sure the file exists or check  ");
}

TEST_F(Maintenance, EveryPickOfTheMaintenanceMenuOpensItsScreen)
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "A100", "555", 2, 50));
    struct Case { const char* Letter; int Row; const char* Text; };
    // The first four picks ask for a record number, the last three for a number to search by. The
    // prompt of G has two blanks before its colon, which tells it from the prompt of E.
    const Case cases[] = {
        {"A", 13, "Enter Record number you wish to Edit : "},   {"B", 13, "Enter Record number you wish to DELETE : "},
        {"C", 13, "Enter Record number you wish to Edit : "},   {"D", 13, "Enter Record number you wish to DELETE : "},
        {"E", 13, "Enter check number you wish to find : "},    {"F", 13, "Enter invoice number you wish to find: "},
        {"G", 13, "Enter check number you wish to find  : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Letter);
        Fresh_Run();
        // The letter alone opens the screen, with no Enter after it.
        Type(c.Letter);
        RunResult r = Run_Headless(Maintenance_Menu);
        ASSERT_TRUE(r.Script_Ran_Out);
        EXPECT_EQ(Screen_Text(18, c.Row, static_cast<int>(std::string(c.Text).size())), c.Text) << Screen_Dump();
    }
}

TEST_F(Maintenance, EditFormsShowTheDateFieldWithNothingOfTheOldDateAfterIt)
{
    // The record shows the old date with its century; the form's field then shows it as typed,
    // and the two cells the longer old date took after the field show what a clean screen does.
    struct Case {
        const char* Why;
        std::function<void()> Run;
        bool Receipt;
        const char* Show_Keys;   // up to the record shown
        const char* Open_Keys;   // then the form opened
    };
    const Case cases[] = {
        {"edit expense", Edit_Expense, false, "1{Enter}", "{Enter}"},
        {"edit receipt", Edit_Receipt, true, "1{Enter}", "{Enter}"},
        {"find our cheque", Find_Our_Check_No, false, "1234{Enter}", "Y{Enter}"},
        {"find invoice", Find_Invoice_No, true, "4001{Enter}", "Y{Enter}"},
        {"find customer cheque", Find_Customer_Check_No, true, "555{Enter}", "Y{Enter}"},
    };
    struct Date { const char* Stored; const char* Shown; const char* Typed; };
    // The two dates lie on either side of the century: a stored year of 99 is shown as 1999 and
    // one of 26 as 2026. In the form both are cut to two digits.
    const Date dates[] = {{"990215", "02/15/1999", "02/15/99"}, {"261215", "12/15/2026", "12/15/26"}};
    for (const Date& d : dates) {
        // The files are written once per date and shared by the five cases, which is sound because
        // none of the scripts gets as far as saving.
        Write_Bytes("Expenses.Dat", Expense_Bytes(d.Stored, "ACME SUPPLY", "03", "1234", 10, "Paper"));
        Write_Bytes("Receipts.Dat", Goods_Receipt(d.Stored, "SMITH CO", "4001", "555", 2, 50));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Why) + " " + d.Stored);
            const int row = c.Receipt ? 8 : 11;
            Fresh_Run();
            Type(c.Show_Keys);
            RunResult r = Run_Headless(c.Run);
            ASSERT_TRUE(r.Script_Ran_Out);
            EXPECT_EQ(Screen_Text(42, row, 10), d.Shown) << Screen_Dump();

            Fresh_Run();
            // The second run repeats the keys of the first and goes on into the form, so the
            // shorter date is drawn where the longer one stood. That one took columns 42 to 51 and
            // the field takes 42 to 49.
            Type(std::string(c.Show_Keys) + c.Open_Keys);
            r = Run_Headless(c.Run);
            ASSERT_TRUE(r.Script_Ran_Out);
            EXPECT_EQ(Screen_Text(42, row, 8), d.Typed) << Screen_Dump();
            // Column 60 of the row was never written: the colours of the cleared screen.
            for (int col : {50, 51}) {
                EXPECT_EQ(Char_At(col, row), ' ') << "column " << col << Screen_Dump();
                EXPECT_EQ(Attr_At(col, row), Attr_At(60, row)) << "column " << col;
            }
        }
    }
}

TEST_F(Maintenance, FoundRecordScreenHoldsNothingOfTheScreensBefore)
{
    Write_Bytes("Expenses.Dat", Expense_Bytes("910115", "ACME SUPPLY", "03", "1234", 10, "Paper"));
    Write_Bytes("Receipts.Dat", Goods_Receipt("910302", "SMITH CO", "4001", "555", 2, 50));
    // Inside the record frame (columns 5 to 75, rows 7 to 16): the labels at 15, the values at 42,
    // blanks everywhere else.
    using Rows = std::map<int, std::pair<const char*, const char*>>;
    const Rows expense_rows = {{9, {"To Whom Paid", "ACME SUPPLY"}},
                               {10, {"Account Number", "03"}},
                               {11, {"Date Paid", "01/15/1991"}},
                               {12, {"Check Number ( 0 if Cash )", "1234"}},
                               {13, {"Amount of Check or Cash", " 10.00"}},
                               {14, {"Description of purchase", "Paper"}}};
    const Rows receipt_rows = {{7, {"Received from", "SMITH CO"}},
                               {8, {"Date received", "03/02/1991"}},
                               {9, {"For invoice number", "4001"}},
                               {10, {"Check Number ( 0 if Cash )", "555"}},
                               {11, {"State sales tax collected", "  2.00"}},
                               {12, {"City sales tax collected", "  0.00"}},
                               {13, {"Other tax collected", "  0.00"}},
                               {14, {"Amount received", " 50.00"}},
                               {15, {"Received for", "Goods"}}};
    struct Case {
        const char* Why;
        std::function<void()> Run;
        const char* Keys;
        const char* Title;
        // This is a reference to one of the two tables above, which must therefore be declared
        // before the cases and live as long as they do.
        const Rows& Expected;
    };
    const Case cases[] = {
        {"find our cheque", Find_Our_Check_No, "1234{Enter}", "] Found Check Screen [", expense_rows},
        {"find invoice", Find_Invoice_No, "4001{Enter}", "] Invoice Record Screen [", receipt_rows},
        {"find customer cheque", Find_Customer_Check_No, "555{Enter}", "] Edit Receipt Record Screen [", receipt_rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        Fresh_Run();
        Type(c.Keys);
        RunResult r = Run_Headless(c.Run);
        ASSERT_TRUE(r.Script_Ran_Out);
        for (int row = 7; row <= 16; ++row) {
            // The wanted row is built as 71 blanks, columns 5 to 75, with the texts laid over
            // them. Column 15 is place 10 in the string and column 42 is place 37. A row that is
            // not in the table has to be blank throughout, which is how rests of an earlier screen
            // show up.
            std::string want(71, ' ');
            if (auto it = c.Expected.find(row); it != c.Expected.end()) {
                want.replace(15 - 5, std::string(it->second.first).size(), it->second.first);
                want.replace(42 - 5, std::string(it->second.second).size(), it->second.second);
            }
            EXPECT_EQ(Screen_Text(5, row, 71), want) << "row " << row << Screen_Dump();
        }
        // Row 6: the frame's top edge, the title and "] F10 to save Entry [", nothing of the entry
        // title. A title too long to centre clear of the tag ends one frame cell before it.
        const int len = static_cast<int>(std::string(c.Title).size());
        // A title is centred on column 40 unless it would then come too near the tag at 54. The 22
        // characters of the found check title start at 40 - 11 = 29. The 30 of the edit receipt
        // title would start at 25 and run to 54, so they start at 52 - 30 + 1 = 23 and end at 52,
        // with column 53 left to the frame.
        const int title_col = std::min(40 - len / 2, 52 - len + 1);
        EXPECT_EQ(Screen_Text(title_col, 6, len), c.Title) << Screen_Dump();
        EXPECT_EQ(Screen_Text(54, 6, 21), "] F10 to save Entry [");
        for (int col = 5; col <= 75; ++col) {
            // The title and the tag, columns 54 to 74, are left out. The other cells must match
            // column 5, which is plain frame because no title here starts before column 23.
            if ((col >= title_col && col < title_col + len) || (col >= 54 && col < 75)) continue;
            EXPECT_EQ(Char_At(col, 6), Char_At(5, 6)) << "column " << col << Screen_Dump();
            EXPECT_EQ(Attr_At(col, 6), Attr_At(5, 6)) << "column " << col;
        }
    }
}
