// The record sort engine, written once for both variants.
//
// Items stay in one block of memory as long as they fit; past that they go to the work file a
// memory's worth at a time. The order is the quicksort's (middle pivot, both ends scanned, ties
// swapped). A range that fits in memory is read in whole, put in order there and handed to the
// output straight from memory; a larger one is partitioned through the work file, each end read
// and written half a memory at a time. Ranges are finished from the left, so that what is in order
// is never written back. None of this can change the order: the quicksort of a range depends only
// on the items in it, whichever range is done first and wherever its items are kept.
#include "sort/sort_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sort/stored_date_key.h"

std::string Sort_Work_File() { return DataDir + Sort_Work_Name; }
long Sort_Memory = Sort_Default_Memory;

SortPlanRec Sort_Plan(int item_size, double avail)
{
    SortPlanRec plan;
    double free_bytes = avail - 2.0 * item_size - 2000.0;
    double count = std::trunc(free_bytes / 65534.0 + 1.0);
    if (count < 3) count = 3;
    if (count > Sort_Max_Slots) count = Sort_Max_Slots;
    plan.Page_Count = static_cast<int>(count);
    double blocks = std::trunc(free_bytes / 128.0);
    if (blocks < 0) blocks = 0;
    long page_blocks = static_cast<long>(blocks) / plan.Page_Count;
    if (page_blocks > 511) page_blocks = 511;
    if (page_blocks > 20) page_blocks -= page_blocks % 4;   // pages a whole number of 512-byte sectors
    plan.Page_Blocks = static_cast<int>(page_blocks);
    plan.Page_Bytes = page_blocks * 128;
    plan.Items_Per_Page = item_size > 0 ? plan.Page_Bytes / item_size : 0;
    return plan;
}

namespace {
enum class Phase { Idle, Input, Sorting, Output };

// Memory on page-cache boundaries, so that transfers to and from the work file start on whole pages.
struct Aligned_Free {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Block_Ptr = std::unique_ptr<uint8_t, Aligned_Free>;
constexpr size_t Block_Alignment = 4096;

// Items First .. Last still to be handed out, in the quicksort's order already (Final) or not yet.
struct RangeRec {
    long First, Last;
    bool Final;
};

// The quicksort run on keys alone: each item's key and its place among the items in memory. Each
// comparison the quicksort makes is of two keys, and what it moves with the item it moves with
// the key, so the places come out in the order the items themselves would.
struct Keyed_Item {
    uint64_t High, Low;
    uint64_t Index;
};

// One variant's state.
struct EngineRec {
    const long Max;            // the variant's largest item count
    int Item_Size = 0;
    long Capacity = 0;         // the items memory holds: the plan's pages' worth
    long Half = 0;             // the items of each end's block in a partition through the work file
    Block_Ptr Memory;
    std::unique_ptr<uint8_t[]> Pivot;   // a copy of the partition's pivot item
    long Item_Count = 0;
    long Fill = 0;             // during input: the items in memory, after the Spilled ones
    long Spilled = 0;          // during input: the items written to the work file
    // The ranges to the right of what memory holds for the output, tiling the rest of the items,
    // the leftmost last; kept within a small share of the budget (Pending_Limit).
    std::vector<RangeRec> Pending;
    size_t Pending_Limit = 0;
    long Held_First = 0, Held_End = 0;   // memory holds items Held_First .. Held_End - 1 in order
    // Room for the keys of a key order, after the items it is for (Keyed_Capacity of them); when
    // Held_Keyed is set, the held items are in their order through it, not where they lie.
    Keyed_Item* Keyed_Items = nullptr;
    long Keyed_Capacity = 0;
    const Keyed_Item* Held_Keyed = nullptr;
    std::function<bool()> Advance;       // brings the next range into memory, in order
    long Out_Index = 0;
    bool Work_Open = false;
    int Sort_Error = 0;
    RecFile Work;
    Phase State = Phase::Idle;

