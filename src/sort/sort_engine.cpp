// The paging record sort engine, written once for both variants.
//
// The quicksort reaches its items through cursors: a cursor keeps the address of its item and the
// range of items of the page it is in, so stepping within a page is pointer arithmetic, and only a
// step into another page looks the page up (a table from page to slot) and, when it is not in
// memory, brings it in. The slot given up is the one used longest ago that the other cursor does
// not hold. None of this can change the order: the quicksort makes the same comparisons and swaps
// on the same items whatever memory holds them.
#include "sort/sort_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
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

// Slot memory on page-cache boundaries, so that whole pages move between memory and the work file
// without straddling.
struct Aligned_Free {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Slot_Ptr = std::unique_ptr<uint8_t, Aligned_Free>;
constexpr size_t Slot_Alignment = 4096;

// Where one of the quicksort's indexes is: the items First .. Last of its page lie in slot Slot
// from Base on. An empty range (First > Last) means "not known": the next access looks it up.
template <typename Int>
struct CursorRec {
    Int First = 1, Last = 0;
    int Slot = -1;
    uint8_t* Base = nullptr;
};

// One variant's state. Int is the width of its item counters, Page_Int of its page numbers.
template <typename Int, typename Page_Int, int32_t Max_Items, int Stack_Pairs>
struct EngineRec {
    using Item_Int = Int;
    using Page_Type = Page_Int;
    using Cursor = CursorRec<Int>;
    static constexpr int32_t Max = Max_Items;
    static constexpr int Stack = Stack_Pairs;

