// The printer stream and child programs: a pipe as the printer, its reader coming and going.
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "platform/child.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "ui/dates.h"

namespace {

class Printer : public Headless {
protected:
    void TearDown() override
    {
        if (Reader >= 0) close(Reader);
        Headless::TearDown();
    }
    int Reader = -1;
};

TEST_F(Printer, BytesGoToTheFileUnchanged)
{
    Printer_Open();
    const std::string bytes = Hex_Bytes("1B 40 0D 0A 0C 00 FF 41");
    ASSERT_TRUE(Run_Headless([&] { Printer_Write(bytes); }).Returned);
    EXPECT_EQ(To_Hex(Printer_Bytes()), To_Hex(bytes));
}

TEST_F(Printer, APipeBecomesReadyWhenItsReaderComes)
{
    ASSERT_EQ(mkfifo("LPT1", 0600), 0);
    Printer_Open();
    EXPECT_EQ(Printer_Status(), 4);   // nobody reads the pipe yet

    Reader = open("LPT1", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
    EXPECT_EQ(Printer_Status(), 0);
    ASSERT_TRUE(Run_Headless([] { Printer_Write("page"); }).Returned);
    char buf[8] = {};
    EXPECT_EQ(read(Reader, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "page");
}

TEST_F(Printer, AReaderThatWentAwayIsADeviceErrorNotASignal)
{
    ASSERT_EQ(mkfifo("LPT1", 0600), 0);
    Reader = open("LPT1", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0);
    Printer_Open();
    close(Reader);
    Reader = -1;
    RunResult r = Run_Headless([] { Printer_Write("lost"); });
    ASSERT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 160);
    EXPECT_NE(Last_Runtime_Error.find("LPT1"), std::string::npos);
}

TEST_F(Printer, AChildProgramGetsTheUsualBrokenPipeSignal)
{
    Printer_Open();
    // With SIGPIPE still ignored the shell would outlive its own signal and exit 0.
    EXPECT_EQ(Run_Child("sh", {"-c", "kill -PIPE $$; exit 0"}), 128 + 13);
    EXPECT_EQ(Run_Child("no-such-program-here", {}), -1);
}

}  // namespace
