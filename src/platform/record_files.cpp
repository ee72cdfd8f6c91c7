// Record files: fixed-size records read and written in place, whole files read and appended to,
// every failure turned into the runtime error number.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files_host.h"
#include "platform/host.h"

using namespace Files_Host;

namespace Files_Host {
// An open that created a file and then refused it leaves nothing behind.
void Remove_If_Created_Empty(const std::string& p)
{
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) unlink(p.c_str());
}

// The runtime's error number for a failed open or create.
int Open_Error(int err, const std::string& path)
{
    switch (err) {
    case ENOENT: return Path_Exists(Parent_Of(path)) ? 2 : 3;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ELOOP: return 5;
    case ENXIO: case ENODEV: return Runtime_Code::Access_Denied;   // a pipe with no reader, a device: not a file
    case ENOSPC: case EDQUOT: return 101;
    case EMFILE: case ENFILE: return 4;
    default: return 162;
    }
}

int Io_Error(int err, int fallback)
{
    if (err == ENOSPC || err == EDQUOT) return 101;
    if (err == EIO) return 162;
    return fallback;
}

// Only regular files are data: a directory, pipe or device in a file's place is refused before
// anything is read from or written to it (a pipe would block, a device never end). A test can make
// the Nth such check find something else.
int Regular_Check(const struct stat& st)
{
    if (int code = Fault_Hit(Fault_Op::Not_Regular)) return code;
    return S_ISREG(st.st_mode) ? 0 : Runtime_Code::Access_Denied;
}

