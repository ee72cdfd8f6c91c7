// Places and letter case of names.
#include "platform/file_names.h"

#include <algorithm>
#include <cstdlib>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/files.h"

namespace {
struct Place {
    std::string Folder;   // real path
    std::string Leaf;
};

// Splits a name into the real path of its folder and its last part. Only the folder has to exist;
// false means it does not, or the name is empty or holds a zero byte.
bool Place_Of(const std::string& name, Place& place)
{
    if (name.find('\0') != std::string::npos || name.empty()) return false;
    // Links are followed first, so the folder is the one where the target lies, not the one
    // holding the link.
    std::string path = Link_Target(name);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    place.Leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // The real path makes different spellings of one folder compare equal. realpath allocates the
    // string, so it is freed once copied.
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return false;
    place.Folder = real;
    std::free(real);
    return true;
}

bool Entry_Exists(const std::string& path)
{
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is gone still counts as there.
    return lstat(path.c_str(), &st) == 0;
}
}  // namespace

bool Same_Place(const std::string& a, const std::string& b)
{
    // Settles the case where both files exist, hard links included. Names without a file go on to
    // the comparison below, where "new.dat" and "NEW.DAT" in one folder are the same place.
    if (Same_File(a, b)) return true;
    Place pa, pb;
    if (!Place_Of(a, pa) || !Place_Of(b, pb)) return false;
    return pa.Folder == pb.Folder && strcasecmp(pa.Leaf.c_str(), pb.Leaf.c_str()) == 0;
}

std::vector<std::string> Case_Clashes(const std::string& dos_name)
{
    if (dos_name.find('\0') != std::string::npos) return {};
    // Host_Path stops at the first part it cannot choose; that part and its folder are looked at.
    std::string path = Host_Path(dos_name);
    // Starts after the leading slash of an absolute path, so the first part is never empty.
    size_t at = path[0] == '/' ? 1 : 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string so_far = path.substr(0, end);
        std::string part = path.substr(at, end - at);
        // The walk ends at the first part that is not there, since nothing below it can be looked
        // up.
        if (!part.empty() && !Entry_Exists(so_far)) {
            // The folder is what precedes the part: the current one for a relative path's first
            // part, "/" for an absolute one's, otherwise the path up to the slash.
            std::string folder = at == 0 ? "." : (at == 1 ? "/" : path.substr(0, at - 1));
            std::vector<std::string> names;
            if (DIR* d = opendir(folder.c_str())) {
                while (dirent* e = readdir(d))
                    if (strcasecmp(e->d_name, part.c_str()) == 0) names.push_back(e->d_name);
                closedir(d);
            }
            if (names.size() < 2) names.clear();
            // The directory is read in no set order; sorting gives the same list each time.
            std::sort(names.begin(), names.end());
            return names;
        }
        at = end + 1;
    }
    return {};
}

int64_t File_Size(const std::string& name)
{
    if (name.find('\0') != std::string::npos || name.empty()) return -1;
    struct stat st;
    // A folder counts as no file here, while Stamp_Of does give a stamp for one.
    if (stat(Host_Path(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

File_Stamp Stamp_Of(const std::string& name)
{
    File_Stamp stamp;
    struct stat st;
    if (name.empty() || name.find('\0') != std::string::npos || stat(Host_Path(name).c_str(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<int64_t>(st.st_size);
    stamp.Modified_Ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The change time moves even when a program sets the modification time back, and the inode
    // differs when another file is renamed over this one, so equal size and modification time
    // alone do not make two stamps equal.
    stamp.Changed_Ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.Inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}
