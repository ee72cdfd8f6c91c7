// Sorting the data files: what lands on disk, what the screen shows, and what a failure leaves.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "harness.h"
#include "record_bytes.h"
#include "sort_fixture.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "ui/colors.h"
#include "shell/menu_tree.h"
#include "shell/spine.h"
#include "ui/frames.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"
#include "data/entry_state.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace {
// Each test gets its working folder, screen and key script from Sort_Books. The alias only gives
// the tests in this file a name of their own.
class FileSort : public Sort_Books {};

// Builds one expense record with the fields the tests vary. The closing text repeats the date, so
// bytes of one record mixed into another would show up in a comparison of the whole file.
std::string Expense(const std::string& date, const std::string& paid_to, const std::string& check = "100")
{
    return Expense_Bytes(date, paid_to, "03", check, 0, "for " + date);
}

// Builds one receipt the same way. The invoice field is "I" plus the date, which again ties a
// second field to the sort key.
std::string Receipt(const std::string& date, const std::string& from)
{
    return Receipt_Bytes(date, from, "I" + date, "", 0, 0, 0, 0, "");
}

// True if a sort has left its work file or a ".new$" copy of one of the five data files. The copy
// is what a finished sort renames over the old file, so one still present means the sort did not
// clean up after itself.
bool Sort_Leftovers()
{
    return Exists(Host_Path(Sort_Work_File())) || Exists("books/Expenses.Dat.new$") || Exists("books/Receipts.Dat.new$") ||
           Exists("books/Accounts.Dat.new$") || Exists("books/Customer.Dat.new$") || Exists("books/Creditor.Dat.new$");
}

// The screen shows text from (col, row) on.
void Expect_Shown(int col, int row, const std::string& text)
{
    // The width is taken after conversion to code page 437, where each character fills one byte
    // and one column. In the source text "──" is six bytes of UTF-8 but only two columns on the
    // screen, so text.size() would read too far.
    EXPECT_EQ(Screen_Text(col, row, static_cast<int>(Cp437(text).size())), text) << "at " << col << ", " << row;
}

// Counts the logged tones of one pitch. The log keeps growing until it is cleared, so a test that
// sorts several times has to clear it between runs.
int Tones_Of(int hertz)
{
    return static_cast<int>(std::count_if(Sound_Log.begin(), Sound_Log.end(), [&](const ToneRec& t) { return t.Hertz == hertz; }));
}
}  // namespace

TEST_F(FileSort, ExpensesComeBackInDateOrderWithoutDeletedRecords)
{
    // The deleted record shares its date with Clark's, so it has to be dropped by its name and not
    // by its date.
    Write_Bytes("books/Expenses.Dat", Expense("910305", "Acme") + Expense("910101", "DELETED RECORD") +
                                          Expense("901231", "Brown") + Expense("910101", "Clark"));
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), Expense("901231", "Brown") + Expense("910101", "Clark") +
                                                    Expense("910305", "Acme"));
    Expect_Shown(15, 10, " Stand by.... Sorting the expense records. ");
    // A text attribute holds the foreground in the low four bits and the background above them,
    // hence the factor 16.
    EXPECT_EQ(Attr_At(15, 10), Colors[Role::Message_Fg] + 16 * Colors[Role::Message_Bg]);
    // The number announced is that of the records in the file: 4, although one of them is deleted
    // and only 3 are written back.
    Expect_Shown(15, 12, " Reading expense file ── sending 4 records to sort:");
    EXPECT_EQ(Attr_At(15, 12), Colors[Role::Message_Fg] + 16 * Colors[Role::Message_Bg]);
    Expect_Shown(15, 16, " Writing sorted expense records back to disk. ");
    // The expense sort leaves these six columns blank. The receipt sort shows its running count
    // there.
    Expect_Shown(25, 13, "      ");
    // A finished expense sort sounds the 220 Hz tone exactly once.
    EXPECT_EQ(Tones_Of(220), 1);
    EXPECT_FALSE(Sort_Leftovers());
}

