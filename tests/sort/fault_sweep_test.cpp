// The sorts made to fail at each create, write and rename they reach, and run on damaged files:
// the sorted file replaces the old one whole or not at all, no other file changes, nothing is left
// behind, and a damaged file is sorted on what can be read from it.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "sort_fixture.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "ui/colors.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"
#include "data/entry_state.h"
#include "ui/screen.h"

namespace {
// The folder's files but the change log, which records each sort as an event (its own tests
// read it).
Files_Map Books_Snapshot()
{
    Files_Map m = Snapshot();
    m.erase("books/Changes.Log");
    return m;
}

class SortFaults : public Sort_Books {
protected:
    void SetUp() override
    {
        Sort_Books::SetUp();
        // The files a sort of one of them must not touch.
        Write_Bytes("books/Expenses.Dat", Expense("910305", "ACME") + Expense("910101", "BROWN"));
        Write_Bytes("books/Receipts.Dat", Receipt("910305", "SMITH") + Receipt("910101", "JONES"));
        Write_Bytes("books/Accounts.Dat", "07 Rent\r\n03 Advertising\r\n");
        Write_Bytes("books/Creditor.Dat", "ZETA\r\nACME\r\n");
        Write_Bytes("books/Customer.Dat", "SMITH\r\nJONES\r\n");
        Write_Bytes("books/ExpTotal.Dat", std::string(600, '\x01'));
        Write_Bytes("Company.NFO", std::string(204, '\0'));
    }

    static std::string Expense(const std::string& date, const std::string& paid_to)
    {
        ExpenseRec r;
        r.Date = date;
        r.PaidTo = paid_to;
        r.Account = "03";
        r.Description = "for " + date;
        uint8_t b[Expense_Size];
        Expense_To_Bytes(r, b);
        return std::string(reinterpret_cast<char*>(b), Expense_Size);
    }

    static std::string Receipt(const std::string& date, const std::string& from)
    {
        ReceiptRec r;
        r.Date = date;
        r.ReceivedFrom = from;
        r.InvoiceNo = "I" + date;
        uint8_t b[Receipt_Size];
        Receipt_To_Bytes(r, b);
        return std::string(reinterpret_cast<char*>(b), Receipt_Size);
    }

    // A fresh run: keys for any wait, with a pause first so no key waits while a list is read.
    static void Fresh_Run()
    {
        Keys_Clear();
        Window_Kit_Init();
        EntryStatus = Entry_Status::None;
        Type("{Wait 1}{Enter}");
    }

    // Makes the Nth operation of a kind fail (once, or from then on) for N = 1, 2, ... until two
    // runs in a row end as a run without a fault does. The target file is then the old one or the sorted one, never
    // anything between; a failure the sort reports itself comes back with the old file, one it
    // cannot report stops the program with the error number; no other file changes.
    void Sweep(const std::string& target, const std::string& bytes, const std::function<void()>& sort, Fault_Op op,
               int code)
    {
        for (bool persistent : {false, true}) Sweep(target, bytes, sort, op, code, persistent);
    }

    void Sweep(const std::string& target, const std::string& bytes, const std::function<void()>& sort, Fault_Op op,
               int code, bool persistent)
    {
        SCOPED_TRACE(testing::Message() << target << (persistent ? ", failing from then on" : ""));
        Write_Bytes(target, bytes);
        Fresh_Run();
        const Files_Map before = Books_Snapshot();
        ASSERT_TRUE(::Run(sort).Returned) << Screen_Dump();
        const std::string sorted = Read_Bytes(target);
        int clean_in_a_row = 0;
        for (int nth = 1; clean_in_a_row < 2; ++nth) {
            ASSERT_LT(nth, 20000);
            SCOPED_TRACE(testing::Message() << Op_Name(op) << " " << nth);
            Write_Bytes(target, bytes);
            Fresh_Run();
            Fault_Set(op, nth, persistent, code);
            RunResult r = ::Run(sort);
            Fault_Clear();
            Files_Map after = Books_Snapshot();
            ASSERT_TRUE(r.Returned || r.Halted) << Screen_Dump();
            const std::string now = after[target];
            if (r.Returned && now == sorted) {
                ++clean_in_a_row;
            } else {
                clean_in_a_row = 0;
                if (r.Halted) {
                    EXPECT_EQ(r.Exit_Code, code);
                }
                EXPECT_EQ(now, bytes) << "a failed sort changed its file";
            }
            after[target] = before.at(target);
            EXPECT_TRUE(after == before) << "another file changed or was left behind: " << Changed(before, after);
            if (HasFailure()) return;
        }
    }
};

std::string Many_Receipts(int n)
{
    std::string all;
    for (int i = 0; i < n; ++i) {
        ReceiptRec r;
        r.Date = std::to_string(910000 + (i * 37) % 1200);
        r.ReceivedFrom = i % 7 == 0 ? Deleted_Record_Name : "CUSTOMER";
        uint8_t b[Receipt_Size];
        Receipt_To_Bytes(r, b);
        all += std::string(reinterpret_cast<char*>(b), Receipt_Size);
    }
    return all;
}
}  // namespace

