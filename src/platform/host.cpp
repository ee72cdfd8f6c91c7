#include "platform/host.h"

#include <cstdio>

#include "platform/printer.h"
#include "platform/terminal.h"

Host_Mode Host_Current_Mode = Host_Mode::Headless;
std::string Last_Runtime_Error;

void Host_Start(Host_Mode mode)
{
    Host_Current_Mode = mode;
    // No usable terminal: the reason is already on standard error.
    if (mode == Host_Mode::Terminal && !Term_Start()) Halt(1);
}

void Host_Stop()
{
    if (Term_Active()) Term_Stop();
    Printer_Flush();
}

void Halt(int code)
{
    Host_Stop();
    throw Program_Halt{code};
}

std::string Runtime_Error_Name(int code)
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d", code);
    return std::string("Runtime error ") + number;
}

void Runtime_Error(int code, const std::string& what)
{
    Host_Stop();
    Last_Runtime_Error = Runtime_Error_Name(code) + (what.empty() ? "" : ": " + what);
    std::fprintf(stderr, "%s\n", Last_Runtime_Error.c_str());
    throw Program_Halt{code};
}

void Host_Present()
{
    if (Host_Current_Mode == Host_Mode::Terminal) Term_Present();
}