TEST_F(FileSort, ReceiptsCountWhatTheySendAndDoNotBeep)
{
    // Four records with one deleted: the heading says 4, while the count of those sent ends at 3.
    Write_Bytes("books/Receipts.Dat", Receipt("910210", "Dale") + Receipt("910101", "DELETED RECORD") +
                                          Receipt("910105", "Evans") + Receipt("901130", "Ford"));
    EXPECT_TRUE(::Run(Sort_Receipt_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Receipts.Dat"), Receipt("901130", "Ford") + Receipt("910105", "Evans") +
                                                    Receipt("910210", "Dale"));
    Expect_Shown(15, 10, " Stand by.... Sorting the receipt records. ");
    Expect_Shown(15, 12, " Reading receipt file ── sending 4 records to sort:");
    Expect_Shown(15, 16, " Writing sorted receipt records back to disk. ");
    // Before the last record two had been sent.
    Expect_Shown(25, 13, "     3");
    EXPECT_EQ(Tone_Count(), 0);
    EXPECT_FALSE(Sort_Leftovers());
}

// Two-digit years of 00 to 77 are 2000 to 2077: they sort after the years of the 1900s.
TEST_F(FileSort, DatesSortAcrossTheTurnOfTheCentury)
{
    // One row per transaction file, so both sorts face the same dates. The lambda around Expense
    // is needed because its default check number is not part of the function's type, and a
    // std::function of two arguments could not call it directly.
    struct Case {
        const char* Host_File;
        std::function<std::string(const std::string&, const std::string&)> Record;
        void (*Sort)();
    } cases[] = {
        {"books/Expenses.Dat", [](const std::string& d, const std::string& n) { return Expense(d, n); }, Sort_Expense_File},
        {"books/Receipts.Dat", [](const std::string& d, const std::string& n) { return Receipt(d, n); }, Sort_Receipt_File},
    };
    for (const Case& c : cases) {
        // Compared as plain text, 000101 and 260101 would come first. With the century worked out
        // the order is 1989, 1999, 2000, 2026, and the deleted 1995 record drops out.
        Write_Bytes(c.Host_File, c.Record("991231", "A") + c.Record("000101", "B") + c.Record("950101", "DELETED RECORD") +
                                     c.Record("260101", "C") + c.Record("890101", "D"));
        EXPECT_TRUE(::Run(c.Sort).Returned);
        EXPECT_EQ(Read_Bytes(c.Host_File),
                  c.Record("890101", "D") + c.Record("991231", "A") + c.Record("000101", "B") + c.Record("260101", "C"))
            << c.Host_File;
    }
}

TEST_F(FileSort, NothingButDeletedRecordsOrNothingAtAllEndsEmpty)
{
    // The first input loses both its records to the deletion check, the second has none to begin
    // with. Both must take the normal path to the end and not the one for a missing file.
    for (const std::string& bytes : {Expense("910101", "DELETED RECORD") + Expense("910102", "DELETED RECORD"), std::string()}) {
        Write_Bytes("books/Expenses.Dat", bytes);
        EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
        EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), "");
        // The result is a file of length zero that still exists, since a missing file would bring
        // up the error window at the next sort.
        EXPECT_TRUE(Exists("books/Expenses.Dat"));
    }
}

TEST_F(FileSort, MissingTransactionFileShowsTheWindowAndSkips)
{
    // Starts from a different value, so that Give_Up afterwards can only have been set by the
    // sort.
    EntryStatus = Entry_Status::None;
    // The x must be swallowed without closing the window. If it ended the wait, the Enter would
    // still be pending at the end of the test.
    Type("x{Enter}");
    EXPECT_TRUE(::Run(Sort_Receipt_File).Returned);
    EXPECT_EQ(EntryStatus, Entry_Status::Give_Up);
    EXPECT_FALSE(Exists("books/Receipts.Dat"));
    EXPECT_EQ(Keys_Pending(), 0);   // waited for Enter, not for any key
}

// No keys are typed, so the run cannot get past the window, and its text is read from the screen
// while it is still up.
TEST_F(FileSort, MissingFileWindowText)
{
    ::Run(Sort_Expense_File);   // stops in the window's wait
    Expect_Shown(22, 10, "   Error !      Bad or Missing file.  ");
    Expect_Shown(22, 11, "     Make sure that all files have    ");
    Expect_Shown(22, 12, "             been created.            ");
    Expect_Shown(22, 14, "      Press <enter> to continue.      ");
    EXPECT_EQ(Attr_At(22, 10), Colors[Role::Message_Fg] + 16 * Colors[Role::Message_Bg]);
}

