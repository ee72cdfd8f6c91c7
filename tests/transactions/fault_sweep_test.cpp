// Expense and receipt saves made to fail at each create, write (whole or cut short) and rename they
// reach, and to meet a pipe or device at each file they open: the program stops with the error number, the steps of the save before the failing one are on disk whole and
// none after it, and no file outside the save changes.
#include "entry_fixture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "books/change_log_hooks.h"
#include "data/change_log.h"
#include "platform/files.h"
#include "platform/host.h"
#include "transactions/expense.h"
#include "transactions/maintenance.h"
#include "transactions/receipt.h"

namespace {
// One save: the keys that make it, the files it changes in the order it changes them, and how it
// is started.
struct SaveRec {
    const char* Title;
    std::function<void()> Files;   // the data folder before the save
    std::string Keys;
    std::vector<std::string> Steps;
    std::function<void()> Operation;
};

class SaveFaults : public Entry {
protected:
    void Prepare(const SaveRec& s)
    {
        Make_Data_Set();
        s.Files();
        Fresh_Run();
        Reset_Program_State();
        Type(s.Keys);
    }

    // Makes the Nth operation of a kind fail (once, or from then on) for N = 1, 2, ... until two
    // runs in a row save as a run without a fault does. A failing run must stop with the error
    // number, leave the first steps of the save whole (as the clean run left them) and the rest as
    // they were.
    void Sweep(const SaveRec& s, Fault_Op op, int code)
    {
        for (bool persistent : {false, true}) Sweep(s, op, code, persistent);
    }

