// Reading and writing the bank files of the data directory.
#include "data/bank_files.h"

#include <unordered_map>

#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/host.h"

// Turns links, seen identities and waiting lines into tab-separated text and back, and keeps links
// on their records when a transaction file is cut or sorted. Reading splits each file into lines,
// and links and waiting lines into fields that are checked before conversion; the first bad entry
// throws Bank_File_Error with its file and line. Writing joins the lines made by one formatter per
// entry type. A sort is bracketed by two calls: Begin_Bank_Relink must run before it to keep the
// linked records' bytes, Finish_Bank_Relink after it to find those bytes again.
const char* const Bank_Link_Name = "BankLink.Dat";
const char* const Bank_Seen_Name = "BankSeen.Dat";
const char* const Bank_Wait_Name = "BankWait.Dat";

std::vector<std::string> Bank_File_Names() { return {Bank_Link_Name, Bank_Seen_Name, Bank_Wait_Name}; }

namespace {
// Empty fields are kept, so there is one part more than there are separators: a text of two tabs
// gives three empty parts, and an empty text gives one. The field counts tested in Read_Bank_State
// rest on this.
std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        size_t next = line.find(sep, at);
        parts.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return parts;
        at = next + 1;
    }
}

// The lines of a file of DataDir; none when it is missing.
std::vector<std::string> File_Lines(const std::string& file)
{
    std::string bytes;
    int code = Try_Read_File(file, bytes, Max_Data_File);
    if (code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found) return {};
    if (code != 0) throw Bank_File_Error{file, 0, "cannot be read (error " + std::to_string(code) + ")"};
    std::vector<std::string> lines = Split(bytes, '\n');
    // The line break that ends the last line leaves one empty part behind it. Only that one goes;
    // blank lines elsewhere stay, so the line numbers in errors remain right.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Guards std::stol and std::stoll, which throw on text without digits and stop quietly at the
// first other character. The minus counts toward the 15 characters allowed, and a digit must
// follow it: "-1250" passes with sign set, "-" and "" do not.
bool Number_Text(const std::string& s, bool sign)
{
    size_t from = sign && !s.empty() && s[0] == '-' ? 1 : 0;
    return s.size() > from && s.size() <= 15 && s.find_first_not_of("0123456789", from) == std::string::npos;
}

// Keeps a field on its line: tabs and line breaks are what separate.
std::string Field(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// Read_Bank_State expects exactly these four fields in this order, so the two change together.
// Expense record 12 at -1250 cents gives E, 12, -1250 and the identity.
std::string Link_Line(const Bank_Link& l)
{
    return std::string(l.Kind == Record_Kind::Expense ? "E" : "R") + "\t" + std::to_string(l.Record) + "\t" +
           std::to_string(l.Cents) + "\t" + Field(l.Identity) + "\n";
}

// The identity passes through Field here as in the other two formatters, so one holding a tab is
// stored alike in the three files and still compares equal.
std::string Seen_Line(const std::string& s) { return Field(s) + "\n"; }

// The date is written as it is, so it must hold no tab or line break; the reader takes it only at
// 10 characters.
std::string Waiting_Entry(const Waiting_Line& w)
{
    return Field(w.Identity) + "\t" + w.Date + "\t" + std::to_string(w.Cents) + "\t" + Field(w.Check) + "\t" +
           Field(w.Description) + "\t" + Field(w.Name) + "\t" + Field(w.Account) + "\n";
}

template <class Item>
std::string Whole_Text(const std::vector<Item>& items, std::string (*line)(const Item&))
{
    std::string text;
    for (const Item& i : items) text += line(i);
    return text;
}
}  // namespace

std::string Links_Text(const std::vector<Bank_Link>& links) { return Whole_Text(links, Link_Line); }
std::string Seen_Text(const std::vector<std::string>& seen) { return Whole_Text(seen, Seen_Line); }
std::string Waiting_Text(const std::vector<Waiting_Line>& waiting) { return Whole_Text(waiting, Waiting_Entry); }

Bank_State Read_Bank_State()
{
    Bank_State state;
    const std::string links = DataDir + Bank_Link_Name;
    int n = 0;
    for (const std::string& line : File_Lines(links)) {
        ++n;
        std::vector<std::string> f = Split(line, '\t');
        // The field count is tested first, since f[1] to f[3] exist only when it is right.
        if (f.size() != 4 || (f[0] != "E" && f[0] != "R") || !Number_Text(f[1], false) || !Number_Text(f[2], true) ||
            f[3].empty())
            throw Bank_File_Error{links, n, "damaged link (kind, record number, amount and line identity expected)"};
        state.Links.push_back({f[0] == "E" ? Record_Kind::Expense : Record_Kind::Receipt, std::stol(f[1]),
                               std::stoll(f[2]), f[3]});
    }
    for (const std::string& line : File_Lines(DataDir + Bank_Seen_Name))
        if (!line.empty()) state.Seen.push_back(line);
    const std::string wait = DataDir + Bank_Wait_Name;
    n = 0;
    for (const std::string& line : File_Lines(wait)) {
        ++n;
        std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 7 || f[0].empty() || f[1].size() != 10 || !Number_Text(f[2], true))
            throw Bank_File_Error{wait, n, "damaged waiting line"};
        state.Waiting.push_back({f[0], f[1], std::stoll(f[2]), f[3], f[4], f[5], f[6]});
    }
    return state;
}