TEST_F(FileSort, EarlierNoDoesNotSkipTheSort)
{
    Write_Bytes("books/Expenses.Dat", Expense("910305", "Acme") + Expense("901231", "Brown"));
    // Give_Up is also what a missing file leaves behind. Set beforehand by some other screen, it
    // must not be taken for a failure of this sort.
    EntryStatus = Entry_Status::Give_Up;
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), Expense("901231", "Brown") + Expense("910305", "Acme"));
}

// A file too big for the engine's memory goes through the work file and none is left behind.
TEST_F(FileSort, LargeExpenseFileSortsThroughTheWorkFile)
{
    Sort_Memory = 200000;
    // A fixed seed, so a failure can be repeated with the same build.
    std::mt19937 rng(11);
    std::vector<std::string> records;
    for (int k = 0; k < 5000; ++k) {
        // Six digits and the closing zero. The format gives years 90 and 91, months 01 to 12 and
        // days 01 to 28, so each date exists and plain text order is also date order.
        char date[7];
        std::snprintf(date, sizeof date, "9%01u%02u%02u", static_cast<unsigned>(rng() % 2),
                      static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
        // The check number k makes each record unique. Without it a lost record could be hidden by
        // another one written twice.
        records.push_back(Expense(date, "Supplier", std::to_string(k)));
    }
    std::string all;
    for (auto& r : records) all += r;
    Write_Bytes("books/Expenses.Dat", all);
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    std::string out = Read_Bytes("books/Expenses.Dat");
    ASSERT_EQ(out.size(), all.size());
    std::vector<std::string> got;
    // Records have a fixed length and no separators, so the file is cut every Expense_Size bytes.
    for (size_t at = 0; at < out.size(); at += Expense_Size) got.push_back(out.substr(at, Expense_Size));
    // Only the date, six characters from byte 1, is compared. Records of the same day may come
    // back in any order, because the quicksort does not keep ties as they were.
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const std::string& a, const std::string& b) { return a.substr(1, 6) < b.substr(1, 6); }));
    // With both sides sorted by all their bytes, equality means the same records, none lost,
    // doubled or altered. This has to follow the date check, as it destroys the order the sort
    // produced.
    std::sort(got.begin(), got.end());
    std::sort(records.begin(), records.end());
    EXPECT_EQ(got, records);
    EXPECT_FALSE(Sort_Leftovers());
}

TEST_F(FileSort, FailureWhileWritingBackLeavesTheOldFile)
{
    std::string original = Expense("910305", "Acme") + Expense("901231", "Brown") + Expense("910101", "Clark");
    Write_Bytes("books/Expenses.Dat", original);
    // Three records fit in memory, so the first write of the run belongs to the sorted copy and
    // not to a work file. That kind of failure stops the program with the runtime code 101 instead
    // of returning to the caller.
    Fault_Set(Fault_Op::Write, 1);
    RunResult r = ::Run(Sort_Expense_File);
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 101);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), original);
    EXPECT_FALSE(Sort_Leftovers());
}

TEST_F(FileSort, SortedFileThatCannotTakeTheOldOnesPlaceIsReported)
{
    std::string original = Expense("910305", "Acme") + Expense("901231", "Brown");
    Write_Bytes("books/Expenses.Dat", original);
    // Here the sorted copy is complete and only its rename over the old file fails. Unlike a
    // failed write this does not halt: the sort reports it, waits for a key and returns, with the
    // old file in place and the copy removed.
    Fault_Set(Fault_Op::Rename, 1);
    Type("{Enter}");
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), original);
    Expect_Shown(1, 1, "  ── Cannot find C:\\BOOKS\\Expenses.Dat");
    EXPECT_FALSE(Sort_Leftovers());
    EXPECT_EQ(Keys_Pending(), 0);   // the line stays until a key is pressed
}