// Opens without blocking on a pipe, refuses what is not a regular file, then makes the
// descriptor blocking again. Returns the descriptor or -(error number).
int Open_Regular(const std::string& path, int flags, int* open_errno)
{
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (open_errno) *open_errno = fd < 0 ? errno : 0;
    if (fd < 0) return -Open_Error(errno, path);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return -162;
    }
    if (int code = Regular_Check(st)) {
        close(fd);
        return -code;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

// Writes all of len bytes (at offset, or at the file position when offset < 0). The error number
// on failure, 0 when all were written. A test can make the Nth write fail before any byte, or
// write only part of its bytes and then fail as a full disk does.
int Write_All(int fd, const char* data, size_t len, int64_t offset)
{
    Note_Write();
    if (int code = Fault_Hit(Fault_Op::Write)) return code;
    size_t limit = len;
    int short_code = Fault_Hit(Fault_Op::Short_Write);
    if (short_code) limit = len / 2;
    size_t done = 0;
    while (done < limit) {
        ssize_t n = offset < 0 ? write(fd, data + done, limit - done)
                               : pwrite(fd, data + done, limit - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Io_Error(n < 0 ? errno : ENOSPC, 101);
        done += static_cast<size_t>(n);
    }
    return short_code;
}

// A closed record file takes an open descriptor, positioned at its first record.
void Attach(RecFile& f, int fd, const std::string& name, long rec_size)
{
    f.Fd = fd;
    f.Rec_Size = rec_size > 0 ? rec_size : 1;
    f.Pos = 0;
    f.Name = name;
}
}  // namespace Files_Host

RecFile::~RecFile()
{
    if (Fd >= 0) close(Fd);
}

bool Rec_Is_Open(const RecFile& f) { return f.Fd >= 0; }

int Rec_Try_Open(RecFile& f, const std::string& name, long rec_size)
{
    Rec_Close(f);
    if (Bad_Name(name)) return 3;
    std::string path = Host_Path(name);
    int err = 0;
    int fd = Open_Regular(path, O_RDWR, &err);
    if (fd < 0 && (err == EACCES || err == EROFS)) fd = Open_Regular(path, O_RDONLY);   // a read-only file can still be read
    if (fd < 0) return -fd;
    Attach(f, fd, name, rec_size);
    return 0;
}

void Rec_Open(RecFile& f, const std::string& name, long rec_size)
{
    if (int code = Rec_Try_Open(f, name, rec_size)) Runtime_Error(code, name);
}

int Rec_Try_Create(RecFile& f, const std::string& name, long rec_size, Link_Rule links, Name_Sync sync)
{
    Rec_Close(f);
    if (Bad_Name(name)) return 3;
    std::string path = Host_Path(name);
    if (int code = Fault_Hit(Fault_Op::Create)) return code;
    // Something other than a file in its place is refused before the truncation could reach it.
    struct stat st;
    int there = links == Link_Rule::Refuse ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    if (there == 0 && !S_ISREG(st.st_mode) && !(links == Link_Rule::Refuse && S_ISLNK(st.st_mode))) return Runtime_Code::Access_Denied;
    int flags = O_RDWR | O_CREAT | O_TRUNC | (links == Link_Rule::Refuse ? O_NOFOLLOW : 0);
    int fd = Open_Regular(path, flags);
    if (fd < 0) {
        if (there != 0) Remove_If_Created_Empty(path);
        return -fd;
    }
    if (links == Link_Rule::Refuse) flock(fd, LOCK_EX | LOCK_NB);   // a work file in use is no leftover
    if (there != 0 && sync == Name_Sync::Durable) Sync_Dir(Parent_Of(path));
    Attach(f, fd, name, rec_size);
    return 0;
}

void Rec_Create(RecFile& f, const std::string& name, long rec_size)
{
    if (int code = Rec_Try_Create(f, name, rec_size)) Runtime_Error(code, name);
}

long Rec_Count(RecFile& f)
{
    struct stat st;
    if (fstat(f.Fd, &st) != 0) Runtime_Error(103, f.Name);
    return static_cast<long>(st.st_size / f.Rec_Size);
}

void Rec_Seek(RecFile& f, long rec)
{
    if (f.Fd < 0) Runtime_Error(103, f.Name);
    f.Pos = rec;
}

void Rec_Read_At(RecFile& f, int64_t offset, void* buf, long len)
{
    if (f.Fd < 0) Runtime_Error(103, f.Name);
    Check_Signals_In_Read();
    if (int code = Fault_Hit(Fault_Op::Read)) Runtime_Error(code, f.Name);
    long done = 0;
    while (done < len) {
        ssize_t n = pread(f.Fd, static_cast<char*>(buf) + done, static_cast<size_t>(len - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Runtime_Error(Io_Error(errno, 100), f.Name);
        if (n == 0) Runtime_Error(100, f.Name);   // read past the end
        done += n;
    }
}

void Rec_Write_At(RecFile& f, int64_t offset, const void* buf, long len)
{
    if (f.Fd < 0) Runtime_Error(103, f.Name);
    // A write that fails part way is undone before the stop: a record appended on a full disk must
    // not leave a fragment that later reads as part of a record, nor a rewritten record half new.
    struct stat st;
    int64_t old_size = fstat(f.Fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    std::string old_bytes;
    if (old_size > offset && len <= 65536) {
        old_bytes.resize(static_cast<size_t>(std::min<int64_t>(len, old_size - offset)));
        ssize_t n = pread(f.Fd, old_bytes.data(), old_bytes.size(), offset);
        old_bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    int code = Write_All(f.Fd, static_cast<const char*>(buf), static_cast<size_t>(len), offset);
    if (code == 0) return;
    if (!old_bytes.empty() && pwrite(f.Fd, old_bytes.data(), old_bytes.size(), offset) < 0) {}
    if (old_size >= 0 && offset + len > old_size && ftruncate(f.Fd, static_cast<off_t>(old_size)) != 0) {}
    Runtime_Error(code, f.Name);
}

bool Rec_Try_Read_At(RecFile& f, int64_t offset, void* buf, long len)
{
    if (f.Fd < 0 || Fault_Hit(Fault_Op::Read)) return false;
    long done = 0;
    while (done < len) {
        ssize_t n = pread(f.Fd, static_cast<char*>(buf) + done, static_cast<size_t>(len - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool Rec_Try_Write_At(RecFile& f, int64_t offset, const void* buf, long len)
{
    if (f.Fd < 0) return false;
    return Write_All(f.Fd, static_cast<const char*>(buf), static_cast<size_t>(len), offset) == 0;
}

void Rec_Read(RecFile& f, void* buf)
{
    Rec_Read_At(f, static_cast<int64_t>(f.Pos) * f.Rec_Size, buf, f.Rec_Size);
    ++f.Pos;
}

void Rec_Write(RecFile& f, const void* buf)
{
    Rec_Write_At(f, static_cast<int64_t>(f.Pos) * f.Rec_Size, buf, f.Rec_Size);
    ++f.Pos;
}

void Rec_Truncate(RecFile& f, long recs)
{
    if (ftruncate(f.Fd, static_cast<off_t>(recs) * f.Rec_Size) != 0) Runtime_Error(Io_Error(errno, 101), f.Name);
}

void Rec_Sync(RecFile& f)
{
    if (f.Fd >= 0) fdatasync(f.Fd);
}

void Rec_Start_Writeback(RecFile& f, int64_t offset, int64_t len)
{
    if (f.Fd >= 0 && len > 0) sync_file_range(f.Fd, offset, len, SYNC_FILE_RANGE_WRITE);
}

void Rec_Read_All(RecFile& f, std::string& bytes)
{
    bytes.clear();
    struct stat st;
    if (f.Fd < 0 || fstat(f.Fd, &st) != 0) Runtime_Error(103, f.Name);
    // A file far beyond anything the program writes is damaged: a clean stop, not an exhausted memory.
    if (st.st_size > Max_Whole_File) Runtime_Error(Runtime_Code::Read_Past_End, f.Name);
    bytes.resize(static_cast<size_t>(st.st_size));
    Rec_Read_At(f, 0, bytes.data(), static_cast<long>(st.st_size));
}

void Rec_Close(RecFile& f)
{
    if (f.Fd >= 0) close(f.Fd);
    f.Fd = -1;
}

int Try_Read_File(const std::string& name, std::string& bytes, int64_t limit)
{
    bytes.clear();
    if (Bad_Name(name)) return 3;
    std::string path = Host_Path(name);
    int fd = Open_Regular(path, O_RDONLY);
    if (fd < 0) return -fd;
    if (int code = Fault_Hit(Fault_Op::Read)) {
        close(fd);
        return code;
    }
    auto fail = [&](int code) {
        close(fd);
        bytes.clear();
        bytes.shrink_to_fit();
        return code;
    };
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > limit) return fail(Runtime_Code::Read_Past_End);
    char buf[65536];
    for (;;) {
        // A hang-up or termination is honoured between chunks, unless an operation is part way
        // through its writes.
        if (Host_Pending_Signal() && !Writes_Pending()) {
            fail(0);
            Host_Check_Signals();
        }
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Io_Error(errno, 100));
        if (n == 0) break;
        // The file may grow while it is read: the same bound holds.
        if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(limit)) return fail(Runtime_Code::Read_Past_End);
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return 0;
}

void Read_File(const std::string& name, std::string& bytes, int64_t limit)
{
    if (int code = Try_Read_File(name, bytes, limit)) Runtime_Error(code, name);
}

void Append_File(const std::string& name, const std::string& bytes)
{
    if (Bad_Name(name)) Runtime_Error(3, name);
    std::string path = Host_Path(name);
    bool existed = Path_Exists(path);
    int fd = Open_Regular(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) {
        if (!existed) Remove_If_Created_Empty(path);
        Runtime_Error(-fd, name);
    }
    if (!existed) Sync_Dir(Parent_Of(path));
    struct stat st;
    off_t old_size = fstat(fd, &st) == 0 ? st.st_size : -1;
    if (int code = Write_All(fd, bytes.data(), bytes.size(), -1)) {
        // A line cut short by a full disk would read as a real entry later: the file goes back to
        // what it was.
        if (old_size >= 0 && ftruncate(fd, old_size) != 0) {}
        close(fd);
        Runtime_Error(code, name);
    }
    close(fd);
}
