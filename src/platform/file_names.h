// Where a name leads, told before the file is there: the place a name stands for whatever the
// letter case of its missing last part, and the names a lookup by letter case alone cannot choose
// between.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Both names lead to one directory entry, whether or not a file is there yet: links are followed,
// the folders must be one folder, and the last parts are equal regardless of letter case (the name
// a lookup would find). A folder of either that is not there makes them different.
bool Same_Place(const std::string& a, const std::string& b);
// The names that the first part of the path without an exact match matches regardless of letter
// case, when there are two or more ("w8b", "w8B" for ".../W8B"); empty when the name picks one
// entry or none.
std::vector<std::string> Case_Clashes(const std::string& dos_name);
// The size in bytes of the file a name leads to (links followed); -1 when there is none or it
// cannot be looked at.
int64_t File_Size(const std::string& name);

// What tells one state of a file from the next without reading it: any write or replacement
// changes one of these. Exists false (and the rest zero) for no file.
struct File_Stamp {
    bool Exists = false;
    int64_t Size = 0, Modified_Ns = 0, Changed_Ns = 0;
    uint64_t Inode = 0;
    bool operator==(const File_Stamp&) const = default;
};
File_Stamp Stamp_Of(const std::string& name);