TEST_F(FileSort, EngineFailureLeavesTheFileAndShowsItsMessage)
{
    std::string original = Expense("910305", "Acme") + Expense("901231", "Brown");
    Write_Bytes("books/Expenses.Dat", original);
    // Too small a budget for even the smallest page plan, so the engine gives up before it asks
    // for input and the expense file is never rewritten.
    Sort_Memory = 2200;
    Type("{Enter}");
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), original);
    Expect_Shown(1, 3, "Error:  not enough memory to sort");
    EXPECT_EQ(Keys_Pending(), 0);
    size_t at = Row_Text(24).find(" Press any key to continue ");
    // The prompt must be found before its colour can be checked, so a miss ends the test here with
    // a dump of the screen.
    ASSERT_NE(at, std::string::npos) << Screen_Dump();
    // find counts from 0 and screen columns from 1, so at + 1 is the leading space of the prompt
    // and at + 2 the P of "Press".
    EXPECT_EQ(Attr_At(static_cast<int>(at) + 2, 24), Colors[Role::Message_Fg] + 16 * Colors[Role::Message_Bg]);
}

// A failed sort waits for any key, not only Enter, with its message in view.
TEST_F(FileSort, FailedSortWaitsForAnyKey)
{
    std::string original = "07 Rent\r\n03 Advertising\r\n";
    Write_Bytes("books/Accounts.Dat", original);
    Sort_Memory = 2200;
    // The first run has no keys at all. That the script ran out, and the sort did not return,
    // shows it is standing in the wait with the message up.
    RunResult r = ::Run([] { Sort_List_File(Data_File_Names.Accounts, 4); });
    EXPECT_TRUE(r.Script_Ran_Out);   // still showing the message
    Expect_Shown(1, 3, "Error:  not enough memory to sort");
    EXPECT_NE(Row_Text(24).find(" Press any key to continue "), std::string::npos) << Screen_Dump();
    Keys_Clear();
    // The pause holds the q back until the list has been read. A key already waiting at that point
    // would cancel the sort, and the message would never come up.
    Type("{Wait 1}q");
    EXPECT_TRUE(::Run([] { Sort_List_File(Data_File_Names.Accounts, 4); }).Returned);
    EXPECT_EQ(Keys_Pending(), 0);
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), original);
}

TEST(SortResult, TextsOfTheEngineCodes)
{
    // The List flag picks between two wordings where they differ: code 9 speaks of 64K items for
    // the transaction files and of 32767 records for the lists. Code 0, success, has an empty
    // text.
    struct Case {
        int Code;
        bool List;
        const char* Text;
    } cases[] = {
        {0, false, ""},
        {3, false, "Error:  not enough memory to sort"},
        {8, true, "Error:  illegal item length."},
        {9, false, "Error:  can only sort 64K intems.  Use LSort"},
        {9, true, "Error:  can only sort 32767 records."},
        {10, false, "Error:  disk full or disk write error."},
        {11, true, "Error:  disk error during read."},
        {12, false, "Error:  directory full or invalid path name"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sort_Result_Text(c.Code, c.List), c.Text) << c.Code;
}

TEST_F(FileSort, ListsComeBackInKeyOrder)
{
    // Key_Col counts from 1: in "07 Rent" the name begins at column 4. The comparison is by byte
    // value, so "Zeta" comes before "apple". A line of 90 characters is cut to 80, and the file
    // always ends in one \x1A, whether the input was empty, had none or already had one.
    struct Case {
        const char* File;
        int Key_Col;
        std::string Before, After;
    } cases[] = {
        {"Accounts.Dat", 4, "07 Rent\r\n03 Advertising\r\n12 Utilities\r\n", "03 Advertising\r\n07 Rent\r\n12 Utilities\r\n\x1A"},
        {"Creditor.Dat", 1, "apple farm\r\nZeta Ltd\r\nBeta Co\r\n", "Beta Co\r\nZeta Ltd\r\napple farm\r\n\x1A"},
        {"Customer.Dat", 1, std::string(90, 'x') + "\r\nA\r\n", "A\r\n" + std::string(80, 'x') + "\r\n\x1A"},
        {"Customer.Dat", 1, "", "\x1A"},
        {"Creditor.Dat", 1, "Last line without end\r\nFirst\r\n\x1A", "First\r\nLast line without end\r\n\x1A"},
    };
    for (const Case& c : cases) {
        // The tones of the earlier cases would otherwise be added to this one, and the count of 1
        // would hold for the first case only.
        Sound_Log.clear();
        std::string host = std::string("books/") + c.File;
        Write_Bytes(host, c.Before);
        EXPECT_TRUE(::Run([&] { Sort_List_File(DataDir + c.File, c.Key_Col); }).Returned);
        // Compared as hex, so that a difference in line ends or in the end mark can be read in the
        // failure message.
        EXPECT_EQ(To_Hex(Read_Bytes(host)), To_Hex(c.After)) << c.File;
        EXPECT_EQ(Tones_Of(220), 1);
        EXPECT_FALSE(Exists(host + ".new$"));
        Expect_Shown(15, 12, std::string(" Stand by.... Sorting : C:\\BOOKS\\") + c.File);
    }
}

// A key pressed while a list is read gives the sort up: the key is used up, the list is left byte
// for byte, nothing is left behind and the sort returns.
TEST_F(FileSort, KeyPressedWhileReadingAListCancelsTheSort)
{
    std::string original = "07 Rent\r\n03 Advertising\r\n";
    Write_Bytes("books/Accounts.Dat", original);
    // The key is waiting before the sort starts, so it is found while the list is being read.
    Type("x");
    RunResult r = ::Run([] { Sort_List_File(Data_File_Names.Accounts, 4); });
    EXPECT_TRUE(r.Returned);
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), original);
    EXPECT_EQ(Keys_Pending(), 0);
    // The tone belongs to a finished list sort, so a cancelled one stays silent.
    EXPECT_EQ(Tones_Of(220), 0);
    EXPECT_FALSE(Sort_Leftovers());
}

