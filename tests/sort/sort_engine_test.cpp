// The paging sort engine: its memory plan, the work file, the order it leaves and its error codes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "harness.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "sort/sort_engine.h"

namespace {
// Test items: a 4-byte key and a 4-byte tag, padded to Item_Bytes.
int Item_Bytes = 16;
// The engine's callbacks take no arguments, so the items going in and coming out pass through
// these globals.
std::vector<std::vector<uint8_t>> In_Items, Out_Items;
// Show how far the engine got: a refused sort must call neither callback, a failed one must not
// reach the output.
bool Input_Called = false, Output_Called = false;
bool Use_Long = true;

// The key is stored high byte first, so that memcmp orders items as numbers: 258 becomes 00 00 01
// 02 and follows 255, 00 00 00 FF. The 0xA5 filling shows up damage behind the tag. Item_Bytes
// must be at least 8, or the tag is written past the end.
std::vector<uint8_t> Make_Item(uint32_t key, uint32_t tag)
{
    std::vector<uint8_t> item(static_cast<size_t>(Item_Bytes), 0xA5);
    for (int b = 0; b < 4; ++b) {
        item[static_cast<size_t>(b)] = static_cast<uint8_t>(key >> (24 - 8 * b));
        item[static_cast<size_t>(4 + b)] = static_cast<uint8_t>(tag >> (8 * b));
    }
    return item;
}
// Reads back the key as Make_Item stored it, high byte first.
uint32_t Key_Of(const std::vector<uint8_t>& item) { return (item[0] << 24) | (item[1] << 16) | (item[2] << 8) | item[3]; }

// Leaves the tag out, so items with equal keys tie and their tags show in which order they came
// back. Items shorter than four bytes are compared over their own length only.
bool Key_Less(const void* a, const void* b) { return std::memcmp(a, b, Item_Bytes < 4 ? Item_Bytes : 4) < 0; }

// The input callback: sends the items in order. It does not learn of a failure here; the engine's
// code comes from the run itself.
void Release_All()
{
    Input_Called = true;
    for (auto& item : In_Items) Use_Long ? LSort::Sort_Release(item.data()) : Sort_Release(item.data());
}

// The output callback: one buffer is filled again and again and copied into Out_Items. A refused
// return also ends the loop, so a page that cannot be read does not leave it running for ever.
void Return_All()
{
    Output_Called = true;
    std::vector<uint8_t> item(static_cast<size_t>(Item_Bytes));
    while (!(Use_Long ? LSort::Sort_End() : Sort_End())) {
        if (!(Use_Long ? LSort::Sort_Return(item.data()) : Sort_Return(item.data()))) break;
        Out_Items.push_back(item);
    }
}

// Runs one sort with the chosen variant and returns its code. Use_Long is set first because both
// callbacks read it, and the results of the run before are cleared.
int Sort_Items(bool use_long)
{
    Use_Long = use_long;
    Input_Called = Output_Called = false;
    Out_Items.clear();
    return use_long ? LSort::Sort_Run(Item_Bytes, Release_All, Key_Less, Return_All)
                    : Sort_Run(Item_Bytes, Release_All, Key_Less, Return_All);
}

// Each TEST_P below runs twice, with false for the short engine and true for LSort.
class SortEngine : public Headless, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Variants, SortEngine, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LSort" : "Short"; });
}  // namespace

