// Ledgerly: a bookkeeping program for a small business.
#include "platform/host.h"
#include "shell/spine.h"

int main()
{
    Host_Start(Host_Mode::Terminal);
    int code;
    try {
        code = Main();
    } catch (const Program_Halt& halt) {
        return halt.Code;
    }
    Host_Stop();
    return code;
}
