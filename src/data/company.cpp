// The company information record and its file.
#include "data/company.h"

#include <algorithm>

#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"

const char* const Company_File = "Company.NFO";
CompanyRec Company;

namespace {
void Read_Company(RecFile& f)
{
    uint8_t buf[Company_Size];
    Rec_Seek(f, 0);
    Rec_Read(f, buf);
    Company = Company_From_Bytes(buf);
}

// False when the file is not there. One that is there but cannot be opened (no read permission, a
// folder or pipe in its place) stops, as an unreadable colour table does, rather than be
// overwritten by a blank record from the company screen.
bool Open_Company_File(RecFile& f)
{
    int code = Rec_Try_Open(f, Company_File, Company_Size);
    if (code == Runtime_Code::File_Not_Found) return false;
    if (code != 0) Runtime_Error(code, Company_File);
    return true;
}
}  // namespace

CompanyRec Company_From_Bytes(const uint8_t* bytes)
{
    CompanyRec c;
    Fields_From_Bytes(bytes, c);
    // A NUL in a damaged record would end the host's path there, so that the data file names
    // named the file in front of it: it reads as "_" instead.
    std::replace(c.Data_Dir.begin(), c.Data_Dir.end(), '\0', '_');
    return c;
}

void Company_To_Bytes(const CompanyRec& c, uint8_t* bytes) { Fields_To_Bytes(c, bytes); }

bool Read_Company_File()
{
    RecFile f;
    if (!Open_Company_File(f)) return false;
    Read_Company(f);
    Rec_Close(f);
    return true;
}

void Read_Company_If_Present()
{
    RecFile f;
    if (!Open_Company_File(f)) return;
    if (Rec_Count(f) >= 1) Read_Company(f);
    Rec_Close(f);
}

void Write_Company_File()
{
    // Written whole through a temporary file, so a failed write cannot leave half a record.
    std::string old, bytes(Company_Size, '\0');
    // The bytes after the record are kept: a file that is there but cannot be read stops the save.
    int code = Try_Read_File(Company_File, old);
    if (code != 0 && code != Runtime_Code::File_Not_Found) Runtime_Error(code, Company_File);
    Company_To_Bytes(Company, reinterpret_cast<uint8_t*>(bytes.data()));
    if (old.size() > static_cast<size_t>(Company_Size)) bytes += old.substr(Company_Size);
    Write_File_Safely(Company_File, bytes);
}

void Use_Company_Data_Dir()
{
    DataDir = Company.Data_Dir;
    Build_File_Names();
}

void Reset_Company() { Company = CompanyRec{}; }
