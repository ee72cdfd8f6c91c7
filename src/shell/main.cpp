// Ledgerly: a bookkeeping program for a small business.
#include "platform/host.h"
#include "shell/spine.h"

int main()
{
    int code;
    try {
        Host_Start(Host_Mode::Terminal);
        code = Main();
    } catch (const Program_Halt& halt) {
        return halt.Code;
    }
    Host_Stop();
    return code;
}
