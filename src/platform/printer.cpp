// The printer stream: bytes appended unchanged to "LPT1" in the current directory.
#include "platform/printer.h"

#include <cerrno>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "platform/host.h"

namespace {
int Fd = -1;
}

void Printer_Open()
{
    // A pipe whose reader has gone must end in a clean device error, not kill the program with
    // the terminal left in raw mode.
    std::signal(SIGPIPE, SIG_IGN);
    if (Fd >= 0) return;
    // Opening a pipe or device must not hang the start: never block on the open.
    Fd = open("LPT1", O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (Fd >= 0) {
        int flags = fcntl(Fd, F_GETFL);
        if (flags >= 0) fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

void Printer_Close()
{
    if (Fd >= 0) close(Fd);
    Fd = -1;
}

void Printer_Flush() {}

void Printer_Write(const std::string& bytes)
{
    if (int err = Printer_Try_Write(bytes)) Runtime_Error(err, "LPT1");
}

int Printer_Try_Write(const std::string& bytes)
{
    // A pipe without a reader at the start (or a device switched on later) may be ready now.
    if (Fd < 0) Printer_Open();
    if (Fd < 0) return Runtime_Code::Device_Write_Fault;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(Fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Runtime_Code::Device_Write_Fault;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int Host_Printer_Status()
{
    if (Fd < 0) Printer_Open();
    return Fd >= 0 ? 0 : 4;
}

int Printer_Status() { return Host_Printer_Status(); }
bool Printer_Ready() { return Printer_Status() == 0; }