    int Item_Size = 0;
    int Page_Count = 0;
    long Page_Bytes = 0;
    Int Items_Per_Page = 0;
    Page_Int Slot_Page[Sort_Max_Slots] = {};
    bool Slot_Dirty[Sort_Max_Slots] = {};
    uint64_t Slot_Used[Sort_Max_Slots] = {};   // when the slot was last brought to use
    uint64_t Use_Tick = 0;
    Slot_Ptr Slot_Memory[Sort_Max_Slots];
    std::vector<int8_t> Page_Slot;             // the slot holding each page, or -1
    std::unique_ptr<uint8_t[]> Pivot;          // a copy of the partition's pivot item
    Int Item_Count = 0;
    Int Fill_Page = 0, Fill_Index = 0;
    Int Out_Index = 0;
    bool Work_Open = false;
    int Sort_Error = 0;
    RecFile Work;
    Phase State = Phase::Idle;
    Cursor Cur_I, Cur_J, Cur_Out;              // the quicksort's two ends and the output's place
};

// The 16-bit variant keeps 16-bit page numbers; LSort's are as wide as its item numbers, since a
// file of more than 32767 pages would otherwise wrap them and mix pages up.
using Short_Engine = EngineRec<int16_t, int16_t, 32767, 20>;
using Long_Engine = EngineRec<int32_t, int32_t, 2147483647, 32>;
Short_Engine Short_State;
Long_Engine Long_State;

template <typename E>
void Page_Write(E& e, int s, long page)
{
    if (e.Sort_Error) return;
    if (!e.Work_Open) {
        e.Sort_Error = Sort_Code::Write_Failed;
        return;
    }
    if (!Rec_Try_Write_At(e.Work, static_cast<int64_t>(page) * e.Page_Bytes, e.Slot_Memory[s].get(), e.Page_Bytes))
        e.Sort_Error = Sort_Code::Write_Failed;
}

template <typename E>
void Page_Read(E& e, int s, long page)
{
    if (e.Sort_Error) return;
    if (!e.Work_Open) {   // a page that was never written has nothing to read
        e.Sort_Error = Sort_Code::Read_Failed;
        return;
    }
    if (!Rec_Try_Read_At(e.Work, static_cast<int64_t>(page) * e.Page_Bytes, e.Slot_Memory[s].get(), e.Page_Bytes))
        e.Sort_Error = Sort_Code::Read_Failed;
}

// Brings a page into a slot, giving up the least recently used slot other than keep; -1 after an
// error. Cursors into the slot given up forget where they were.
template <typename E>
int Bring_Page(E& e, long page, int keep)
{
    int s = e.Page_Slot[static_cast<size_t>(page)];
    if (s < 0) {
        s = -1;
        for (int t = 0; t < e.Page_Count; ++t)
            if (t != keep && (s < 0 || e.Slot_Used[t] < e.Slot_Used[s])) s = t;
        if (e.Slot_Dirty[s]) Page_Write(e, s, e.Slot_Page[s]);
        Page_Read(e, s, page);
        if (e.Sort_Error) return -1;
        e.Page_Slot[static_cast<size_t>(e.Slot_Page[s])] = -1;
        e.Page_Slot[static_cast<size_t>(page)] = static_cast<int8_t>(s);
        e.Slot_Page[s] = static_cast<typename E::Page_Type>(page);
        e.Slot_Dirty[s] = false;
        for (typename E::Cursor* c : {&e.Cur_I, &e.Cur_J, &e.Cur_Out})
            if (c->Slot == s) *c = typename E::Cursor{};
    }
    e.Slot_Used[s] = ++e.Use_Tick;
    return s;
}

// The address of item k, whose page the cursor is pointed at first if it is elsewhere; the slot
// keep stays in memory. nullptr after an error.
template <typename E>
inline uint8_t* Locate(E& e, typename E::Cursor& c, typename E::Item_Int k, int keep)
{
    using Int = typename E::Item_Int;
    if (k >= c.First && k <= c.Last) return c.Base + static_cast<long>(k - c.First) * e.Item_Size;
    // Only a less function that is not an order can send an index past the items; that ends the
    // sort as a failed read rather than touching memory outside the pages.
    if (k < 0 || k >= e.Item_Count) {
        e.Sort_Error = Sort_Code::Read_Failed;
        return nullptr;
    }
    long page = static_cast<long>(k / e.Items_Per_Page);
    int s = Bring_Page(e, page, keep);
    if (s < 0) return nullptr;
    long first = page * e.Items_Per_Page;
    c.First = static_cast<Int>(first);
    c.Last = static_cast<Int>(std::min<long>(first + e.Items_Per_Page - 1, std::numeric_limits<Int>::max()));
    c.Slot = s;
    c.Base = e.Slot_Memory[s].get();
    return c.Base + static_cast<long>(k - c.First) * e.Item_Size;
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
    static bool Below(const Sort_Key& a, const Sort_Key& b) { return a.High < b.High || (a.High == b.High && a.Low < b.Low); }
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

template <typename E, typename Order>
void Quicksort(E& e, Order order)
{
    using Int = typename E::Item_Int;
    using Unsigned = std::make_unsigned_t<Int>;
    struct Pair {
        Int L, R;
    };
    Pair stack[E::Stack];
    int top = 0;
    const long size = e.Item_Size;
    uint8_t* const pivot = e.Pivot.get();
    typename E::Cursor& ci = e.Cur_I;
    typename E::Cursor& cj = e.Cur_J;
    if (e.Item_Count > 0) stack[top++] = {0, static_cast<Int>(e.Item_Count - 1)};
    while (top > 0) {
        Pair p = stack[--top];
        Int L = p.L, R = p.R;
        do {
            Host_Check_Signals();   // a long sort still ends on a hang-up or termination
            Int i = L, j = R;
            Int mid = static_cast<Int>(static_cast<Unsigned>(static_cast<Unsigned>(L) + static_cast<Unsigned>(R)) >> 1);
            // The pivot is fetched through i's cursor: i starts in its own page anyway.
            uint8_t* at = Locate(e, ci, mid, cj.Slot);
            if (!at) return;
            std::memcpy(pivot, at, static_cast<size_t>(size));
            order.Pivot_Set();
            do {
                uint8_t* ai = Locate(e, ci, i, cj.Slot);
                if (!ai) return;
                while (order.Before_Pivot(ai)) {
                    ++i;
                    if (i <= ci.Last) ai += size;
                    else if (!(ai = Locate(e, ci, i, cj.Slot))) return;
                }
                uint8_t* aj = Locate(e, cj, j, ci.Slot);
                if (!aj) return;
                while (order.After_Pivot(aj)) {
                    --j;
                    if (j >= cj.First) aj -= size;
                    else if (!(aj = Locate(e, cj, j, ci.Slot))) return;
                }
                if (i <= j) {
                    if (i != j) {
                        Swap_Items(ai, aj, size);
                        e.Slot_Dirty[ci.Slot] = true;
                        e.Slot_Dirty[cj.Slot] = true;
                    }
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - L < R - i) {
                if (i < R) {
                    if (top >= E::Stack) {   // beyond log2 of the count: cannot happen
                        e.Sort_Error = Sort_Code::Too_Many;
                        return;
                    }
                    stack[top++] = {i, R};
                }
                R = j;
            } else {
                if (L < j) {
                    if (top >= E::Stack) {
                        e.Sort_Error = Sort_Code::Too_Many;
                        return;
                    }
                    stack[top++] = {L, j};
                }
                L = i;
            }
        } while (L < R);
    }
}

template <typename E>
void Release(E& e, const void* item)
{
    if (e.State != Phase::Input || e.Sort_Error) return;
    Host_Check_Signals();
    if (e.Item_Count == E::Max) {
        e.Sort_Error = Sort_Code::Too_Many;
        return;
    }
    const int last = e.Page_Count - 1;
    if (e.Fill_Index == 0 && e.Fill_Page >= e.Page_Count) {
        if (e.Fill_Page == e.Page_Count) {
            // A link put in the work file's place is refused rather than written through. The
            // file goes when the sort ends, so its name is not worth a wait for the disk.
            if (Rec_Try_Create(e.Work, Sort_Work_File(), 128, Link_Rule::Refuse, Name_Sync::Scratch) != 0) {
                e.Sort_Error = Sort_Code::No_Work_File;
                return;
            }
            e.Work_Open = true;
            // Reserves the places of the pages that stay in memory; they are written again when evicted.
            for (int s = 0; s < last; ++s) Page_Write(e, s, e.Slot_Page[s]);
        }
        Page_Write(e, last, e.Slot_Page[last]);
        if (e.Sort_Error) return;
        ++e.Slot_Page[last];
    }
    int s = e.Fill_Page < e.Page_Count ? static_cast<int>(e.Fill_Page) : last;
    std::memcpy(e.Slot_Memory[s].get() + static_cast<long>(e.Fill_Index) * e.Item_Size, item,
                static_cast<size_t>(e.Item_Size));
    ++e.Item_Count;
    if (++e.Fill_Index == e.Items_Per_Page) {
        e.Fill_Index = 0;
        ++e.Fill_Page;
    }
}

template <typename E>
bool Return(E& e, void* item)
{
    if (e.State != Phase::Output || e.Sort_Error || e.Out_Index >= e.Item_Count) return false;
    Host_Check_Signals();
    const uint8_t* at = Locate(e, e.Cur_Out, e.Out_Index, -1);
    if (!at) return false;
    std::memcpy(item, at, static_cast<size_t>(e.Item_Size));
    ++e.Out_Index;
    return true;
}

template <typename E>
bool At_End(const E& e)
{
    if (e.State != Phase::Output) return true;
    return e.Out_Index >= e.Item_Count || e.Sort_Error != 0;
}

// Runs on every way out of a sort, an ended program included: the work file goes, memory is given back.
template <typename E>
struct Cleanup_Guard {
    E& e;
    ~Cleanup_Guard()
    {
        if (e.Work_Open) {
            Rec_Close(e.Work);
            Delete_File(Sort_Work_File());
            e.Work_Open = false;
        }
        for (int s = Sort_Max_Slots - 1; s >= 0; --s) e.Slot_Memory[s].reset();
        e.Pivot.reset();
        std::vector<int8_t>().swap(e.Page_Slot);
        e.State = Phase::Idle;
    }
};

Slot_Ptr New_Slot(long bytes)
{
    void* p = nullptr;
    if (posix_memalign(&p, Slot_Alignment, static_cast<size_t>(bytes)) != 0) throw std::bad_alloc();
    std::memset(p, 0, static_cast<size_t>(bytes));
    return Slot_Ptr(static_cast<uint8_t*>(p));
}

// After input: every slot counts as changed, and the page table says where each page is.
template <typename E>
void Prepare_Paging(E& e)
{
    long pages = static_cast<long>(e.Fill_Page) + (e.Fill_Index > 0 ? 1 : 0);
    if (pages < e.Page_Count) pages = e.Page_Count;
    e.Page_Slot.assign(static_cast<size_t>(pages), -1);
    for (int s = 0; s < e.Page_Count; ++s) {
        e.Slot_Dirty[s] = true;
        e.Slot_Used[s] = 0;
        e.Page_Slot[static_cast<size_t>(e.Slot_Page[s])] = static_cast<int8_t>(s);
    }
    e.Use_Tick = 0;
    e.Cur_I = e.Cur_J = e.Cur_Out = typename E::Cursor{};
}

// The whole sort; sort_items(e) runs the quicksort in the order asked for.
template <typename E, typename Sorter>
int Run(E& e, int item_size, Sort_Input_Proc input, Sorter sort_items, Sort_Output_Proc output)
{
    if (e.State != Phase::Idle) return Sort_Code::No_Memory;   // its memory is held by the sort running
    if (item_size < 2) return Sort_Code::Bad_Item_Size;
    SortPlanRec plan = Sort_Plan(item_size, static_cast<double>(Sort_Memory));
    if (plan.Items_Per_Page <= 0) return Sort_Code::No_Memory;

    Cleanup_Guard<E> guard{e};
    e.Item_Size = item_size;
    e.Page_Count = plan.Page_Count;
    e.Page_Bytes = plan.Page_Bytes;
    e.Items_Per_Page = static_cast<typename E::Item_Int>(plan.Items_Per_Page);
    try {
        e.Pivot.reset(new uint8_t[static_cast<size_t>(item_size)]);
        for (int s = 0; s < e.Page_Count; ++s) e.Slot_Memory[s] = New_Slot(e.Page_Bytes);
    } catch (const std::bad_alloc&) {
        return Sort_Code::No_Memory;
    }
    e.Sort_Error = 0;
    e.Work_Open = false;
    e.Item_Count = 0;
    e.Fill_Page = 0;
    e.Fill_Index = 0;
    e.Out_Index = 0;
    for (int s = 0; s < e.Page_Count; ++s) {
        e.Slot_Page[s] = static_cast<typename E::Page_Type>(s);
        e.Slot_Dirty[s] = false;
    }

    e.State = Phase::Input;
    if (input) input();
    if (e.Sort_Error == 0) {
        e.State = Phase::Sorting;
        try {
            Prepare_Paging(e);
        } catch (const std::bad_alloc&) {
            return Sort_Code::No_Memory;
        }
        sort_items(e);
        e.Out_Index = 0;
        if (e.Sort_Error == 0) {
            e.State = Phase::Output;
            if (output) output();
        }
    }
    return e.Sort_Error;
}
}  // namespace

namespace {
// The quicksort of each way an order is given; the order's procedure lives as long as the run.
template <typename E>
int Run_Less(E& e, int item_size, Sort_Input_Proc input, const Sort_Less_Proc& less, Sort_Output_Proc output)
{
    return Run(e, item_size, std::move(input), [&less](E& s) { Quicksort(s, Less_Order{less, s.Pivot.get()}); },
               std::move(output));
}
template <typename E>
int Run_Key(E& e, int item_size, Sort_Input_Proc input, const Sort_Key_Proc& key, Sort_Output_Proc output)
{
    return Run(e, item_size, std::move(input), [&key](E& s) { Quicksort(s, Key_Order{key, s.Pivot.get()}); },
               std::move(output));
}
}  // namespace

int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run_Less(Short_State, item_size, std::move(input), less, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output)
{
    return Run_Key(Short_State, item_size, std::move(input), key, std::move(output));
}
void Sort_Release(const void* item) { Release(Short_State, item); }
bool Sort_Return(void* item) { return Return(Short_State, item); }
bool Sort_End() { return At_End(Short_State); }

namespace LSort {
int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run_Less(Long_State, item_size, std::move(input), less, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output)
{
    return Run_Key(Long_State, item_size, std::move(input), key, std::move(output));
}
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, const Stored_Date_Key& key, Sort_Output_Proc output)
{
    return Run(Long_State, item_size, std::move(input),
               [&key](Long_Engine& s) { Quicksort(s, Typed_Key_Order<Stored_Date_Key>{key, s.Pivot.get()}); },
               std::move(output));
}
void Sort_Release(const void* item) { Release(Long_State, item); }
bool Sort_Return(void* item) { return Return(Long_State, item); }
bool Sort_End() { return At_End(Long_State); }
}  // namespace LSort