TEST_F(SortFaults, TransactionSortsReplaceTheFileWholeOrNotAtAll)
{
    std::string expenses;
    for (int i = 0; i < 40; ++i) expenses += Expense(std::to_string(910000 + (i * 37) % 1200), i % 5 ? "ACME" : "DELETED RECORD");
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename})
        Sweep("books/Expenses.Dat", expenses, Sort_Expense_File, op, 101);
    Sweep("books/Expenses.Dat", expenses, Sort_Expense_File, Fault_Op::Not_Regular, 5);
    const std::string file = "books/Receipts.Dat";
    const std::string few = Many_Receipts(40);
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename})
        Sweep(file, few, Sort_Receipt_File, op, 101);
    Sweep(file, few, Sort_Receipt_File, Fault_Op::Not_Regular, 5);
    // Through the work file: its creation, every page written to it and the sorted file's writes.
    Sort_Memory = 200000;
    const std::string many = Many_Receipts(2500);
    for (Fault_Op op : {Fault_Op::Create, Fault_Op::Rename}) Sweep(file, many, Sort_Receipt_File, op, 101);
    Sweep(file, many, Sort_Receipt_File, Fault_Op::Not_Regular, 5);
}

TEST_F(SortFaults, ListSortsReplaceTheListWholeOrNotAtAll)
{
    struct Case {
        const char* File;
        int Key_Col;
        std::string Bytes;
    } cases[] = {
        {"books/Accounts.Dat", 4, "07 Rent\r\n03 Advertising\r\n12 Utilities\r\n"},
        {"books/Creditor.Dat", 1, "ZETA\r\nACME\r\n\x1A"},
        {"books/Customer.Dat", 1, "SMITH\r\nJONES"},
    };
    for (const Case& c : cases) {
        std::string name = std::string("C:\\BOOKS\\") + (c.File + 6);
        for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename})
            Sweep(c.File, c.Bytes, [&] { Sort_List_File(name, c.Key_Col); }, op, 101);
        Sweep(c.File, c.Bytes, [&] { Sort_List_File(name, c.Key_Col); }, Fault_Op::Not_Regular, 5);
    }
}

namespace {
// Damaged transaction files: each sorted on the whole records it holds, every record kept byte
// for byte except the deleted ones.
struct DamageRec {
    const char* Title;
    std::function<std::string(long rec_size)> Bytes;
};

// One whole record of each file.
std::string One_Record(long size)
{
    uint8_t b[Receipt_Size] = {};
    if (size == Expense_Size) {
        ExpenseRec r;
        r.Date = "910305";
        r.PaidTo = "ACME";
        Expense_To_Bytes(r, b);
    } else {
        ReceiptRec r;
        r.Date = "910305";
        r.ReceivedFrom = "SMITH";
        Receipt_To_Bytes(r, b);
    }
    return std::string(reinterpret_cast<char*>(b), static_cast<size_t>(size));
}

const DamageRec Damaged[] = {
    {"empty", [](long) { return std::string(); }},
    {"one byte short of a record",
     [](long size) {
         std::string s = One_Record(size);
         return s + s.substr(0, static_cast<size_t>(size - 1));
     }},
    {"length bytes above their fields' sizes",
     [](long size) {
         std::string s = Random_Bytes(static_cast<size_t>(size) * 3, 7);
         for (long r = 0; r < 3; ++r) {
             s[static_cast<size_t>(r * size)] = '\xFF';        // the date
             s[static_cast<size_t>(r * size + 7)] = '\xFF';    // the name
         }
         return s;
     }},
    {"random bytes", [](long size) { return Random_Bytes(static_cast<size_t>(size) * 25 + 17, 1991); }},
};
}  // namespace

