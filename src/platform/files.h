// Files: DOS-style names made host paths, fixed-size record files, whole-file reads and safe writes,
// the runtime-error stop, and a seam through which tests make the Nth operation fail. One header,
// a source file per concern: file_paths.cpp (names and what lies at them), record_files.cpp,
// safe_replace.cpp, file_locks.cpp and file_faults.cpp.
#pragma once
#include <cstdint>
#include <string>

// Remembers the directory the program started in (drive letters stand for it).
void Files_Init();
// A DOS-style name ("C:\BOOKS\Expenses.Dat", "B:", "/home/ann/x", "Tallix.Cfg") as a host path:
// "\" and "/" separate, "X:" is the start directory, a leading "/" is absolute, and every existing
// component is found regardless of letter case (a missing one keeps the spelling given). A component
// that matches two or more names only regardless of case ("W8B" beside "w8b" and "w8B") is taken
// for missing: no file is chosen by chance (Case_Clashes, platform/file_names.h, names them).
std::string Host_Path(const std::string& dos_name);

struct RecFile {
    int Fd = -1;
    long Rec_Size = 128;
    long Pos = 0;           // current record number
    std::string Name;       // as the program named it
    RecFile() = default;
    RecFile(const RecFile&) = delete;
    RecFile& operator=(const RecFile&) = delete;
    ~RecFile();
};

// Each open, create, read and write comes in two forms: the plain one stops the program with the
// runtime error number on failure; the Try_ one returns that number (0 on success) instead, for
// files that may legitimately be missing or whose failure the caller reports itself.

// Open an existing file for reading and writing (read only when it may not be written).
void Rec_Open(RecFile& f, const std::string& name, long rec_size);
int Rec_Try_Open(RecFile& f, const std::string& name, long rec_size);
// Create or truncate. Link_Rule::Refuse refuses a symbolic link in the file's place.
enum class Link_Rule { Follow, Refuse };
// A new file's name is made durable (its folder synced) unless it is scratch: a work file deleted
// before its program ends, which a crash may as well take with it.
enum class Name_Sync { Durable, Scratch };
void Rec_Create(RecFile& f, const std::string& name, long rec_size);
int Rec_Try_Create(RecFile& f, const std::string& name, long rec_size, Link_Rule links = Link_Rule::Follow,
                   Name_Sync sync = Name_Sync::Durable);
long Rec_Count(RecFile& f);                 // size in whole records
void Rec_Seek(RecFile& f, long rec);
void Rec_Read(RecFile& f, void* buf);       // one record at Pos, Pos + 1; short read = error 100
void Rec_Write(RecFile& f, const void* buf);// one record at Pos, Pos + 1; failure = error 101
// Positioned block transfer (bytes, not records), for the sort engine's pages.
void Rec_Read_At(RecFile& f, int64_t offset, void* buf, long len);
void Rec_Write_At(RecFile& f, int64_t offset, const void* buf, long len);
// The same, reporting a failed or short transfer with false instead of stopping the program.
bool Rec_Try_Read_At(RecFile& f, int64_t offset, void* buf, long len);
bool Rec_Try_Write_At(RecFile& f, int64_t offset, const void* buf, long len);
void Rec_Truncate(RecFile& f, long recs);
void Rec_Sync(RecFile& f);                  // make written records reach the disk
// Starts the disk writing of bytes offset .. offset + len - 1 without waiting for it, so that a
// later Rec_Sync or replacement waits only for what was written since. Changes nothing on disk
// that a sync would not; a failure shows at that sync.
void Rec_Start_Writeback(RecFile& f, int64_t offset, int64_t len);
void Rec_Close(RecFile& f);
bool Rec_Is_Open(const RecFile& f);

// The whole of an open file; one larger than Max_Whole_File is damaged (error 100).
void Rec_Read_All(RecFile& f, std::string& bytes);

// A record file that replaces another only when complete: written beside the file (beside a
// symbolic link's target, so the link stays), with the old file's mode and owner, and renamed into
// place by Finish. A file the user may not write is refused at Begin with the error a plain
// rewrite would give. Dropped without Finish (an ended program included), the new copy goes.
struct RecReplacement {
    RecFile File;
    std::string Target;   // host paths
    std::string Temp;
    RecReplacement() = default;
    RecReplacement(const RecReplacement&) = delete;
    RecReplacement& operator=(const RecReplacement&) = delete;
    ~RecReplacement();
};
int Rec_Try_Begin_Replace(RecReplacement& r, const std::string& name, long rec_size);
int Rec_Try_Finish_Replace(RecReplacement& r);

