// The company information record, its entry screen, the data directory line and the entry frame.
#include "shell/company.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"
#include "shell/colors.h"
#include "shell/spine.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/screen.h"
#include "ui/text.h"

const char* const Company_File = "Company.NFO";
CompanyRec Company;

namespace {
std::string Get(const uint8_t* rec, FieldSpec f) { return Get_Str(rec + f.Offset, f.Width - 1); }
void Put(uint8_t* rec, FieldSpec f, const std::string& text) { Put_Str(rec + f.Offset, f.Width - 1, text); }

void Read_Company(RecFile& f)
{
    uint8_t buf[Company_Size];
    Rec_Seek(f, 0);
    Rec_Read(f, buf);
    Company = Company_From_Bytes(buf);
}

// The ten digits shown on the screen. Only digits are taken, so a record saved with an empty or
// short number does not feed its brackets back into the field.
std::string Phone_Digits(const std::string& phone)
{
    return Digits_Only(Mid_Part(phone, 2, 3) + Mid_Part(phone, 7, 3) + Mid_Part(phone, 11, 4));
}

std::string Phone_Formatted(const std::string& digits)
{
    if (digits.empty()) return "";
    return Left_Part("(" + Left_Part(digits, 3) + ") " + Mid_Part(digits, 4, 3) + "-" + Mid_Part(digits, 7, 4), 14);
}

std::string Completed_Dir(std::string dir)
{
    // Left empty, the data stays in the folder Ledgerly runs in (not in a folder named ":").
    if (dir.empty()) return ".\\";
    if (dir.size() < 2) dir += ":\\";
    dir = Left_Part(dir, 40);
    // Cutting after the "\" would leave a directory that file names run into.
    if (dir.empty() || dir.back() != '\\') dir = Left_Part(dir, 39) + "\\";
    return dir;
}

std::string Phone_Field;   // bound to the form while the screen runs

void Build_Company_Form()
{
    static const char* const messages[2] = {
        " Start of Financial Year - MONTH and DAY - eg. 02/14 or 11/18 ",
        " Enter drive and path for your data - eg. C:\\TALLIX\\DATA  or  B:\\ ",
    };
    std::string* vars[8] = {&Company.Name,    &Company.Address,    &Company.City, &Company.State,
                            &Company.Zip,     &Phone_Field,        &Company.Year_Start, &Company.Data_Dir};
    const std::string pictures[8] = {std::string(40, '*'), std::string(40, '*'), "!" + std::string(24, '*'),
                                     "!!!", "##########", "(###) ###-####", "##/##", std::string(40, '!')};
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors(Colors[4], Colors[5], Colors[6], Colors[7], Colors[2], Colors[3]);
    Set_Esc_Ends(false);
    Create_Fields(8);
    for (int k = 1; k <= 8; ++k) {
        int prev = k == 1 ? 8 : k - 1, next = k == 8 ? 1 : k + 1;
        Add_Field(k, prev, next, prev, next, 33, 7 + k);
        Bind_Text_Field(k, *vars[k - 1], pictures[k - 1]);
        Set_Field_Options(k, Opt_May_Be_Empty | Opt_Clear_On_First_Key, Unrestricted_Set(), Unrestricted_Set());
    }
    Add_Message(7, 10, 20, messages[0]);
    Add_Message(8, 6, 20, messages[1]);
    Set_Message_Row(21);
}
}  // namespace

CompanyRec Company_From_Bytes(const uint8_t* bytes)
{
    namespace L = Company_Layout;
    CompanyRec c;
    std::memcpy(c.Raw, bytes, Company_Size);
    c.Name = Get(bytes, L::Name);
    c.Address = Get(bytes, L::Address);
    c.City = Get(bytes, L::City);
    c.State = Get(bytes, L::State);
    c.Zip = Get(bytes, L::Zip);
    c.Phone = Get(bytes, L::Phone);
    c.Year_Start = Get(bytes, L::Year_Start);
    c.Data_Dir = Get(bytes, L::Data_Dir);
    // A NUL in a damaged record would end the host's path there, so that the data file names
    // named the file in front of it: it reads as "_" instead.
    std::replace(c.Data_Dir.begin(), c.Data_Dir.end(), '\0', '_');
    return c;
}

