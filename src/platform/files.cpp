// Files on the host: DOS-style names, record files, whole-file writes that cannot be half done,
// and the fault seam.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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
Fault_State Faults[4];

// Counts an operation; the error code it must fail with, or 0.
int Fault_Hit(Fault_Op op)
{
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
}  // namespace

void Files_Init()
{
    Start_Dir = Current_Dir();
    for (auto& f : Faults) f = Fault_State{};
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
            // Found regardless of letter case, so names written in capitals on another system match.
            bool found = false;
            if (DIR* d = opendir(dir.c_str())) {
                while (dirent* e = readdir(d)) {
                    if (strcasecmp(e->d_name, comp.c_str()) == 0) {
                        comp = e->d_name;
                        found = true;
                        break;
                    }
                }
                closedir(d);
            }
            if (!found) missing = true;
            joined = path.empty() ? (absolute ? "/" + comp : comp) : (path == "/" ? "/" + comp : path + "/" + comp);
        }
        path = joined;
    }
    if (path.empty()) path = absolute ? "/" : ".";
    if (trailing && path.back() != '/') path += '/';
    return path;
}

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
    int fd = open(path.c_str(), O_RDWR);
    int err = errno;
    if (fd < 0 && (err == EACCES || err == EROFS)) {
        fd = open(path.c_str(), O_RDONLY);   // a read-only file can still be read
        err = errno;
    }
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(fd);
            fd = -1;
            err = EISDIR;
        }
    }
    if (fd < 0) return Open_Error(err, path);
    f.Fd = fd;
    f.Rec_Size = rec_size > 0 ? rec_size : 1;
    f.Pos = 0;
    f.Name = name;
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
    int flags = O_RDWR | O_CREAT | O_TRUNC | (links == Link_Rule::Refuse ? O_NOFOLLOW : 0);
    int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return Open_Error(errno, path);
    f.Fd = fd;
    f.Rec_Size = rec_size > 0 ? rec_size : 1;
    f.Pos = 0;
    f.Name = name;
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
    if (int code = Fault_Hit(Fault_Op::Read)) Runtime_Error(code, f.Name);
    long done = 0;
    while (done < len) {
        ssize_t n = pread(f.Fd, static_cast<char*>(buf) + done, len - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Runtime_Error(Io_Error(errno, 100), f.Name);
        if (n == 0) Runtime_Error(100, f.Name);   // read past the end
        done += n;
    }
}

void Rec_Write_At(RecFile& f, int64_t offset, const void* buf, long len)
{
    if (f.Fd < 0) Runtime_Error(103, f.Name);
    if (int code = Fault_Hit(Fault_Op::Write)) Runtime_Error(code, f.Name);
    long done = 0;
    while (done < len) {
        ssize_t n = pwrite(f.Fd, static_cast<const char*>(buf) + done, len - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Runtime_Error(Io_Error(errno, 101), f.Name);
        done += n;
    }
}

bool Rec_Try_Read_At(RecFile& f, int64_t offset, void* buf, long len)
{
    if (f.Fd < 0 || Fault_Hit(Fault_Op::Read)) return false;
    long done = 0;
    while (done < len) {
        ssize_t n = pread(f.Fd, static_cast<char*>(buf) + done, len - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool Rec_Try_Write_At(RecFile& f, int64_t offset, const void* buf, long len)
{
    if (f.Fd < 0 || Fault_Hit(Fault_Op::Write)) return false;
    long done = 0;
    while (done < len) {
        ssize_t n = pwrite(f.Fd, static_cast<const char*>(buf) + done, len - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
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

void Rec_Close(RecFile& f)
{
    if (f.Fd >= 0) close(f.Fd);
    f.Fd = -1;
}

int Try_Read_File(const std::string& name, std::string& bytes)
{
    bytes.clear();
    if (Bad_Name(name)) return 3;
    std::string path = Host_Path(name);
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return Open_Error(errno, path);
    if (int code = Fault_Hit(Fault_Op::Read)) {
        close(fd);
        return code;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            close(fd);
            bytes.clear();
            return Io_Error(err, err == EISDIR ? 5 : 100);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return 0;
}

void Read_File(const std::string& name, std::string& bytes)
{
    if (int code = Try_Read_File(name, bytes)) Runtime_Error(code, name);
}

int Try_Write_File_Safely(const std::string& name, const std::string& bytes)
{
    if (Bad_Name(name)) return 3;
    std::string path = Host_Path(name);
    std::string tmp = path + ".new$";
    auto fail = [&](int code, int fd) {
        if (fd >= 0) close(fd);
        unlink(tmp.c_str());
        return code;
    };
    if (int code = Fault_Hit(Fault_Op::Create)) return fail(code, -1);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(Open_Error(errno, tmp), -1);
    if (int code = Fault_Hit(Fault_Op::Write)) return fail(code, fd);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(Io_Error(errno, 101), fd);
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return fail(Io_Error(errno, 101), fd);
    close(fd);
    if (int code = Fault_Hit(Fault_Op::Rename)) return fail(code, -1);
    if (rename(tmp.c_str(), path.c_str()) != 0) return fail(Open_Error(errno, path), -1);
    return 0;
}

void Write_File_Safely(const std::string& name, const std::string& bytes)
{
    if (int code = Try_Write_File_Safely(name, bytes)) Runtime_Error(code, name);
}

void Append_File(const std::string& name, const std::string& bytes)
{
    if (Bad_Name(name)) Runtime_Error(3, name);
    std::string path = Host_Path(name);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) Runtime_Error(Open_Error(errno, path), name);
    if (int code = Fault_Hit(Fault_Op::Write)) {
        close(fd);
        Runtime_Error(code, name);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            close(fd);
            Runtime_Error(Io_Error(err, 101), name);
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
}

bool File_Exists(const std::string& name)
{
    if (name.empty() || Bad_Name(name)) return false;
    return Path_Exists(Host_Path(name));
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

bool Same_File(const std::string& a, const std::string& b)
{
    if (Bad_Name(a) || Bad_Name(b)) return false;
    struct stat sa, sb;
    if (stat(Host_Path(a).c_str(), &sa) != 0 || stat(Host_Path(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Rename_File(const std::string& from, const std::string& to)
{
    if (Bad_Name(from) || Bad_Name(to) || Fault_Hit(Fault_Op::Rename)) return false;
    return rename(Host_Path(from).c_str(), Host_Path(to).c_str()) == 0;
}

void Fault_Set(Fault_Op op, int nth, bool persistent, int error_code)
{
    Fault_State& f = Faults[static_cast<int>(op)];
    f.Count = 0;
    f.Target = nth;
    f.Persistent = persistent;
    f.Code = error_code;
}

void Fault_Clear()
{
    for (auto& f : Faults) f = Fault_State{};
}