TEST(SortPlan, FollowsTheMemoryFormulas)
{
    // A block is 128 bytes: 384 of them make 49152, which holds 614 whole items of 80 bytes, and
    // 252 make 32256, which holds 199 of 162. The last case has no room for a page, and its zero
    // sizes stand for too little memory.
    struct Case {
        int Item_Size;
        double Avail;
        int Slots, Blocks;
        long Bytes, Per_Page;
    } cases[] = {
        {80, 200000, 4, 384, 49152, 614},
        {162, 100000, 3, 252, 32256, 199},
        {80, 2200, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SortPlanRec p = Sort_Plan(c.Item_Size, c.Avail);
        EXPECT_EQ(p.Page_Count, c.Slots) << c.Item_Size << " " << c.Avail;
        EXPECT_EQ(p.Page_Blocks, c.Blocks) << c.Item_Size << " " << c.Avail;
        EXPECT_EQ(p.Page_Bytes, c.Bytes) << c.Item_Size << " " << c.Avail;
        EXPECT_EQ(p.Items_Per_Page, c.Per_Page) << c.Item_Size << " " << c.Avail;
    }
}

TEST(SortPlan, DefaultBudgetStaysWithinTheSlotTables)
{
    // The largest page allowed, 65408 bytes, is 511 blocks of 128. The lower bound of 3 is the
    // least number of slots a plan has.
    for (int size : {2, 80, 102, 162}) {
        SortPlanRec p = Sort_Plan(size, Sort_Default_Memory);
        EXPECT_LE(p.Page_Count, Sort_Max_Slots);
        EXPECT_GE(p.Page_Count, 3);
        EXPECT_LE(p.Page_Bytes, 65408);
        EXPECT_EQ(p.Page_Bytes % 512, 0);
        // Whole page-cache pages per transfer, in all the slots there are.
        EXPECT_EQ(p.Page_Bytes % 4096, 0) << size;
        EXPECT_EQ(p.Page_Count, Sort_Max_Slots) << size;
    }
    // A budget set too high still plans no more slots than there are.
    EXPECT_EQ(Sort_Plan(80, 5e6).Page_Count, Sort_Max_Slots);
    EXPECT_LE(Sort_Plan(80, 5e6).Page_Bytes, 65408);
}

TEST_P(SortEngine, RefusesBadItemSizeAndTooLittleMemory)
{
    Item_Bytes = 16;   // the items are made at a size they fit in, whatever the test before left
    In_Items = {Make_Item(2, 0), Make_Item(1, 1)};
    Item_Bytes = 1;
    EXPECT_EQ(Sort_Items(GetParam()), Sort_Code::Bad_Item_Size);
    EXPECT_FALSE(Input_Called);
    Item_Bytes = 80;
    // Made again at the new size: the engine takes Item_Bytes from each pointer, and the old items
    // have only 16 behind it.
    In_Items = {Make_Item(2, 0), Make_Item(1, 1)};
    Sort_Memory = 2200;
    EXPECT_EQ(Sort_Items(GetParam()), Sort_Code::No_Memory);
    EXPECT_FALSE(Input_Called);
    EXPECT_FALSE(Output_Called);
}

TEST_P(SortEngine, ZeroItemsEndAtOnce)
{
    Item_Bytes = 16;
    Sort_Memory = Sort_Default_Memory;
    In_Items.clear();
    EXPECT_EQ(Sort_Items(GetParam()), 0);
    // The output callback is still called when there is nothing to return. Its first Sort_End is
    // already true.
    EXPECT_TRUE(Output_Called);
    EXPECT_TRUE(Out_Items.empty());
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
}

TEST_P(SortEngine, EqualKeysComeBackInTheQuicksortsOrder)
{
    Item_Bytes = 16;
    Sort_Memory = Sort_Default_Memory;
    // Three equal keys told apart by tags 1, 2 and 3, so the result shows just which exchanges
    // were made.
    In_Items = {Make_Item(7, 1), Make_Item(7, 2), Make_Item(7, 3)};
    ASSERT_EQ(Sort_Items(GetParam()), 0);
    // The middle item is the pivot; the two ends are swapped.
    ASSERT_EQ(Out_Items.size(), 3u);
    EXPECT_EQ(Out_Items[0], Make_Item(7, 3));
    EXPECT_EQ(Out_Items[1], Make_Item(7, 2));
    EXPECT_EQ(Out_Items[2], Make_Item(7, 1));
}

// Paging must not change what the quicksort does: a run through the work file gives the same
// sequence, ties included, as a run in memory.
TEST_P(SortEngine, PagingLeavesTheSameOrderAsMemory)
{
    Item_Bytes = 24;
    std::mt19937 rng(7);
    In_Items.clear();
    // 50 keys over 6000 items give about 120 ties for each, and the unique tag makes any change in
    // their order visible.
    for (uint32_t t = 0; t < 6000; ++t) In_Items.push_back(Make_Item(rng() % 50, t));
    Sort_Memory = Sort_Default_Memory;
    ASSERT_EQ(Sort_Items(GetParam()), 0);
    // A copy, because the next Sort_Items clears Out_Items.
    auto in_memory = Out_Items;
    Sort_Memory = 6000;   // three slots of a few items each
    ASSERT_EQ(Sort_Items(GetParam()), 0);
    EXPECT_EQ(Out_Items, in_memory);
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
}

TEST_P(SortEngine, AllEqualItemsComeBackWhole)
{
    Item_Bytes = 16;
    // 80000 bytes of items against a budget of 4000, so the ties are also exchanged across pages.
    In_Items.assign(5000, Make_Item(42, 9));
    Sort_Memory = 4000;
    ASSERT_EQ(Sort_Items(GetParam()), 0);
    EXPECT_EQ(Out_Items, In_Items);
}

TEST_P(SortEngine, DistinctKeysThroughTheWorkFileMatchStdSort)
{
    Item_Bytes = 80;
    std::vector<uint32_t> keys(20000);
    // The step between keys is constant and the largest is about 158 million, so none wraps round
    // and all are different. With no ties there is one right order, and std::sort can be compared
    // with it.
    for (uint32_t k = 0; k < keys.size(); ++k) keys[k] = k * 7919u + 13u;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
    In_Items.clear();
    // The tag is the complement of the key, so a key that came back with another item's tail would
    // be noticed.
    for (uint32_t k : keys) In_Items.push_back(Make_Item(k, ~k));
    Sort_Memory = 200000;   // room for 2456 items
    ASSERT_EQ(Sort_Items(GetParam()), 0);
    auto expected = In_Items;
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return Key_Of(a) < Key_Of(b); });
    EXPECT_EQ(Out_Items, expected);
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
}

