// The host: starting and ending the program on a real terminal or headless (tests),
// and the one place through which the program ends.
#pragma once
#include <string>

enum class Host_Mode { Headless, Terminal };
extern Host_Mode Host_Current_Mode;

// Raised by Halt; main() and the test harness catch it and return Code.
struct Program_Halt {
    int Code;
};

// Starts the terminal (alternate screen, raw keys, colours) or a headless session. Without a usable
// terminal (input or output redirected, TERM unknown) it says why and halts with exit code 1.
// A hang-up or termination signal ends the program through Halt with 128 + the signal number.
void Host_Start(Host_Mode mode);
// Gives the terminal back as it was; safe to call more than once.
void Host_Stop();
// Ends the program with an exit code: the terminal is restored first.
[[noreturn]] void Halt(int code);
// The runtime error numbers the program stops with, as the help screen and the README name them.
namespace Runtime_Code {
enum : int {
    File_Not_Found = 2,
    Path_Not_Found = 3,
    Too_Many_Open_Files = 4,
    Access_Denied = 5,
    Read_Past_End = 100,
    Disk_Full = 101,
    File_Not_Open = 103,
    Device_Write_Fault = 160,
    Hardware_Failure = 162,
    Out_Of_Memory = 203,    // the runtime's heap overflow
    Internal_Error = 255,   // an exception nobody expected
};
}  // namespace Runtime_Code

// "Runtime error 002": the name of an error number, with three digits.
std::string Runtime_Error_Name(int code);

// Stops on an unexpected I/O failure: terminal restored, one line on standard error naming the
// error number and the file, exit code = the error number.
[[noreturn]] void Runtime_Error(int code, const std::string& what);
// The line the last runtime error printed (tests read it).
extern std::string Last_Runtime_Error;

// Hang-up, termination and quit: a handler only notes the signal; long work (file transfers,
// sorts, a child program, key waits) looks at it and leaves through Halt with 128 + the signal
// number, so the terminal is given back and guards clean up on the way out.
void Host_Watch_Signals();
void Host_Check_Signals();
int Host_Pending_Signal();   // 0 when none
// A stop asked for from outside (SIGTSTP) is noted the same way and taken at the next key wait:
// true once for each such request.
bool Host_Take_Stop_Request();
// Stops the process as the stop signal's own action would; returns when it is continued.
void Host_Stop_Process();

// The one way out for an exception nobody expected (std::bad_alloc, a library's own): the terminal
// is restored, one line says what stopped the program, and the exit code is returned
// (Out_Of_Memory or Internal_Error).
int Host_Unexpected(const char* what, bool out_of_memory);

// Shows display memory on the terminal (only changed cells are sent). Called before every wait.
void Host_Present();
