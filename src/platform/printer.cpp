// The printer stream and its destinations: the file LPT1, the spooler's `lp`, a folder of PDFs.
#include "platform/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "platform/child.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/pdf.h"

// Routes printed bytes to the destination held in State. For LPT1 they go straight to an open
// descriptor; for the spooler or a PDF folder, what is written between Printout_Begin and
// Printout_End gathers in State.Held, and Deliver then hands it on whole. Bytes written outside a
// printout go to LPT1 whatever the destination. Print_To goes through Deliver too, but takes its
// own destination and leaves the one in use alone. The status functions look at the destination
// afresh on each call.
const char* const Printer_Choice_File = "Tallix.Prn";

namespace {
// The printer's state: the destination, the LPT1 stream and the printout being gathered.
struct Printer_State {
    Printer_Dest Dest;
    // -1 while closed; Open_Lpt1 opens only then, and a failed open leaves it at -1 for the next
    // write to try again.
    int Fd = -1;
    bool In_Printout = false;
    std::string Name;     // of the printout
    std::string Held;     // its bytes, for a destination that takes them whole
};
Printer_State State;

bool Takes_Whole(const Printer_Dest& d) { return d.Kind != Printer_Kind::Lpt1; }

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A queue name as the spooler takes it: printable, no spaces, no "/" or "#".
bool Good_Queue_Name(const std::string& name)
{
    if (name.empty() || name.size() > 127) return false;
    for (char c : name) {
        // Unsigned, because where char is signed a byte above 0x7F would be negative and fail the
        // test against space.
        auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '/' || c == '#') return false;
    }
    return name[0] != '-';   // never taken for an option of lp
}

std::string Trimmed(const std::string& text)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return text.substr(a, text.find_last_not_of(" \t\r\n") + 1 - a);
}

std::string First_Line(const std::string& text)
{
    std::string t = Trimmed(text);
    // Without a newline find gives npos and substr takes the whole text. Trimming first keeps
    // leading blank lines from giving an empty answer.
    return t.substr(0, t.find('\n'));
}

