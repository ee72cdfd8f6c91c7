#include "platform/host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/terminal.h"

Host_Mode Host_Current_Mode = Host_Mode::Headless;
std::string Last_Runtime_Error;

namespace {
volatile std::sig_atomic_t Signal_Seen = 0;
volatile std::sig_atomic_t Stop_Asked = 0;
void Note_Signal(int sig) { Signal_Seen = sig; }
void Note_Stop(int) { Stop_Asked = 1; }

// An exception thrown where it cannot be caught still gives the terminal back before the abort.
[[noreturn]] void Stop_Then_Abort()
{
    Host_Stop();
    std::fputs("Ledgerly stopped on an internal error.\n", stderr);
    std::abort();
}
}  // namespace

void Host_Watch_Signals()
{
    struct sigaction sa {};
    sa.sa_handler = Note_Signal;
    sigemptyset(&sa.sa_mask);
    // No restart: a wait in progress (a key, a child program) returns so the signal is seen at once.
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
    // Installed before the terminal library starts, which then leaves the stop to the program: its
    // own handler would restore and redraw only what it drew itself.
    sa.sa_handler = Note_Stop;
    sigaction(SIGTSTP, &sa, nullptr);
}

bool Host_Take_Stop_Request()
{
    if (!Stop_Asked) return false;
    Stop_Asked = 0;
    return true;
}

void Host_Stop_Process()
{
    // SIGSTOP rather than the stop signal's own action: that one is dropped without a word when
    // no shell of the session waits for the program (a terminal window running it directly).
    raise(SIGSTOP);   // the process stops here until it is continued
}

int Host_Pending_Signal() { return Signal_Seen; }

void Host_Check_Signals()
{
    if (int sig = Signal_Seen) {
        Signal_Seen = 0;
        Halt(128 + sig);
    }
}

int Host_Unexpected(const char* what, bool out_of_memory)
{
    Host_Stop();
    int code = out_of_memory ? Runtime_Code::Out_Of_Memory : Runtime_Code::Internal_Error;
    Last_Runtime_Error = Runtime_Error_Name(code) + ": " +
                         (out_of_memory ? "not enough memory" : (what && *what ? what : "internal error"));
    std::fprintf(stderr, "%s\n", Last_Runtime_Error.c_str());
    return code;
}

void Host_Start(Host_Mode mode)
{
    Host_Current_Mode = mode;
    std::set_terminate(Stop_Then_Abort);
    if (mode == Host_Mode::Terminal) Host_Watch_Signals();
    // No usable terminal: the reason is already on standard error.
    if (mode == Host_Mode::Terminal && !Term_Start()) Halt(1);
}

void Host_Stop()
{
    if (Term_Active()) Term_Stop();
    Progress_End();   // a stop's own line starts at the left, on a line of its own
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
