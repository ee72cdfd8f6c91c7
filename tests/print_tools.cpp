#include "print_tools.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "platform/cp437.h"

namespace {
// These words must match the case labels in the lp and lpstat scripts below. A word without a
// label there, such as "idle", gets the scripts' ordinary answer.
const char* Mode_Name(Spooler_Mode mode)
{
    switch (mode) {
    case Spooler_Mode::Idle: return "idle";
    case Spooler_Mode::Disabled: return "disabled";
    case Spooler_Mode::Missing: return "missing";
    case Spooler_Mode::Out_Of_Paper: return "paper";
    case Spooler_Mode::Refuses: return "refuses";
    case Spooler_Mode::No_Lpstat: return "nolpstat";
    }
    return "idle";
}

// The execute bits are needed because the scripts are started by name through PATH.
void Write_Script(const std::string& path, const std::string& text)
{
    Write_Bytes(path, text);
    chmod(path.c_str(), 0755);
}

// A command that cannot be started and one that prints nothing both give an empty string, and the
// exit status is dropped. Shell_Output below is for callers that need the status.
std::string Run_Text(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The lines of a page that print something, their trailing blanks taken off.
std::string Tidy_Page(const std::string& page)
{
    std::istringstream in(page);
    std::string line, out;
    while (std::getline(in, line)) {
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased and then skipped. Vertical spacing is therefore not part of a
        // comparison.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

// There is one more page than there are form feeds: "a\fb\f" gives "a", "b" and an empty page. The
// result has at least one entry even for empty text, and the callers decide whether the last empty
// one counts.
std::vector<std::string> Pages_Cut(const std::string& text)
{
    std::vector<std::string> pages;
    size_t start = 0;
    for (;;) {
        size_t ff = text.find('\f', start);
        pages.push_back(Tidy_Page(text.substr(start, ff == std::string::npos ? std::string::npos : ff - start)));
        if (ff == std::string::npos) break;
        start = ff + 1;
    }
    return pages;
}
}  // namespace

Stand_In_Spooler::Stand_In_Spooler(Spooler_Mode mode)
{
    Folder = Current_Dir() + "/spooler";
    Make_Dirs(Folder);
    // The script sets its own PATH because the one it inherits may hold only this folder, where
    // dirname and cat would not be found. It stores arguments and input before looking at the
    // mode, so a refused job can still be read back.
    Write_Script(Folder + "/lp",
                 "#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "d=$(dirname \"$0\")\n"
                 "printf '%s\\n' \"$@\" > \"$d/lp.args\"\n"
                 "cat > \"$d/lp.in\"\n"
                 "case $(cat \"$d/mode\") in\n"
                 "refuses|missing) echo 'lp: The printer or class does not exist.' >&2; exit 1;;\n"
                 "esac\n"
                 "echo 'request id is Office-7 (1 file(s))'\n");
    // The -d and -e questions get the same answer in each mode; otherwise the third argument is
    // taken as the queue. Only a missing queue exits with 1, so a disabled one or one without
    // paper has to be recognised from the text.
    Write_Script(Folder + "/lpstat",
                 "#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "d=$(dirname \"$0\")\n"
                 "m=$(cat \"$d/mode\")\n"
                 "case \"$1\" in\n"
                 "-d) echo 'system default destination: Office'; exit 0;;\n"
                 "-e) printf 'Office\\nBack_Room\\n'; exit 0;;\n"
                 "esac\n"
                 "q=$3\n"
                 "case $m in\n"
                 "missing) echo \"lpstat: Invalid destination name in list \\\"$q\\\".\" >&2; exit 1;;\n"
                 "disabled) printf 'printer %s disabled since Fri 25 Dec 2026 -\\n\\treason unknown\\n' \"$q\";;\n"
                 "paper) printf 'printer %s is idle.  enabled since Fri 25 Dec 2026\\n\\tAlerts: media-empty-error\\n' "
                 "\"$q\";;\n"
                 "*) printf 'printer %s is idle.  enabled since Fri 25 Dec 2026\\n\\tAlerts: none\\n' \"$q\";;\n"
                 "esac\n");
    const char* path = std::getenv("PATH");
    // A copy is kept because setenv may invalidate the pointer that getenv returned.
    Old_Path = path ? path : "";
    // This comes last: it builds the new PATH from Old_Path and may remove the lpstat script just
    // written.
    Set_Mode(mode);
}

Stand_In_Spooler::~Stand_In_Spooler() { setenv("PATH", Old_Path.c_str(), 1); }

// The new mode holds from the next run of a script. PATH is built from the saved value each time,
// so repeated calls do not lengthen it. Leaving No_Lpstat does not bring the removed script back;
// that takes a new object.
void Stand_In_Spooler::Set_Mode(Spooler_Mode mode)
{
    Write_Bytes(Folder + "/mode", Mode_Name(mode));
    // Without lpstat the spooler's own is kept off PATH as well.
    if (mode == Spooler_Mode::No_Lpstat) std::remove((Folder + "/lpstat").c_str());
    setenv("PATH", (mode == Spooler_Mode::No_Lpstat ? Folder : Folder + ":" + Old_Path).c_str(), 1);
}

// Each run of lp overwrites the file, so this is the latest job, including one that was refused.
std::string Stand_In_Spooler::Job_Bytes() const { return Read_Bytes(Folder + "/lp.in"); }
std::string Stand_In_Spooler::Job_Args() const { return Read_Bytes(Folder + "/lp.args"); }

// Nothing is put into the new folder, so lp, lpstat and other programs are not found by name; a
// program started by its full path still runs.
No_Spooler::No_Spooler()
{
    const char* path = std::getenv("PATH");
    Old_Path = path ? path : "";
    // A folder of its own with only what the program may need besides the spooler.
    std::string bin = Current_Dir() + "/no-spooler-bin";
    Make_Dirs(bin);
    setenv("PATH", bin.c_str(), 1);
}

No_Spooler::~No_Spooler() { setenv("PATH", Old_Path.c_str(), 1); }

// A CR is dropped only before an LF, so "A\r\n\f\r\n" becomes "A\n\f\n" and is cut into "A" and an
// empty page.
std::vector<std::string> Printed_Pages(const std::string& printer_bytes)
{
    std::string text;
    for (size_t i = 0; i < printer_bytes.size(); ++i) {
        if (printer_bytes[i] == '\r' && i + 1 < printer_bytes.size() && printer_bytes[i + 1] == '\n') continue;
        // Letters beyond ASCII in UTF-8, as pdftotext writes them; control bytes as they are.
        if (static_cast<unsigned char>(printer_bytes[i]) < 0x80) text += printer_bytes[i];
        else text += Cp437_To_Utf8(printer_bytes.substr(i, 1));
    }
    std::vector<std::string> pages = Pages_Cut(text);
    // The empty tail after a final form feed is no page, but a lone empty page stays, so an empty
    // printout counts as one.
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
}

// A pitch above 0 makes pdftotext lay the text out on fixed columns. The path is put in single
// quotes and must not contain one. If the tool fails, the text is empty and so is the returned
// list.
std::vector<std::string> Pdf_Pages(const std::string& pdf_path, double pitch)
{
    std::string command = "pdftotext -layout";
    if (pitch > 0) command += " -fixed " + std::to_string(pitch);
    std::string text = Run_Text(command + " '" + pdf_path + "' - 2>/dev/null");
    std::vector<std::string> pages = Pages_Cut(text);
    if (!pages.empty() && pages.back().empty()) pages.pop_back();   // pdftotext ends each page with a form feed
    if (pitch > 0) {
        // At a fixed pitch the page's left margin comes out as five blanks, which are taken off so
        // that columns line up with the printer's: "     A  1.00" becomes "A  1.00". Lines with
        // fewer leading blanks stay as they are.
        for (std::string& page : pages) {
            std::string out;
            std::istringstream in(page);
            std::string line;
            while (std::getline(in, line)) out += (line.compare(0, 5, "     ") == 0 ? line.substr(5) : line) + "\n";
            page = out;
        }
    }
    return pages;
}

int Pdf_Page_Count(const std::string& pdf_path)
{
    std::string info = Run_Text("pdfinfo '" + pdf_path + "' 2>/dev/null");
    size_t at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    // The 6 skips "Pages:" itself, and atoi passes over the blanks before the number.
    return std::atoi(info.c_str() + at + 6);
}

// Line breaks are kept and spacing is not: "A    1.00" becomes "A 1.00", and blank lines vanish.
std::string Words_Of(const std::string& page)
{
    std::string out;
    std::istringstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) out += joined + "\n";
    }
    return out;
}

// Returns the command's exit code, or -1 if it could not be started or was ended by a signal.
// Standard error is not collected unless the command redirects it.
int Shell_Output(const std::string& command, std::string& out)
{
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Have_Pdf_Tools() { return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0; }

namespace {
const char* const Pdf_Printer_Description = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
}

// On false, why_not holds the reason, and the destructor undoes whatever was already set up. Call
// it once per object, as a second call would overwrite the folder, process and saved server that
// the destructor needs.
bool Private_Spooler::Start(std::string& why_not)
{
    if (geteuid() != 0) {
        why_not = "a private CUPS scheduler needs root";
        return false;
    }
    if (access("/usr/sbin/cupsd", X_OK) != 0 || std::system("command -v lpadmin >/dev/null && command -v lp >/dev/null") != 0) {
        why_not = "CUPS (cupsd, lpadmin, lp) is not installed";
        return false;
    }
    if (access(Pdf_Printer_Description, R_OK) != 0 || access("/usr/lib/cups/filter/texttopdf", X_OK) != 0) {
        why_not = "CUPS's PDF printer (cups-filters) is not installed";
        return false;
    }
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char tmpl[] = "/tmp/ledgerly-cups-XXXXXX";
    if (!mkdtemp(tmpl)) {
        why_not = "no folder for the scheduler";
        return false;
    }
    Folder = tmpl;
    // The filters run as the scheduler's own user: the folder must be open to them.
    chmod(Folder.c_str(), 0755);
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "out", "tmp"}) Make_Dir(Folder + "/" + sub);
    chmod((Folder + "/out").c_str(), 0777);
    chmod((Folder + "/tmp").c_str(), 01777);
    Pdf_Path = Folder + "/out/job.pdf";
    const std::string socket = Folder + "/cups.sock";
    Write_Bytes(Folder + "/etc/cupsd.conf", "Listen " + socket +
                                                "\nLogLevel info\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                                                "  </Limit>\n</Policy>\n");
    Write_Bytes(Folder + "/etc/cups-files.conf",
                "ServerRoot " + Folder + "/etc\nRequestRoot " + Folder + "/spool\nTempDir " + Folder +
                    "/tmp\nCacheDir " + Folder + "/cache\nStateDir " + Folder + "/state\nErrorLog " + Folder +
                    "/log/error_log\nAccessLog " + Folder + "/log/access_log\nPageLog " + Folder +
                    "/log/page_log\nFileDevice Yes\nPrintcap /dev/null\n");
    // CUPS_SERVER sends the lp, lpstat and lpadmin commands started from here to the private
    // socket. Had_Server tells an unset variable from an empty one, so the destructor can restore
    // either.
    const char* old = std::getenv("CUPS_SERVER");
    Had_Server = old != nullptr;
    Old_Server = old ? old : "";
    setenv("CUPS_SERVER", socket.c_str(), 1);

    // Both strings must outlive the spawn call, since argv points into them. With -f cupsd stays
    // in the foreground, so the pid is the scheduler's own and can be signalled and waited for.
    std::string conf = Folder + "/etc/cupsd.conf", files = Folder + "/etc/cups-files.conf";
    char* argv[] = {const_cast<char*>("cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"), conf.data(),
                    const_cast<char*>("-s"), files.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/usr/sbin/cupsd", nullptr, nullptr, argv, environ) != 0) {
        why_not = "cupsd could not be started";
        return false;
    }
    Pid = pid;
    std::string out;
    bool up = false;
    // The socket takes a moment to answer, so up to 100 tries are made a tenth of a second apart,
    // about ten seconds.
    for (int tenth = 0; tenth < 100 && !up; ++tenth) {
        up = Shell_Output("lpstat -r 2>/dev/null", out) == 0 && out.find("is running") != std::string::npos;
        if (!up) usleep(100000);
    }
    if (!up) {
        why_not = "the private cupsd did not come up: " + Read_Bytes(Folder + "/log/error_log");
        return false;
    }
    if (Shell_Output("lpadmin -p LedgerlyPDF -E -v 'file://" + Pdf_Path + "' -P " + Pdf_Printer_Description + " 2>&1",
                     out) != 0) {
        why_not = "the PDF queue could not be made: " + out;
        return false;
    }
    return true;
}

// An empty job list alone could mean that nothing was printed, and an existing file alone could be
// half written, so both are required. It gives up after 600 tries, about a minute.
bool Private_Spooler::Wait_Idle()
{
    std::string out;
    for (int tenth = 0; tenth < 600; ++tenth) {
        if (Shell_Output("lpstat -o LedgerlyPDF 2>/dev/null", out) == 0 && out.empty() && Exists(Pdf_Path)) return true;
        usleep(100000);
    }
    return false;
}

Private_Spooler::~Private_Spooler()
{
    // The test also keeps kill from getting 0 or a negative number, which would signal a whole
    // process group.
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        int status = 0;
        bool gone = false;
        for (int tenth = 0; tenth < 100 && !gone; ++tenth) {
            // With WNOHANG waitpid returns 0 while the scheduler still runs and its pid once it
            // has been reaped.
            gone = waitpid(Pid, &status, WNOHANG) == Pid;
            if (!gone) usleep(100000);
        }
        if (!gone) {
            kill(Pid, SIGKILL);
            waitpid(Pid, &status, 0);
        }
    }
    if (Had_Server) setenv("CUPS_SERVER", Old_Server.c_str(), 1);
    else unsetenv("CUPS_SERVER");
    // The folder goes last, when the scheduler that writes into it has ended.
    if (!Folder.empty()) std::system(("rm -rf '" + Folder + "'").c_str());
}
