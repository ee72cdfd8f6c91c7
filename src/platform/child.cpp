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
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_shell && pw->pw_shell[0]) return pw->pw_shell;
    return "/bin/sh";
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
    } while (n < 0 && errno == EINTR);
    close(pipefd[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    Term_Resume();
    if (n > 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
