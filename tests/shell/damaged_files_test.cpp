// Damaged files replayed through everything that reads them: the start, the entry screens and
// their pick lists. Each either works on what it can read or stops with the runtime error naming
// the file, and never writes anything into a file it had no business with.
#include "harness.h"
#include "record_bytes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/company.h"
#include "shell/spine.h"
#include "ui/frames.h"
#include "transactions/expense.h"
#include "transactions/receipt.h"
#include "data/entry_state.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {
std::string Index_Bytes()
{
    std::string idx;
    for (int i = 0; i < 12; ++i) idx += "\x0F\x27";
    return idx;
}

// The four kinds of damage, made from a sound file's bytes and its record size (1 for a list).
enum class Damage { Empty, Short, Long_Length, Random };
const Damage All_Damage[] = {Damage::Empty, Damage::Short, Damage::Long_Length, Damage::Random};
const char* Damage_Name(Damage d)
{
    switch (d) {
    case Damage::Empty: return "empty";
    case Damage::Short: return "one byte short of a record";
    case Damage::Long_Length: return "a length above its field";
    case Damage::Random: return "random bytes";
    }
    return "?";
}

// text_fields: offsets of length bytes in one record; none for totals and index files, whose
// "length" damage is every byte at its highest value. A list's is a line far too long.
std::string Damaged(const std::string& sound, long rec_size, const std::vector<int>& text_fields, Damage d)
{
    switch (d) {
    case Damage::Empty: return "";
    case Damage::Short:
        if (rec_size == 1) return sound.substr(0, sound.size() - 1);   // the last line end cut short
        return sound.substr(0, sound.size() - 1);
    case Damage::Long_Length: {
        if (rec_size == 1) return sound + std::string(300, 'Q') + "\r\n";
        if (text_fields.empty()) return std::string(sound.size(), '\xFF');
        std::string s = sound;
        for (size_t at = 0; at + rec_size <= s.size(); at += static_cast<size_t>(rec_size))
            for (int f : text_fields) s[at + static_cast<size_t>(f)] = '\xF0';
        return s;
    }
    case Damage::Random: return Random_Bytes(sound.size() + 7, 1991);
    }
    return sound;
}

class Damaged_Files : public Headless {
protected:
    static void Fresh_Run(const std::string& keys)
    {
        Keys_Clear();
        Reset_Program_State();
        Last_Runtime_Error.clear();
        Type(keys);
    }
};

// A sound data folder in the current directory: two expenses, one receipt, totals to match.
std::string Sound_Expenses()
{
    std::string all;
    for (const char* date : {"910105", "910220"}) all += Expense_Bytes(date, "ACME SUPPLY", "03", "77", 5, "Ink");
    return all;
}

std::string Sound_Receipts()
{
    return Receipt_Bytes("910301", "SMITH CO", "A1", "0", 0, 0, 0, 7, "Goods");
}

std::string Month_File(int m) { return std::string("Expnse") + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat"; }

const Files_Map& Sound_Files()
{
    static const Files_Map files = [] {
        Files_Map f;
        f["Expenses.Dat"] = Sound_Expenses();
        f["Receipts.Dat"] = Sound_Receipts();
        f["Accounts.Dat"] = "03 Advertising\r\n07 Rent\r\n";
        f["Creditor.Dat"] = "ACME SUPPLY\r\n";
        f["Customer.Dat"] = "SMITH CO\r\n";
        f["ExpTotal.Dat"] = std::string(600, '\0');
        for (int m = 1; m <= 12; ++m) f[Month_File(m)] = std::string(600, '\0');
        f["RecTotal.Dat"] = std::string(78, '\0');
        f["Expenses.Idx"] = Index_Bytes();
        f["Receipts.Idx"] = Index_Bytes();
        f["Company.NFO"] = std::string(204, '\0');
        return f;
    }();
    return files;
}

void Write_Files(const Files_Map& files)
{
    for (const auto& [name, bytes] : files) Write_Bytes(name, bytes);
}

struct FileRec {
    const char* Name;
    long Rec_Size;
    std::vector<int> Text_Fields;
};

const FileRec Expense_File{"Expenses.Dat", Expense_Size, {0, 7, 33, 36, 49}};
const FileRec Receipt_File{"Receipts.Dat", Receipt_Size, {0, 7, 33, 40, 71}};

// A run on a damaged file ended as it may: the body came back, or the program stopped with a
// read error that names the damaged file.
void Expect_Clean_End(const RunResult& r, const std::string& file)
{
    ASSERT_TRUE(r.Returned || r.Halted) << "waited for a key the script did not hold\n" << Screen_Dump();
    if (r.Halted) {
        EXPECT_EQ(r.Exit_Code, 100) << Last_Runtime_Error;
        EXPECT_NE(Last_Runtime_Error.find(file), std::string::npos) << Last_Runtime_Error;
    } else {
        EXPECT_EQ(Popups_Open(), 0);
    }
}

// Only the files named may differ.
void Expect_Only_Changed(const Files_Map& before, const Files_Map& after, const std::vector<std::string>& may_change)
{
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (std::find(may_change.begin(), may_change.end(), name) != may_change.end()) continue;
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
    }
}
}  // namespace