    explicit EngineRec(long max) : Max(max) {}
};

EngineRec Short_State{32767};
EngineRec Long_State{2147483647};

uint8_t* Item_At(const EngineRec& e, uint8_t* base, long k) { return base + k * e.Item_Size; }

// Items first .. first + count - 1 of the work file from or to memory; false (the code set) when
// the transfer fails.
bool Work_Write(EngineRec& e, long first, const uint8_t* from, long count)
{
    if (e.Sort_Error) return false;
    if (count <= 0) return true;
    if (!e.Work_Open || !Rec_Try_Write_At(e.Work, static_cast<int64_t>(first) * e.Item_Size, from, count * e.Item_Size)) {
        e.Sort_Error = Sort_Code::Write_Failed;
        return false;
    }
    return true;
}

bool Work_Read(EngineRec& e, long first, uint8_t* to, long count)
{
    if (e.Sort_Error) return false;
    if (count <= 0) return true;
    // Items that were never written have nothing to read.
    if (!e.Work_Open || !Rec_Try_Read_At(e.Work, static_cast<int64_t>(first) * e.Item_Size, to, count * e.Item_Size)) {
        e.Sort_Error = Sort_Code::Read_Failed;
        return false;
    }
    return true;
}

// Exchanges two items of `size` bytes in place, a register's width at a time (no library call per item).
inline void Swap_Items(uint8_t* a, uint8_t* b, long size)
{
    long k = 0;
    for (; k + 16 <= size; k += 16) {
        uint8_t x[16], y[16];
        std::memcpy(x, a + k, 16);
        std::memcpy(y, b + k, 16);
        std::memcpy(a + k, y, 16);
        std::memcpy(b + k, x, 16);
    }
    for (; k + 8 <= size; k += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        std::memcpy(a + k, &y, 8);
        std::memcpy(b + k, &x, 8);
    }
    for (; k < size; ++k) std::swap(a[k], b[k]);
}

// The two ways an order is given, as the quicksort asks them: is an item before the pivot, after it.
struct Less_Order {
    const Sort_Less_Proc& Less;
    const uint8_t* Pivot;
    void Pivot_Set() {}
    bool Before_Pivot(const uint8_t* item) const { return Less(item, Pivot); }
    bool After_Pivot(const uint8_t* item) const { return Less(Pivot, item); }
};

struct Key_Order {
    const Sort_Key_Proc& Key;
    const uint8_t* Pivot;
    Sort_Key Pivot_Key{};
    // Without a branch: keys that tie on High are common, and a branch on them is a guess.
    static bool Below(const Sort_Key& a, const Sort_Key& b)
    {
        return (a.High < b.High) | ((a.High == b.High) & (a.Low < b.Low));
    }
    void Pivot_Set() { Pivot_Key = Key(Pivot); }
    bool Before_Pivot(const uint8_t* item) const { return Below(Key(item), Pivot_Key); }
    bool After_Pivot(const uint8_t* item) const { return Below(Pivot_Key, Key(item)); }
};

// A key of a type known here: its computation is part of the quicksort's loops instead of a call
// per comparison. The order is the same as through Key_Order with the same key.
template <typename Key_Type>
struct Typed_Key_Order {
    const Key_Type& Key;
    const uint8_t* Pivot;
    Sort_Key Pivot_Key{};
    void Pivot_Set() { Pivot_Key = Key(Pivot); }
    bool Before_Pivot(const uint8_t* item) const { return Key_Order::Below(Key(item), Pivot_Key); }
    bool After_Pivot(const uint8_t* item) const { return Key_Order::Below(Pivot_Key, Key(item)); }
};

struct Keyed_Order {
    const uint8_t* Pivot = nullptr;
    Sort_Key Pivot_Key{};
    static Sort_Key Key_Of(const uint8_t* keyed)
    {
        Keyed_Item k;
        std::memcpy(&k, keyed, sizeof k);
        return {k.High, k.Low};
    }
    void Pivot_Set() { Pivot_Key = Key_Of(Pivot); }
    bool Before_Pivot(const uint8_t* keyed) const { return Key_Order::Below(Key_Of(keyed), Pivot_Key); }
    bool After_Pivot(const uint8_t* keyed) const { return Key_Order::Below(Pivot_Key, Key_Of(keyed)); }
};

// The orders given as a key.
template <typename Order>
concept Has_Key = requires(const Order& o, const uint8_t* item) { o.Key(item); };

// The quicksort's two scans a block of items at a time. The scan from the left stops at each
// item not before the pivot, the scan from the right at each item not after it, and each stop of
// the one is exchanged with the matching stop of the other, first with first: so the items of a
// block where either scan would stop are found without a branch per item, and exchanged in pairs
// as the scans would exchange them. This goes on while a block's worth of items is left between
// the two scans; i and j are left where the item-by-item scans carry on.
//
// Span gives the items in memory: Left(k, at, n) the address of item k and how many follow it in
// memory, Right(k, at, n) the same for item k and those before it; either may move memory, but
// only where no stop still waiting to be exchanged lies. Swapped() hears of exchanges.
constexpr int Block_Items = 64;

template <typename Order, typename Span>
bool Partition_Blocks(Order& order, Span& span, long size, long& i, long& j)
{
    uint8_t* left[Block_Items];
    uint8_t* right[Block_Items];
    long left_at[Block_Items], right_at[Block_Items];
    int left_count = 0, left_next = 0, right_count = 0, right_next = 0;
    long front = i, back = j;   // the next items to scan from the left and from the right
    long last_left = -1, last_right = -1;
    for (;;) {
        if (left_next == left_count) {
            if (back - front + 1 < Block_Items) break;
            uint8_t* at = nullptr;
            long n = 0;
            if (!span.Left(front, at, n)) return false;
            n = std::min<long>(n, Block_Items);
            left_count = left_next = 0;
            for (long t = 0; t < n; ++t) {
                uint8_t* item = at + t * size;
                left[left_count] = item;
                left_at[left_count] = front + t;
                left_count += !order.Before_Pivot(item);
            }
            front += n;
        }
        if (right_next == right_count) {
            if (back - front + 1 < Block_Items) break;
            uint8_t* at = nullptr;
            long n = 0;
            if (!span.Right(back, at, n)) return false;
            n = std::min<long>(n, Block_Items);
            right_count = right_next = 0;
            for (long t = 0; t < n; ++t) {
                uint8_t* item = at - t * size;
                right[right_count] = item;
                right_at[right_count] = back - t;
                right_count += !order.After_Pivot(item);
            }
            back -= n;
        }
        const int pairs = std::min(left_count - left_next, right_count - right_next);
        if (pairs == 0) continue;
        for (int k = 0; k < pairs; ++k) Swap_Items(left[left_next + k], right[right_next + k], size);
        left_next += pairs;
        right_next += pairs;
        last_left = left_at[left_next - 1];
        last_right = right_at[right_next - 1];
        span.Swapped();
    }
    if (last_left >= 0) {   // where the scans stand after the last exchange
        i = last_left + 1;
        j = last_right - 1;
    }
    return true;
}

// All the items in memory at base.
struct Memory_Span {
    uint8_t* Base;
    long Size;
    bool Left(long k, uint8_t*& at, long& n) const
    {
        at = Base + k * Size;
        n = Block_Items;
        return true;
    }
    bool Right(long k, uint8_t*& at, long& n) const
    {
        at = Base + k * Size;
        n = Block_Items;
        return true;
    }
    void Swapped() const {}
};

// The ranges a quicksort has still to do. The larger part of each split waits here and the smaller
// goes on at once, so no more than log2 of the count ever wait.
struct Range_Stack {
    struct Pair {
        long L, R;
    };
    Pair Items[64];
    int Top = 0;
};

// After a partition of L .. R that ended with j < i: the larger part kept for later, the smaller one
// left in L .. R to go on with. False (Too_Many) when the stack is full, as only a broken order makes it.
inline bool Split_Range(EngineRec& e, Range_Stack& ranges, long& L, long& R, long i, long j)
{
    const bool right_larger = j - L < R - i;
    const Range_Stack::Pair later = right_larger ? Range_Stack::Pair{i, R} : Range_Stack::Pair{L, j};
    if (later.L < later.R) {
        if (ranges.Top == 64) return e.Sort_Error = Sort_Code::Too_Many, false;
        ranges.Items[ranges.Top++] = later;
    }
    if (right_larger)
        R = j;
    else
        L = i;
    return true;
}

// The quicksort on n items laid end to end at base. Only an order that is not one can send an
// index past the items: that ends the sort as a failed read rather than touching other memory.
template <typename Order>
bool Sort_In_Memory(EngineRec& e, Order& order, uint8_t* base, long n, long size, uint8_t* pivot)
{
    Range_Stack ranges;
    Memory_Span span{base, size};
    if (n > 1) ranges.Items[ranges.Top++] = {0, n - 1};
    while (ranges.Top > 0) {
        const Range_Stack::Pair p = ranges.Items[--ranges.Top];
        long L = p.L, R = p.R;
        do {
            Host_Check_Signals();   // a long sort still ends on a hang-up or termination
            long i = L, j = R;
            std::memcpy(pivot, base + ((L + R) >> 1) * size, static_cast<size_t>(size));
            order.Pivot_Set();
            Partition_Blocks(order, span, size, i, j);
            while (i <= j) {
                uint8_t* ai = base + i * size;
                while (order.Before_Pivot(ai)) {
                    if (++i > R) return e.Sort_Error = Sort_Code::Read_Failed, false;
                    ai += size;
                }
                uint8_t* aj = base + j * size;
                while (order.After_Pivot(aj)) {
                    if (--j < L) return e.Sort_Error = Sort_Code::Read_Failed, false;
                    aj -= size;
                }
                if (i <= j) {
                    if (i != j) Swap_Items(ai, aj, size);
                    ++i;
                    --j;
                }
            }
            if (!Split_Range(e, ranges, L, R, i, j)) return false;
        } while (L < R);
    }
    return true;
}

// One end's block in a partition through the work file: items First .. End - 1, at Base.
struct BlockRec {
    long First = 0, End = 0;
    uint8_t* Base = nullptr;
    bool Dirty = false;
    bool Holds(long k) const { return k >= First && k < End; }
};

// A partition of items L .. R through the work file: the front scan's block and the back scan's.
// The two blocks never overlap, so each item is in memory at most once.
struct PartitionRec {
    EngineRec& E;
    long L, R;
    BlockRec Front, Back;
    unsigned Moves = 0;   // counts block moves: an address taken before a move may be stale

