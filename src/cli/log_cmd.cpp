// The change log on the command line.
#include "cli/log_cmd.h"

#include <set>

#include "books/change_log_hooks.h"
#include "cli/books.h"
#include "cli/export.h"
#include "data/change_words.h"
#include "data/datafiles.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {
// How a change stands, after its words.
std::string Marks(const Change_Entry& e, const std::set<uint64_t>& undone)
{
    std::string m;
    if (e.End == Change_End::Open) m += " [not marked complete]";
    if (e.End == Change_End::Healed) m += " [finished at the next start]";
    if (e.End == Change_End::Rolled_Back) m += " [stopped before it reached the files; not made]";
    if (undone.count(e.Id)) m += " [undone]";
    return m;
}

// An undo counts when it ended Done or Healed, that is when it reached the files. One still open
// or rolled back leaves the change it names without the undone mark.
std::set<uint64_t> Undone_Ids(const Change_Log& log)
{
    std::set<uint64_t> undone;
    for (const Change_Entry& e : log.Entries)
        if (e.Kind == Change_Kind::Undo && (e.End == Change_End::Done || e.End == Change_End::Healed)) undone.insert(e.Undoes);
    return undone;
}
}  // namespace

std::vector<std::string> Heal_Before_Command()
{
    DirLock books;
    long holder = 0;
    // Taken means another copy has the books, so nothing is touched. Otherwise the lock object
    // stays in scope until healing has returned.
    if (Dir_Try_Lock(books, DataDir, holder) == Lock_Result::Taken) return {};
    return Heal_The_Books(DataDir).Lines;
}

std::string Since_Day(const std::string& text)
{
    Calendar_Date date;
    if (!Parse_Typed_Date(text, date))
        throw Cli_Failure{Cli_Status::Usage, "--since " + text + " is not a date (MM/DD/YY)"};
    return Iso_Date(date);
}

std::string Log_Text(const Change_Log& log, const std::string& since)
{
    std::set<uint64_t> undone = Undone_Ids(log);
    std::string out;
    // ISO days compare as text in date order: with since 2025-03-01, an entry of 2025-02-28 is
    // smaller at its seventh character and is left out. An empty since lets every entry through.
    for (const Change_Entry& e : log.Entries)
        if (e.When.substr(0, 10) >= since) out += Cp437_To_Utf8(e.When.substr(0, 16) + "  " + e.What + Marks(e, undone)) + "\n";
    return out;
}

std::string Log_Csv(const Change_Log& log, const std::string& since)
{
    std::set<uint64_t> undone = Undone_Ids(log);
    std::string out = "when,change,file,record,before,after\r\n";
    for (const Change_Entry& e : log.Entries) {
        if (e.When.substr(0, 10) < since) continue;
        std::string head = Csv_Field(e.When) + "," + Csv_Field(Cp437_To_Utf8(e.What + Marks(e, undone))) + ",";
        // A change without images still gets its row: head holds two fields and the three commas
        // part four empty ones, which makes the six of the header.
        if (e.Images.empty()) out += head + ",,,\r\n";
        // The same head is repeated for each image, so every row can be read by itself.
        for (const Change_Image& im : e.Images)
            out += head + Csv_Field(im.File) + "," + Image_Record_Number(im) + "," +
                   Csv_Field(Cp437_To_Utf8(Image_Side_Text(im, false))) + "," +
                   Csv_Field(Cp437_To_Utf8(Image_Side_Text(im, true))) + "\r\n";
    }
    return out;
}
