// A sort moves records and drops deleted ones: the bank links follow their records.
#include "harness.h"

#include "data/bank_files.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "sort/file_sort.h"

namespace {
class Sort_Links : public Headless {};

// The date is given as stored, YYMMDD, so that text order is date order: "910115" comes before
// "910201".
std::string Expense_Bytes(const std::string& stored, const std::string& to, double amount)
{
    ExpenseRec e;
    e.Date = stored;
    e.PaidTo = to;
    e.Account = "03";
    e.CheckNo = "0";
    e.Amount = Real48_From_Double(amount);
    uint8_t bytes[Expense_Size];
    Expense_To_Bytes(e, bytes);
    // The length is passed because the record is binary: a zero byte inside it would otherwise end
    // the string early.
    return std::string(reinterpret_cast<char*>(bytes), Expense_Size);
}

TEST_F(Sort_Links, LinksFollowTheirRecordsAndGoWithDroppedOnes)
{
    DataDir = "";
    Build_File_Names();
    // Links count records from 0: MARCH is 0, the deleted record 3, and the two byte-identical
    // JANUARY records 1 and 4.
    Write_Bytes("Expenses.Dat", Expense_Bytes("910301", "MARCH", 3.0) + Expense_Bytes("910101", "JANUARY", 1.0) +
                                    Expense_Bytes("910201", "FEBRUARY", 2.0) + Expense_Bytes("910115", Deleted_Record_Name, 0.0) +
                                    Expense_Bytes("910101", "JANUARY", 1.0));
    Write_Bytes("Receipts.Dat", "");
    Write_Bytes("BankLink.Dat", "E\t0\t-300\tmarch\nR\t0\t500\treceipt\nE\t3\t0\tdeleted\nE\t4\t-100\tsecond january\n"
                                "E\t1\t-100\tfirst january\n");
    Sort_Outcome out = Sort_Expenses({});
    ASSERT_EQ(out.Status, Sort_Status::Sorted);
    // In date order: JANUARY, JANUARY, FEBRUARY, MARCH; the deleted record is gone, and its link.
    EXPECT_EQ(Read_Bytes("Expenses.Dat").size(), 4 * 80u);
    // Only the links can tell the JANUARY records apart: the quicksort swaps ties, so 4 lands at 0
    // and 1 stays at 1. The R link keeps its 0, as only expenses were sorted.
    EXPECT_EQ(Read_Bytes("BankLink.Dat"), "E\t3\t-300\tmarch\nR\t0\t500\treceipt\nE\t0\t-100\tsecond january\n"
                                          "E\t1\t-100\tfirst january\n");
}
}  // namespace