// The colour table and the company record at the start: a file too short for its record stops the
// program with error 100; one whose values are out of range or random is used as it stands.
TEST_F(Damaged_Files, StartUpOnADamagedColourTableOrCompanyRecord)
{
    std::string company(204, '\0');
    company.replace(0, 9, "\x08" "ACME INC");
    company.replace(151, 6, "\x05" "DATA\\");
    struct Case {
        const char* File;
        std::string Sound;
        std::vector<int> Text_Fields;
    } cases[] = {
        {"Tallix.Cfg", std::string(Color_Slots, '\x02'), {}},
        {"Company.NFO", company, {0, 41, 82, 108, 112, 123, 138, 151}},
    };
    for (const Case& c : cases)
        for (Damage d : All_Damage) {
            SCOPED_TRACE(testing::Message() << c.File << ": " << Damage_Name(d));
            std::filesystem::remove("Tallix.Cfg");
            Write_Bytes("Company.NFO", company);
            Write_Bytes(c.File, Damaged(c.Sound, static_cast<long>(c.Sound.size()), c.Text_Fields, d));
            const Files_Map before = Snapshot(true);
            const bool stops = d == Damage::Empty || d == Damage::Short;
            // Up to the main menu, then through Quit (highlighted at the start).
            Fresh_Run("");
            RunResult r = Run_Headless([] { Main(); });
            if (!stops) {
                EXPECT_TRUE(r.Script_Ran_Out);
                EXPECT_NE(Row_Text(5).find(" Data Directory is: "), std::string::npos) << Screen_Dump();
            }
            Fresh_Run("{Enter}");
            r = Run_Headless([] { Main(); });
            Expect_Clean_End(r, c.File);
            EXPECT_EQ(r.Halted, stops);
            Expect_Only_Changed(before, Snapshot(true), {});
        }
}

// A company record with every length byte too high is shown and saved again as a sound record.
TEST_F(Damaged_Files, CompanyRecordWithLengthsTooHighIsSavedSound)
{
    std::string bad = Random_Bytes(204, 5);
    const int fields[][2] = {{0, 40}, {41, 40}, {82, 25}, {108, 3}, {112, 10}, {123, 14}, {138, 12}, {151, 40}};
    for (const auto& f : fields) bad[static_cast<size_t>(f[0])] = '\xFF';
    Write_Bytes("Company.NFO", bad);
    Fresh_Run("{F10}");
    ASSERT_TRUE(Run_Headless([] { Edit_Company(); }).Returned) << Screen_Dump();
    const std::string saved = Read_Bytes("Company.NFO");
    ASSERT_EQ(saved.size(), 204u);
    for (const auto& f : fields) EXPECT_LE(static_cast<uint8_t>(saved[static_cast<size_t>(f[0])]), f[1]) << f[0];
    EXPECT_EQ(saved.substr(192), bad.substr(192));   // the reserved bytes as read
    EXPECT_EQ(saved[151 + static_cast<uint8_t>(saved[151])], '\\');
}

