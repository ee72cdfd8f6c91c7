// The change log: its frames on disk, the write path of a change, healing and undo.
#include "data/change_log.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "data/bank_files.h"
#include "data/data_set_copy.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"

// Logs each change with its before and after images, so that an interrupted change can be finished
// or taken back and a finished one undone. Log_Change appends a begin frame, writes the files,
// then appends an end frame; this order lets Heal_Books tell from the last entry whether a change
// was cut short. Undo is itself a logged change with the sides swapped. An entry's id is the byte
// offset of its begin frame, so frames must keep their places: damage between them is overwritten
// at equal length, and only a torn tail is cut off.
std::string Change_Log_File(const std::string& dir) { return dir + Change_Log_Name; }

// These kinds act as a barrier: Plan_Undo does not go back past them, and Log_Disagreements
// compares only what was logged after the last of them that was not rolled back.
bool Rewrites_Whole_Files(Change_Kind kind)
{
    return kind == Change_Kind::Repair || kind == Change_Kind::Restore || kind == Change_Kind::Sort ||
           kind == Change_Kind::New_Year;
}

const char* Change_Kind_Word(Change_Kind kind)
{
    switch (kind) {
    case Change_Kind::Expense_Entered:
    case Change_Kind::Receipt_Entered: return "entered";
    case Change_Kind::Expense_Edited:
    case Change_Kind::Receipt_Edited: return "edited";
    case Change_Kind::Expense_Voided:
    case Change_Kind::Receipt_Voided: return "voided";
    case Change_Kind::List_Added: return "line added";
    case Change_Kind::List_Changed: return "line changed";
    case Change_Kind::List_Removed: return "line removed";
    case Change_Kind::Import: return "import";
    case Change_Kind::Undo: return "undo";
    case Change_Kind::Repair: return "repair";
    case Change_Kind::Restore: return "restore";
    case Change_Kind::Sort: return "sort";
    case Change_Kind::New_Year: return "new year";
    case Change_Kind::Backup: return "backup";
    }
    return "change";
}

namespace {
// A frame: the mark, the body's length and its CRC-32 (little-endian), then the body, whose first
// byte says what it is.
constexpr char Frame_Mark[4] = {'L', 'g', 'C', 'h'};
// Four bytes each for the mark, the length and the CRC.
constexpr size_t Frame_Head = 12;
constexpr uint8_t Body_Begin = 1, Body_End = 2, Body_Filler = 3;
// Frame_At and Log_Ends_Open refuse a longer body, so a damaged length is not taken at its word.
constexpr uint32_t Max_Body = 512u * 1024 * 1024;
// Read_Begin refuses any other version, and the frame is then listed as damage.
constexpr uint8_t Entry_Version = 1;

uint32_t Crc_Of(const char* body, size_t size)
{
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body), static_cast<uInt>(size)));
}
uint32_t Crc_Of(const std::string& body) { return Crc_Of(body.data(), body.size()); }

