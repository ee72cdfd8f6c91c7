// Files on the host: DOS-style names, record files, whole-file writes that cannot be half done,
// and the fault seam.
#include "platform/files.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"

namespace {
std::string Start_Dir;

struct Fault_State {
    int Count = 0;
    int Target = 0;
    bool Persistent = false;
    int Code = 101;
};
Fault_State Faults[6];

Fault_Hook Hook = nullptr;

// Something was written since the last wait for a key: an operation may be part way through.
bool Wrote_Since_Wait = false;

// A signal is honoured in reads only while no operation is part way through its writes.
void Check_Signals_In_Read()
{
    if (!Wrote_Since_Wait) Host_Check_Signals();
}

// Counts an operation; the error code it must fail with, or 0.
int Fault_Hit(Fault_Op op)
{
    if (Hook && op != Fault_Op::Short_Write && op != Fault_Op::Not_Regular) Hook(op);
    Fault_State& f = Faults[static_cast<int>(op)];
    ++f.Count;
    if (f.Target == 0) return 0;
    if (f.Count == f.Target || (f.Persistent && f.Count > f.Target)) return f.Code;
    return 0;
}

// A name with a zero byte in it would name a shorter path on the host: it names no file.
bool Bad_Name(const std::string& name) { return name.find('\0') != std::string::npos; }

bool Path_Exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// An open that created a file and then refused it leaves nothing behind.
void Remove_If_Created_Empty(const std::string& p)
{
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) unlink(p.c_str());
}