namespace {
// An expense for the listed account and supplier; "N" answers any offer to add either, should a
// damaged list not hold them. An account declined goes back to the form, which Esc then leaves
// without saving.
const char* const Expense_Keys =
    "ACME SUPPLY{Enter}3{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}NN{Esc}{Esc}";
const char* const Receipt_Keys =
    "SMITH CO{Enter}031591{Enter}A7{Enter}0{Enter}600{Enter}{Enter}{Enter}10000{Enter}Work{F10}{Enter}N";
}  // namespace

// Every file an expense or a receipt save reads, damaged four ways. The new record lands after
// the whole records there are, byte for byte as in a sound folder; totals and indexes change only
// in the cell the entry belongs to; lists get at most the line the user agreed to.
TEST_F(Damaged_Files, EntryScreensOnDamagedDataFiles)
{
    struct Case {
        FileRec File;
        bool Expense;
        std::vector<std::string> Save_Writes;
    } cases[] = {
        {Expense_File, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {{"ExpTotal.Dat", 6, {}}, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {{"Expnse01.Dat", 6, {}}, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {{"Expenses.Idx", 2, {}}, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {{"Accounts.Dat", 1, {}}, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {{"Creditor.Dat", 1, {}}, true, {"Expenses.Dat", "Expenses.Idx", "ExpTotal.Dat", "Expnse01.Dat"}},
        {Receipt_File, false, {"Receipts.Dat", "Receipts.Idx", "RecTotal.Dat"}},
        {{"RecTotal.Dat", 6, {}}, false, {"Receipts.Dat", "Receipts.Idx", "RecTotal.Dat"}},
        {{"Receipts.Idx", 2, {}}, false, {"Receipts.Dat", "Receipts.Idx", "RecTotal.Dat"}},
        {{"Customer.Dat", 1, {}}, false, {"Receipts.Dat", "Receipts.Idx", "RecTotal.Dat"}},
    };
    // The record a sound folder gets.
    std::string new_expense, new_receipt;
    {
        Write_Files(Sound_Files());
        Fresh_Run(Expense_Keys);
        ASSERT_TRUE(Run_Headless([] { Enter_Expense(); }).Returned) << Screen_Dump();
        new_expense = Read_Bytes("Expenses.Dat").substr(2 * Expense_Size);
        Fresh_Run(Receipt_Keys);
        ASSERT_TRUE(Run_Headless([] { Enter_Receipt(); }).Returned) << Screen_Dump();
        new_receipt = Read_Bytes("Receipts.Dat").substr(Receipt_Size);
        ASSERT_EQ(new_expense.size(), 80u);
        ASSERT_EQ(new_receipt.size(), 102u);
    }
    for (const Case& c : cases)
        for (Damage d : All_Damage) {
            const std::string name = c.File.Name;
            SCOPED_TRACE(testing::Message() << name << ": " << Damage_Name(d));
            Write_Files(Sound_Files());
            const std::string bad = Damaged(Sound_Files().at(name), c.File.Rec_Size, c.File.Text_Fields, d);
            Write_Bytes(name, bad);
            const Files_Map before = Snapshot(true);
            Fresh_Run(c.Expense ? Expense_Keys : Receipt_Keys);
            RunResult r = Run_Headless([&] { c.Expense ? Enter_Expense() : Enter_Receipt(); });
            Expect_Clean_End(r, name);
            const Files_Map after = Snapshot(true);
            std::vector<std::string> may_change = c.Save_Writes;
            may_change.push_back("Changes.Log");   // the save's entry in the change log
            if (c.File.Rec_Size == 1) may_change.push_back(name);   // a line the user was offered
            Expect_Only_Changed(before, after, may_change);

            // The transaction file: whole records kept, the new one after them.
            const char* tx = c.Expense ? "Expenses.Dat" : "Receipts.Dat";
            const long size = c.Expense ? Expense_Size : Receipt_Size;
            const std::string& old_tx = before.at(tx);
            const std::string& now_tx = after.at(tx);
            const size_t whole = old_tx.size() / static_cast<size_t>(size) * static_cast<size_t>(size);
            if (now_tx != old_tx) {
                ASSERT_EQ(now_tx.size(), whole + static_cast<size_t>(size));
                EXPECT_EQ(now_tx.substr(0, whole), old_tx.substr(0, whole));
                EXPECT_EQ(To_Hex(now_tx.substr(whole)), To_Hex(c.Expense ? new_expense : new_receipt));
            }
            // Totals and indexes: only the entry's own cell.
            struct CellRec {
                const char* File;
                size_t At, Len;
            } cells[] = {{"ExpTotal.Dat", 18, 6}, {"Expnse01.Dat", 18, 6}, {"Expenses.Idx", 0, 2},
                         {"RecTotal.Dat", 18, 6}, {"Receipts.Idx", 4, 2}};
            for (const CellRec& cell : cells) {
                const std::string& was = before.at(cell.File);
                const std::string& now = after.at(cell.File);
                ASSERT_EQ(now.size(), was.size()) << cell.File;
                if (was.size() >= cell.At + cell.Len) {
                    EXPECT_EQ(now.substr(0, cell.At), was.substr(0, cell.At)) << cell.File;
                    EXPECT_EQ(now.substr(cell.At + cell.Len), was.substr(cell.At + cell.Len)) << cell.File;
                } else {
                    EXPECT_EQ(now, was) << cell.File;
                }
            }
        }
}

// The pick lists behind F1, F2 and F3 on damaged list files: shown, picked from, and left again
// without a save; nothing on disk changes.
TEST_F(Damaged_Files, PickListsOnDamagedListFiles)
{
    struct Case {
        const char* File;
        bool Expense;
        const char* Keys;
    } cases[] = {
        {"Creditor.Dat", true, "{F1}{Down}{Enter}{F10}{Esc}"},
        {"Accounts.Dat", true, "{Enter}{F2}{PgDn}{Enter}{F10}{Esc}"},
        {"Customer.Dat", false, "{F3}{End}{Enter}{F10}{Esc}"},
    };
    for (const Case& c : cases)
        for (Damage d : All_Damage) {
            SCOPED_TRACE(testing::Message() << c.File << ": " << Damage_Name(d));
            Write_Files(Sound_Files());
            Write_Bytes(c.File, Damaged(Sound_Files().at(c.File) + "SEARS\r\nsmall letters\r\n", 1, {}, d));
            const Files_Map before = Snapshot(true);
            Fresh_Run(c.Keys);
            RunResult r = Run_Headless([&] { c.Expense ? Enter_Expense() : Enter_Receipt(); });
            ASSERT_TRUE(r.Returned) << Screen_Dump();
            EXPECT_EQ(Popups_Open(), 0);
            EXPECT_FALSE(Screen_Saved(1));
            Expect_Only_Changed(before, Snapshot(true), {});
        }
}

// A NUL byte in a damaged record's data directory must not end the host's path there: the data
// file names would then name the file before it, and a save would write its record and totals
// into that file.
TEST_F(Damaged_Files, DataDirectoryWithANulByteNamesNoOtherFile)
{
    std::string company(204, '\0');
    const std::string dir = std::string("NOTES") + '\0' + "\\";
    company[151] = static_cast<char>(dir.size());
    company.replace(152, dir.size(), dir);
    Write_Files(Sound_Files());
    Write_Bytes("Company.NFO", company);
    const std::string notes(700, 'n');
    Write_Bytes("NOTES", notes);
    // Y to a new year should the files be missing, and Y to add the account should the list lack it.
    Fresh_Run(std::string("Y{Enter}{Enter}{Enter}") +
              "ACME SUPPLY{Enter}3{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y03 Ads{Enter}Y");
    RunResult r = Run_Headless([] {
        Show_Data_Dir();
        Enter_Expense();
    });
    EXPECT_TRUE(r.Returned || r.Halted) << Screen_Dump();
    EXPECT_EQ(Read_Bytes("NOTES"), notes);
    EXPECT_EQ(DataDir, "NOTES_\\");
}
