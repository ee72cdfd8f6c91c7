// The host primitives the file modules of this folder share (paths, opens, writes, syncs, the
// fault seam); nothing outside src/platform includes this.
#pragma once
#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "platform/files.h"

namespace Files_Host {
// A signal is honoured in reads only while no operation is part way through its writes.
void Check_Signals_In_Read();
// Counts an operation; the error code it must fail with, or 0.
int Fault_Hit(Fault_Op op);
// A name with a zero byte in it would name a shorter path on the host: it names no file.
bool Bad_Name(const std::string& name);
bool Path_Exists(const std::string& p);
std::string Parent_Of(const std::string& path);
// Where a rewrite must land: a symbolic link is followed to the file it names (even one not there
// yet), so the link stays and its target gets the new bytes. 0 or the error number.
int Follow_Links(const std::string& path, std::string& target);
// An open that created a file and then refused it leaves nothing behind.
void Remove_If_Created_Empty(const std::string& p);
// The runtime's error number for a failed open or create.
int Open_Error(int err, const std::string& path);
int Io_Error(int err, int fallback);
// Only regular files are data: a directory, pipe or device in a file's place is refused before
// anything is read from or written to it (a pipe would block, a device never end). A test can make
// the Nth such check find something else.
int Regular_Check(const struct stat& st);
// Opens without blocking on a pipe, refuses what is not a regular file, then makes the
// descriptor blocking again. Returns the descriptor or -(error number).
int Open_Regular(const std::string& path, int flags, int* open_errno = nullptr);
// Writes all of len bytes (at offset, or at the file position when offset < 0). The error number
// on failure, 0 when all were written. A test can make the Nth write fail before any byte, or
// write only part of its bytes and then fail as a full disk does.
int Write_All(int fd, const char* data, size_t len, int64_t offset);
// A closed record file takes an open descriptor, positioned at its first record.
void Attach(RecFile& f, int fd, const std::string& name, long rec_size);
// Makes a rename or a new name reach the disk with the folder that holds it.
void Sync_Dir(const std::string& dir);
struct Rewrite_Plan {
    std::string Target;   // the real file to be replaced
    std::string Temp;     // beside it
    bool Existed = false;
    struct stat Old {};
};
// The start of a rewrite of name: planned, then its temporary file created. The temporary file's
// descriptor or -(error number).
int Begin_Rewrite(const std::string& name, Rewrite_Plan& plan);
// Sync, close and rename into place, then sync the folder. 0 or the error number; the temporary
// file is gone on failure.
int Commit_Temp(int fd, const std::string& temp, const std::string& target);
// Something was written since the last wait for a key: an operation may be part way through.
bool Writes_Pending();
void Note_Write();
}  // namespace Files_Host