std::string Parent_Of(const std::string& path)
{
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return path.substr(0, pos);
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
int Open_Regular(const std::string& path, int flags, int* open_errno = nullptr)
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
    Wrote_Since_Wait = true;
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

// Makes a rename or a new name reach the disk with the folder that holds it.
void Sync_Dir(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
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

// Gives the file at path the mode of st (and its owner, when running as root, which alone may
// give a file away). False when the mode could not be set.
bool Give_Mode(const std::string& path, const struct stat& st)
{
    if (geteuid() == 0 && chown(path.c_str(), st.st_uid, st.st_gid) != 0) {}
    return chmod(path.c_str(), st.st_mode & 07777) == 0;
}

struct Rewrite_Plan {
    std::string Target;   // the real file to be replaced
    std::string Temp;     // beside it
    bool Existed = false;
    struct stat Old {};
};

// Checks that a file may be rewritten as the user running the program: a file that cannot be
// written (read-only, on a read-only disk) gives the error a plain rewrite would, before anything
// is created.
int Plan_Rewrite(const std::string& path, Rewrite_Plan& plan)
{
    if (int code = Follow_Links(path, plan.Target)) return code;
    plan.Temp = plan.Target + ".new$";
    plan.Existed = stat(plan.Target.c_str(), &plan.Old) == 0;
    if (!plan.Existed) return 0;
    if (int code = Regular_Check(plan.Old)) return code;
    if (faccessat(AT_FDCWD, plan.Target.c_str(), W_OK, AT_EACCESS) != 0) return Open_Error(errno, plan.Target);
    return 0;
}

// Creates the temporary file of a rewrite with the old file's mode (and owner, when running as
// root, which alone may give a file away). The descriptor or -(error number).
int Create_Temp(const Rewrite_Plan& plan)
{
    unlink(plan.Temp.c_str());   // a leftover of an ended run
    int fd = open(plan.Temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -Open_Error(errno, plan.Temp);
    flock(fd, LOCK_EX | LOCK_NB);   // in use: not a leftover for another copy's start-up
    if (plan.Existed) {
        if (geteuid() == 0 && fchown(fd, plan.Old.st_uid, plan.Old.st_gid) != 0) {}
        if (fchmod(fd, plan.Old.st_mode & 07777) != 0) {}
    }
    return fd;
}

// The start of a rewrite of name: planned, then its temporary file created. The temporary file's
// descriptor or -(error number).
int Begin_Rewrite(const std::string& name, Rewrite_Plan& plan)
{
    if (Bad_Name(name)) return -3;
    if (int code = Plan_Rewrite(Host_Path(name), plan)) return -code;
    if (int code = Fault_Hit(Fault_Op::Create)) return -code;
    return Create_Temp(plan);
}

// Sync, close and rename into place, then sync the folder. 0 or the error number; the temporary
// file is gone on failure.
int Commit_Temp(int fd, const std::string& temp, const std::string& target)
{
    if (fsync(fd) != 0) {
        int err = errno;
        close(fd);
        unlink(temp.c_str());
        return Io_Error(err, 101);
    }
    close(fd);
    int code = Fault_Hit(Fault_Op::Rename);
    if (!code && rename(temp.c_str(), target.c_str()) != 0) code = Open_Error(errno, target);
    if (code) {
        unlink(temp.c_str());
        return code;
    }
    Sync_Dir(Parent_Of(target));
    return 0;
}
}  // namespace

void Files_Init()
{
    Start_Dir = Current_Dir();
    for (auto& f : Faults) f = Fault_State{};
    Wrote_Since_Wait = false;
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

RecFile::~RecFile()
{
    if (Fd >= 0) close(Fd);
}

bool Rec_Is_Open(const RecFile& f) { return f.Fd >= 0; }

namespace {
// A closed record file takes an open descriptor, positioned at its first record.
void Attach(RecFile& f, int fd, const std::string& name, long rec_size)
{
    f.Fd = fd;
    f.Rec_Size = rec_size > 0 ? rec_size : 1;
    f.Pos = 0;
    f.Name = name;
}
}  // namespace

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

int Rec_Try_Create(RecFile& f, const std::string& name, long rec_size, Link_Rule links)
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
    if (there != 0) Sync_Dir(Parent_Of(path));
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
        if (Host_Pending_Signal() && !Wrote_Since_Wait) {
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

RecReplacement::~RecReplacement()
{
    if (File.Fd >= 0) {
        close(File.Fd);
        File.Fd = -1;
    }
    if (!Temp.empty()) unlink(Temp.c_str());
}

int Rec_Try_Begin_Replace(RecReplacement& r, const std::string& name, long rec_size)
{
    Rewrite_Plan plan;
    int fd = Begin_Rewrite(name, plan);
    if (fd < 0) return -fd;
    Rec_Close(r.File);
    Attach(r.File, fd, name, rec_size);
    r.Target = plan.Target;
    r.Temp = plan.Temp;
    return 0;
}

int Rec_Try_Finish_Replace(RecReplacement& r)
{
    if (r.File.Fd < 0 || r.Temp.empty()) return 103;
    int fd = r.File.Fd;
    r.File.Fd = -1;
    std::string temp = std::move(r.Temp);
    r.Temp.clear();   // done with, either way: Commit_Temp removes it on failure
    return Commit_Temp(fd, temp, r.Target);
}

int Try_Write_File_Safely(const std::string& name, const std::string& bytes)
{
    Rewrite_Plan plan;
    int fd = Begin_Rewrite(name, plan);
    if (fd < 0) return -fd;
    if (int code = Write_All(fd, bytes.data(), bytes.size(), -1)) {
        close(fd);
        unlink(plan.Temp.c_str());
        return code;
    }
    return Commit_Temp(fd, plan.Temp, plan.Target);
}

void Write_File_Safely(const std::string& name, const std::string& bytes)
{
    if (int code = Try_Write_File_Safely(name, bytes)) Runtime_Error(code, name);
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

bool Copy_File_Mode(const std::string& from, const std::string& to)
{
    if (Bad_Name(from) || Bad_Name(to)) return false;
    struct stat st;
    std::string to_path = Host_Path(to);
    if (stat(Host_Path(from).c_str(), &st) != 0 || !Path_Exists(to_path)) return false;
    return Give_Mode(to_path, st);
}

bool Rename_File(const std::string& from, const std::string& to)
{
    if (Bad_Name(from) || Bad_Name(to) || Fault_Hit(Fault_Op::Rename)) return false;
    std::string from_path = Host_Path(from);
    // A file put in another's place takes it as a rewrite does: the old file's mode and owner, the
    // link's target rather than the link, and a file the user may not write is refused.
    Rewrite_Plan plan;
    if (Plan_Rewrite(Host_Path(to), plan) != 0) return false;
    if (plan.Existed) Give_Mode(from_path, plan.Old);
    if (rename(from_path.c_str(), plan.Target.c_str()) != 0) {
        if (errno != EXDEV) return false;
        // The link's target is on another disk: the bytes go there as a safe rewrite.
        std::string bytes;
        if (Try_Read_File(from, bytes, Max_Data_File) != 0 || Try_Write_File_Safely(plan.Target, bytes) != 0)
            return false;
        unlink(from_path.c_str());
    }
    Sync_Dir(Parent_Of(plan.Target));
    if (Parent_Of(from_path) != Parent_Of(plan.Target)) Sync_Dir(Parent_Of(from_path));
    return true;
}

namespace {
bool Delete_Leftover_Path(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) removed = unlink(path.c_str()) == 0;
    close(fd);
    if (removed) Sync_Dir(Parent_Of(path));
    return removed;
}
}  // namespace

bool Delete_Leftover(const std::string& name)
{
    return !Bad_Name(name) && !name.empty() && Delete_Leftover_Path(Host_Path(name));
}

void Delete_Rewrite_Leftovers(const std::string& name)
{
    if (Bad_Name(name) || name.empty()) return;
    std::string path = Host_Path(name);
    Delete_Leftover_Path(path + ".new$");
    std::string target;
    if (Follow_Links(path, target) == 0 && target != path) Delete_Leftover_Path(target + ".new$");
}

DirLock::~DirLock() { Dir_Unlock(*this); }

void Dir_Unlock(DirLock& lock)
{
    if (lock.Fd >= 0) close(lock.Fd);   // closing gives the lock up
    lock.Fd = -1;
    lock.Path.clear();
}

namespace {
// The process holding a lock on the file with this device and inode, from the kernel's list.
long Lock_Holder(const struct stat& st)
{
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
        if (where == want) return std::atol(pid.c_str());
    }
    return 0;
}
}  // namespace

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

void Fault_Set(Fault_Op op, int nth, bool persistent, int error_code)
{
    Fault_State& f = Faults[static_cast<int>(op)];
    f.Count = 0;
    f.Target = nth;
    f.Persistent = persistent;
    f.Code = error_code;
}

void Fault_Set_Hook(Fault_Hook hook) { Hook = hook; }

void Files_Note_Key_Wait() { Wrote_Since_Wait = false; }

void Fault_Clear()
{
    for (auto& f : Faults) f = Fault_State{};
}