void Put_U8(std::string& out, uint8_t v) { out += static_cast<char>(v); }
// Lowest byte first whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
void Put_U32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put_U64(std::string& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads a body; every read checks what is left, so no damaged length reaches past it.
struct Reader {
    // A reference, so the text must outlive the reader. That is why callers keep the bytes in a
    // named string instead of passing a temporary.
    const std::string& B;
    size_t At = 0;
    // Once false it stays false, and later reads give 0 or an empty text. A caller can therefore
    // read a run of fields and test once at the end.
    bool Ok = true;
    bool Has(size_t n)
    {
        // At never passes the end of B, because it moves only after this test succeeds, so the
        // unsigned subtraction cannot wrap.
        if (!Ok || B.size() - At < n) Ok = false;
        return Ok;
    }
    uint8_t U8() { return Has(1) ? static_cast<uint8_t>(B[At++]) : 0; }
    uint64_t Uint(int bytes)
    {
        if (!Has(static_cast<size_t>(bytes))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(B[At + static_cast<size_t>(i)])) << (8 * i);
        At += static_cast<size_t>(bytes);
        return v;
    }
    // A four-byte length, then that many bytes. A length beyond what is left clears Ok and gives
    // an empty text.
    std::string Text()
    {
        uint64_t n = Uint(4);
        if (!Has(static_cast<size_t>(n))) return {};
        std::string s = B.substr(At, static_cast<size_t>(n));
        At += static_cast<size_t>(n);
        return s;
    }
};

std::string Frame(const std::string& body)
{
    std::string f(Frame_Mark, sizeof Frame_Mark);
    Put_U32(f, static_cast<uint32_t>(body.size()));
    Put_U32(f, Crc_Of(body));
    return f + body;
}

// The body that begins an entry, passed to out a piece at a time: small fields gathered, long
// images passed as they are, so that an import's entry (every record it adds) is never held whole
// or copied. The first piece starts with `head`.
void Pass_Begin_Body(const Change_Entry& e, std::string head, const std::function<void(const char*, size_t)>& out)
{
    constexpr size_t Piece = 64 * 1024;
    std::string& b = head;
    auto flush = [&] {
        if (!b.empty()) out(b.data(), b.size());
        b.clear();
    };
    // A text under 64 KB is copied into the gathered bytes; a longer one goes out straight from
    // the entry's own storage.
    auto text = [&](const std::string& t) {
        Put_U32(b, static_cast<uint32_t>(t.size()));
        if (t.size() < Piece) {
            b += t;
        } else {
            // The gathered bytes end with this text's length, so they have to go out before the
            // text itself.
            flush();
            out(t.data(), t.size());
        }
        if (b.size() >= Piece) flush();
    };
    // Read_Begin takes the fields in exactly this order. A change to the layout must be made in
    // both, with a new Entry_Version so that older entries are not misread.
    Put_U8(b, Body_Begin);
    Put_U8(b, Entry_Version);
    text(e.When);
    Put_U8(b, static_cast<uint8_t>(e.Kind));
    text(e.What);
    Put_U64(b, e.Undoes);
    Put_U32(b, static_cast<uint32_t>(e.Notes.size()));
    for (const std::string& n : e.Notes) text(n);
    Put_U32(b, static_cast<uint32_t>(e.Images.size()));
    for (const Change_Image& im : e.Images) {
        text(im.File);
        Put_U8(b, static_cast<uint8_t>(im.Form));
        Put_U64(b, static_cast<uint64_t>(im.Offset));
        // Bit 0 says the file existed before, bit 1 that it remains after: a file created gives 2,
        // one deleted gives 1, one rewritten gives 3.
        Put_U8(b, static_cast<uint8_t>((im.Existed ? 1 : 0) | (im.Remains ? 2 : 0)));
        text(im.Before);
        text(im.After);
    }
    flush();
}

// The head of the frame that begins an entry: the body is passed over once for its length and CRC.
std::string Begin_Head(const Change_Entry& e)
{
    uint64_t size = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // The head passed is empty, so the frame's own head does not count in its length or CRC. zlib
    // carries the CRC from piece to piece with the same result as over the whole body. The entry
    // must not change between this pass and the one that writes it, or the checksum will not
    // match.
    Pass_Begin_Body(e, "", [&](const char* p, size_t n) {
        size += n;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n));
    });
    std::string head(Frame_Mark, sizeof Frame_Mark);
    Put_U32(head, static_cast<uint32_t>(size));
    Put_U32(head, static_cast<uint32_t>(crc));
    return head;
}

// The whole begin frame, for a log made at once.
std::string Begin_Frame(const Change_Entry& e)
{
    std::string f;
    Pass_Begin_Body(e, Begin_Head(e), [&f](const char* p, size_t n) { f.append(p, n); });
    return f;
}

// Takes the kinds to run from 1 to Backup as the highest; a kind numbered above Backup would be
// refused until this bound moves.
bool Known_Kind(uint8_t k) { return k >= 1 && k <= static_cast<uint8_t>(Change_Kind::Backup); }

// The caller has already read the type byte, so reading starts at the version. False leaves e
// partly filled, to be thrown away.
bool Read_Begin(Reader& r, Change_Entry& e)
{
    if (r.U8() != Entry_Version) return false;
    e.When = r.Text();
    uint8_t kind = r.U8();
    if (!Known_Kind(kind)) return false;
    e.Kind = static_cast<Change_Kind>(kind);
    e.What = r.Text();
    e.Undoes = r.Uint(8);
    uint64_t notes = r.Uint(4);
    // Testing Ok on each round stops the loop at the first failed read, so a damaged count cannot
    // make it add billions of empty notes.
    for (uint64_t i = 0; r.Ok && i < notes; ++i) e.Notes.push_back(r.Text());
    uint64_t images = r.Uint(4);
    for (uint64_t i = 0; r.Ok && i < images; ++i) {
        Change_Image im;
        im.File = r.Text();
        uint8_t form = r.U8();
        if (form != 1 && form != 2) return false;
        im.Form = static_cast<Image_Form>(form);
        uint64_t offset = r.Uint(8);
        // A larger value would turn negative in the signed offset.
        if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
        im.Offset = static_cast<int64_t>(offset);
        uint8_t flags = r.U8();
        im.Existed = flags & 1;
        im.Remains = flags & 2;
        im.Before = r.Text();
        im.After = r.Text();
        e.Images.push_back(std::move(im));
    }
    // Bytes left over mean that the fields do not describe this body, so it is refused even though
    // each read succeeded.
    return r.Ok && r.At == r.B.size();
}

