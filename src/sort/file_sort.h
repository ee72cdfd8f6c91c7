// Sorting the data files on disk: the transaction files by date, without their deleted records,
// and the list files by name. Each is one run of the sort engine; the sorted file is written
// beside the old one and takes its place only when every record is written. Nothing here draws:
// a sort tells its watcher what it does and returns how it ended; the sort screens show both.
#pragma once
#include <functional>
#include <string>

// What a transaction sort is doing, in order.
enum class Sort_Event {
    Reading,        // the file is open: Count records to read
    Batch_Read,     // Count records read so far, before the next batch (from the second on)
    Record_Read,    // record Count (from 1, deleted ones not counted) is read
    Writing,        // the sorted records go back to disk
    Cannot_Write,   // File could not be written back: the old file stays
    Written,        // the writing ended, Count records written
};
struct Sort_Step {
    Sort_Event Event;
    long Count;
    const std::string& File;
};
// Step hears every event; Stop, asked before each line of a list sort, gives the sort up
// before the file is touched when it answers true. Either may be empty.
struct Sort_Watch {
    std::function<void(const Sort_Step&)> Step;
    std::function<bool()> Stop;
};

enum class Sort_Status {
    Sorted,          // the sorted file is in place
    Missing,         // the file could not be opened or read: nothing was done
    Engine_Failed,   // the sort engine stopped (Code says why): the old file stays
    Not_Written,     // the sorted file could not take the old one's place, or the sort ended early
    Cancelled,       // a list sort given up by the watcher: the old list stays
};
struct Sort_Outcome {
    Sort_Status Status = Sort_Status::Sorted;
    int Code = 0;                    // the engine's code (Sort_Code), 0 when it ran to the end
    bool Write_Back_Failed = false;  // a write of the sorted file failed
};

// Expenses.Dat and Receipts.Dat in the data directory, through LSort.
Sort_Outcome Sort_Expenses(const Sort_Watch& watch);
Sort_Outcome Sort_Receipts(const Sort_Watch& watch);
// A list file (full name) by its lines from key_col on, through the 16-bit engine.
Sort_Outcome Sort_List(const std::string& file, int key_col, const Sort_Watch& watch);
