// "Company.NFO" of any bytes: read at start-up as the program does (the main screen built from it,
// its data directory looked up on the disk), and written back: what is written reads back the same.
#include "data/company.h"
#include "data/datafiles.h"
#include "fuzz_common.h"
#include "shell/spine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    Fuzz_Put(Company_File, data, size);
    if (Fuzz_Step([] { Read_Company_File(); })) {
        Fuzz_Step(Use_Company_Data_Dir);
        const CompanyRec read = Company;
        if (Fuzz_Step(Write_Company_File)) {
            Fuzz_Step([] { Read_Company_File(); });
            if (Company.Name != read.Name || Company.Address != read.Address || Company.City != read.City ||
                Company.State != read.State || Company.Zip != read.Zip || Company.Phone != read.Phone ||
                Company.Year_Start != read.Year_Start || Company.Data_Dir != read.Data_Dir)
                Fuzz_Fail("the company record written back reads differently");
        }
    }
    // The start-up and the main screen, up to the first wait for a key.
    Fuzz_Fresh_Start();
    Fuzz_Put(Company_File, data, size);
    Fuzz_Step([] { Main(); });
    return 0;
}