// The frame at `at`, when a whole one with a matching checksum starts there.
bool Frame_At(const std::string& bytes, size_t at, std::string& body, size_t& next)
{
    // at must not lie past the end of bytes, since the subtraction is unsigned.
    if (bytes.size() - at < Frame_Head || std::memcmp(bytes.data() + at, Frame_Mark, sizeof Frame_Mark) != 0) return false;
    std::string head = bytes.substr(at + 4, 8);
    Reader r{head};
    uint64_t len = r.Uint(4), crc = r.Uint(4);
    // A body holds at least its type byte, so a length of 0 is no frame. The length is checked
    // against the bytes present before anything is copied.
    if (len == 0 || len > Max_Body || bytes.size() - at - Frame_Head < len) return false;
    body = bytes.substr(at + Frame_Head, static_cast<size_t>(len));
    if (Crc_Of(body) != crc) return false;
    next = at + Frame_Head + static_cast<size_t>(len);
    return true;
}

std::string Count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Fixed width, as in "2024-03-09 07:05:00"; Plan_Undo cuts it at 16 characters to show the time
// without seconds.
std::string Now_Text()
{
    ClockRec c = Clock_Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second);
    return buf;
}

// Appends whole frames and makes them reach the disk; a failure part way cuts the log back to
// where it was, so it only ever grows by whole entries. pass hands the frames' bytes to the
// writer it is given a piece at a time.
int Append_Frames(const std::string& dir, const std::function<void(const std::function<bool(const char*, size_t)>&)>& pass,
                  int64_t& at)
{
    const std::string name = Change_Log_File(dir);
    RecFile f;
    // With a record size of 1, counts and positions in the log are plain bytes.
    int code = File_Exists(name) ? Rec_Try_Open(f, name, 1) : Rec_Try_Create(f, name, 1, Link_Rule::Refuse);
    if (code) return code;
    // Where the first new frame will start; Log_Begin makes this the entry's id.
    at = Rec_Count(f);
    int64_t end = at;
    bool ok = true;
    pass([&](const char* p, size_t n) {
        // After one failed write ok stays false, so the remaining pieces are not written even when
        // the pass ignores the value returned to it.
        ok = ok && Rec_Try_Write_At(f, end, p, static_cast<long>(n));
        end += static_cast<int64_t>(n);
        return ok;
    });
    if (!ok) {
        Rec_Truncate(f, static_cast<long>(at));
        return Runtime_Code::Disk_Full;
    }
    Rec_Sync(f);
    Rec_Close(f);
    return 0;
}

int Append_Frames(const std::string& dir, const std::string& frames, int64_t& at)
{
    return Append_Frames(dir, [&frames](const std::function<bool(const char*, size_t)>& write) { write(frames.data(), frames.size()); }, at);
}

std::string Full_Name(const std::string& dir, const Change_Image& im) { return dir + im.File; }

// The image's side (before or after) is what the file holds.
bool Holds(const std::string& dir, const Change_Image& im, bool after)
{
    // For a record appended at offset 500, Before is empty and After holds its bytes. While the
    // file is 500 bytes long the before side holds; once the record is in place the after side
    // does. Half a record matches neither. False is also the answer when the file cannot be read.
    std::string bytes;
    bool exists = false;
    if (!Current_Bytes(dir, im, bytes, exists)) return false;
    const std::string& want = after ? im.After : im.Before;
    // A side on which the file is absent is matched by its absence alone; the image's bytes are
    // not looked at.
    if (im.Form == Image_Form::Whole_File) return (after ? im.Remains : im.Existed) ? exists && bytes == want : !exists;
    if (want.empty()) return bytes.empty();   // nothing at the offset: the file ends at or before it
    return bytes == want;
}

// Writing a side that is already in place leaves the same content, so healing can repeat a change
// that was partly written.
int Write_Side(const std::string& dir, const Change_Image& im, bool after)
{
    const std::string name = Full_Name(dir, im);
    const std::string& bytes = after ? im.After : im.Before;
    if (im.Form == Image_Form::Whole_File) {
        if (after ? im.Remains : im.Existed) return Try_Write_File_Safely(name, bytes);
        // A file already gone counts as success.
        if (File_Exists(name) && !Delete_File(name)) return Runtime_Code::Access_Denied;
        return 0;
    }
    RecFile f;
    if (int code = Rec_Try_Open(f, name, 1)) return code;
    // An empty side means that the file ends at the offset. Taking back 100 bytes appended at 500
    // cuts a 600-byte file to 500; a file that already ends there or sooner is left alone.
    if (bytes.empty()) {
        if (Rec_Count(f) > im.Offset) Rec_Truncate(f, static_cast<long>(im.Offset));
    } else if (!Rec_Try_Write_At(f, im.Offset, bytes.data(), static_cast<long>(bytes.size()))) {
        return Runtime_Code::Disk_Full;
    }
    Rec_Sync(f);
    Rec_Close(f);
    return 0;
}

