// Reading the transaction files for reports: date order across centuries, ranges, file order.
#include <string>
#include <vector>

#include "data/query.h"
#include "data/records.h"
#include "harness.h"
#include "record_bytes.h"
#include "core/money.h"

// Checks how stored dates, written year first, are ordered and held against a range, and how
// expense records are read from a file for a report. The date tests call the comparisons directly.
// The file tests build a file image from Expense_Of, write it to disk and give Each_Expense a
// visitor, which gets the record number and the record and returns true to go on.
TEST(DateRange, OrdersByExpandedYear)
{
    EXPECT_LT(Compare_Stored_Dates("991231", "000101"), 0);
    EXPECT_GT(Compare_Stored_Dates("260101", "991231"), 0);
    EXPECT_LT(Compare_Stored_Dates("890101", "991231"), 0);
    EXPECT_EQ(Compare_Stored_Dates("910315", "910315"), 0);
    EXPECT_GT(Compare_Stored_Dates("770101", "780101"), 0) << "77 is 2077, after 1978";

    Date_Range turn{"991201", "000131"};
    for (const char* in : {"991201", "991231", "000101", "000131"}) EXPECT_TRUE(In_Date_Range(turn, in)) << in;
    for (const char* out : {"991130", "000201", "010101", "981215"}) EXPECT_FALSE(In_Date_Range(turn, out)) << out;
    // A range whose start lies after its end holds nothing: 910315 lies between the two dates but
    // is still outside. The ends are not swapped.
    Date_Range backwards{"910401", "910301"};
    EXPECT_FALSE(In_Date_Range(backwards, "910315"));
    Date_Range day{"910315", "910315"};
    EXPECT_TRUE(In_Date_Range(day, "910315"));
    EXPECT_FALSE(In_Date_Range(day, "910316"));
}

namespace {
std::string Expense_Of(const std::string& date, const std::string& name)
{
    return Expense_Bytes(date, name, "03", "", 1.0, "");
}
}  // namespace

TEST_F(Headless, QueryReadsRangeInFileOrder)
{
    std::string bytes;
    // More records than one read block, so the block edges are crossed.
    for (int i = 0; i < 1200; ++i) bytes += Expense_Of(i % 2 ? "910315" : "920101", "N" + std::to_string(i));
    // Dated inside the range below and placed last, so it becomes record 1201 and must reach the
    // visitor.
    bytes += Expense_Of("910301", "DELETED RECORD");
    Write_Bytes("Expenses.Dat", bytes);
    Date_Range r{"910101", "911231"};
    std::vector<long> numbers;
    Query_Result q = Each_Expense("Expenses.Dat", &r, [&](long n, const ExpenseRec& rec) {
        EXPECT_EQ(rec.Date.substr(0, 2), "91");
        numbers.push_back(n);
        return true;
    });
    EXPECT_EQ(q.Status, Query_Status::Ok);
    // Records also counts what the range left out: 1201 in the file, of which 601 reach the
    // visitor, the 600 even-numbered ones and the deleted one. Numbers start at 1, so i = 1 is
    // record 2.
    EXPECT_EQ(q.Records, 1201);
    ASSERT_EQ(numbers.size(), 601u);
    EXPECT_EQ(numbers.front(), 2);
    EXPECT_EQ(numbers[1], 4);
    EXPECT_EQ(numbers.back(), 1201) << "deleted records are read too";

    int seen = 0;
    // A null range lets every date through. The visitor returns true at 1 and 2 and false at 3,
    // which ends the reading.
    Each_Expense("Expenses.Dat", nullptr, [&](long, const ExpenseRec&) { return ++seen < 3; });
    EXPECT_EQ(seen, 3) << "the visitor stops the reading";

    EXPECT_EQ(Each_Expense("Nothing.Dat", &r, [](long, const ExpenseRec&) { return true; }).Status,
              Query_Status::Missing);
    // A file of no bytes is told apart from one that does not exist, which gives Missing.
    Write_Bytes("Empty.Dat", "");
    EXPECT_EQ(Probe_Data_File("Empty.Dat", Expense_Size).Status, Query_Status::Empty);
    EXPECT_EQ(Probe_Data_File("Expenses.Dat", Expense_Size).Status, Query_Status::Ok);
}

TEST_F(Headless, QueryReadFailureHalfWay)
{
    std::string bytes;
    for (int i = 0; i < 1100; ++i) bytes += Expense_Of("910315", "X");
    Write_Bytes("Expenses.Dat", bytes);
    // The second read fails. With 512 records to a block, 1100 records need a third, so the
    // failure falls in the middle of the file.
    Fault_Set(Fault_Op::Read, 2);
    long seen = 0;
    // This visitor never asks to stop, so the early end can come from the failed read alone.
    Query_Result q = Each_Expense("Expenses.Dat", nullptr, [&](long, const ExpenseRec&) { return ++seen > 0; });
    Fault_Clear();
    EXPECT_EQ(q.Status, Query_Status::Read_Failed);
    EXPECT_EQ(q.Error, 100);
    EXPECT_EQ(seen, 512) << "the first block was read";
}
