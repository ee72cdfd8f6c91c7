// The paging record sort engine, written once for both variants.
#include "sort/sort_engine.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/files.h"

const char* const Sort_Work_File = "SOWRK.$$$";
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

// One variant's state. Int is the width of its item counters, Page_Int of its page numbers.
template <typename Int, typename Page_Int, int32_t Max_Items, int Stack_Pairs>
struct EngineRec {
    using Item_Int = Int;
    using Page_Type = Page_Int;
    static constexpr int32_t Max = Max_Items;
    static constexpr int Stack = Stack_Pairs;

    int Item_Size = 0;
    int Page_Count = 0;
    Int Page_Blocks = 0;
    long Page_Bytes = 0;
    Int Items_Per_Page = 0;
    Page_Int Slot_Page[Sort_Max_Slots] = {};
    bool Slot_Dirty[Sort_Max_Slots] = {};
    std::unique_ptr<uint8_t[]> Slot_Memory[Sort_Max_Slots];
    std::unique_ptr<uint8_t[]> Pivot, Swap_Buffer;
    Int Item_Count = 0;
    Int Fill_Page = 0, Fill_Index = 0;
    Int Out_Index = 0;
    bool Work_Open = false;
    int Sort_Error = 0;
    RecFile Work;
    Sort_Less_Proc Less = nullptr;
    Phase State = Phase::Idle;
};

// The 16-bit variant keeps 16-bit page numbers; LSort's are as wide as its item numbers, since a
// file of more than 32767 pages would otherwise wrap them and mix pages up.
using Short_Engine = EngineRec<int16_t, int16_t, 32767, 20>;
using Long_Engine = EngineRec<int32_t, int32_t, 2147483647, 32>;
Short_Engine Short_State;
Long_Engine Long_State;

template <typename E>
typename E::Item_Int Page_Of(const E& e, typename E::Item_Int k)
{
    return static_cast<typename E::Item_Int>(k / e.Items_Per_Page);
}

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

// Brings the page of item a into a slot without evicting the pages of items b and c.
template <typename E>
void Ensure(E& e, typename E::Item_Int a, typename E::Item_Int b, typename E::Item_Int c)
{
    auto pa = Page_Of(e, a);
    for (int s = 0; s < e.Page_Count; ++s)
        if (e.Slot_Page[s] == pa) return;
    auto pb = Page_Of(e, b), pc = Page_Of(e, c);
    int s = 0;
    while (s < e.Page_Count && (e.Slot_Page[s] == pb || e.Slot_Page[s] == pc)) ++s;
    if (s >= e.Page_Count) {   // cannot happen with three or more slots
        e.Sort_Error = Sort_Code::Read_Failed;
        return;
    }
    if (e.Slot_Dirty[s]) Page_Write(e, s, e.Slot_Page[s]);
    Page_Read(e, s, pa);
    if (e.Sort_Error) return;
    e.Slot_Page[s] = pa;
    e.Slot_Dirty[s] = false;
}

// Item k, whose page is in a slot; marks that slot dirty when asked.
template <typename E>
uint8_t* Item_At(E& e, typename E::Item_Int k, bool dirty = false)
{
    auto p = Page_Of(e, k);
    for (int s = 0; s < e.Page_Count; ++s) {
        if (e.Slot_Page[s] == p) {
            if (dirty) e.Slot_Dirty[s] = true;
            return e.Slot_Memory[s].get() + static_cast<long>(k % e.Items_Per_Page) * e.Item_Size;
        }
    }
    return nullptr;
}

template <typename E>
void Swap(E& e, typename E::Item_Int i, typename E::Item_Int j)
{
    uint8_t* a = Item_At(e, i, true);
    uint8_t* b = Item_At(e, j, true);
    std::memcpy(e.Swap_Buffer.get(), a, e.Item_Size);
    std::memcpy(a, b, e.Item_Size);
    std::memcpy(b, e.Swap_Buffer.get(), e.Item_Size);
}