TEST_F(FileSort, KeyDuringAListSortBringsTheMenuBackAndTheProgramGoesOn)
{
    std::string original = "07 Rent\r\n03 Advertising\r\n";
    Write_Bytes("books/Accounts.Dat", original);
    // The menu has to be set up before Sort_Files_Menu can run on its own, outside the program's
    // normal start.
    Init_Menu(Menu);
    Set_Menu_Defaults();
    Type("Cx");   // the account sort, and a key while it reads the list
    RunResult r = ::Run(Sort_Files_Menu);
    EXPECT_TRUE(r.Script_Ran_Out);   // waiting in the menu again
    EXPECT_FALSE(r.Halted);
    EXPECT_NE(Screen_Dump().find("Sort Files Menu"), std::string::npos) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), original);
    // The same choice with no key behind it: now the list is read to its end and sorted, which
    // shows that the cancelled sort left nothing behind to spoil the next.
    Type("C{Wait 1}");
    EXPECT_TRUE(::Run(Sort_Files_Menu).Script_Ran_Out);
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), "03 Advertising\r\n07 Rent\r\n\x1A");
}

TEST_F(FileSort, MissingListShowsTheWindowAndLeavesEntryStatus)
{
    // The sort of a list must leave this value alone, where the sort of a transaction file sets
    // Give_Up in the same situation.
    EntryStatus = Entry_Status::Date_Valid;
    Type("{Enter}");
    EXPECT_TRUE(::Run([] { Sort_List_File(Data_File_Names.Suppliers, 1); }).Returned);
    EXPECT_EQ(EntryStatus, Entry_Status::Date_Valid);
    EXPECT_FALSE(Exists("books/Creditor.Dat"));
}

TEST_F(FileSort, ListThatCannotBeWrittenBackStaysAsItWas)
{
    std::string original = "07 Rent\r\n03 Advertising\r\n";
    Write_Bytes("books/Accounts.Dat", original);
    // The change log is there: the sort's entry in it is the first write, the list's copy the
    // first create and rename.
    Write_Bytes("books/Changes.Log", "");
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Rename}) {
        // The count starts at 1. For Write, 1 would be used up by the change log's entry and the
        // list would be written normally, so the fault is set on the second write.
        Fault_Set(op, op == Fault_Op::Write ? 2 : 1);
        Type("{Wait 1}{Enter}");   // a key waiting while the list is read would cancel the sort
        EXPECT_TRUE(::Run([] { Sort_List_File(Data_File_Names.Accounts, 4); }).Returned);
        EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), original);
        // The Enter was needed to leave the report, so each of the three failures was shown and
        // waited for.
        EXPECT_EQ(Keys_Pending(), 0);
        EXPECT_FALSE(Sort_Leftovers());
        Fault_Clear();
    }
}