std::string Place_Text(const Change_Image& im)
{
    std::string rec = Image_Record_Number(im);
    return rec.empty() ? im.File : im.File + " record " + rec;
}

// Marks stretches of middle damage as dropped bytes in place, so that the log reads whole again
// and the damage is reported once; a stretch too short for a frame stays as it is.
void Fill_Damage(const std::string& dir, const Log_Damage& d)
{
    // The shortest frame is 13 bytes: the head and a type byte.
    if (d.Length < static_cast<int64_t>(Frame_Head + 1)) return;
    // The body is sized so that the frame covers the stretch exactly: 50 damaged bytes get a
    // 38-byte body. The frames behind it keep their offsets, and with them their ids.
    std::string body(static_cast<size_t>(d.Length) - Frame_Head, '\0');
    body[0] = static_cast<char>(Body_Filler);
    std::string frame = Frame(body);
    RecFile f;
    if (Rec_Try_Open(f, Change_Log_File(dir), 1)) return;
    if (Rec_Try_Write_At(f, d.Offset, frame.data(), static_cast<long>(frame.size()))) Rec_Sync(f);
    Rec_Close(f);
}
}  // namespace

// Expects the plain name without a directory, in exactly this case.
bool Is_Lines_File(const std::string& plain)
{
    if (plain == "Accounts.Dat" || plain == "Creditor.Dat" || plain == "Customer.Dat") return true;
    for (const std::string& name : Bank_File_Names())
        if (plain == name) return true;
    return false;
}

// Takes the image's length as the record size, which is right only for an image of one whole
// record. The longer side is used because an append has an empty Before. Offset 300 with 100 bytes
// gives record 3, told as 4 for the two transaction files, whose numbers are shown from 1.
std::string Image_Record_Number(const Change_Image& im)
{
    size_t len = std::max(im.Before.size(), im.After.size());
    if (im.Form == Image_Form::Whole_File || len == 0 || Is_Lines_File(im.File)) return "";
    int64_t rec = im.Offset / static_cast<int64_t>(len);
    bool transactions = im.File == "Expenses.Dat" || im.File == "Receipts.Dat";
    return std::to_string(transactions ? rec + 1 : rec);
}

// Each round either takes a whole frame and moves to its end, or notes damage and moves to the
// next whole frame, so reading always advances. Fillers and unknown types with a right checksum
// are passed over without a word.
Change_Log Parse_Change_Log(const std::string& bytes)
{
    Change_Log log;
    log.Size = static_cast<int64_t>(bytes.size());
    std::map<uint64_t, size_t> by_id;
    size_t at = 0;
    while (at < bytes.size()) {
        std::string body;
        size_t next = 0;
        if (!Frame_At(bytes, at, body, next)) {
            // Damage: the next whole frame after it, if any, is where reading goes on.
            size_t resume = at + 1;
            while (resume < bytes.size()) {
                // The mark's four letters may also occur inside a body or in the damage itself, so
                // a find counts only when Frame_At confirms its length and checksum.
                size_t found = bytes.find(std::string(Frame_Mark, sizeof Frame_Mark), resume);
                if (found == std::string::npos) {
                    resume = bytes.size();
                    break;
                }
                std::string b2;
                size_t n2 = 0;
                if (Frame_At(bytes, found, b2, n2)) {
                    resume = found;
                    break;
                }
                resume = found + 1;
            }
            // Damage that runs to the end of the file is marked as a torn tail, which Heal_Books
            // cuts off. With a whole frame behind it, the stretch can only be filled in place.
            log.Damage.push_back({static_cast<int64_t>(at), static_cast<int64_t>(resume - at), resume == bytes.size()});
            at = resume;
            continue;
        }
        Reader r{body};
        uint8_t type = r.U8();
        if (type == Body_Begin) {
            Change_Entry e;
            e.Id = at;
            if (Read_Begin(r, e)) {
                by_id[e.Id] = log.Entries.size();
                log.Entries.push_back(std::move(e));
            } else {
                // The checksum fits but the fields do not. This counts as middle damage even at
                // the end of the log, so the frame gets filled, not cut.
                log.Damage.push_back({static_cast<int64_t>(at), static_cast<int64_t>(next - at), false});
            }
        } else if (type == Body_End) {
            uint64_t id = r.Uint(8);
            uint8_t end = r.U8();
            auto it = by_id.find(id);
            // An end is tied to its entry by id, not by position. One that names no known entry is
            // ignored, and of several for the same entry the last one counts.
            if (r.Ok && it != by_id.end() && end >= 1 && end <= 3) log.Entries[it->second].End = static_cast<Change_End>(end);
        }
        at = next;
    }
    return log;
}