template <typename E>
void Quicksort(E& e)
{
    using Int = typename E::Item_Int;
    using Unsigned = std::make_unsigned_t<Int>;
    struct Pair {
        Int L, R;
    };
    Pair stack[E::Stack];
    int top = 0;
    if (e.Item_Count > 0) stack[top++] = {0, static_cast<Int>(e.Item_Count - 1)};
    while (top > 0) {
        Pair p = stack[--top];
        Int L = p.L, R = p.R;
        do {
            Int i = L, j = R;
            Int mid = static_cast<Int>(static_cast<Unsigned>(static_cast<Unsigned>(L) + static_cast<Unsigned>(R)) >> 1);
            Ensure(e, mid, i, j);
            if (e.Sort_Error) return;
            std::memcpy(e.Pivot.get(), Item_At(e, mid), e.Item_Size);
            do {
                Ensure(e, i, j, mid);
                if (e.Sort_Error) return;
                while (e.Less(Item_At(e, i), e.Pivot.get())) {
                    ++i;
                    Ensure(e, i, j, mid);
                    if (e.Sort_Error) return;
                }
                Ensure(e, j, i, mid);
                if (e.Sort_Error) return;
                while (e.Less(e.Pivot.get(), Item_At(e, j))) {
                    --j;
                    Ensure(e, j, i, mid);
                    if (e.Sort_Error) return;
                }
                if (i <= j) {
                    if (i != j) Swap(e, i, j);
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
    if (e.Item_Count == E::Max) {
        e.Sort_Error = Sort_Code::Too_Many;
        return;
    }
    const int last = e.Page_Count - 1;
    if (e.Fill_Index == 0 && e.Fill_Page >= e.Page_Count) {
        if (e.Fill_Page == e.Page_Count) {
            // A link put in the work file's place is refused rather than written through.
            if (Rec_Try_Create(e.Work, Sort_Work_File, 128, Link_Rule::Refuse) != 0) {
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
    std::memcpy(e.Slot_Memory[s].get() + static_cast<long>(e.Fill_Index) * e.Item_Size, item, e.Item_Size);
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
    auto last = static_cast<typename E::Item_Int>(e.Item_Count - 1);
    Ensure(e, e.Out_Index, last, last);
    if (e.Sort_Error) return false;
    std::memcpy(item, Item_At(e, e.Out_Index), e.Item_Size);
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
            Delete_File(Sort_Work_File);
            e.Work_Open = false;
        }
        for (int s = Sort_Max_Slots - 1; s >= 0; --s) e.Slot_Memory[s].reset();
        e.Swap_Buffer.reset();
        e.Pivot.reset();
        e.State = Phase::Idle;
    }
};

template <typename E>
int Run(E& e, int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    if (e.State != Phase::Idle) return Sort_Code::No_Memory;   // its memory is held by the sort running
    if (item_size < 2) return Sort_Code::Bad_Item_Size;
    SortPlanRec plan = Sort_Plan(item_size, static_cast<double>(Sort_Memory));
    if (plan.Items_Per_Page <= 0) return Sort_Code::No_Memory;

    Cleanup_Guard<E> guard{e};
    e.Item_Size = item_size;
    e.Page_Count = plan.Page_Count;
    e.Page_Blocks = static_cast<typename E::Item_Int>(plan.Page_Blocks);
    e.Page_Bytes = plan.Page_Bytes;
    e.Items_Per_Page = static_cast<typename E::Item_Int>(plan.Items_Per_Page);
    try {
        e.Pivot.reset(new uint8_t[item_size]);
        e.Swap_Buffer.reset(new uint8_t[item_size]);
        for (int s = 0; s < e.Page_Count; ++s) e.Slot_Memory[s].reset(new uint8_t[e.Page_Bytes]());
    } catch (const std::bad_alloc&) {
        return Sort_Code::No_Memory;
    }
    e.Sort_Error = 0;
    e.Work_Open = false;
    e.Item_Count = 0;
    e.Fill_Page = 0;
    e.Fill_Index = 0;
    e.Out_Index = 0;
    e.Less = less;
    for (int s = 0; s < e.Page_Count; ++s) {
        e.Slot_Page[s] = static_cast<typename E::Page_Type>(s);
        e.Slot_Dirty[s] = false;
    }

    e.State = Phase::Input;
    if (input) input();
    if (e.Sort_Error == 0) {
        for (int s = 0; s < e.Page_Count; ++s) e.Slot_Dirty[s] = true;
        e.State = Phase::Sorting;
        Quicksort(e);
        e.Out_Index = 0;
        if (e.Sort_Error == 0) {
            e.State = Phase::Output;
            if (output) output();
        }
    }
    return e.Sort_Error;
}
}  // namespace

int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run(Short_State, item_size, input, less, output);
}
void Sort_Release(const void* item) { Release(Short_State, item); }
bool Sort_Return(void* item) { return Return(Short_State, item); }
bool Sort_End() { return At_End(Short_State); }

namespace LSort {
int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output)
{
    return Run(Long_State, item_size, input, less, output);
}
void Sort_Release(const void* item) { Release(Long_State, item); }
bool Sort_Return(void* item) { return Return(Long_State, item); }
bool Sort_End() { return At_End(Long_State); }
}  // namespace LSort