    bool Flush(BlockRec& b)
    {
        if (!b.Dirty) return true;
        b.Dirty = false;
        return Work_Write(E, b.First, b.Base, b.End - b.First);
    }

    bool Load(BlockRec& b, long first, long end)
    {
        Host_Check_Signals();
        if (!Flush(b)) return false;
        b.First = first;
        b.End = end;
        ++Moves;
        return Work_Read(E, first, b.Base, end - first);
    }

    // The block scans' view (see Partition_Blocks): the front block moves on to start at k, the
    // back block to end at k, when k is in neither.
    bool Left(long k, uint8_t*& at, long& n)
    {
        BlockRec* block = nullptr;
        if (!(at = For_Front(k, block))) return false;
        n = block->End - k;
        return true;
    }
    bool Right(long k, uint8_t*& at, long& n)
    {
        BlockRec* block = nullptr;
        if (!(at = For_Back(k, block))) return false;
        n = k - block->First + 1;
        return true;
    }
    void Swapped()
    {
        Front.Dirty = true;
        Back.Dirty = true;
    }

    // Item k for the front scan, whose block moves on to start at k when k is in neither block.
    // Sets block to the block holding it; nullptr after an error.
    uint8_t* For_Front(long k, BlockRec*& block)
    {
        if (!Front.Holds(k) && !Back.Holds(k)) {
            if (k > R) {
                E.Sort_Error = Sort_Code::Read_Failed;
                return nullptr;
            }
            long end = std::min(k + E.Half, R + 1);
            if (Back.First > k) end = std::min(end, Back.First);
            if (!Load(Front, k, end)) return nullptr;
        }
        block = Front.Holds(k) ? &Front : &Back;
        return Item_At(E, block->Base, k - block->First);
    }

