// The progress line of a long command.
#include "platform/progress.h"

#include <cerrno>

#include <unistd.h>

#include "platform/clock.h"

namespace {
struct Progress_State {
    int Fd = STDERR_FILENO;
    bool On = false;           // a command runs and the line's place is a terminal
    std::string Command, What;
    int64_t Total = 0, Done = 0;
    long long Started_Ms = 0, Shown_Ms = 0;
    size_t Shown_Length = 0;   // of the line on the terminal now; 0 when none is
};
Progress_State State;

void Put(const std::string& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = write(State.Fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;   // a terminal that went away takes nothing more; the work goes on
        at += static_cast<size_t>(n);
    }
}

// 1000000 as "1,000,000".
std::string Grouped(int64_t n)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void Show(long long now)
{
    std::string line(1, '\r');
    line += State.Command;
    line += ": ";
    line += State.What;
    line += ' ';
    line += Grouped(State.Done);
    if (State.Total > 0) line += " of " + Grouped(State.Total);
    line += (State.Total > 0 ? State.Total : State.Done) == 1 ? " record" : " records";
    size_t length = line.size() - 1;
    // What is left of a longer line before it goes.
    if (length < State.Shown_Length) line.append(State.Shown_Length - length, ' ');
    Put(line);
    State.Shown_Length = length;
    State.Shown_Ms = now;
}
}  // namespace

void Progress_Begin(const std::string& command)
{
    Progress_End();
    State.On = isatty(State.Fd) == 1;
    State.Command = command;
    State.What.clear();
    State.Total = State.Done = 0;
    State.Started_Ms = Clock_Ms();
}

void Progress_Pass(const std::string& what, int64_t total)
{
    if (!State.On) return;
    State.What = what;
    State.Total = total;
    State.Done = 0;
}

void Progress_Advance(int64_t count)
{
    if (!State.On) return;
    State.Done += count;
    long long now = Clock_Ms();
    if (now - State.Started_Ms < Progress_Delay_Ms) return;
    if (State.Shown_Length > 0 && now - State.Shown_Ms < Progress_Every_Ms) return;
    Show(now);
}

void Progress_End()
{
    if (State.Shown_Length > 0) {
        // Built by appending: GCC's Release build takes a literal-plus-string here for an overlap.
        std::string wipe(1, '\r');
        wipe.append(State.Shown_Length, ' ');
        wipe += '\r';
        Put(wipe);
    }
    State.Shown_Length = 0;
    State.On = false;
}

void Progress_Use_Fd(int fd)
{
    Progress_End();
    State.Fd = fd;
}