    void Sweep(const SaveRec& s, Fault_Op op, int code, bool persistent)
    {
        SCOPED_TRACE(testing::Message() << s.Title << (persistent ? ", failing from then on" : ""));
        Prepare(s);
        const Files_Map before = Snapshot_Without_Log();
        ASSERT_TRUE(Run_Headless(s.Operation).Returned) << Screen_Dump();
        const Files_Map clean = Snapshot_Without_Log();
        for (const auto& [name, bytes] : clean) {
            bool step = std::find(s.Steps.begin(), s.Steps.end(), name) != s.Steps.end();
            ASSERT_EQ(before.count(name) && before.at(name) == bytes, !step) << name;
        }
        int clean_in_a_row = 0;
        for (int nth = 1; clean_in_a_row < 2; ++nth) {
            ASSERT_LT(nth, 5000);
            SCOPED_TRACE(testing::Message() << Op_Name(op) << " " << nth);
            Prepare(s);
            Last_Runtime_Error.clear();
            Fault_Set(op, nth, persistent, code);
            RunResult r = Run_Headless(s.Operation);
            Fault_Clear();
            const Files_Map after = Snapshot_Without_Log();
            // A window for a list that cannot be opened takes a key of its own: the script may end early.
            ASSERT_TRUE(r.Returned || r.Halted || (op == Fault_Op::Not_Regular && r.Script_Ran_Out))
                << "waited for a key the script did not hold\n" << Screen_Dump();
            if (r.Returned && after == clean) {
                ++clean_in_a_row;
                continue;
            }
            clean_in_a_row = 0;
            if (!r.Halted && op == Fault_Op::Not_Regular) {
                // A list that cannot be opened is shown as bad or missing and the save goes on
                // without adding to it: every file is then the old one or the saved one, whole.
                for (const std::string& step : s.Steps) {
                    const std::string now = after.count(step) ? after.at(step) : "(none)";
                    const std::string old = before.count(step) ? before.at(step) : "(none)";
                    EXPECT_TRUE(now == old || now == clean.at(step)) << step << " is half saved";
                }
                for (const auto& [name, bytes] : before) {
                    if (std::find(s.Steps.begin(), s.Steps.end(), name) == s.Steps.end()) {
                        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
                    }
                }
                EXPECT_EQ(after.size(), before.size());
                if (HasFailure()) return;
                continue;
            }
            EXPECT_TRUE(r.Halted) << "a failed save came back as if it had worked\n" << Screen_Dump();
            EXPECT_EQ(r.Exit_Code, code);
            EXPECT_NE(Last_Runtime_Error.find(std::to_string(code)), std::string::npos) << Last_Runtime_Error;
            // Steps done: whole. Steps not reached: untouched. Nothing done after a step not reached.
            bool stopped = false;
            for (const std::string& step : s.Steps) {
                const std::string now = after.count(step) ? after.at(step) : "(none)";
                const std::string old = before.count(step) ? before.at(step) : "(none)";
                if (!stopped && now == clean.at(step)) continue;
                stopped = true;
                EXPECT_EQ(To_Hex(now), To_Hex(old)) << step;
            }
            for (const auto& [name, bytes] : before) {
                if (std::find(s.Steps.begin(), s.Steps.end(), name) == s.Steps.end()) {
                    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
                }
            }
            EXPECT_EQ(after.size(), before.size());   // no temporary file left behind
            // The next start makes the change whole: the files of the save, its new list lines
            // with them, are then all old or all saved, never some of each.
            Heal_The_Books("");
            const Files_Map healed = Snapshot_Without_Log();
            int now_new = 0, still_old = 0;
            for (const std::string& step : s.Steps) {
                const std::string now = healed.count(step) ? healed.at(step) : "(none)";
                const std::string old = before.count(step) ? before.at(step) : "(none)";
                if (now == clean.at(step) && now != old) ++now_new;
                else if (now == old && now != clean.at(step)) ++still_old;
                else EXPECT_TRUE(now == old) << step << " is neither old nor saved after the next start";
            }
            EXPECT_FALSE(now_new > 0 && still_old > 0) << "the next start left the save half made";
            if (HasFailure()) return;
        }
    }
};

std::string Old_Expense()
{
    ExpenseRec r;
    r.Date = "910220";
    r.PaidTo = "ACME SUPPLY";
    r.Account = "03";
    r.Amount = Real48_From_Double(5);
    uint8_t b[Expense_Size];
    Expense_To_Bytes(r, b);
    return std::string(reinterpret_cast<char*>(b), Expense_Size);
}

std::string Old_Receipt()
{
    ReceiptRec r;
    r.Date = "910301";
    r.ReceivedFrom = "SMITH CO";
    r.Amount = Real48_From_Double(7);
    uint8_t b[Receipt_Size];
    Receipt_To_Bytes(r, b);
    return std::string(reinterpret_cast<char*>(b), Receipt_Size);
}

// An unlisted account and supplier, both added with the record as one change: the account list
// ends in a Ctrl-Z, the supplier list in a line end; each is written anew. The steps in the order
// the books write them: records, then totals and lists by name, then the month index.
const SaveRec Expense_With_New_Lines{
    "expense adding an account and a supplier",
    [] {
        Write_Bytes("Accounts.Dat", "03 Advertising\r\n\x1A");
        Write_Bytes("Expenses.Dat", Old_Expense() + Old_Expense());
    },
    "NEW CO{Enter}7{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}Y07 Rent{Enter}Y",
    {"Expenses.Dat", "Accounts.Dat", "Creditor.Dat", "ExpTotal.Dat", "Expnse01.Dat", "Expenses.Idx"},
    [] { Enter_Expense(); },
};

// A customer list whose last line has no line end: the text is written anew with the new name.
const SaveRec Receipt_With_New_Customer{
    "receipt adding a customer",
    [] {
        Write_Bytes("Customer.Dat", "SMITH CO");
        Write_Bytes("Receipts.Dat", Old_Receipt());
    },
    "JONES{Enter}031591{Enter}A7{Enter}0{Enter}600{Enter}{Enter}{Enter}10000{Enter}Work{F10}{Enter}Y",
    {"Receipts.Dat", "Customer.Dat", "RecTotal.Dat", "Receipts.Idx"},
    [] { Enter_Receipt(); },
};
// A total cell set to an amount.
void Set_Cell(const std::string& file, int record, double amount)
{
    std::string b = Read_Bytes(file);
    Real48 v = Real48_From_Double(amount);
    b.replace(static_cast<size_t>(record) * 6, 6, std::string(reinterpret_cast<const char*>(v.B), 6));
    Write_Bytes(file, b);
}

// The second of two expenses deleted: the record marked, its amount out of the year and month.
const SaveRec Expense_Deleted{
    "expense deleted",
    [] {
        Write_Bytes("Expenses.Dat", Old_Expense() + Old_Expense());
        Set_Cell("ExpTotal.Dat", 3, 10);
        Set_Cell("Expnse02.Dat", 3, 10);
    },
    "2{Enter}Y{Enter}Y{Enter}",
    {"Expenses.Dat", "ExpTotal.Dat", "Expnse02.Dat"},
    [] { Delete_Expense(); },
};

const SaveRec Receipt_Deleted{
    "receipt deleted",
    [] {
        Write_Bytes("Receipts.Dat", Old_Receipt());
        Set_Cell("RecTotal.Dat", 3, 7);
    },
    "1{Enter}Y{Enter}Y{Enter}",
    {"Receipts.Dat", "RecTotal.Dat"},
    [] { Delete_Receipt(); },
};
}  // namespace

