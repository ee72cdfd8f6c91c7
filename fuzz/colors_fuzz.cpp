// "Tallix.Cfg" of any bytes: loaded, saved and loaded again (the same table), and the program
// started with it up to the main menu's first wait, so every colour and frame style the file holds
// is drawn as it is.
#include <cstring>

#include "data/company.h"
#include "fuzz_common.h"
#include "shell/spine.h"
#include "ui/colors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    Fuzz_Put("Tallix.Cfg", data, size);
    if (Fuzz_Step(Load_Colors)) {
        uint8_t loaded[Color_Slots];
        std::memcpy(loaded, Colors, Color_Slots);
        if (Fuzz_Step(Save_Colors) && Fuzz_Step(Load_Colors) && std::memcmp(loaded, Colors, Color_Slots) != 0)
            Fuzz_Fail("the colour table saved and loaded again differs");
    }
    Fuzz_Fresh_Start();
    Fuzz_Put("Tallix.Cfg", data, size);
    std::string company(Company_Size, '\0');
    Fuzz_Put(Company_File, company);
    Fuzz_Step([] { Main(); });
    return 0;
}
