// Printing in tests: a stand-in spooler on PATH (its `lp` and `lpstat` told how to answer), and
// PDFs read back with the real pdfinfo and pdftotext.
#pragma once
#include <string>
#include <vector>

// Puts a folder with stand-in `lp` and `lpstat` first on PATH for the test (ended by the
// destructor). The `lp` keeps its standard input in "lp.in" and its arguments in "lp.args" of the
// folder and answers as a spooler does; the two answer as the mode says (No_Lpstat: PATH holds
// the stand-in `lp` alone).
enum class Spooler_Mode { Idle, Disabled, Missing, Out_Of_Paper, Refuses, No_Lpstat };
struct Stand_In_Spooler {
    explicit Stand_In_Spooler(Spooler_Mode mode);
    ~Stand_In_Spooler();
    Stand_In_Spooler(const Stand_In_Spooler&) = delete;
    Stand_In_Spooler& operator=(const Stand_In_Spooler&) = delete;
    void Set_Mode(Spooler_Mode mode);
    std::string Job_Bytes() const;   // what the last lp got
    std::string Job_Args() const;
    std::string Folder;
    std::string Old_Path;
};
// PATH without any folder that holds an `lp` or `lpstat` (ended by the destructor).
struct No_Spooler {
    No_Spooler();
    ~No_Spooler();
    No_Spooler(const No_Spooler&) = delete;
    No_Spooler& operator=(const No_Spooler&) = delete;
    std::string Old_Path;
};

// The printed text of each page as a line printer puts it on paper (in UTF-8): the bytes cut at form feeds,
// lines at CR LF, trailing spaces and empty lines dropped (pdftotext keeps the lines' places on
// the page, not the number of empty lines between them), and a blank tail after the last form
// feed no page.
std::vector<std::string> Printed_Pages(const std::string& printer_bytes);
// The pages of a PDF as `pdftotext -layout` gives them (trailing spaces and empty lines
// dropped, likewise); with pitch, at that fixed pitch (exact columns) and with the
// page's left margin of five columns taken off.
std::vector<std::string> Pdf_Pages(const std::string& pdf_path, double pitch = 0);
int Pdf_Page_Count(const std::string& pdf_path);
// A page's text with every run of blanks made one space and empty lines dropped.
std::string Words_Of(const std::string& page);
// The pitch (points a character) the PDF of an 80-column, 66-line printout has.
constexpr double Pdf_Pitch_80 = 744.0 / 66 * 0.6;
// Runs a shell command; its exit status, and its standard output in out.
int Shell_Output(const std::string& command, std::string& out);
// pdfinfo and pdftotext are on PATH.
bool Have_Pdf_Tools();

// A CUPS scheduler of the test's own: its configuration, spool, cache and log folders in a
// folder of its own, a local socket, and one queue, "LedgerlyPDF", that writes each job as a PDF
// (CUPS's generic PDF printer) into a file of that folder. CUPS_SERVER names its socket while it
// runs; the destructor stops it and removes the folder. It needs root, cupsd and the PDF printer
// description; Start says why when it cannot run.
struct Private_Spooler {
    Private_Spooler() = default;
    ~Private_Spooler();
    Private_Spooler(const Private_Spooler&) = delete;
    Private_Spooler& operator=(const Private_Spooler&) = delete;
    bool Start(std::string& why_not);
    // Waits (up to a minute) until the queue has no job left; false when one is still there.
    bool Wait_Idle();
    std::string Folder;
    std::string Pdf_Path;   // where the queue's jobs land
    int Pid = -1;
    std::string Old_Server;
    bool Had_Server = false;
};
