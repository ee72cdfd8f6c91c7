// Stand-in until the company information screen exists: the data directory is the current one.
#include "shell/company.h"

#include "shell/colors.h"
#include "ui/screen.h"

std::string DataDir = "";

void Load_Company() {}
void Build_File_Names() {}

void Show_Data_Dir()
{
    Load_Company();
    Build_File_Names();
    Clear_Row(4, Colors[0], Colors[1]);
    Clear_Row(5, Colors[0], Colors[1]);
    Put_Centred(5, Colors[0], Colors[1], " Data Directory is: " + DataDir);
}
