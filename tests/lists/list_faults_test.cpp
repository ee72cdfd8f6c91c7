// List additions and edits made to fail at each create, write (whole or cut short) and rename they
// reach, and to meet a pipe or device at each file they open: the list is then the old one or the
// saved one, whole, and nothing is left beside it.
#include "harness.h"

#include <functional>
#include <string>

#include <unistd.h>

#include "data/datafiles.h"
#include "lists/list_screens.h"
#include "lists/lists.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "ui/screen.h"

namespace {
struct List_Op {
    const char* Title;
    const char* File;
    std::string Before;
    const char* Keys;
    std::function<void()> Operation;
};

class ListFaults : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        DataDir = "";
        Build_File_Names();
    }

    void Sweep(const List_Op& o, Fault_Op op, int code, bool persistent)
    {
        SCOPED_TRACE(testing::Message() << o.Title << ", " << Op_Name(op) << (persistent ? " and on" : ""));
        auto prepare = [&] {
            Keys_Clear();
            Window_Kit_Init();
            Delete_File("Changes.Log");   // each run starts the log afresh: it holds the save's entry
            Write_Bytes(o.File, o.Before);
            Type(o.Keys);
        };
        prepare();
        const Files_Map before = Snapshot(true);
        RunResult first = ::Run(o.Operation);
        ASSERT_TRUE(first.Returned || first.Script_Ran_Out) << Screen_Dump();   // the edit screen waits for the next pick
        const std::string saved = Read_Bytes(o.File);
        ASSERT_NE(saved, o.Before);
        int clean_in_a_row = 0;
        for (int nth = 1; clean_in_a_row < 2; ++nth) {
            ASSERT_LT(nth, 200);
            SCOPED_TRACE(nth);
            prepare();
            Fault_Set(op, nth, persistent, code);
            RunResult r = ::Run(o.Operation);
            Fault_Clear();
            const std::string now = Read_Bytes(o.File);
            if ((r.Returned || r.Script_Ran_Out) && now == saved) {
                ++clean_in_a_row;
                continue;
            }
            clean_in_a_row = 0;
            if (r.Halted) {
                EXPECT_EQ(r.Exit_Code, code);
            }
            // A failure after the save (the list read back for the pick list) leaves it saved.
            EXPECT_TRUE(now == o.Before || now == saved) << "a failed list save left the list half saved: " << To_Hex(now);
            Files_Map after = Snapshot(true);
            after[o.File] = before.at(o.File);
            after.erase("Changes.Log");   // the save's entry: its own tests read it
            EXPECT_EQ(Changed(before, after), "") << "another file changed or was left behind";
            if (HasFailure()) return;
        }
    }
};

const List_Op Ops[] = {
    {"supplier added after a line end", "Creditor.Dat", "SEARS\r\n", "acme supply{F10}{Enter}", Enter_Supplier_Name},
    {"customer added after a Ctrl-Z is taken away", "Customer.Dat", "SMITH CO\r\n\x1A", "jones{F10}{Enter}",
     Enter_Customer_Name},
    {"supplier line edited", "Creditor.Dat", "SEARS\r\nSMITH CO\r\n", "{Enter}{Alt-D}jones{F10}", Edit_Supplier_List},
};
}  // namespace

TEST_F(ListFaults, AListIsTheOldOneOrTheSavedOneWhole)
{
    for (const List_Op& o : Ops) {
        for (bool persistent : {false, true}) {
            for (Fault_Op op : {Fault_Op::Create, Fault_Op::Write, Fault_Op::Short_Write, Fault_Op::Rename})
                Sweep(o, op, 101, persistent);
            Sweep(o, Fault_Op::Not_Regular, 5, persistent);
        }
    }
}

// A list far larger than any the program writes (a damaged disk, a 64 GB sparse file) stops the
// pick list's load cleanly with error 100 instead of exhausting memory.
TEST_F(ListFaults, AHugeListStopsTheLoadCleanly)
{
    Write_Bytes("Accounts.Dat", "03 Advertising\r\n");
    ASSERT_EQ(truncate("Accounts.Dat", 64LL << 30), 0);
    RunResult r = ::Run([] { Load_Account_List(); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 100);
    r = ::Run([] { Append_List_Line("Accounts.Dat", "07 Rent"); });
    EXPECT_EQ(r.Exit_Code, 100);
}