// A missing log reads as an empty one. Any other failure comes back in Code with no entries, so
// callers test Code before they take an empty list to mean that nothing was logged.
Change_Log Read_Change_Log(const std::string& dir)
{
    std::string bytes;
    int code = Try_Read_File(Change_Log_File(dir), bytes, Max_Data_File);
    if (code == Runtime_Code::File_Not_Found) return {};
    if (code) {
        Change_Log log;
        log.Code = code;
        return log;
    }
    return Parse_Change_Log(bytes);
}

// Goes from frame head to frame head without reading the images or checking CRCs, so a large entry
// costs one short read. A wrong mark or an impossible length ends the walk, and the log is then
// parsed whole. A log that is missing or cannot be opened or read in the walk gives false.
bool Log_Ends_Open(const std::string& dir)
{
    const std::string name = Change_Log_File(dir);
    if (!File_Exists(name)) return false;
    RecFile f;
    if (Rec_Try_Open(f, name, 1)) return false;
    const int64_t size = Rec_Count(f);
    int64_t at = 0;
    bool open = false;
    uint64_t last_begin = 0;
    while (at < size) {
        // The head and what the body begins with: its type and, for an end, the entry it ends.
        char head[Frame_Head + 9];
        // An end frame is 22 bytes long, so the 21 read here cover its type and the id it names. A
        // last frame shorter than that is read as far as it goes.
        const int64_t want = std::min<int64_t>(static_cast<int64_t>(sizeof head), size - at);
        if (want < static_cast<int64_t>(Frame_Head + 1)) return true;   // a frame still being written
        if (!Rec_Try_Read_At(f, at, head, static_cast<long>(want))) return false;
        if (std::memcmp(head, Frame_Mark, sizeof Frame_Mark) != 0) break;   // damage: read it whole below
        std::string len_bytes(head + 4, 4);
        Reader r{len_bytes};
        const uint64_t len = r.Uint(4);
        if (len == 0 || len > Max_Body) break;
        if (static_cast<uint64_t>(size - at) - Frame_Head < len) return true;   // cut short: being written
        const uint8_t type = static_cast<uint8_t>(head[Frame_Head]);
        if (type == Body_Begin) {
            open = true;
            last_begin = static_cast<uint64_t>(at);
        } else if (type == Body_End && len >= 9 && want >= static_cast<int64_t>(Frame_Head + 9)) {
            std::string id_bytes(head + Frame_Head + 1, 8);
            Reader ir{id_bytes};
            // Only the end of the latest begin closes it; an end for an older entry changes
            // nothing.
            if (ir.Uint(8) == last_begin) open = false;
        }
        at += static_cast<int64_t>(Frame_Head + len);
    }
    // The walk reached the end over well-formed heads, so its own answer stands.
    if (at >= size) return open;
    Change_Log log = Read_Change_Log(dir);
    if (!log.Damage.empty() && log.Damage.back().Torn_Tail) return true;
    return !log.Entries.empty() && log.Entries.back().End == Change_End::Open;
}

std::vector<std::string> Log_Damage_Lines(const Change_Log& log)
{
    std::vector<std::string> lines;
    if (log.Code)
        lines.push_back(std::string(Change_Log_Name) + " cannot be read (" + Runtime_Error_Name(log.Code) +
                        "); nothing was changed on its account");
    for (const Log_Damage& d : log.Damage) {
        if (d.Torn_Tail)
            lines.push_back(std::string(Change_Log_Name) + ": its last " + Count(static_cast<size_t>(d.Length), "byte", "bytes") +
                            " (at " + std::to_string(d.Offset) + ") are no whole entry and were dropped");
        else
            lines.push_back(std::string(Change_Log_Name) + ": " + Count(static_cast<size_t>(d.Length), "byte", "bytes") +
                            " at " + std::to_string(d.Offset) +
                            " cannot be read; the entries around them are kept, none was acted on from them");
    }
    return lines;
}

// Must succeed before any of the entry's files is touched: healing and undo depend on the images
// being in the log first. The entry gets its Id only once the append worked.
int Log_Begin(const std::string& dir, Change_Entry& entry)
{
    entry.When = Now_Text();
    entry.End = Change_End::Open;
    int64_t at = 0;
    // The entry goes to the log a piece at a time: an import's is as large as what it adds.
    const std::string head = Begin_Head(entry);
    int code = Append_Frames(
        dir, [&](const std::function<bool(const char*, size_t)>& write) {
            Pass_Begin_Body(entry, head, [&write](const char* p, size_t n) { write(p, n); });
        },
        at);
    if (code == 0) entry.Id = static_cast<uint64_t>(at);
    return code;
}

