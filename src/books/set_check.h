// A set of books in any folder checked as `ledgerly check` checks the live ones: every file of the
// set there, each of the size its records make, every amount one the books can hold, and every
// totals file agreeing with the records to the cent. A restore asks this of a backup before it
// replaces anything.
#pragma once
#include <string>
#include <vector>

// One thing wrong with a set: the file's plain name and what is wrong with it, in words.
struct Set_Problem {
    std::string Name;   // "ExpTotal.Dat"
    std::string What;   // "missing", "3 records disagree with the records", ...
};

// What is wrong with the set in folder (DOS-style, ending with a separator), in the order of the
// data set's files; empty when the set is complete and sound. Missing files make it incomplete.
std::vector<Set_Problem> Check_Data_Set(const std::string& folder);