TEST_F(FileSort, TooLongAListIsRefusedUntouched)
{
    std::string original;
    // 32768 lines, one more than a list may have. The names repeat after 977 lines, so the limit
    // is on lines and not on different names.
    for (int k = 0; k < 32768; ++k) original += "Name " + std::to_string(k % 977) + "\r\n";
    Write_Bytes("books/Customer.Dat", original);
    // The pause gets the reading of the long list past its check for a key. The Enter then answers
    // the message.
    Type("{Wait 1}{Enter}");
    EXPECT_TRUE(::Run([] { Sort_List_File(Data_File_Names.Customers, 1); }).Returned);
    EXPECT_EQ(Read_Bytes("books/Customer.Dat"), original);
    Expect_Shown(1, 3, "Error:  can only sort 32767 records.");
    EXPECT_FALSE(Sort_Leftovers());
}

TEST_F(FileSort, SortFilesMenuSortsTheAccountList)
{
    Write_Bytes("books/Accounts.Dat", "07 Rent\r\n03 Advertising\r\n");
    Init_Menu(Menu);
    Set_Menu_Defaults();
    // After the sort the F leaves the menu, which is why the run returns here and does not wait
    // for more keys.
    Type("C{Wait 1}F");   // the pause keeps the menu's next key from ending the sort
    EXPECT_TRUE(::Run(Sort_Files_Menu).Returned);
    EXPECT_EQ(Read_Bytes("books/Accounts.Dat"), "03 Advertising\r\n07 Rent\r\n\x1A");
}

TEST_F(FileSort, WorkFileWriteFailureIsReportedAndTheFileKept)
{
    std::string original;
    // Gives six-digit numbers from 910000 to 911199. 37 and 1200 have no common factor, so the
    // first 1200 records all differ in date and come in scattered order; after that the dates
    // repeat. Not all of them are real calendar dates.
    for (int i = 0; i < 3000; ++i) original += Expense(std::to_string(910000 + (i * 37) % 1200), "Supplier");
    Write_Bytes("books/Expenses.Dat", original);
    Sort_Memory = 200000;   // four pages in memory: the rest goes through the work file
    // The work file is written while records are still being sent, before the sorted copy is
    // begun, so the first write is one of its pages. The engine then returns a code and the
    // program goes on, where a failed write to the expense file halts it.
    Fault_Set(Fault_Op::Write, 1);
    Type("{Enter}");
    EXPECT_TRUE(::Run(Sort_Expense_File).Returned);
    EXPECT_EQ(Read_Bytes("books/Expenses.Dat"), original);
    bool shown = false;
    // The row of the message is not fixed by this test, so all 25 are searched.
    for (int row = 1; row <= 25; ++row)
        shown = shown || Row_Text(row).find("Error:  disk full or disk write error.") != std::string::npos;
    EXPECT_TRUE(shown) << Screen_Dump();
    EXPECT_FALSE(Sort_Leftovers());
}

// The clock of the main screen must not be drawn over a failure message while it waits for a key.
TEST_F(FileSort, FailureMessageStaysWholeWhileTheClockRuns)
{
    // Bytes makes the file and Sort runs inside ::Run, one case for an engine failure on a
    // transaction file and one for a refused list.
    struct Case {
        const char* Host_File;
        std::function<std::string()> Bytes;
        std::function<void()> Sort;
        const char* Message;
    } cases[] = {
        {"books/Expenses.Dat",
         [] {
             std::string all;
             for (int i = 0; i < 3000; ++i) all += Expense(std::to_string(910000 + (i * 37) % 1200), "Supplier");
             return all;
         },
         [] {
             // Memory and fault are set only when the sort begins, after the data file has been
             // written and the status line drawn, so the first write that fails is the sort's own.
             Sort_Memory = 200000;
             Fault_Set(Fault_Op::Write, 1);
             Sort_Expense_File();
         },
         "Error:  disk full or disk write error."},
        {"books/Customer.Dat",
         [] {
             std::string all;
             for (int k = 0; k < 32768; ++k) all += "Name " + std::to_string(k % 977) + "\r\n";
             return all;
         },
         [] { Sort_List_File(Data_File_Names.Customers, 1); },
         "Error:  can only sort 32767 records."},
    };
    for (const Case& c : cases) {
        Write_Bytes(c.Host_File, c.Bytes());
        Draw_Status_Line();   // as the main loop leaves it: the clock runs in every wait
        Keys_Clear();
        // The pause lets the clock run while the message is up. For the list it also keeps the
        // Enter from cancelling the reading.
        Type("{Wait 2}{Enter}");
        EXPECT_TRUE(::Run(c.Sort).Returned);
        // The whole row is compared, with blanks after the message. The disk message has 38
        // characters, so the other 42 columns must be empty, and a clock drawn in any of them
        // fails the test.
        EXPECT_EQ(Screen_Text(1, 3, 80), c.Message + std::string(80 - std::string(c.Message).size(), ' '))
            << Screen_Dump();
        EXPECT_EQ(Keys_Pending(), 0);
        // The clock's hook may be taken out while the message stands, but it must be back when the
        // sort returns.
        EXPECT_EQ(Idle_Hook, &Show_Status_Clock);   // running again for the menu
        Fault_Clear();
    }
}