// The begin frame is not touched; the outcome is appended as a frame of its own.
int Log_Complete(const std::string& dir, uint64_t id, Change_End end)
{
    int64_t at = 0;
    return Append_Frames(dir, Log_End_Frame(id, end), at);
}

int Write_Images(const std::string& dir, const std::vector<Change_Image>& images, bool forward)
{
    // Forward in the order the change writes; back the other way, so that the first place a change
    // writes is the last one put back.
    for (size_t k = 0; k < images.size(); ++k) {
        // Going back over three images takes them as 2, 1, 0.
        const Change_Image& im = images[forward ? k : images.size() - 1 - k];
        // Stops at the first failure and leaves the images before it written; the entry still open
        // in the log is what lets healing settle them.
        if (int code = Write_Side(dir, im, forward)) return code;
    }
    return 0;
}

// A failure after Log_Begin returns with the entry open in the log, so the next Heal_Books finds
// it and finishes it or takes it back. Nothing is put back here.
int Log_Change(const std::string& dir, Change_Entry& entry)
{
    if (int code = Log_Begin(dir, entry)) return code;
    if (int code = Write_Images(dir, entry.Images, true)) return code;
    int code = Log_Complete(dir, entry.Id);
    if (code == 0) entry.End = Change_End::Done;
    return code;
}

// Reads as many bytes as the longer side of the image has, or fewer when the file ends sooner: a
// 100-byte image at 500 in a 560-byte file gives 60 bytes. A missing file is no failure; it
// returns true with exists false.
bool Current_Bytes(const std::string& dir, const Change_Image& im, std::string& bytes, bool& exists)
{
    const std::string name = Full_Name(dir, im);
    bytes.clear();
    exists = File_Exists(name);
    if (!exists) return true;
    if (im.Form == Image_Form::Whole_File) return Try_Read_File(name, bytes) == 0;
    RecFile f;
    if (Rec_Try_Open(f, name, 1)) return false;
    int64_t size = Rec_Count(f);
    size_t len = std::max(im.Before.size(), im.After.size());
    if (size > im.Offset && len > 0) {
        int64_t have = std::min<int64_t>(static_cast<int64_t>(len), size - im.Offset);
        bytes.resize(static_cast<size_t>(have));
        if (!Rec_Try_Read_At(f, im.Offset, bytes.data(), static_cast<long>(have))) return false;
    } else if (size > im.Offset) {
        // Stands in for content when both sides are empty, so that Holds does not take the file to
        // end here.
        bytes = " ";   // something lies at the offset
    }
    return true;
}

// Mends the log first, then at most one change, the last. An empty report means that there was
// nothing to do.
Heal_Report Heal_Books(const std::string& dir, Year_Healer year_healer)
{
    Heal_Report report;
    Change_Log log = Read_Change_Log(dir);
    report.Lines = Log_Damage_Lines(log);
    if (log.Code) return report;
    // This comes before anything is appended: an end frame written behind a torn tail would follow
    // unreadable bytes, and that tail would then become middle damage.
    for (const Log_Damage& d : log.Damage) {
        if (d.Torn_Tail) {
            RecFile f;
            if (Rec_Try_Open(f, Change_Log_File(dir), 1) == 0) {
                Rec_Truncate(f, static_cast<long>(d.Offset));
                Rec_Sync(f);
            }
        } else {
            Fill_Damage(dir, d);
        }
    }
    if (log.Entries.empty()) return report;
    Change_Entry& last = log.Entries.back();
    // Only the last entry, with nothing unreadable after it but a torn tail, can be the change a
    // stop interrupted; an older one left open is reported by check, never replayed over later ones.
    bool damage_after = false;
    for (const Log_Damage& d : log.Damage)
        if (!d.Torn_Tail && d.Offset > static_cast<int64_t>(last.Id)) damage_after = true;
    if (last.End != Change_End::Open || damage_after) return report;

    // Images are written in order, so a first image still at its before side means that the change
    // had not reached the files, and it is taken back. In other cases, a half-written first image
    // included, the after sides are written again, which completes the change.
    bool forward = true;
    if (!last.Images.empty() && !Holds(dir, last.Images.front(), true) && Holds(dir, last.Images.front(), false))
        forward = false;
    // A restore or a new year carries its steps in its notes; a change of records its images.
    const bool swap = !last.Notes.empty() && last.Notes.front() == "swap";
    const bool new_year = last.Kind == Change_Kind::New_Year && !last.Notes.empty();
    int code = 0;
    if (swap) {
        code = Heal_Swap(last, forward);
    } else if (new_year) {
        if (!Heal_Year_Archive(last, forward)) {
            // Without a healer the entry stays open, to be settled by a later call that has one.
            if (!year_healer) {
                report.Lines.push_back("An interrupted new year (" + last.What + ") is finished when Ledgerly starts");
                return report;
            }
            code = year_healer(dir, last, forward);
        }
    } else {
        code = Write_Images(dir, last.Images, forward);
    }
    // No end frame is written on failure, so the entry stays open and the next call tries again.
    if (code) {
        report.Code = code;
        report.Lines.push_back("Could not mend an interrupted change (" + last.What + "): " + Runtime_Error_Name(code) +
                               "; ledgerly check tells what disagrees");
        return report;
    }
    report.Books_Changed = !last.Images.empty() || swap || new_year;
    // A new year finished forward has started a log of its own.
    if (!(new_year && forward)) {
        // For a new year finished forward, last.Id is an offset in the old log; an end frame
        // naming it would not fit the new one.
        if (int end = Log_Complete(dir, last.Id, forward ? Change_End::Healed : Change_End::Rolled_Back)) {
            report.Code = end;
            report.Lines.push_back("Mended an interrupted change (" + last.What + ") but could not mark it in " +
                                   Change_Log_Name + ": " + Runtime_Error_Name(end));
            return report;
        }
    }
    if (forward)
        report.Lines.push_back("Finished an interrupted change: " + last.What);
    else if (swap || new_year)
        report.Lines.push_back("Took back an interrupted change: " + last.What + "; the books are as they were");
    else
        report.Lines.push_back("Took back an interrupted change that had not reached the files: " + last.What);
    return report;
}

