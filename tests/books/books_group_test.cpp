// A group of operations is one change: what lands on disk is what the same operations write one
// by one, however many there are and however they touch the records planned before them.
#include "harness.h"

#include <filesystem>
#include <set>

#include "books/books.h"
#include "data/datafiles.h"
#include "books/new_year.h"

namespace {
class Books_Group : public Headless {
protected:
    static Books_Context Fresh_Books(const std::string& dir)
    {
        std::filesystem::create_directory(dir);
        DataDir = dir + "\\";
        Build_File_Names();
        Create_Missing_Year_Files();
        return Current_Books();
    }
    static std::map<std::string, std::string> Files_Of(const std::string& dir)
    {
        std::map<std::string, std::string> m;
        // The change log tells a group from single operations (one entry or many): it is left out.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != "Changes.Log") m[e.path().filename().string()] = Read_Bytes(e.path().string());
        return m;
    }
};

ExpenseRec Expense(const std::string& stored, const std::string& account, double amount)
{
    ExpenseRec e;
    e.Date = stored;
    e.PaidTo = "OFFICE DEPOT";
    e.Account = account;
    e.CheckNo = "0";
    e.Amount = Real48_From_Double(amount);
    return e;
}

ReceiptRec Receipt(const std::string& stored, double amount)
{
    ReceiptRec r;
    r.Date = stored;
    r.ReceivedFrom = "ACME";
    r.CheckNo = "0";
    r.Amount = Real48_From_Double(amount);
    return r;
}

// Many posts, then an amend and a void of records posted earlier in the same run.
std::vector<long> Operations(Books_Context& books)
{
    std::vector<long> records;
    for (int i = 0; i < 300; ++i) {
        std::string month = std::to_string(1 + i % 12);
        if (month.size() < 2) month = "0" + month;
        records.push_back(Post(books, Expense("01" + month + "15", std::to_string(10 + i % 7), 1.25 * (i + 1))).Record);
        if (i % 3 == 0) records.push_back(Post(books, Receipt("01" + month + "20", 10.0 + i)).Record);
    }
    EXPECT_EQ(Amend(books, 4, Expense("010520", "12", 99.99)).Status, Books_Status::Done);
    EXPECT_EQ(Void(books, Books_Kind::Expense, 7).Status, Books_Status::Done);
    EXPECT_EQ(Amend(books, 300, Expense("010520", "12", 1.0)).Status, Books_Status::No_Such_Record);
    return records;
}

TEST_F(Books_Group, AGroupWritesWhatTheOperationsWriteOneByOne)
{
    Books_Context single = Fresh_Books("single");
    std::vector<long> one_by_one = Operations(single);

    Books_Context grouped = Fresh_Books("grouped");
    Begin_Books_Group(grouped, "many");
    std::vector<long> in_group = Operations(grouped);
    // Nothing is written before the group ends.
    EXPECT_EQ(Read_Bytes("grouped/Expenses.Dat"), "");
    Books_Result done = End_Books_Group(grouped);
    EXPECT_EQ(done.Status, Books_Status::Done);
    EXPECT_EQ(in_group, one_by_one);
    EXPECT_EQ(Files_Of("grouped"), Files_Of("single"));
    // One write per record touched: 300 expenses, 100 receipts, the totals cells and index cells.
    std::set<std::pair<std::string, long>> touched;
    for (const Books_Write& w : done.Change.Writes) EXPECT_TRUE(touched.insert({w.File, w.Record}).second) << w.File << " " << w.Record;

    // A dropped group writes nothing.
    Books_Context dropped = Fresh_Books("dropped");
    auto before = Files_Of("dropped");
    Begin_Books_Group(dropped, "dropped");
    Operations(dropped);
    Drop_Books_Group(dropped);
    EXPECT_EQ(Files_Of("dropped"), before);
    // And the next group starts afresh: its first post is record 0 again.
    Begin_Books_Group(dropped, "again");
    EXPECT_EQ(Post(dropped, Expense("010115", "10", 1.0)).Record, 0);
    End_Books_Group(dropped);
}
}  // namespace