    // The same for the back scan, whose block moves on to end at k.
    uint8_t* For_Back(long k, BlockRec*& block)
    {
        if (!Front.Holds(k) && !Back.Holds(k)) {
            if (k < L) {
                E.Sort_Error = Sort_Code::Read_Failed;
                return nullptr;
            }
            long first = std::max(k + 1 - E.Half, L);
            if (Front.End <= k) first = std::max(first, Front.End);
            if (!Load(Back, first, k + 1)) return nullptr;
        }
        block = Back.Holds(k) ? &Back : &Front;
        return Item_At(E, block->Base, k - block->First);
    }
};

// Partitions items L .. R (more than memory holds) through the work file as the quicksort does,
// leaving its two indexes in i and j.
template <typename Order>
bool Partition_On_Disk(EngineRec& e, Order& order, long L, long R, long& i_out, long& j_out)
{
    const long size = e.Item_Size;
    if (!Work_Read(e, (L + R) >> 1, e.Pivot.get(), 1)) return false;
    order.Pivot_Set();
    PartitionRec p{e, L, R, {}, {}};
    p.Front.Base = e.Memory.get();
    p.Back.Base = Item_At(e, e.Memory.get(), e.Half);
    long i = L, j = R;
    if (!Partition_Blocks(order, p, size, i, j)) return false;
    BlockRec *bi = nullptr, *bj = nullptr;
    while (i <= j) {
        uint8_t* ai = p.For_Front(i, bi);
        if (!ai) return false;
        long i_end = bi->End;
        while (order.Before_Pivot(ai)) {
            if (++i < i_end) {
                ai += size;
            } else {
                if (!(ai = p.For_Front(i, bi))) return false;
                i_end = bi->End;
            }
        }
        unsigned moves = p.Moves;
        uint8_t* aj = p.For_Back(j, bj);
        if (!aj) return false;
        long j_first = bj->First;
        while (order.After_Pivot(aj)) {
            if (--j >= j_first) {
                aj -= size;
            } else {
                if (!(aj = p.For_Back(j, bj))) return false;
                j_first = bj->First;
            }
        }
        if (i <= j) {
            if (i != j) {
                if (p.Moves != moves && !(ai = p.For_Front(i, bi))) return false;
                Swap_Items(ai, aj, size);
                bi->Dirty = true;
                bj->Dirty = true;
            }
            ++i;
            --j;
        }
    }
    if (!p.Flush(p.Front) || !p.Flush(p.Back)) return false;
    i_out = i;
    j_out = j;
    return true;
}

// Items first .. last put in the quicksort's order in place in the work file, the smaller part
// first as the quicksort goes, so that it needs no more room to remember ranges than log2 of the
// count.
template <typename Order>
bool Sort_On_Disk(EngineRec& e, Order& order, long first, long last)
{
    Range_Stack ranges;
    ranges.Items[ranges.Top++] = {first, last};
    while (ranges.Top > 0) {
        const Range_Stack::Pair p = ranges.Items[--ranges.Top];
        long L = p.L, R = p.R;
        do {
            const long n = R - L + 1;
            if (n <= e.Capacity) {
                if (!Work_Read(e, L, e.Memory.get(), n) || !Sort_In_Memory(e, order, e.Memory.get(), n, e.Item_Size, e.Pivot.get()) ||
                    !Work_Write(e, L, e.Memory.get(), n))
                    return false;
                break;
            }
            long i = 0, j = 0;
            if (!Partition_On_Disk(e, order, L, R, i, j)) return false;
            if (!Split_Range(e, ranges, L, R, i, j)) return false;
        } while (L < R);
    }
    return true;
}

// The n items in memory put in the quicksort's order for the output: through their keys when
// the order is a key and there is room beside them, else moving the items themselves.
template <typename Order>
bool Sort_Held(EngineRec& e, Order& order, long n)
{
    e.Held_Keyed = nullptr;
    if constexpr (Has_Key<Order>) {
        if (n <= e.Keyed_Capacity && n > 1) {
            Keyed_Item* keyed = e.Keyed_Items;
            for (long k = 0; k < n; ++k) {
                const Sort_Key key = order.Key(Item_At(e, e.Memory.get(), k));
                keyed[k] = {key.High, key.Low, static_cast<uint64_t>(k)};
            }
            Keyed_Item pivot{};
            Keyed_Order by_key;
            by_key.Pivot = reinterpret_cast<const uint8_t*>(&pivot);
            if (!Sort_In_Memory(e, by_key, reinterpret_cast<uint8_t*>(keyed), n, sizeof(Keyed_Item),
                                reinterpret_cast<uint8_t*>(&pivot)))
                return false;
            e.Held_Keyed = keyed;
            return true;
        }
    }
    return Sort_In_Memory(e, order, e.Memory.get(), n, e.Item_Size, e.Pivot.get());
}

// Brings the leftmost range still to be handed out into memory, in the quicksort's order:
// partitioning through the work file until the range on the left fits in memory.
template <typename Order>
bool Hold_Next(EngineRec& e, Order& order)
{
    while (!e.Pending.empty()) {
        const RangeRec r = e.Pending.back();
        e.Pending.pop_back();
        const long n = r.Last - r.First + 1;
        if (r.Final || n <= e.Capacity) {
            const long take = std::min(n, e.Capacity);
            if (!Work_Read(e, r.First, e.Memory.get(), take)) return false;
            if (take < n) e.Pending.push_back({r.First + take, r.Last, true});
            e.Held_Keyed = nullptr;
            if (!r.Final && !Sort_Held(e, order, take)) return false;
            e.Held_First = r.First;
            e.Held_End = r.First + take;
            return true;
        }
        // Partitions that keep splitting off small right parts would pile up ranges; past the
        // limit the range is sorted in place on the disk first and handed out as it stands.
        if (e.Pending.size() + 3 > e.Pending_Limit) {
            if (!Sort_On_Disk(e, order, r.First, r.Last)) return false;
            e.Pending.push_back({r.First, r.Last, true});
            continue;
        }
        long i = 0, j = 0;
        if (!Partition_On_Disk(e, order, r.First, r.Last, i, j)) return false;
        if (i <= r.Last) e.Pending.push_back({i, r.Last, false});
        if (j + 1 <= i - 1) e.Pending.push_back({j + 1, i - 1, true});   // items equal to the pivot, in place
        if (r.First <= j) e.Pending.push_back({r.First, j, false});
    }
    e.Sort_Error = Sort_Code::Read_Failed;   // no range left while items are still to come
    return false;
}

// After input: the items in order in memory, or the work file's first range brought in.
template <typename Order>
bool Start_Output(EngineRec& e, Order& order)
{
    e.Out_Index = 0;
    if (!e.Work_Open) {
        e.Held_First = 0;
        e.Held_End = e.Item_Count;
        return Sort_Held(e, order, e.Item_Count);
    }
    if (!Work_Write(e, e.Spilled, e.Memory.get(), e.Fill)) return false;
    e.Pending.push_back({0, e.Item_Count - 1, false});
    return Hold_Next(e, order);
}

void Release(EngineRec& e, const void* item)
{
    if (e.State != Phase::Input || e.Sort_Error) return;
    Host_Check_Signals();
    if (e.Item_Count == e.Max) {
        e.Sort_Error = Sort_Code::Too_Many;
        return;
    }
    if (e.Fill == e.Capacity) {
        if (!e.Work_Open) {
            // A link put in the work file's place is refused rather than written through. The
            // file goes when the sort ends, so its name is not worth a wait for the disk.
            if (Rec_Try_Create(e.Work, Sort_Work_File(), 128, Link_Rule::Refuse, Name_Sync::Scratch) != 0) {
                e.Sort_Error = Sort_Code::No_Work_File;
                return;
            }
            e.Work_Open = true;
        }
        if (!Work_Write(e, e.Spilled, e.Memory.get(), e.Fill)) return;
        e.Spilled += e.Fill;
        e.Fill = 0;
    }
    std::memcpy(Item_At(e, e.Memory.get(), e.Fill), item, static_cast<size_t>(e.Item_Size));
    ++e.Fill;
    ++e.Item_Count;
}

bool Return(EngineRec& e, void* item)
{
    if (e.State != Phase::Output || e.Sort_Error || e.Out_Index >= e.Item_Count) return false;
    Host_Check_Signals();
    if (e.Out_Index >= e.Held_End && !e.Advance()) return false;
    if (e.Out_Index < e.Held_First || e.Out_Index >= e.Held_End) {   // the ranges must follow on
        e.Sort_Error = Sort_Code::Read_Failed;
        return false;
    }
    long at = e.Out_Index - e.Held_First;
    if (e.Held_Keyed) at = static_cast<long>(e.Held_Keyed[at].Index);
    std::memcpy(item, Item_At(e, e.Memory.get(), at), static_cast<size_t>(e.Item_Size));
    ++e.Out_Index;
    return true;
}

bool At_End(const EngineRec& e)
{
    if (e.State != Phase::Output) return true;
    return e.Out_Index >= e.Item_Count || e.Sort_Error != 0;
}

// Runs on every way out of a sort, an ended program included: the work file goes, memory is given back.
struct Cleanup_Guard {
    EngineRec& e;
    ~Cleanup_Guard()
    {
        if (e.Work_Open) {
            Rec_Close(e.Work);
            Delete_File(Sort_Work_File());
            e.Work_Open = false;
        }
        e.Advance = nullptr;
        e.Keyed_Items = nullptr;
        e.Held_Keyed = nullptr;
        e.Memory.reset();
        e.Pivot.reset();
        std::vector<RangeRec>().swap(e.Pending);
        e.State = Phase::Idle;
    }
};

Block_Ptr New_Block(long bytes)
{
    void* p = nullptr;
    size_t whole = (static_cast<size_t>(bytes) + Block_Alignment - 1) / Block_Alignment * Block_Alignment;
    if (posix_memalign(&p, Block_Alignment, whole == 0 ? Block_Alignment : whole) != 0) throw std::bad_alloc();
    return Block_Ptr(static_cast<uint8_t*>(p));
}

// The whole sort, in the order given.
template <typename Order>
int Run(EngineRec& e, int item_size, Sort_Input_Proc input, Order order, Sort_Output_Proc output)
{
    if (e.State != Phase::Idle) return Sort_Code::No_Memory;   // its memory is held by the sort running
    if (item_size < 2) return Sort_Code::Bad_Item_Size;
    SortPlanRec plan = Sort_Plan(item_size, static_cast<double>(Sort_Memory));
    if (plan.Items_Per_Page <= 0) return Sort_Code::No_Memory;

    Cleanup_Guard guard{e};
    e.Item_Size = item_size;
    e.Capacity = plan.Page_Count * plan.Items_Per_Page;
    e.Half = std::max(1L, e.Capacity / 2);
    e.Pending_Limit = std::max<size_t>(4, static_cast<size_t>(plan.Page_Count * plan.Page_Bytes) / 64 / sizeof(RangeRec));
    try {
        e.Pivot.reset(new uint8_t[static_cast<size_t>(item_size)]);
        e.Memory = New_Block(e.Capacity * item_size);
        e.Pending.reserve(e.Pending_Limit);
    } catch (const std::bad_alloc&) {
        return Sort_Code::No_Memory;
    }
    // The keys go after as many items as leave room for theirs, on an 8-byte boundary.
    e.Keyed_Capacity = (e.Capacity * item_size - 8) / (item_size + static_cast<long>(sizeof(Keyed_Item)));
    if (e.Keyed_Capacity < 0) e.Keyed_Capacity = 0;
    e.Keyed_Items = reinterpret_cast<Keyed_Item*>(e.Memory.get() + (e.Keyed_Capacity * item_size + 7) / 8 * 8);
    e.Held_Keyed = nullptr;
    e.Sort_Error = 0;
    e.Work_Open = false;
    e.Item_Count = e.Fill = e.Spilled = 0;
    e.Held_First = e.Held_End = e.Out_Index = 0;
    order.Pivot = e.Pivot.get();

    e.State = Phase::Input;
    if (input) input();
    if (e.Sort_Error == 0) {
        e.State = Phase::Sorting;
        e.Advance = [&e, &order] { return Hold_Next(e, order); };
        if (Start_Output(e, order)) {
            e.State = Phase::Output;
            if (output) output();
        }
    }
    return e.Sort_Error;
}
}  // namespace

int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run(Short_State, item_size, std::move(input), Less_Order{less, nullptr}, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output)
{
    return Run(Short_State, item_size, std::move(input), Key_Order{key, nullptr}, std::move(output));
}
void Sort_Release(const void* item) { Release(Short_State, item); }
bool Sort_Return(void* item) { return Return(Short_State, item); }
bool Sort_End() { return At_End(Short_State); }

namespace LSort {
int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run(Long_State, item_size, std::move(input), Less_Order{less, nullptr}, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output)
{
    return Run(Long_State, item_size, std::move(input), Key_Order{key, nullptr}, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, const Stored_Date_Key& key, Sort_Output_Proc output)
{
    return Run(Long_State, item_size, std::move(input), Typed_Key_Order<Stored_Date_Key>{key, nullptr}, std::move(output));
}
void Sort_Release(const void* item) { Release(Long_State, item); }
bool Sort_Return(void* item) { return Return(Long_State, item); }
bool Sort_End() { return At_End(Long_State); }
}  // namespace LSort
