// The order the sorts leave, ties included, against the engine's quicksort run on a plain array.
// The engine only maps item numbers to bytes in its pages, so whatever it does about memory and
// the work file, its output must be exactly what the same quicksort leaves on an array.
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/files.h"
#include "sort_fixture.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "ui/colors.h"
#include "shell/sort_screens.h"
#include "sort/sort_engine.h"

namespace {
using Less_Fn = std::function<bool(const uint8_t*, const uint8_t*)>;

// Items of `size` bytes laid end to end.
struct ItemsRec {
    int Size = 0;
    std::vector<uint8_t> Bytes;
    long Count() const { return static_cast<long>(Bytes.size()) / Size; }
    uint8_t* At(long k) { return Bytes.data() + k * Size; }
};

// The engine's quicksort: middle pivot, both ends scanned, ties swapped, the smaller part first.
void Reference_Quicksort(ItemsRec& items, const Less_Fn& less)
{
    struct Pair {
        long L, R;
    };
    std::vector<Pair> stack;
    std::vector<uint8_t> pivot(static_cast<size_t>(items.Size));
    if (items.Count() > 0) stack.push_back({0, items.Count() - 1});
    while (!stack.empty()) {
        Pair p = stack.back();
        stack.pop_back();
        long L = p.L, R = p.R;
        do {
            long i = L, j = R, mid = (L + R) >> 1;
            std::memcpy(pivot.data(), items.At(mid), pivot.size());
            do {
                while (less(items.At(i), pivot.data())) ++i;
                while (less(pivot.data(), items.At(j))) --j;
                if (i <= j) {
                    if (i != j) std::swap_ranges(items.At(i), items.At(i) + items.Size, items.At(j));
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - L < R - i) {
                if (i < R) stack.push_back({i, R});
                R = j;
            } else {
                if (L < j) stack.push_back({L, j});
                L = i;
            }
        } while (L < R);
    }
}

// Engine runs over ItemsRec, for either variant.
ItemsRec* Engine_In = nullptr;
ItemsRec Engine_Out;
bool Engine_Long = true;
Less_Fn Engine_Less;

// With by_key the order goes to the engine as a key (the first byte as High, the second as Low,
// so that ties on High are broken by Low), else as the less function given.
int Engine_Sort(ItemsRec& in, bool use_long, const Less_Fn& less, bool by_key = false)
{
    Engine_In = &in;
    Engine_Long = use_long;
    Engine_Less = less;
    Engine_Out = ItemsRec{in.Size, {}};
    auto input = [] {
        for (long k = 0; k < Engine_In->Count(); ++k)
            Engine_Long ? LSort::Sort_Release(Engine_In->At(k)) : Sort_Release(Engine_In->At(k));
    };
    auto compare = [](const void* a, const void* b) {
        return Engine_Less(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b));
    };
    auto output = [] {
        std::vector<uint8_t> item(static_cast<size_t>(Engine_Out.Size));
        while (!(Engine_Long ? LSort::Sort_End() : Sort_End())) {
            if (!(Engine_Long ? LSort::Sort_Return(item.data()) : Sort_Return(item.data()))) break;
            Engine_Out.Bytes.insert(Engine_Out.Bytes.end(), item.begin(), item.end());
        }
    };
    if (by_key) {
        auto key = [](const void* a) {
            const uint8_t* item = static_cast<const uint8_t*>(a);
            return Sort_Key{item[0], item[1]};
        };
        return use_long ? LSort::Sort_Run_By_Key(in.Size, input, key, output) : Sort_Run_By_Key(in.Size, input, key, output);
    }
    return use_long ? LSort::Sort_Run(in.Size, input, compare, output) : Sort_Run(in.Size, input, compare, output);
}

// Items with few distinct keys, so that most comparisons meet ties, and a tag that tells them apart.
ItemsRec Tied_Items(int size, long count, uint32_t keys, uint32_t seed)
{
    ItemsRec items{size, std::vector<uint8_t>(static_cast<size_t>(size * count))};
    std::mt19937 rng(seed);
    for (long k = 0; k < count; ++k) {
        uint8_t* item = items.At(k);
        uint32_t key = rng() % keys;
        item[0] = static_cast<uint8_t>(key >> 8);
        item[1] = static_cast<uint8_t>(key);
        for (int b = 2; b < size; ++b) item[b] = static_cast<uint8_t>((k >> (8 * ((b - 2) % 4))) + b);
    }
    return items;
}

bool Two_Byte_Less(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 2) < 0; }