TEST_F(SortFaults, DamagedTransactionFilesAreSortedOnTheirWholeRecords)
{
    struct FileRec {
        const char* Host;
        long Size;
        Field_Place Name, Date;
        void (*Sort)();
    } files[] = {
        {"books/Expenses.Dat", Expense_Size, Expense_Layout::PaidTo, Expense_Layout::Date, Sort_Expense_File},
        {"books/Receipts.Dat", Receipt_Size, Receipt_Layout::ReceivedFrom, Receipt_Layout::Date, Sort_Receipt_File},
    };
    for (const FileRec& f : files)
        for (const DamageRec& d : Damaged) {
            SCOPED_TRACE(testing::Message() << f.Host << ": " << d.Title);
            const std::string bytes = d.Bytes(f.Size);
            Write_Bytes(f.Host, bytes);
            const Files_Map before = Books_Snapshot();
            Fresh_Run();
            ASSERT_TRUE(::Run(f.Sort).Returned) << Screen_Dump();
            std::vector<std::string> kept;
            for (size_t at = 0; at + f.Size <= bytes.size(); at += f.Size) {
                std::string rec = bytes.substr(at, f.Size);
                auto* p = reinterpret_cast<const uint8_t*>(rec.data());
                if (Get_Str(p + f.Name.Offset, f.Name.Width - 1) != Deleted_Record_Name) kept.push_back(rec);
            }
            const std::string out = Read_Bytes(f.Host);
            ASSERT_EQ(out.size(), kept.size() * f.Size);
            std::vector<std::string> got;
            for (size_t at = 0; at < out.size(); at += f.Size) got.push_back(out.substr(at, f.Size));
            auto date = [&](const std::string& rec) {
                auto* p = reinterpret_cast<const uint8_t*>(rec.data());
                return Get_Str(p + f.Date.Offset, f.Date.Width - 1);
            };
            EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                                       [&](const std::string& a, const std::string& b) { return date(a) < date(b); }));
            std::sort(got.begin(), got.end());
            std::sort(kept.begin(), kept.end());
            EXPECT_TRUE(got == kept);
            Files_Map after = Books_Snapshot();
            after[f.Host] = before.at(f.Host);
            EXPECT_TRUE(after == before);
        }
}

// Damaged list files: sorted on the lines before any Ctrl-Z, each cut to 80 characters.
TEST_F(SortFaults, DamagedListFilesAreSortedOnTheirLines)
{
    struct Case {
        const char* Title;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"last line end cut short", "ZETA\r\nACME\r"},
        {"a line far too long", "ZETA\r\n" + std::string(300, 'Q') + "\r\nACME\r\n"},
        {"random bytes", Random_Bytes(3000, 42)},
    };
    for (const Case& c : cases)
        for (int key_col : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.Title << ", key column " << key_col);
            Write_Bytes("books/Creditor.Dat", c.Bytes);
            const Files_Map before = Books_Snapshot();
            Fresh_Run();
            ASSERT_TRUE(::Run([&] { Sort_List_File(Data_File_Names.Suppliers, key_col); }).Returned) << Screen_Dump();
            std::vector<std::string> expected;
            for (const std::string& line : List_Lines(c.Bytes)) expected.push_back(line.substr(0, 80));
            const std::string out = Read_Bytes("books/Creditor.Dat");
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out.back(), '\x1A');
            std::vector<std::string> got = List_Lines(out);
            // A line of random bytes may hold a lone CR or LF, which reads back as a line end.
            if (c.Title != std::string("random bytes")) {
                auto key = [&](const std::string& l) { return l.size() < static_cast<size_t>(key_col) ? std::string() : l.substr(key_col - 1); };
                EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                                           [&](const std::string& a, const std::string& b) { return key(a) < key(b); }));
                std::sort(got.begin(), got.end());
                std::sort(expected.begin(), expected.end());
                EXPECT_TRUE(got == expected);
            } else {
                EXPECT_EQ(out.size() - 1, [&] {
                    size_t n = 0;
                    for (const std::string& l : expected) n += l.size() + 2;
                    return n;
                }());
            }
            Files_Map after = Books_Snapshot();
            after["books/Creditor.Dat"] = before.at("books/Creditor.Dat");
            EXPECT_TRUE(after == before);
        }
}