// The body is 10 bytes: the type, the eight-byte id and the outcome. Parse_Change_Log reads them
// in this order, and Log_Ends_Open finds the id right behind the type.
std::string Log_End_Frame(uint64_t id, Change_End end)
{
    std::string body;
    Put_U8(body, Body_End);
    Put_U64(body, id);
    Put_U8(body, static_cast<uint8_t>(end));
    return Frame(body);
}

// Replaces the log with a single entry that is already complete. Its begin frame starts at byte 0,
// which is why the end frame names id 0. It has no images, and its kind keeps undo from going back
// past it.
int Start_New_Log(const std::string& dir, const std::string& what)
{
    Change_Entry e;
    e.Kind = Change_Kind::New_Year;
    e.What = what;
    e.When = Now_Text();
    return Try_Write_File_Safely(Change_Log_File(dir), Begin_Frame(e) + Log_End_Frame(0, Change_End::Done));
}

// Walks from the newest entry back to the first that still counts and checks whether its after
// images are all in place. It only reads; a refusal leaves Possible unset and says why in Reason.
Undo_Plan Plan_Undo(const std::string& dir)
{
    Undo_Plan plan;
    Change_Log log = Read_Change_Log(dir);
    if (log.Code) {
        plan.Reason = std::string(Change_Log_Name) + " cannot be read (" + Runtime_Error_Name(log.Code) + ")";
        return plan;
    }
    std::set<uint64_t> undone;
    for (size_t k = log.Entries.size(); k-- > 0;) {
        const Change_Entry& e = log.Entries[k];
        // Its files were put back when it was healed, so there is nothing to undo.
        if (e.End == Change_End::Rolled_Back) continue;
        if (e.End == Change_End::Open) {
            plan.Reason = "an interrupted change is not mended yet (" + e.What + "); ledgerly check tells more";
            return plan;
        }
        if (e.Kind == Change_Kind::Undo) {
            // Going backwards meets an undo before the change it took back. After changes A and B
            // and an undo of B, the walk notes B, skips it and offers A. An undo is itself never
            // offered.
            undone.insert(e.Undoes);
            continue;
        }
        if (undone.count(e.Id) || e.Kind == Change_Kind::Backup) continue;   // a backup changed no books
        if (Rewrites_Whole_Files(e.Kind)) {
            plan.Reason = "cannot undo past the " + std::string(Change_Kind_Word(e.Kind)) + " of " + e.When.substr(0, 16) +
                          " (" + e.What + "): it rewrote whole files";
            return plan;
        }
        // Where the change's own appends end in each file: a change of many records (an import)
        // appends several, and only what lies past the last of them came later.
        std::map<std::string, int64_t> appended_to;
        for (const Change_Image& im : e.Images)
            if (im.Form == Image_Form::Bytes && im.Before.empty() && !im.After.empty()) {
                int64_t& end = appended_to[Full_Name(dir, im)];
                // An import that appends 100 bytes at 500 and at 600 ends at 700. A file of 700
                // bytes then has nothing later in it, although the first image alone ends at 600;
                // a file of 800 has.
                end = std::max(end, im.Offset + static_cast<int64_t>(im.After.size()));
            }
        for (const Change_Image& im : e.Images) {
            bool later_records = false;
            if (im.Form == Image_Form::Bytes && im.Before.empty() && !im.After.empty()) {
                // Taking back an append cuts the file after it: only while nothing came after it.
                RecFile f;
                // When the file does not open, the flag stays false and Holds below decides.
                if (Rec_Try_Open(f, Full_Name(dir, im), 1) == 0) later_records = Rec_Count(f) > appended_to[Full_Name(dir, im)];
            }
            if (later_records || !Holds(dir, im, true)) {
                plan.Reason = "cannot undo " + e.What + ": " + Place_Text(im) +
                              " was changed again later by a change that is not undone";
                return plan;
            }
        }
        plan.Possible = true;
        plan.Target = e;
        return plan;
    }
    plan.Reason = "nothing to undo";
    return plan;
}