class SortOrder : public Headless, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Variants, SortOrder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LSort" : "Short"; });
}  // namespace

// Every budget, in memory or through the work file, and the order given as a less function or as
// a key, leave the quicksort's order.
TEST_P(SortOrder, EveryBudgetLeavesTheQuicksortsOrder)
{
    struct Case {
        int Size;
        long Count;
        uint32_t Keys;
        long Budget;
    } cases[] = {
        {80, 30000, 300, Sort_Default_Memory}, {80, 30000, 300, 200000}, {80, 30000, 7, 6000},
        {162, 20000, 2000, Sort_Default_Memory}, {162, 20000, 50, 100000}, {2, 32767, 4, Sort_Default_Memory},
        {102, 32767, 65535, 700000}, {24, 1, 1, 6000}, {24, 2, 1, 6000},
        // One item a page, three in memory: each end's block holds a single item.
        {600, 3000, 5, 6000}, {600, 3000, 1500, 6000},
    };
    for (const Case& c : cases) {
        ItemsRec items = Tied_Items(c.Size, c.Count, c.Keys, static_cast<uint32_t>(c.Count + c.Keys));
        ItemsRec expected = items;
        Reference_Quicksort(expected, Two_Byte_Less);
        Sort_Memory = c.Budget;
        for (bool by_key : {false, true}) {
            ASSERT_EQ(Engine_Sort(items, GetParam(), Two_Byte_Less, by_key), 0) << c.Size << " " << c.Budget;
            EXPECT_TRUE(Engine_Out.Bytes == expected.Bytes) << c.Size << " " << c.Count << " " << c.Budget << " " << by_key;
            EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
        }
    }
    Sort_Memory = Sort_Default_Memory;
}

// A year of a busy business: a million expense records through the file sort at the default
// budget come back exactly as the quicksort orders them, deleted records dropped.
TEST_F(Headless, MillionExpensesComeBackInTheQuicksortsOrder)
{
    Default_Colors();
    Make_Sort_Books();

    constexpr long Count = 1000000;
    ItemsRec kept{Expense_Size, {}};
    std::string file;
    file.reserve(static_cast<size_t>(Count * Expense_Size));
    std::mt19937 rng(19);
    for (long k = 0; k < Count; ++k) {
        ExpenseRec r;
        char date[8];
        std::snprintf(date, sizeof date, "%02u%02u%02u", static_cast<unsigned>(89 + rng() % 11),
                      static_cast<unsigned>(1 + rng() % 12), static_cast<unsigned>(1 + rng() % 28));
        r.Date = date;
        r.PaidTo = rng() % 100 == 0 ? "DELETED RECORD" : "Supplier " + std::to_string(rng() % 5000);
        r.Account = std::to_string(10 + rng() % 90);
        r.CheckNo = std::to_string(k);
        r.Description = "Record " + std::to_string(k);
        uint8_t bytes[Expense_Size];
        Expense_To_Bytes(r, bytes);
        file.append(reinterpret_cast<char*>(bytes), Expense_Size);
        if (r.PaidTo != "DELETED RECORD") kept.Bytes.insert(kept.Bytes.end(), bytes, bytes + Expense_Size);
    }
    Write_Bytes("books/Expenses.Dat", file);
    file.clear();

    ASSERT_TRUE(Run_Headless(Sort_Expense_File).Returned) << Screen_Dump();
    // Stored YYMMDD dates compare as text.
    Reference_Quicksort(kept, [](const uint8_t* a, const uint8_t* b) { return std::memcmp(a + 1, b + 1, 6) < 0; });
    std::string sorted = Read_Bytes("books/Expenses.Dat");
    ASSERT_EQ(sorted.size(), kept.Bytes.size());
    EXPECT_TRUE(std::memcmp(sorted.data(), kept.Bytes.data(), sorted.size()) == 0);
    EXPECT_FALSE(Exists(Host_Path(Sort_Work_File())));
}