TEST_F(SaveFaults, DeletesStopAtTheFailingStep)
{
    for (const SaveRec* d : {&Expense_Deleted, &Receipt_Deleted}) {
        Sweep(*d, Fault_Op::Create, 5);
        Sweep(*d, Fault_Op::Write, 101);
        Sweep(*d, Fault_Op::Short_Write, 101);
        Sweep(*d, Fault_Op::Rename, 5);
        Sweep(*d, Fault_Op::Not_Regular, 5);
        Sweep(*d, Fault_Op::Read, 100);
    }
}

TEST_F(SaveFaults, ExpenseSaveStopsAtTheFailingStep)
{
    Sweep(Expense_With_New_Lines, Fault_Op::Create, 5);
    Sweep(Expense_With_New_Lines, Fault_Op::Write, 101);
    Sweep(Expense_With_New_Lines, Fault_Op::Rename, 5);
    Sweep(Expense_With_New_Lines, Fault_Op::Short_Write, 101);   // a full disk part way through a write
    Sweep(Expense_With_New_Lines, Fault_Op::Not_Regular, 5);     // a pipe or device in a file's place
    Sweep(Expense_With_New_Lines, Fault_Op::Read, 100);   // the lists, the index and the totals
}

TEST_F(SaveFaults, ReceiptSaveStopsAtTheFailingStep)
{
    Sweep(Receipt_With_New_Customer, Fault_Op::Create, 5);
    Sweep(Receipt_With_New_Customer, Fault_Op::Write, 101);
    Sweep(Receipt_With_New_Customer, Fault_Op::Rename, 5);
    Sweep(Receipt_With_New_Customer, Fault_Op::Short_Write, 101);   // a full disk part way through a write
    Sweep(Receipt_With_New_Customer, Fault_Op::Not_Regular, 5);     // a pipe or device in a file's place
    Sweep(Receipt_With_New_Customer, Fault_Op::Read, 100);
}

// With Expenses.Dat missing the entry first creates it. A create failing anywhere stops the
// program with the lists, the company record and the colours unchanged.
TEST_F(SaveFaults, MissingFileFromTheEntryScreenKeepsTheListsWhenACreateFails)
{
    auto prepare = [] {
        Make_Data_Set();
        std::filesystem::remove("Expenses.Dat");
        Write_Bytes("Company.NFO", std::string(204, '\0'));
        Write_Bytes("Tallix.Cfg", std::string(37, '\x03'));
        Fresh_Run();
        Entry_Saved = false;
        EntryStatus = Entry_Status::None;
        Type("Y");
        Type("ACME SUPPLY{Enter}3{Enter}010591{Enter}1234{Enter}1250{Enter}Paper{F10}{Enter}");
    };
    prepare();
    const Files_Map before = Snapshot_Without_Log();
    ASSERT_TRUE(Run_Headless([] { Enter_Expense(); }).Returned) << Screen_Dump();
    ASSERT_EQ(Read_Bytes("Expenses.Dat").size(), 80u);
    const Files_Map clean = Snapshot_Without_Log();
    int clean_in_a_row = 0;
    for (int nth = 1; clean_in_a_row < 2; ++nth) {
        ASSERT_LT(nth, 100);
        SCOPED_TRACE(nth);
        prepare();
        Fault_Set(Fault_Op::Create, nth, false, 5);
        RunResult r = Run_Headless([] { Enter_Expense(); });
        Fault_Clear();
        const Files_Map after = Snapshot_Without_Log();
        if (r.Returned && after == clean) {
            ++clean_in_a_row;
            continue;
        }
        clean_in_a_row = 0;
        ASSERT_TRUE(r.Halted) << Screen_Dump();
        EXPECT_EQ(r.Exit_Code, 5);
        for (const char* kept : {"Accounts.Dat", "Creditor.Dat", "Customer.Dat", "Company.NFO", "Tallix.Cfg"})
            EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
        EXPECT_FALSE(after.count("Expenses.Dat") && after.at("Expenses.Dat").size() == 80u);
    }
}
