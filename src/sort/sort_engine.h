// The record sort engine: fixed-size items handed in by an input procedure are kept in memory,
// spilled to the work file "SOWRK.$$$" when memory runs out, put in order by a non-recursive
// quicksort (partitions through the work file until a range fits in memory, the rest there), and
// handed back in ascending order to an output procedure, each range as soon as it is in order.
// Nothing here knows what an item means.
//
// Two variants with their own state and work-file handle: the 16-bit one (Sort_Run and friends,
// at most 32767 items) and LSort (LSort::Sort_Run and friends, 32-bit counters).
// Owns: Sort_Memory, the memory budget both variants plan their pages in.
#pragma once
#include <cstdint>
#include <string>
#include <functional>

// The caller's procedures carry whatever context they need (the file being read, the field compared).
using Sort_Input_Proc = std::function<void()>;                          // calls Sort_Release per item
using Sort_Less_Proc = std::function<bool(const void* a, const void* b)>;  // a sorts before b
using Sort_Output_Proc = std::function<void()>;                         // calls Sort_Return until Sort_End

// An order given as a key instead of a less function: a sorts before b exactly when Key(a) < Key(b),
// keys compared by High, then Low. The quicksort is the same; every comparison it makes is with its
// pivot, whose key is then worked out once per partition instead of at every comparison.
struct Sort_Key {
    uint64_t High = 0, Low = 0;
};
using Sort_Key_Proc = std::function<Sort_Key(const void* item)>;

// The work file, present only while a sort that overflowed memory runs: in the data directory, so
// that each set of books has its own and it goes with the books lock.
constexpr const char* Sort_Work_Name = "SOWRK.$$$";
std::string Sort_Work_File();   // DataDir + Sort_Work_Name

// The memory the engine plans its pages in: it holds the plan's pages' worth of items (Page_Count
// x Items_Per_Page) and no more. Kept below about 720000 bytes so that no more than Sort_Max_Slots
// pages are planned; tests lower it to force the work file. The default plans 11 pages of 480
// blocks (61440 bytes, 15 x 4096) for every item size from 2 to 1080 bytes.
constexpr long Sort_Default_Memory = 680000;
extern long Sort_Memory;
constexpr int Sort_Max_Slots = 11;

// The results of Sort_Run. A failure while the output procedure runs ends its Sort_Return calls
// early (Sort_Return false, Sort_End true) and the run returns the code.
namespace Sort_Code {
constexpr int Sorted = 0;
constexpr int No_Memory = 3;       // a page cannot hold a single item
constexpr int Bad_Item_Size = 8;   // item size below 2
constexpr int Too_Many = 9;        // a release beyond the variant's maximum count
constexpr int Write_Failed = 10;   // a write to the work file failed or fell short
constexpr int Read_Failed = 11;    // a read from the work file failed or fell short
constexpr int No_Work_File = 12;   // the work file could not be created
}  // namespace Sort_Code

// The memory plan for an item size and the memory available.
struct SortPlanRec {
    int Page_Count = 0;       // slots
    int Page_Blocks = 0;      // 128-byte blocks per page
    long Page_Bytes = 0;
    long Items_Per_Page = 0;  // 0 or less: no page can hold an item
};
SortPlanRec Sort_Plan(int item_size, double avail);

// 16-bit variant.
constexpr int32_t Sort_Max_Items = 32767;
int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output);
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output);
void Sort_Release(const void* item);
bool Sort_Return(void* item);   // false when nothing was copied (the end, or an error)
bool Sort_End();

class Stored_Date_Key;   // sort/stored_date_key.h

namespace LSort {
constexpr int32_t Sort_Max_Items = 2147483647;
int Sort_Run(int item_size, Sort_Input_Proc input, Sort_Less_Proc less, Sort_Output_Proc output);
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, Sort_Key_Proc key, Sort_Output_Proc output);
// The transaction files' date key, computed within the quicksort's loops (no call per comparison);
// the order is the same as the same key given as a Sort_Key_Proc.
int Sort_Run_By_Key(int item_size, Sort_Input_Proc input, const Stored_Date_Key& key, Sort_Output_Proc output);
void Sort_Release(const void* item);
bool Sort_Return(void* item);   // false when nothing was copied (the end, or an error)
bool Sort_End();
}  // namespace LSort