namespace {
// Both start at the opposite of what is expected, so a callback that never ran fails the test.
bool Work_Before = true, Work_After = false;
// Sends exactly what four pages of 614 items hold, 2456, then one more, and looks for the work
// file on either side of that last item.
void Watch_Work_File()
{
    auto item = Make_Item(0, 0);
    for (uint32_t k = 0; k < 2456; ++k) {
        item[3] = static_cast<uint8_t>(k);
        LSort::Sort_Release(item.data());
    }
    Work_Before = std::filesystem::exists(Host_Path(Sort_Work_File()));
    LSort::Sort_Release(item.data());
    Work_After = std::filesystem::exists(Host_Path(Sort_Work_File()));
}
}  // namespace

TEST_F(Headless, WorkFileIsCreatedByTheFirstReleaseThatDoesNotFit)
{
    // Sort_Run is given 80 directly, but Make_Item and Return_All size their buffers by this
    // variable, so the two must agree.
    Item_Bytes = 80;
    Sort_Memory = 200000;
    Use_Long = true;
    EXPECT_EQ(LSort::Sort_Run(80, Watch_Work_File, Key_Less, Return_All), 0);
    EXPECT_FALSE(Work_Before);
    EXPECT_TRUE(Work_After);
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));

    // Each data directory has its own: two sets of books in one working folder never share it.
    std::filesystem::create_directory("books");
    DataDir = "books\\";
    Work_Before = true;
    Work_After = false;
    EXPECT_EQ(LSort::Sort_Run(80, Watch_Work_File, Key_Less, Return_All), 0);
    EXPECT_TRUE(Work_After);
    EXPECT_EQ(Host_Path(Sort_Work_File()), "books/SOWRK.$$$");
    EXPECT_FALSE(Exists("SOWRK.$$$"));
    EXPECT_FALSE(Exists("books/SOWRK.$$$"));
    // DataDir is global: left set, it would move the work file of the tests that follow.
    DataDir.clear();
}

TEST_F(Headless, ShortVariantStopsAtItsCount)
{
    Item_Bytes = 2;
    Sort_Memory = Sort_Default_Memory;
    // Written out by hand, since Make_Item needs eight bytes and these have two. Such small items
    // reach the count limit without much data: 32768 is refused, and 32767 after pop_back is
    // sorted.
    In_Items.assign(32768, std::vector<uint8_t>{1, 2});
    EXPECT_EQ(Sort_Items(false), Sort_Code::Too_Many);
    EXPECT_FALSE(Output_Called);
    In_Items.pop_back();
    EXPECT_EQ(Sort_Items(false), 0);
    EXPECT_EQ(Out_Items.size(), 32767u);
}

