// The folders inside a folder: how archived years are found in the data directory.
#pragma once
#include <string>
#include <vector>

// The names of the folders directly inside dir (a DOS-style name; "" is the current folder), in
// byte order; none when dir cannot be read. Links to folders count as folders.
std::vector<std::string> Folder_Names(const std::string& dir);
