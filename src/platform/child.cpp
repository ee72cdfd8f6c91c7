// Running another program with the terminal handed over to it.
#include "platform/child.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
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

int Run_Captured(const std::string& prog, const std::vector<std::string>& args, const std::string& input,
                 std::string& output)
{
    output.clear();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child's words go to a memory file rather than a pipe, so writing its input can never
    // wait on its output.
    int out = memfd_create("ledgerly-child", MFD_CLOEXEC);
    if (out < 0) return -1;
    int in[2], exec_check[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out);
        return -1;
    }
    if (pipe2(exec_check, O_CLOEXEC) != 0) {
        close(out);
        close(in[0]);
        close(in[1]);
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(in[0], STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execvp(prog.c_str(), argv.data());
        int err = errno;
        ssize_t ignored = write(exec_check[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(in[0]);
    close(exec_check[1]);
    bool started = pid > 0;
    if (started) {
        // A child that stops reading early must end in its exit status, not in our SIGPIPE.
        void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
        size_t done = 0;
        while (done < input.size()) {
            ssize_t n = write(in[1], input.data() + done, input.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        std::signal(SIGPIPE, old);
    }
    close(in[1]);
    int err = 0;
    ssize_t n = 0;
    if (started) {
        do n = read(exec_check[0], &err, sizeof err);
        while (n < 0 && errno == EINTR);
    }
    close(exec_check[0]);
    int status = 0;
    if (started)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (started && n <= 0) {
        char buf[4096];
        ssize_t got;
        lseek(out, 0, SEEK_SET);
        while ((got = read(out, buf, sizeof buf)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0) output.append(buf, static_cast<size_t>(got));
    }
    close(out);
    if (!started || n > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
