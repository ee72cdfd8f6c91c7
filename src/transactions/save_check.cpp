#include "transactions/save_check.h"

#include "platform/files.h"
#include "platform/host.h"

namespace {
// 0 when the user running the program may write the file, else the error a write would meet.
int Write_Access(const std::string& name)
{
    return File_Writable(name) ? 0 : Runtime_Code::Access_Denied;
}
}  // namespace

void Check_Save_Files(const std::vector<Save_File>& files)
{
    for (const Save_File& f : files) {
        RecFile file;
        int code = Rec_Try_Open(file, f.Name, f.Rec_Size);
        if (code == 0) code = Write_Access(f.Name);
        if (code == 0 && Rec_Count(file) < f.Records_Needed) code = Runtime_Code::Read_Past_End;
        Rec_Close(file);
        if (code != 0) Runtime_Error(code, f.Name);
    }
}
