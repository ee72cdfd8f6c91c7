// The printer: a byte stream with no translation, and where it goes. The destination is the file
// "LPT1" in the current directory (which a user can make a link to a device or a pipe), a queue of
// the system's print spooler reached through its `lp` command, or a folder that gets one PDF per
// printout.
#pragma once
#include <string>
#include <vector>

enum class Printer_Kind { Lpt1, Spooler, Pdf };

struct Printer_Dest {
    Printer_Kind Kind = Printer_Kind::Lpt1;
    std::string Queue;    // Spooler: empty for the spooler's default queue
    std::string Folder;   // Pdf: the folder, as the user gave it
};

// The file beside Tallix.Cfg that keeps the user's choice: its text on one line.
extern const char* const Printer_Choice_File;

// "LPT1", "lp", "lp:QUEUE" or "pdf:FOLDER" (the kind in any letter case); false for anything
// else, a queue name with spaces or control characters, or an empty folder.
bool Parse_Printer_Dest(const std::string& text, Printer_Dest& dest);
std::string Printer_Dest_Text(const Printer_Dest& dest);
// Later printouts go to dest; the LPT1 stream is closed when it is not the destination.
void Printer_Use(const Printer_Dest& dest);
const Printer_Dest& Printer_In_Use();

void Printer_Open();
void Printer_Close();
// Writes bytes unchanged; a write failure is a runtime error 160 (device write fault).
void Printer_Write(const std::string& bytes);
// The same, returning 0 or the error number (160) instead of stopping the program. Between
// Printout_Begin and Printout_End a spooler or PDF destination gathers the bytes instead.
int Printer_Try_Write(const std::string& bytes);
void Printer_Flush();

// One printout: a report, a list or the manual. On LPT1 its bytes go out as they are written;
// elsewhere they are held and handed on whole by Printout_End.
void Printout_Begin(const std::string& name);
enum class Printout_Outcome { Written, Sent, Saved, Failed };
struct Printout_Result {
    Printout_Outcome Outcome = Printout_Outcome::Written;
    std::string Said;   // Sent: the spooler's answer; Saved: the PDF's path; Failed: why
};
Printout_Result Printout_End();
// Ends the printout without handing anything on.
void Printout_Drop();
// The bytes of the printout that just ended (kept after a failure so they can go elsewhere).
const std::string& Printout_Bytes();
// Appends bytes to the file LPT1 whatever the destination; 0 or the runtime error number.
int Printer_Write_Lpt1(const std::string& bytes);

// The bytes to dest at once, as one printout named name (what the command line does).
Printout_Result Print_To(const Printer_Dest& dest, const std::string& name, const std::string& bytes);

// The printer status of the destination: 0 ready, 1 out of paper, 2 off line, 3 busy, 4 I/O
// error. A spooler queue that is missing or disabled is off line; its alerts tell out of paper and
// errors. A PDF folder that is not there or cannot be written is an I/O error.
int Host_Printer_Status();
// The printer's status as the program asks it (0 ready) and whether it is ready.
int Printer_Status();
bool Printer_Ready();

// The spooler's queues by name, its default first; empty when there are none or no spooler.
struct Spooler_Queues {
    std::string Default;
    std::vector<std::string> Names;
};
Spooler_Queues Spooler_Queue_List();

// The name of a PDF made now for a printout: the printout's name and the local time.
std::string Pdf_File_Name(const std::string& name);
