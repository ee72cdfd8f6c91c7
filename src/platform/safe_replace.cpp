// Safe replacement: a file rewritten through a temporary file beside it (same mode and owner),
// synced and renamed into place with its folder synced, so that it is never half written; renames
// and the leftovers a stop can leave.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files_host.h"
#include "platform/host.h"

using namespace Files_Host;

namespace {
// Gives the file at path the mode of st (and its owner, when running as root, which alone may
// give a file away). False when the mode could not be set.
bool Give_Mode(const std::string& path, const struct stat& st)
{
    if (geteuid() == 0 && chown(path.c_str(), st.st_uid, st.st_gid) != 0) {}
    return chmod(path.c_str(), st.st_mode & 07777) == 0;
}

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

namespace Files_Host {
// Makes a rename or a new name reach the disk with the folder that holds it.
void Sync_Dir(const std::string& dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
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
}  // namespace Files_Host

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