// Whole files: only regular files are read or written (anything else is error 5), and none larger
// than the limit is read (error 100). Max_Whole_File: no list, table or record the program writes
// comes near it. Max_Data_File: for whole transaction files (a copy of the data set, the exports).
constexpr int64_t Max_Whole_File = 16 * 1024 * 1024;
constexpr int64_t Max_Data_File = 1024LL * 1024 * 1024;
void Read_File(const std::string& name, std::string& bytes, int64_t limit = Max_Whole_File);
int Try_Read_File(const std::string& name, std::string& bytes, int64_t limit = Max_Whole_File);
// Writes a whole file through a temporary beside it (beside a link's target), with the old file's
// mode and owner, renamed into place only when complete and the folder synced: a failure leaves
// the old file as it was. A file the user may not write gives the error a plain rewrite would.
void Write_File_Safely(const std::string& name, const std::string& bytes);
int Try_Write_File_Safely(const std::string& name, const std::string& bytes);
// Appends bytes at the end (creating the file when missing); a write that fails part way leaves
// the file at its old length.
void Append_File(const std::string& name, const std::string& bytes);

bool File_Exists(const std::string& name);   // a directory entry of that name exists
bool Dir_Exists(const std::string& name);
// The user running the program may write the file (a missing file is not writable).
bool File_Writable(const std::string& name);
bool Make_Dir(const std::string& name);      // one level; false on failure
bool Make_Dirs(const std::string& name);     // with any missing parents
bool Delete_File(const std::string& name);
bool Remove_Dir(const std::string& name);    // an empty directory; false on failure
// Both names lead to one existing file (links and letter case followed).
bool Same_File(const std::string& a, const std::string& b);
// The file a name finally stands for: a symbolic link followed to its target, as a host path.
std::string Link_Target(const std::string& name);
// Gives `to` the mode (and owner, when running as root) of `from`; false when either is not there.
bool Copy_File_Mode(const std::string& from, const std::string& to);
// Puts from in to's place, as a rewrite of to: the old file's mode and owner kept, a link's target
// replaced rather than the link, a file the user may not write refused; the folder synced after.
bool Rename_File(const std::string& from, const std::string& to);
std::string Current_Dir();

// Files a run leaves behind when it ends before it can remove them (a sort's work file, the new
// copy of an unfinished rewrite). Their creator holds an exclusive lock on them while they are
// open, so a file still in use by a running copy is never taken for a leftover.
bool Delete_Leftover(const std::string& name);   // true when one was removed
// The new copy "<file>.new$" a rewrite of name leaves: beside the name and beside its link's target.
void Delete_Rewrite_Leftovers(const std::string& name);

// An advisory lock on a folder for as long as the program works in it. Held: taken now or held
// already on that folder; No_Folder: the folder is not there (nothing to guard yet); Taken: another
// process holds it, holder_pid says which (0 when that cannot be told).
enum class Lock_Result { Held, No_Folder, Taken };
struct DirLock {
    int Fd = -1;
    std::string Path;   // the folder's real path
    DirLock() = default;
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;
    ~DirLock();
};
Lock_Result Dir_Try_Lock(DirLock& lock, const std::string& dir, long& holder_pid);
void Dir_Unlock(DirLock& lock);
// Some process holds the lock on dir (this one too, through another DirLock), told from the
// kernel's list of locks without taking it: a reader never keeps a writer out.
bool Dir_Lock_Taken(const std::string& dir);

// Hang-up and termination during long reads (a report over a large file, a whole-file read) end
// the program at once, but only while nothing has been written since the program last waited for a
// key: a save that has begun writing runs to its end first. The key reader calls this at each wait.
void Files_Note_Key_Wait();

// Fault seam: make the Nth operation of a kind fail (counting from 1 after the call),
// once or from then on, with the given runtime error number. Short_Write: the Nth write writes
// only part of its bytes, then fails as a full disk does. Not_Regular: the Nth file opened or
// created (or existing file about to be rewritten) is taken for a pipe or device.
enum class Fault_Op { Create, Read, Write, Rename, Short_Write, Not_Regular };
void Fault_Set(Fault_Op op, int nth, bool persistent = false, int error_code = 101);
void Fault_Clear();
// Called before every create, read, write and rename the seam counts (tests end a process at an
// exact point of an operation with it); nullptr for none. Fault_Clear leaves it.
using Fault_Hook = void (*)(Fault_Op op);
void Fault_Set_Hook(Fault_Hook hook);