TEST_P(SortEngine, LinkInTheWorkFilesPlaceIsRefused)
{
    Write_Bytes("target", "keep");
    std::filesystem::create_symlink("target", Host_Path(Sort_Work_File()));
    Item_Bytes = 80;
    // 3000 items are more than the 2456 that fit, so the work file is needed. The sort must fail,
    // and neither write through the link nor delete it.
    In_Items.assign(3000, Make_Item(1, 1));
    Sort_Memory = 200000;
    EXPECT_EQ(Sort_Items(GetParam()), Sort_Code::No_Work_File);
    EXPECT_FALSE(Output_Called);
    EXPECT_EQ(Read_Bytes("target"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(Host_Path(Sort_Work_File())));
}

TEST_P(SortEngine, WorkFileThatCannotBeCreatedGivesCode12)
{
    // The items that fit in memory have been accepted by the time the creation fails, yet the sort
    // ends with a code and no output.
    Fault_Set(Fault_Op::Create, 1);
    Item_Bytes = 80;
    In_Items.assign(3000, Make_Item(1, 1));
    Sort_Memory = 200000;
    EXPECT_EQ(Sort_Items(GetParam()), Sort_Code::No_Work_File);
    EXPECT_FALSE(Output_Called);
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
}

// A failed page transfer gives code 10 (write) or 11 (read); the work file still goes.
TEST_P(SortEngine, FailedPageTransferGivesItsCodeAndLeavesNoWorkFile)
{
    struct Case { Fault_Op Op; int Code; };
    for (Case c : {Case{Fault_Op::Write, Sort_Code::Write_Failed}, Case{Fault_Op::Read, Sort_Code::Read_Failed}}) {
        // The third transfer, so the work file already exists and has been used when the failure
        // comes.
        Fault_Set(c.Op, 3);
        Item_Bytes = 80;
        In_Items.clear();
        for (uint32_t k = 0; k < 5000; ++k) In_Items.push_back(Make_Item(5000 - k, k));
        Sort_Memory = 200000;
        // A value that is no engine code, so a run that stopped before the assignment cannot pass.
        int code = -1;
        bool use_long = GetParam();
        RunResult r = ::Run([&] { code = Sort_Items(use_long); });
        EXPECT_TRUE(r.Returned);
        EXPECT_EQ(code, c.Code);
        EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
        Fault_Clear();
    }
}

TEST_F(Headless, CallsOutsideASortDoNothing)
{
    uint8_t item[16] = {1, 2, 3};
    Sort_Release(item);
    LSort::Sort_Release(item);
    EXPECT_FALSE(Sort_Return(item));
    EXPECT_FALSE(LSort::Sort_Return(item));
    // Sort_End is true when no sort is running, so an output loop such as Return_All would end at
    // once.
    EXPECT_TRUE(Sort_End());
    EXPECT_TRUE(LSort::Sort_End());
    EXPECT_EQ(item[0], 1);
}

// A less function that is not an order sends the quicksort's indexes past the items: the sort ends
// with the read failure's code, before any output, instead of reading outside its pages.
TEST_P(SortEngine, LessThatIsNotAnOrderEndsTheSortWithACode)
{
    Item_Bytes = 80;
    In_Items.clear();
    for (uint32_t k = 0; k < 5000; ++k) In_Items.push_back(Make_Item(k % 7, k));
    for (bool answer : {true, false}) {
        // The default budget keeps all 5000 items in memory, while 200000 sends them through the
        // work file. The check on the indexes must hold in both.
        for (long budget : {Sort_Default_Memory, 200000L}) {
            Sort_Memory = budget;
            Use_Long = GetParam();
            Input_Called = Output_Called = false;
            // Always true makes even an item less than itself, so a scan for the pivot never meets
            // a place to stop. Sort_Items is passed over here because it always uses Key_Less.
            auto less = [answer](const void*, const void*) { return answer; };
            int code = Use_Long ? LSort::Sort_Run(Item_Bytes, Release_All, less, Return_All)
                                : Sort_Run(Item_Bytes, Release_All, less, Return_All);
            if (answer) {
                EXPECT_EQ(code, Sort_Code::Read_Failed) << budget;
                EXPECT_FALSE(Output_Called);
            } else {
                EXPECT_EQ(code, 0);   // "never less" is an order: everything ties
            }
            EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
        }
    }
    // The budget is global and would otherwise carry over to other tests.
    Sort_Memory = Sort_Default_Memory;
}