// A transfer that fails at any point of a sort through the work file loses nothing: a failure on
// the expense file stops the program, one on the work file ends the sort with its code, and either
// way the old file stays whole until a complete sorted file can take its place.
TEST_F(FileSort, FailedTransferAtAnyPointLeavesTheExpenseFileWhole)
{
    std::string original;
    for (int i = 0; i < 5000; ++i) original += Expense(std::to_string(910000 + (i * 37) % 1200), "Supplier");
    Write_Bytes("books/Expenses.Dat", original);
    Sort_Memory = 200000;
    // A run without a fault gives the reference for the loop below. The same input and memory
    // always lead to the same bytes, ties included, so a later complete run can be recognised by
    // comparing with it.
    ASSERT_TRUE(::Run(Sort_Expense_File).Returned);
    const std::string sorted = Read_Bytes("books/Expenses.Dat");
    // If the input were already in order, a completed sort and an untouched file could not be told
    // apart.
    ASSERT_NE(sorted, original);

    struct Case {
        Fault_Op Op;
        int Runtime_Code;      // a failure on Expenses.Dat itself
        const char* Message;   // a failure on the work file
    } cases[] = {
        {Fault_Op::Read, 100, "Error:  disk error during read."},
        {Fault_Op::Write, 101, "Error:  disk full or disk write error."},
    };
    for (const Case& c : cases) {
        // Set once a work file failure is seen after the write-back has begun, the point where a
        // half-written copy already exists.
        bool failed_while_writing_back = false;
        // Makes transfer 1 fail, then 2, and so on, each time from a fresh file. The loop ends
        // when nth is past the last transfer and the sort completes.
        for (int nth = 1;; ++nth) {
            // Stops the test if the sort never completes, since the loop has no bound of its own.
            ASSERT_LT(nth, 100000);
            Write_Bytes("books/Expenses.Dat", original);
            // A run that halts does not take its Enter, which would otherwise be left over for the
            // next round.
            Keys_Clear();
            Type("{Enter}");
            Fault_Set(c.Op, nth, false, c.Runtime_Code);
            RunResult r = ::Run(Sort_Expense_File);
            Fault_Clear();
            const std::string now = Read_Bytes("books/Expenses.Dat");
            EXPECT_FALSE(Sort_Leftovers()) << nth;
            // The failure was on the expense file or its copy: the program stops with the runtime
            // code, and no message is waited on.
            if (r.Halted) {
                EXPECT_EQ(r.Exit_Code, c.Runtime_Code) << nth;
                EXPECT_EQ(now, original) << nth;
                continue;
            }
            ASSERT_TRUE(r.Returned) << nth;
            if (now == sorted) break;   // the failing transfer came after the last one
            EXPECT_EQ(now, original) << nth;
            EXPECT_EQ(Screen_Text(1, 3, static_cast<int>(std::strlen(c.Message))), c.Message) << nth << Screen_Dump();
            EXPECT_EQ(Keys_Pending(), 0) << nth;
            // Only a run that returned gets here, so the failure was on the work file while sorted
            // records were being fetched from it. The text is 46 columns wide, blanks at both ends
            // included.
            if (Screen_Text(15, 16, 46) == " Writing sorted expense records back to disk. ") failed_while_writing_back = true;
        }
        EXPECT_TRUE(failed_while_writing_back);
    }
}