// Record numbers start at 0, so a count of 40 keeps links to 0 through 39 and lets go one to 40.
// Only the state in memory changes; nothing is written here.
size_t Drop_Links_Past_End(Bank_State& state, long expenses, long receipts)
{
    std::vector<Bank_Link> kept;
    std::unordered_map<std::string, bool> gone;
    for (const Bank_Link& l : state.Links) {
        long count = l.Kind == Record_Kind::Expense ? expenses : receipts;
        if (l.Record >= count)
            gone[l.Identity] = true;
        else
            kept.push_back(l);
    }
    if (gone.empty()) return 0;
    size_t dropped = state.Links.size() - kept.size();
    state.Links = kept;
    std::vector<std::string> seen;
    for (const std::string& id : state.Seen)
        if (!gone.count(id)) seen.push_back(id);
    state.Seen = seen;
    return dropped;
}

void Delete_Bank_Files()
{
    for (const std::string& name : Bank_File_Names()) Delete_File(DataDir + name);
}

Bank_Relink Begin_Bank_Relink(Record_Kind kind, const std::string& file, long rec_size)
{
    Bank_Relink r;
    r.Kind = kind;
    r.File = file;
    r.Rec_Size = rec_size;
    try {
        r.State = Read_Bank_State();
    } catch (const Bank_File_Error&) {
        return r;   // a damaged bank file is check's to name; the sort goes on without it
    }
    bool any = false;
    for (const Bank_Link& l : r.State.Links) any = any || l.Kind == kind;
    std::string bytes;
    if (!any || Try_Read_File(file, bytes, Max_Data_File) != 0) return r;
    const size_t size = static_cast<size_t>(rec_size);
    // Linked gets one entry for each link, also for those of the other kind, because
    // Finish_Bank_Relink pairs the two lists by index.
    for (const Bank_Link& l : r.State.Links) {
        size_t at = static_cast<size_t>(l.Record) * size;
        bool here = l.Kind == kind && l.Record >= 0 && at + size <= bytes.size();
        r.Linked.push_back(here ? bytes.substr(at, size) : std::string());
    }
    r.Active = true;
    return r;
}

int Finish_Bank_Relink(Bank_Relink& r)
{
    if (!r.Active) return 0;
    std::string bytes;
    if (int code = Try_Read_File(r.File, bytes, Max_Data_File)) return code;
    // Where each record's bytes stand now, in file order; equal records are handed out in turn.
    const size_t size = static_cast<size_t>(r.Rec_Size);
    std::unordered_map<std::string, std::vector<long>> places;
    for (size_t at = 0; at + size <= bytes.size(); at += size) places[bytes.substr(at, size)].push_back(static_cast<long>(at / size));
    std::unordered_map<std::string, size_t> used;
    std::vector<Bank_Link> kept;
    for (size_t i = 0; i < r.State.Links.size(); ++i) {
        Bank_Link l = r.State.Links[i];
        if (l.Kind == r.Kind) {
            if (r.Linked[i].empty()) continue;
            auto found = places.find(r.Linked[i]);
            // Counts the places already given out for these bytes. Two links to identical records
            // now at 4 and 9 get 4, then 9; a third finds none left and is dropped.
            size_t& next = used[r.Linked[i]];
            if (found == places.end() || next >= found->second.size()) continue;   // dropped by the sort
            l.Record = found->second[next++];
        }
        kept.push_back(l);
    }
    r.State.Links = kept;
    // Only the link file is written: the identity of a dropped link stays among the seen ones.
    return Try_Write_File_Safely(DataDir + Bank_Link_Name, Links_Text(r.State.Links));
}

