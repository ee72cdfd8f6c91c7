// The books lock: an exclusive lock on the data folder, and which process holds it when taken.
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/files_host.h"

using namespace Files_Host;

namespace {
// The process holding a lock on the file with this device and inode, from the kernel's list;
// listed: whether any lock on it is listed at all (its holder may be in another pid namespace).
long Lock_Holder(const struct stat& st, bool* listed = nullptr)
{
    if (listed) *listed = false;
    std::ifstream in("/proc/locks");
    std::string line;
    char want[64];
    std::snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    while (std::getline(in, line)) {
        if (line.find("->") != std::string::npos) continue;   // one waiting, not holding
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind >> mode >> access >> pid >> where;
        if (where != want) continue;
        if (listed) *listed = true;
        return std::atol(pid.c_str());
    }
    return 0;
}
}  // namespace

DirLock::~DirLock() { Dir_Unlock(*this); }

void Dir_Unlock(DirLock& lock)
{
    if (lock.Fd >= 0) close(lock.Fd);   // closing gives the lock up
    lock.Fd = -1;
    lock.Path.clear();
}

Lock_Result Dir_Try_Lock(DirLock& lock, const std::string& dir, long& holder_pid)
{
    holder_pid = 0;
    if (Bad_Name(dir)) return Lock_Result::No_Folder;
    std::string path = Host_Path(dir.empty() ? "." : dir);
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return Lock_Result::No_Folder;
    std::string canonical = real;
    std::free(real);
    if (lock.Fd >= 0 && lock.Path == canonical) return Lock_Result::Held;
    int fd = open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Lock_Result::No_Folder;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        struct stat st;
        if (fstat(fd, &st) == 0) holder_pid = Lock_Holder(st);
        close(fd);
        return Lock_Result::Taken;
    }
    Dir_Unlock(lock);
    lock.Fd = fd;
    lock.Path = canonical;
    return Lock_Result::Held;
}

bool Dir_Lock_Taken(const std::string& dir)
{
    if (Bad_Name(dir)) return false;
    struct stat st;
    if (stat(Host_Path(dir.empty() ? "." : dir).c_str(), &st) != 0) return false;
    bool listed = false;
    Lock_Holder(st, &listed);
    return listed;
}
