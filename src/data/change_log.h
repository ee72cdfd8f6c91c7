// The change log of a data directory ("Changes.Log"): every change to the books is written there,
// and reaches the disk, before the first file changes, and is marked complete after the last. A
// change left incomplete by a stop is made whole at the next start from the bytes the log holds
// (Heal_Books), and the newest changes can be taken back one by one (Undo_Last_Change).
//
// The log only grows by whole entries. Each entry is framed by a mark, its length and a checksum,
// so a last entry cut short by a stop is recognised and dropped, and damage in the middle costs
// only the entries it hits: the readable ones are kept, and nothing in the books is changed on the
// strength of bytes that cannot be read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* Change_Log_Name = "Changes.Log";
// The log of a data directory (DOS-style, ending with "\" or empty for the working folder).
std::string Change_Log_File(const std::string& dir);

// What a change did. The events rewrite whole files: undo stops at them.
enum class Change_Kind : uint8_t {
    Expense_Entered = 1,
    Expense_Edited,
    Expense_Voided,
    Receipt_Entered,
    Receipt_Edited,
    Receipt_Voided,
    List_Added,
    List_Changed,
    List_Removed,
    Import,
    Undo,
    Repair,
    Restore,
    Sort,
    New_Year,
    Backup,   // a copy of the books into another folder: nothing of the books changes
};
bool Rewrites_Whole_Files(Change_Kind kind);
// "entered", "undo", "sort", ...: the word for the kind in the CSV form of the log.
const char* Change_Kind_Word(Change_Kind kind);

// The bytes of one place a change touches, before and after. Bytes: a run of bytes at Offset of a
// record file; Before empty means the bytes lay past the end (the change appended them, and taking
// it back cuts the file there), After empty that the change cut the file at Offset. Whole_File: the
// whole of a text file, Existed and Remains telling whether the file was there before and after.
enum class Image_Form : uint8_t { Bytes = 1, Whole_File = 2 };
struct Change_Image {
    std::string File;   // its plain name in the data directory ("Expenses.Dat")
    Image_Form Form = Image_Form::Bytes;
    int64_t Offset = 0;
    bool Existed = true, Remains = true;
    std::string Before, After;
};

// The record an image lies in, as the program numbers it: transaction records from 1, as the
// screens show them, totals and index cells from 0, as check names them; "" for a whole file and
// for the lines added to a text file.
std::string Image_Record_Number(const Change_Image& image);
// A file of lines (a list, a bank file), not of records: its Bytes images are appended lines.
bool Is_Lines_File(const std::string& plain);

// How a change ended. Open: not marked complete (a stop came between its first and last write).
enum class Change_End : uint8_t { Open = 0, Done = 1, Healed = 2, Rolled_Back = 3 };

struct Change_Entry {
    uint64_t Id = 0;          // where its entry starts in the log; unique within one log
    std::string When;         // "YYYY-MM-DD HH:MM:SS" by the program's clock
    Change_Kind Kind = Change_Kind::Expense_Entered;
    std::string What;         // in words: "expense 12 ACME SUPPLY 12.50 entered"
    uint64_t Undoes = 0;      // an undo: the Id of the change it took back
    std::vector<std::string> Notes;   // an event's particulars (the files a restore swaps, ...)
    std::vector<Change_Image> Images; // in the order they are written
    Change_End End = Change_End::Open;
};

// Bytes of the log that are no whole entry. Torn_Tail: the last bytes of the file, as a stop in
// the middle of writing an entry leaves them.
struct Log_Damage {
    int64_t Offset = 0, Length = 0;
    bool Torn_Tail = false;
};

struct Change_Log {
    std::vector<Change_Entry> Entries;   // oldest first, each with how it ended
    std::vector<Log_Damage> Damage;
    int64_t Size = 0;                    // of the file
    int Code = 0;                        // the runtime error number when the log could not be read
};

// The log as it stands; a missing log is an empty one.
Change_Log Read_Change_Log(const std::string& dir);
// The entries of the log bytes, for tests and the fuzzer.
Change_Log Parse_Change_Log(const std::string& bytes);
// The log's last entry is not marked complete, or its last bytes are no whole frame (an entry
// being appended): while another process holds the books lock, a save is in progress. Walks the
// frames' heads only, so a long log costs little; a log with damage is read whole.
bool Log_Ends_Open(const std::string& dir);
// One line per stretch of damage ("Changes.Log: 40 bytes at 1234 cannot be read ..."), empty
// when the log is whole.
std::vector<std::string> Log_Damage_Lines(const Change_Log& log);

// The write path of a change: Begin appends the entry and makes it reach the disk (Id and When
// filled in), Write_Images writes its after-images in order, Complete marks it done. Each returns
// the runtime error number of a failure, 0 when done; a failed Begin leaves the log as it was and
// nothing may be written.
int Log_Begin(const std::string& dir, Change_Entry& entry);
int Log_Complete(const std::string& dir, uint64_t id, Change_End end = Change_End::Done);
int Write_Images(const std::string& dir, const std::vector<Change_Image>& images, bool forward);
// The completion mark of an entry as bytes (for a copy of the log that should show it complete).
std::string Log_End_Frame(uint64_t id, Change_End end);
// Replaces the log with a new one holding only a complete new-year entry: a new year's log.
int Start_New_Log(const std::string& dir, const std::string& what);
// All three in a row: the change logged, written and marked complete.
int Log_Change(const std::string& dir, Change_Entry& entry);

// The bytes a data file holds where an image lies (the whole file for a Whole_File image); false
// when the file cannot be read. Past the end of the file the bytes are missing, not zero.
bool Current_Bytes(const std::string& dir, const Change_Image& image, std::string& bytes, bool& exists);

// Makes an incomplete last change whole: finished from its after-images, or rolled back where its
// first write never reached the file; a torn last entry is cut off the log. Lines: what was done
// or found, said once ("Finished an interrupted change: expense 12 ... entered"); empty when the
// books and the log were in order. Books_Changed: a data file was written.
struct Heal_Report {
    std::vector<std::string> Lines;
    bool Books_Changed = false;
    int Code = 0;   // a file that could not be mended: its error number (the log left as it was)
};
// A new year's making of the new set is finished by the books (Year_Healer: Heal_New_Year); without
// one such an entry is left for the program to finish.
using Year_Healer = int (*)(const std::string& dir, const Change_Entry& entry, bool& forward);
Heal_Report Heal_Books(const std::string& dir, Year_Healer year_healer = nullptr);

// What undo would take back now: the newest change that is complete, not itself an undo, and not
// taken back yet. Refused (with Reason) at an event that rewrote whole files, at a change whose
// bytes are no longer in the files (changed again later by something not undone), and when there
// is nothing left.
struct Undo_Plan {
    bool Possible = false;
    std::string Reason;
    Change_Entry Target;
};
Undo_Plan Plan_Undo(const std::string& dir);
// Takes the planned change back as a change of its own (logged, so it is healed like any other,
// and so that undo again walks further back). Returns the runtime error number, 0 when done.
int Undo_Change(const std::string& dir, const Undo_Plan& plan);

// The places whose newest logged after-image (since the last event that rewrote whole files) the
// files no longer hold: one line each, empty when the files agree with the log.
std::vector<std::string> Log_Disagreements(const std::string& dir);
