// The progress line of a long command: on a terminal it appears once a second has passed, is
// rewritten at most four times a second and is cleared at the end; into a pipe or a file nothing
// at all is written.
#include "harness.h"
#include "terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/progress.h"

namespace {
// A command's work as the tests drive it: blocks of records at moments on the fake clock, and what
// the line's place received after each step.
struct Step {
    long Ms;              // the clock moved on this much first
    const char* What;     // a new stretch begins (nullptr: the same goes on)
    int64_t Total, Count;
    std::string Shown;    // the bytes written on a terminal
};

std::vector<Step> Steps()
{
    return {
        {0, "Expenses.Dat", 1000000, 512, ""},
        {400, nullptr, 0, 512, ""},
        {599, nullptr, 0, 512, ""},   // not yet a second
        {1, nullptr, 0, 512, "\rexport: Expenses.Dat 2,048 of 1,000,000 records"},
        {100, nullptr, 0, 512, ""},   // rewritten no more than every quarter second
        {149, nullptr, 0, 512, ""},
        {1, nullptr, 0, 512, "\rexport: Expenses.Dat 3,584 of 1,000,000 records"},
        // A shorter line leaves nothing of the longer one behind.
        {5000, "posting", 0, 1, "\rexport: posting 1 record" + std::string(47 - 24, ' ')},
        {250, nullptr, 0, 999, "\rexport: posting 1,000 records"},
    };
}
}  // namespace

TEST_F(Headless, ProgressShowsOnATerminalOnlyAfterASecondAndIsClearedAtTheEnd)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    Progress_Use_Fd(slave);
    Progress_Begin("export");
    for (const Step& s : Steps()) {
        SCOPED_TRACE(testing::Message() << "at " << Clock_Ms() << " + " << s.Ms);
        Clock_Advance_Ms(s.Ms);
        if (s.What) Progress_Pass(s.What, s.Total);
        Progress_Advance(s.Count);
        usleep(2000);   // the pseudo-terminal passes it on
        std::string got = Drain(master);
        EXPECT_EQ(got, s.Shown);
    }
    Progress_End();
    usleep(2000);
    EXPECT_EQ(Drain(master), "\r" + std::string(29, ' ') + "\r") << "the last line wiped";
    // Nothing more: an end without a line shown says nothing.
    Progress_End();
    Progress_Begin("check");
    Progress_End();
    usleep(2000);
    EXPECT_EQ(Drain(master), "");
    Progress_Use_Fd(STDERR_FILENO);
    close(slave);
    close(master);
}

TEST_F(Headless, ProgressWritesNothingIntoAPipeOrAFile)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    int file = open("stderr.txt", O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    for (int fd : {pipe_fds[1], file}) {
        Progress_Use_Fd(fd);
        Progress_Begin("export");
        for (const Step& s : Steps()) {
            Clock_Advance_Ms(s.Ms);
            if (s.What) Progress_Pass(s.What, s.Total);
            Progress_Advance(s.Count);
        }
        Progress_End();
    }
    Progress_Use_Fd(STDERR_FILENO);
    EXPECT_EQ(Drain(pipe_fds[0]), "");
    EXPECT_EQ(Read_Bytes("stderr.txt"), "");
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    close(file);
}