// Relies on a plan made just before, because the files are not compared with the images again. A
// plan that is not possible returns 0 and does nothing.
int Undo_Change(const std::string& dir, const Undo_Plan& plan)
{
    if (!plan.Possible) return 0;
    Change_Entry undo;
    undo.Kind = Change_Kind::Undo;
    undo.Undoes = plan.Target.Id;
    undo.What = "undo: " + plan.Target.What;
    // The images keep their order. For appends at 500 and 600 the first one cuts the file to 500,
    // and the second then finds it shorter than 600 and leaves it alone.
    for (const Change_Image& im : plan.Target.Images) {
        Change_Image back = im;
        std::swap(back.Before, back.After);
        // A file the change created becomes one to delete, and a deleted one is written again from
        // its old bytes.
        std::swap(back.Existed, back.Remains);
        undo.Images.push_back(std::move(back));
    }
    return Log_Change(dir, undo);
}

// Compares the files with the log and changes neither. A log that cannot be read gives no lines
// here, as it has no entries; Log_Damage_Lines reports that case.
std::vector<std::string> Log_Disagreements(const std::string& dir)
{
    Change_Log log = Read_Change_Log(dir);
    std::vector<std::string> lines;
    // The newest after-image of each place since whole files were last rewritten.
    size_t from = 0;
    for (size_t k = 0; k < log.Entries.size(); ++k)
        if (Rewrites_Whole_Files(log.Entries[k].Kind) && log.Entries[k].End != Change_End::Rolled_Back) from = k + 1;
    // Keyed by file and offset, with -1 for a whole file since parsed offsets are not negative. A
    // later image of the same place replaces the earlier one, whose bytes are rightly gone. The
    // pointers lead into log.Entries, which must not change while they are in use.
    std::map<std::pair<std::string, int64_t>, std::pair<const Change_Entry*, const Change_Image*>> newest;
    std::set<std::string> added_to;   // whole files appended to since they were written
    for (size_t k = from; k < log.Entries.size(); ++k) {
        const Change_Entry& e = log.Entries[k];
        if (e.End == Change_End::Rolled_Back) continue;
        for (const Change_Image& im : e.Images) {
            // A whole file written anew is all of it: what was appended to it before is its own.
            // Appended to later, it is still what the file begins with.
            if (im.Form == Image_Form::Whole_File) {
                // Drops the older places of this file: their bytes may have moved or gone in the
                // new text.
                std::erase_if(newest, [&im](const auto& n) { return n.first.first == im.File; });
                added_to.erase(im.File);
            } else if (newest.count({im.File, -1})) {
                added_to.insert(im.File);
            }
            newest[{im.File, im.Form == Image_Form::Whole_File ? -1 : im.Offset}] = {&e, &im};
        }
    }
    // A file written whole at 300 bytes and then appended to holds 400, so comparing all of it
    // would report a difference. Its first 300 bytes are compared instead; the append is checked
    // as a place of its own.
    auto holds = [&dir, &added_to](const Change_Image& im) {
        if (im.Form != Image_Form::Whole_File || !added_to.count(im.File) || !im.Remains) return Holds(dir, im, true);
        std::string bytes;
        bool exists = false;
        return Current_Bytes(dir, im, bytes, exists) && exists && bytes.compare(0, im.After.size(), im.After) == 0;
    };
    for (const auto& [place, last] : newest) {
        const auto& [e, im] = last;
        // An open change may have reached its files or not, so it is reported as unfinished and
        // its bytes are not compared.
        if (e->End == Change_End::Open) {
            lines.push_back(std::string(Change_Log_Name) + ": " + Place_Text(*im) + ": the change " + e->What + " of " +
                            e->When + " was never marked complete");
            continue;
        }
        if (!holds(*im))
            lines.push_back(std::string(Change_Log_Name) + ": " + Place_Text(*im) + " does not hold what the last change to it left (" +
                            e->What + ", " + e->When + ")");
    }
    return lines;
}
