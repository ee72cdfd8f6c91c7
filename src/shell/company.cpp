// The company information entry screen and the data directory line of the main screen.
#include "shell/company.h"

#include "data/company.h"
#include "platform/console.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "ui/frames.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// The ten digits shown on the screen. Only digits are taken, so a record saved with an empty or
// short number does not feed its brackets back into the field.
std::string Phone_Digits(const std::string& phone)
{
    return Digits_Only(Mid_Part(phone, 2, 3) + Mid_Part(phone, 7, 3) + Mid_Part(phone, 11, 4));
}

std::string Phone_Formatted(const std::string& digits)
{
    if (digits.empty()) return "";
    return Left_Part(Joined("(", Left_Part(digits, 3), ") ", Mid_Part(digits, 4, 3), "-", Mid_Part(digits, 7, 4)), 14);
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

// The phone field is bound to its ten digits, which the screen keeps while the form runs.
void Build_Company_Form(std::string& phone_digits)
{
    static const char* const messages[2] = {
        " Start of Financial Year - MONTH and DAY - eg. 02/14 or 11/18 ",
        " Enter drive and path for your data - eg. C:\\TALLIX\\DATA  or  B:\\ ",
    };
    std::string* vars[8] = {&Company.Name,    &Company.Address,    &Company.City, &Company.State,
                            &Company.Zip,     &phone_digits,        &Company.Year_Start, &Company.Data_Dir};
    // The data directory is kept as typed: on this system "books" and "BOOKS" are two folders.
    const std::string pictures[8] = {std::string(40, '*'), std::string(40, '*'), "!" + std::string(24, '*'),
                                     "!!!", "##########", "(###) ###-####", "##/##", std::string(40, '*')};
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors_From_Table();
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

void Load_Company()
{
    if (!Read_Company_File()) Edit_Company();
    Use_Company_Data_Dir();
}

void Edit_Company()
{
    Console_Clear();
    Company.Name = Company.Address = Company.City = Company.State = "";
    Company.Zip = Company.Phone = Company.Year_Start = Company.Data_Dir = "";
    // A missing file is made only when the record is saved: an empty one left behind by a run
    // that ended on this screen would stop every later start.
    Read_Company_If_Present();

    Entry_Frame();
    Put_Text(8, 6, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], "] Your Company Information [");
    Put_Text(54, 6, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], "] F10 to save Entry [");
    static const char* const labels[8] = {
        "Company name            ", "Address                 ", "City                    ",
        "State                   ", "Zip code                ", "Phone number            ",
        "Start of Financial year ", "Directory/Drive for data",
    };
    for (int i = 0; i < 8; ++i) Put_Text(7, 8 + i, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], labels[i]);
    std::string phone_digits = Phone_Digits(Company.Phone);
    Build_Company_Form(phone_digits);
    Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " After entering your information press <F10> to save to disk ");
    Run_Form(1);

    Company.Data_Dir = Completed_Dir(Company.Data_Dir);
    Company.Phone = Phone_Formatted(Digits_Only(phone_digits));
    Today_Text = Day_Number_Text(Today_Number(), 1);

    Write_Company_File();
}

void Show_Data_Dir()
{
    Load_Company();   // DataDir and the file names follow it
    Clear_Row(4, Colors[Role::Screen_Bg], Colors[Role::Screen_Bg]);
    Clear_Row(5, Colors[Role::Screen_Bg], Colors[Role::Screen_Bg]);
    Put_Centred(5, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Data Directory is: " + Company.Data_Dir + " ");
    Goto_Cell(1, 1);
}
