#include "fuzz_common.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "shell/spine.h"
#include "ui/keys.h"

size_t Fuzz_Sink = 0;

namespace {
std::string Folder;
}

void Fuzz_Fresh_Start()
{
    if (Folder.empty()) {
        char tmpl[] = "/tmp/ledgerly-fuzz-XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d) Fuzz_Fail("no temporary folder");
        Folder = d;
        if (chdir(Folder.c_str()) != 0) Fuzz_Fail("cannot enter " + Folder);
        Host_Start(Host_Mode::Headless);
        // The folder goes when the process ends normally (a crash keeps it for a look).
        std::atexit([] { std::filesystem::remove_all(Folder); });
    }
    Printer_Close();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder, ec)) std::filesystem::remove_all(e.path(), ec);
    Clock_Set(1991, 3, 15, 10, 0, 0);
    Files_Init();
    Keys_Clear();
    Display_Clear(7);
    Keys_Init();
    Reset_Program_State();
}

void Fuzz_Put(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Fuzz_Put(const std::string& name, const std::string& bytes)
{
    Fuzz_Put(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Fuzz_Get(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Fuzz_Put_Fresh_Books()
{
    Fuzz_Put("Accounts.Dat", std::string("03 Advertising\r\n"));
    Fuzz_Put("Creditor.Dat", std::string("ACME SUPPLY\r\n"));
    Fuzz_Put("Customer.Dat", std::string("SMITH CO\r\n"));
    Fuzz_Put("ExpTotal.Dat", std::string(600, '\0'));
    for (int m = 1; m <= 12; ++m)
        Fuzz_Put(std::string("Expnse") + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat", std::string(600, '\0'));
    Fuzz_Put("RecTotal.Dat", std::string(78, '\0'));
    std::string idx;
    for (int i = 0; i < 12; ++i) idx += "\x0F\x27";
    Fuzz_Put("Expenses.Idx", idx);
    Fuzz_Put("Receipts.Idx", idx);
}

bool Fuzz_Step(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const Program_Halt&) {
    } catch (const Script_Ended&) {
    }
    return false;
}

void Fuzz_Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}
