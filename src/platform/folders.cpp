/*
 * Lists the subfolders of one folder by reading its entries, keeping those that are directories,
 * and sorting them by name.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

std::vector<std::string> Folder_Names(const std::string& dir)
{
    std::vector<std::string> names;
    std::string path = dir.empty() ? std::string(".") : Host_Path(dir);
    DIR* d = opendir(path.empty() ? "." : path.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        // Flags of 0 follow links; a dangling link fails here and is skipped.
        if (fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}
