// Names on the host: DOS-style names mapped to host paths (drive letters, backslashes, letter
// case), and what lies at a name: files, folders, links.
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files_host.h"
#include "platform/host.h"

using namespace Files_Host;

namespace {
std::string Start_Dir;
}  // namespace

namespace Files_Host {
// A name with a zero byte in it would name a shorter path on the host: it names no file.
bool Bad_Name(const std::string& name) { return name.find('\0') != std::string::npos; }

bool Path_Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

std::string Parent_Of(const std::string& path)
{
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

// Where a rewrite must land: a symbolic link is followed to the file it names (even one not there
// yet), so the link stays and its target gets the new bytes. 0 or the error number.
int Follow_Links(const std::string& path, std::string& target)
{
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : Open_Error(errno, target);
        if (!S_ISLNK(st.st_mode)) return 0;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = readlink(target.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) return Open_Error(errno, target);
        std::string to(buf.data(), static_cast<size_t>(n));
        target = (!to.empty() && to[0] == '/') ? to : Parent_Of(target) + "/" + to;
    }
    return Runtime_Code::Access_Denied;   // a loop of links
}
}  // namespace Files_Host

void Files_Init()
{
    Start_Dir = Current_Dir();
    Fault_Clear();
    Files_Note_Key_Wait();
}

std::string Current_Dir()
{
    std::vector<char> buf(4096);
    if (!getcwd(buf.data(), buf.size())) return ".";
    return buf.data();
}

std::string Host_Path(const std::string& dos_name)
{
    std::string s = dos_name;
    for (char& c : s)
        if (c == '\\') c = '/';
    std::string path;
    if (s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':') {
        // A drive letter stands for the directory the program started in.
        path = Start_Dir.empty() ? Current_Dir() : Start_Dir;
        s = s.substr(2);
        while (!s.empty() && s[0] == '/') s.erase(0, 1);
    } else if (!s.empty() && s[0] == '/') {
        path = "";
        while (s.size() > 1 && s[1] == '/') s.erase(0, 1);
    }
    bool trailing = !s.empty() && s.back() == '/';
    bool absolute = !s.empty() && s[0] == '/';
    bool missing = false;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find('/', i);
        if (j == std::string::npos) j = s.size();
        std::string comp = s.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == ".") continue;
        std::string dir = path.empty() ? (absolute ? "/" : ".") : path;
        std::string joined = path.empty() ? (absolute ? "/" + comp : comp) : (path == "/" ? "/" + comp : path + "/" + comp);
        if (!missing && comp != ".." && !Path_Exists(joined)) {
            // Found regardless of letter case, so names written in capitals on another system match;
            // but only when one name matches: of "w8b" and "w8B" neither is taken for "W8B".
            int found = 0;
            std::string match;
            if (DIR* d = opendir(dir.c_str())) {
                while (dirent* e = readdir(d)) {
                    if (strcasecmp(e->d_name, comp.c_str()) == 0 && ++found == 1) match = e->d_name;
                }
                closedir(d);
            }
            if (found == 1) comp = match;
            else missing = true;
            joined = path.empty() ? (absolute ? "/" + comp : comp) : (path == "/" ? "/" + comp : path + "/" + comp);
        }
        path = joined;
    }
    if (path.empty()) path.assign(1, absolute ? '/' : '.');
    if (trailing && path.back() != '/') path += '/';
    return path;
}

bool File_Exists(const std::string& name)
{
    if (name.empty() || Bad_Name(name)) return false;
    return Path_Exists(Host_Path(name));
}

bool File_Writable(const std::string& name)
{
    return !Bad_Name(name) && faccessat(AT_FDCWD, Host_Path(name).c_str(), W_OK, AT_EACCESS) == 0;
}

bool Dir_Exists(const std::string& name)
{
    if (Bad_Name(name)) return false;
    struct stat st;
    return stat(Host_Path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Make_Dir(const std::string& name)
{
    if (Bad_Name(name)) return false;
    std::string path = Host_Path(name);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return mkdir(path.c_str(), 0755) == 0;
}

bool Make_Dirs(const std::string& name)
{
    if (Bad_Name(name)) return false;
    std::string path = Host_Path(name);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (stat(part.c_str(), &st) == 0) continue;
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool Delete_File(const std::string& name) { return !Bad_Name(name) && unlink(Host_Path(name).c_str()) == 0; }

bool Remove_Dir(const std::string& name)
{
    if (Bad_Name(name)) return false;
    std::string path = Host_Path(name);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return rmdir(path.c_str()) == 0;
}

bool Same_File(const std::string& a, const std::string& b)
{
    if (Bad_Name(a) || Bad_Name(b)) return false;
    struct stat sa, sb;
    if (stat(Host_Path(a).c_str(), &sa) != 0 || stat(Host_Path(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string Link_Target(const std::string& name)
{
    if (Bad_Name(name)) return name;
    std::string path = Host_Path(name), target;
    return Follow_Links(path, target) == 0 ? target : path;
}
