// Running another program with the terminal handed over to it.
#include "platform/child.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/display.h"
#include "platform/host.h"
#include "platform/terminal.h"

std::string User_Shell()
{
    if (const char* shell = std::getenv("SHELL"); shell && shell[0]) return shell;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_shell && pw->pw_shell[0]) return pw->pw_shell;
    return "/bin/sh";
}

std::vector<std::string> User_Pager()
{
    std::vector<std::string> words;
    const char* pager = std::getenv("PAGER");
    std::string text = pager ? pager : "";
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

namespace {
// The terminal's own screen is back while a child runs: what the program last drew there (a title
// such as "Type EXIT to return") is written as plain text above the child's output.
void Show_Screen_Text()
{
    int last = 0;
    for (int row = 1; row <= Screen_Rows; ++row)
        if (Display_Row_Text(row).find_first_not_of(' ') != std::string::npos) last = row;
    std::string text;
    for (int row = 1; row <= last; ++row) {
        std::string line = Display_Row_Text(row);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
    (void)ignored;
}
// A hang-up or termination while a child runs ends both: the child is told first (a shell that
// lost its terminal would otherwise be left behind), killed when it does not go within two seconds,
// and reaped; then the program leaves through Halt.
void End_Child_On_Signal(pid_t pid)
{
    int sig = Host_Pending_Signal();
    if (!sig) return;
    kill(pid, sig);
    kill(pid, SIGCONT);   // a stopped child could not act on it
    int status = 0;
    for (int tenth = 0; tenth < 40; ++tenth) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) {
            Host_Check_Signals();
            return;
        }
        usleep(50000);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    Host_Check_Signals();
}
}  // namespace

int Run_Child(const std::string& prog, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // A close-on-exec pipe tells whether the exec itself worked.
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) return -1;
    Term_Suspend();
    if (Term_Active()) Show_Screen_Text();
    pid_t pid = fork();
    if (pid < 0) {
        close(pipefd[0]);
        close(pipefd[1]);
        Term_Resume();
        return -1;
    }
    if (pid == 0) {
        close(pipefd[0]);
        // The printer stream ignores SIGPIPE; the child must not inherit that.
        std::signal(SIGPIPE, SIG_DFL);
        execvp(prog.c_str(), argv.data());
        int err = errno;
        ssize_t ignored = write(pipefd[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(pipefd[1]);
    int err = 0;
    ssize_t n;
    do {
        n = read(pipefd[0], &err, sizeof err);
        if (n < 0 && errno == EINTR && Host_Pending_Signal()) {
            close(pipefd[0]);
            End_Child_On_Signal(pid);
        }
    } while (n < 0 && errno == EINTR);
    close(pipefd[0]);
    int status = 0;
    // Looked at ten times a second rather than in one blocking wait, so a signal that comes just
    // before the wait is not missed; a signal cuts the pause short.
    for (;;) {
        End_Child_On_Signal(pid);   // returns at once when no signal came
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) break;
        usleep(100000);
    }
    // The child may have ended because the terminal went away: the signal is ours too.
    Host_Check_Signals();
    Term_Resume();
    if (n > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