int Write_All(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a fault too, or the loop would never end.
        if (n <= 0) return Runtime_Code::Device_Write_Fault;
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string Folder_Path(const Printer_Dest& d)
{
    std::string path = Host_Path(d.Folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The spooler's default queue as `lpstat -d` names it ("" for none); -1 when lpstat cannot be run.
int Spooler_Default(std::string& queue)
{
    queue.clear();
    std::string out;
    int status = Run_Captured("lpstat", {"-d"}, "", out);
    if (status < 0) return -1;
    const std::string key = "system default destination: ";
    size_t at = out.find(key);
    // "system default destination: Office" gives "Office". When lpstat runs but names no default,
    // the queue stays empty and the result is still 0.
    if (status == 0 && at != std::string::npos) queue = First_Line(out.substr(at + key.size()));
    return 0;
}

// The LPT1 stream opened for appending. Opening a pipe or device must not hang: never block on
// the open itself.
void Open_Lpt1()
{
    if (State.Fd >= 0) return;
    State.Fd = open("LPT1", O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (State.Fd >= 0) {
        int flags = fcntl(State.Fd, F_GETFL);
        // Later writes must wait for a slow device: left non-blocking they would fail with EAGAIN,
        // which Write_All reports as a device fault.
        if (flags >= 0) fcntl(State.Fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

Printout_Result Send_To_Spooler(const Printer_Dest& d, const std::string& name, const std::string& bytes)
{
    std::vector<std::string> args;
    // The queue is joined to -d as one argument; with no queue the option is left out and lp picks
    // its default.
    if (!d.Queue.empty()) args.push_back("-d" + d.Queue);
    // The bytes are the printer's own text, form feeds and all.
    args.insert(args.end(), {"-t", name.empty() ? "Ledgerly" : name, "-o", "document-format=text/plain"});
    std::string out;
    int status = Run_Captured("lp", args, bytes, out);
    if (status < 0) return {Printout_Outcome::Failed, "the lp command was not found"};
    if (status != 0) {
        std::string why = First_Line(out);
        if (why.empty()) why = "lp ended with status " + std::to_string(status);
        return {Printout_Outcome::Failed, why};
    }
    return {Printout_Outcome::Sent, First_Line(out)};
}

Printout_Result Save_Pdf(const Printer_Dest& d, const std::string& name, const std::string& bytes)
{
    std::string pdf;
    // The PDF is made in memory before the folder is touched, so a failure here leaves no file
    // behind.
    if (int code = Pdf_From_Printout(bytes, name, pdf)) return {Printout_Outcome::Failed, Runtime_Error_Name(code)};
    std::string folder = Folder_Path(d);
    if (!Dir_Exists(folder)) return {Printout_Outcome::Failed, "the folder " + d.Folder + " is not there"};
    // A second printout within the same second keeps the first.
    std::string file = Pdf_File_Name(name);
    std::string path = folder + "/" + file;
    // Cutting four characters drops ".pdf" before the number goes in: when x.pdf exists x-2.pdf is
    // tried, then x-3.pdf, until a name is free.
    for (int n = 2; File_Exists(path); ++n)
        path = folder + "/" + file.substr(0, file.size() - 4) + "-" + std::to_string(n) + ".pdf";
    if (int code = Try_Write_File_Safely(path, pdf)) {
        std::string why = code == Runtime_Code::Disk_Full      ? "the disk is full"
                          : code == Runtime_Code::Access_Denied ? "the folder " + d.Folder + " cannot be written"
                                                                : Runtime_Error_Name(code);
        return {Printout_Outcome::Failed, why};
    }
    return {Printout_Outcome::Saved, path};
}

Printout_Result Deliver(const Printer_Dest& d, const std::string& name, const std::string& bytes)
{
    switch (d.Kind) {
    case Printer_Kind::Lpt1: {
        int code = Printer_Write_Lpt1(bytes);
        if (code) return {Printout_Outcome::Failed, "the file LPT1 cannot be written"};
        // An empty result means Written, the default outcome.
        return {};
    }
    case Printer_Kind::Spooler: return Send_To_Spooler(d, name, bytes);
    case Printer_Kind::Pdf: return Save_Pdf(d, name, bytes);
    }
    return {};
}
}  // namespace

// The kind is matched on a lower-case copy, but the queue or folder is cut from the text as given,
// so "LP:Office" yields the queue "Office". Lower keeps the length, so offsets agree in both. On
// false, dest is left unchanged.
bool Parse_Printer_Dest(const std::string& given, Printer_Dest& dest)
{
    std::string text = Trimmed(given);
    std::string low = Lower(text);
    if (low == "lpt1") {
        dest = {};
        return true;
    }
    if (low == "lp") {
        dest = {Printer_Kind::Spooler, "", ""};
        return true;
    }
    if (low.compare(0, 3, "lp:") == 0) {
        std::string queue = text.substr(3);
        // This also refuses "lp:" with nothing after it; the default queue is asked for by plain
        // "lp".
        if (!Good_Queue_Name(queue)) return false;
        dest = {Printer_Kind::Spooler, queue, ""};
        return true;
    }
    if (low.compare(0, 4, "pdf:") == 0) {
        std::string folder = text.substr(4);
        if (folder.empty()) return false;
        for (char c : folder)
            if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
        dest = {Printer_Kind::Pdf, "", folder};
        return true;
    }
    return false;
}

// The inverse of Parse_Printer_Dest: a destination parsed from text gives text that parses back to
// the same one.
std::string Printer_Dest_Text(const Printer_Dest& dest)
{
    switch (dest.Kind) {
    case Printer_Kind::Lpt1: return "LPT1";
    case Printer_Kind::Spooler: return dest.Queue.empty() ? "lp" : "lp:" + dest.Queue;
    case Printer_Kind::Pdf: return "pdf:" + dest.Folder;
    }
    return "LPT1";
}

void Printer_Use(const Printer_Dest& dest)
{
    State.Dest = dest;
    // Closing also throws away a printout still being gathered and the bytes kept from the last
    // one.
    if (Takes_Whole(dest)) Printer_Close();
}

const Printer_Dest& Printer_In_Use() { return State.Dest; }

void Printer_Open()
{
    // A pipe whose reader has gone must end in a clean device error, not kill the program with
    // the terminal left in raw mode.
    std::signal(SIGPIPE, SIG_IGN);
    // A failed open is not reported here; the next write tries again and returns the error.
    if (!Takes_Whole(State.Dest)) Open_Lpt1();
}

void Printer_Close()
{
    if (State.Fd >= 0) close(State.Fd);
    State.Fd = -1;
    State.In_Printout = false;
    State.Held.clear();
    State.Name.clear();
}

// Nothing to do: LPT1 bytes are written at once, and held bytes wait for Printout_End.
void Printer_Flush() {}

void Printer_Write(const std::string& bytes)
{
    if (int err = Printer_Try_Write(bytes)) Runtime_Error(err, "LPT1");
}

int Printer_Try_Write(const std::string& bytes)
{
    if (State.In_Printout && Takes_Whole(State.Dest)) {
        State.Held += bytes;
        return 0;
    }
    return Printer_Write_Lpt1(bytes);
}

int Printer_Write_Lpt1(const std::string& bytes)
{
    // A pipe without a reader at the start (or a device switched on later) may be ready now.
    std::signal(SIGPIPE, SIG_IGN);
    Open_Lpt1();
    // Open_Lpt1 does nothing when the stream is already open, so this fails only if the open just
    // tried did.
    if (State.Fd < 0) return Runtime_Code::Device_Write_Fault;
    return Write_All(State.Fd, bytes);
}

void Printout_Begin(const std::string& name)
{
    State.In_Printout = true;
    State.Name = name;
    // A printout begun before the last one ended discards what that one had gathered.
    State.Held.clear();
}

Printout_Result Printout_End()
{
    // Worked out before the flag is cleared, since it depends on it. Held is not emptied here, so
    // Printout_Bytes can still give it after a failure.
    bool whole = State.In_Printout && Takes_Whole(State.Dest);
    State.In_Printout = false;
    // On LPT1 the bytes have already gone out, and without a Printout_Begin there is nothing to
    // hand on.
    if (!whole) return {};
    return Deliver(State.Dest, State.Name, State.Held);
}

// On LPT1 this takes nothing back: bytes already written stay written.
void Printout_Drop()
{
    State.In_Printout = false;
    State.Held.clear();
}

// A reference to the live buffer, emptied by the next Printout_Begin, Printout_Drop or
// Printer_Close, and so by Printer_Use with a spooler or PDF destination. Print_To can take it
// directly, as Deliver leaves it alone.
const std::string& Printout_Bytes() { return State.Held; }

Printout_Result Print_To(const Printer_Dest& dest, const std::string& name, const std::string& bytes)
{
    return Deliver(dest, name, bytes);
}

int Host_Printer_Status()
{
    const Printer_Dest& d = State.Dest;
    if (d.Kind == Printer_Kind::Lpt1) {
        // Trying the open again lets a pipe that has since gained a reader show as ready.
        if (State.Fd < 0) Printer_Open();
        return State.Fd >= 0 ? 0 : 4;
    }
    if (d.Kind == Printer_Kind::Pdf) {
        std::string folder = Folder_Path(d);
        // Making a file in a folder needs both write and search permission on it.
        return Dir_Exists(folder) && access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 4;
    }
    std::string queue = d.Queue;
    if (queue.empty()) {
        // Without a spooler to ask, the job itself says what is wrong when it is sent.
        if (Spooler_Default(queue) < 0) return 0;
        if (queue.empty()) return 2;
    }
    std::string out;
    int status = Run_Captured("lpstat", {"-l", "-p", queue}, "", out);
    if (status < 0) return 0;
    if (status != 0) return 2;   // no such queue, or no scheduler to hold it
    std::string low = Lower(out);
    if (low.find("printer " + Lower(queue) + " disabled") != std::string::npos) return 2;
    size_t alerts = low.find("alerts:");
    if (alerts != std::string::npos) {
        // Only the rest of the alerts line is searched. If no newline follows, the count is huge
        // and substr stops at the end of the text.
        std::string reasons = low.substr(alerts, low.find('\n', alerts) - alerts);
        // Paper is tested first because reasons can overlap: "media-empty-error" also contains
        // "-error" and would otherwise come out as 4 instead of 1.
        if (reasons.find("media-empty") != std::string::npos || reasons.find("media-needed") != std::string::npos)
            return 1;
        if (reasons.find("offline") != std::string::npos) return 2;
        if (reasons.find("-error") != std::string::npos) return 4;
    }
    return 0;
}

Spooler_Queues Spooler_Queue_List()
{
    Spooler_Queues q;
    std::string out;
    if (Run_Captured("lpstat", {"-e"}, "", out) != 0) return q;
    // The result can be ignored: on failure Default is empty, matches no name, and the list keeps
    // the order lpstat gave.
    Spooler_Default(q.Default);
    size_t start = 0;
    while (start < out.size()) {
        size_t nl = out.find('\n', start);
        std::string name = Trimmed(out.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        // Blank lines fail this test as well, so they add no entry.
        if (Good_Queue_Name(name)) {
            if (name == q.Default) q.Names.insert(q.Names.begin(), name);
            else q.Names.push_back(name);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return q;
}

// Each run of other characters becomes one "-", and dashes at the end are dropped: "A/R  Aging
// (all)" gives "A-R-Aging-all". No "/" survives, so the name cannot point to another folder.
std::string Pdf_File_Name(const std::string& name)
{
    std::string base;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (keep) base += c;
        else if (!base.empty() && base.back() != '-') base += '-';
    }
    while (!base.empty() && base.back() == '-') base.pop_back();
    if (base.empty()) base = "printout";
    ClockRec c = Clock_Now();
    char stamp[32];
    // Zero padding makes names with the same base sort by time. With a four-digit year the stamp
    // is 20 characters, well within the buffer.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.pdf", c.Year, c.Month, c.Day, c.Hour, c.Minute,
                  c.Second);
    return base + stamp;
}

int Printer_Status() { return Host_Printer_Status(); }
// With a spooler destination each call runs lpstat, twice when the default queue must be looked
// up, so it is too costly to ask for every line printed.
bool Printer_Ready() { return Printer_Status() == 0; }
