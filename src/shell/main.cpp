// Ledgerly: a bookkeeping program for a small business.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/spine.h"

int main(int argc, char** argv)
{
    int code;
    try {
        // Any argument makes it the command line, which never starts the terminal.
        if (argc > 1) {
            Files_Init();
            return Run_Command_Line(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
        }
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
