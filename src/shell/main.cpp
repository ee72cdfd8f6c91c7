// Ledgerly: a bookkeeping program for a small business.
#include <exception>
#include <new>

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
    } catch (const std::bad_alloc& e) {
        return Host_Unexpected(e.what(), true);
    } catch (const std::exception& e) {
        return Host_Unexpected(e.what(), false);
    } catch (...) {
        return Host_Unexpected(nullptr, false);
    }
    Host_Stop();
    return code;
}