void Company_To_Bytes(const CompanyRec& c, uint8_t* bytes)
{
    namespace L = Company_Layout;
    std::memcpy(bytes, c.Raw, Company_Size);
    Put(bytes, L::Name, c.Name);
    Put(bytes, L::Address, c.Address);
    Put(bytes, L::City, c.City);
    Put(bytes, L::State, c.State);
    Put(bytes, L::Zip, c.Zip);
    Put(bytes, L::Phone, c.Phone);
    Put(bytes, L::Year_Start, c.Year_Start);
    Put(bytes, L::Data_Dir, c.Data_Dir);
}

void Load_Company()
{
    RecFile f;
    if (Rec_Try_Open(f, Company_File, Company_Size) != 0) {
        Edit_Company();
    } else {
        Read_Company(f);
        Rec_Close(f);
    }
    DataDir = Company.Data_Dir;
    Build_File_Names();
}

void Edit_Company()
{
    Console_Clear();
    Company.Name = Company.Address = Company.City = Company.State = "";
    Company.Zip = Company.Phone = Company.Year_Start = Company.Data_Dir = "";
    // A missing file is made only when the record is saved: an empty one left behind by a run
    // that ended on this screen would stop every later start.
    RecFile f;
    if (Rec_Try_Open(f, Company_File, Company_Size) == 0) {
        if (Rec_Count(f) >= 1) Read_Company(f);
        Rec_Close(f);
    }

    Entry_Frame();
    Put_Text(8, 6, Colors[9], Colors[10], "] Your Company Information [");
    Put_Text(54, 6, Colors[9], Colors[10], "] F10 to save Entry [");
    static const char* const labels[8] = {
        "Company name            ", "Address                 ", "City                    ",
        "State                   ", "Zip code                ", "Phone number            ",
        "Start of Financial year ", "Directory/Drive for data",
    };
    for (int i = 0; i < 8; ++i) Put_Text(7, 8 + i, Colors[0], Colors[1], labels[i]);
    Build_Company_Form();
    Phone_Field = Phone_Digits(Company.Phone);
    Put_Centred(23, Colors[2], Colors[3], " After entering your information press <F10> to save to disk ");
    Run_Form(1);

    Company.Data_Dir = Completed_Dir(Company.Data_Dir);
    Company.Phone = Phone_Formatted(Digits_Only(Phone_Field));
    Today_Text = Day_Number_Text(Today_Number(), 1);

    // Written whole through a temporary file, so a failed write cannot leave half a record.
    std::string old, bytes(Company_Size, '\0');
    Try_Read_File(Company_File, old);
    Company_To_Bytes(Company, reinterpret_cast<uint8_t*>(bytes.data()));
    if (old.size() > static_cast<size_t>(Company_Size)) bytes += old.substr(Company_Size);
    Write_File_Safely(Company_File, bytes);
}

void Show_Data_Dir()
{
    Load_Company();
    DataDir = Company.Data_Dir;
    Build_File_Names();
    Clear_Row(4, Colors[1], Colors[1]);
    Clear_Row(5, Colors[1], Colors[1]);
    Put_Centred(5, Colors[2], Colors[3], " Data Directory is: " + Company.Data_Dir + " ");
    Goto_Cell(1, 1);
}

void Entry_Frame()
{
    Draw_Frame(1, 1, 80, 25, Colors[8], Colors[10], Colors[11]);
    Draw_Frame(4, 6, 76, 17, Colors[8], Colors[10], Colors[11]);
    Draw_Frame(4, 19, 76, 21, Colors[8], Colors[10], Colors[11]);
    Draw_Status_Line();
}
