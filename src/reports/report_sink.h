// Where a report's lines go, and what every report shares on the output side: the printer stream
// with its line and page counting (to the printer, a file, standard output or a string), the screen
// with its paging, the company heading, the money and date formats, the stand-by and message
// windows. A report writes through a ReportSink and reads records through data/query.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "reports/report_frame.h"
#include "core/dates.h"   // Report_Date, Append_Report_Date
#include "core/money.h"

// Printed bytes go to a writer: it returns 0, or the runtime error number of a failed write.
using Byte_Writer = std::function<int(const std::string& bytes)>;
Byte_Writer Printer_Writer();                 // the printer stream (the file LPT1)
Byte_Writer String_Writer(std::string& out);  // appends to out
Byte_Writer Stream_Writer(std::FILE* stream); // standard output, say

struct ReportSink {
    Destination Dest = Destination::Printer;

    // Printer side. Bytes are gathered and handed to Write in large pieces; after a failed write
    // Error holds its number and later output is dropped.
    Byte_Writer Write;
    std::string Pending;
    int Error = 0;
    int16_t LineCount = 0;          // lines counted on the current page
    int16_t PageNo = 1;
    int16_t Count_After_Break = 3;  // LineCount after a page break's continuation heading
    std::function<void(ReportSink&)> Continuation;   // printed at the top of each later page

    // Screen side: the row of the next listing line and the lines on the current screen page.
    int Row = 2;
    int16_t Screen_Lines = 0;
    int16_t Max_Lines = 20;         // a page is full when Screen_Lines reaches it
    std::string Page_Prompt = " Press <Enter> to continue... ";
    std::function<void(ReportSink&)> Screen_Heading; // written on row 1 of each screen page
};

ReportSink Printer_Sink(Byte_Writer writer = Printer_Writer());
ReportSink Screen_Sink();

// --- Printer side ------------------------------------------------------------------------------
constexpr int16_t Page_Lines = 60;   // a page ends when a detail line brings LineCount here
// One line and CR LF (LineCount is the caller's to raise, as each report counts its headings).
void Print_Line(ReportSink& sink, const std::string& text = "");
void Print_Text(ReportSink& sink, const std::string& text);   // no line end
// A form feed and CR LF: the end of a page and of every report.
void Print_Form_Feed(ReportSink& sink);
// A detail line: LineCount plus 1; at Page_Lines a page break (form feed, PageNo plus 1, the
// continuation heading, LineCount := Count_After_Break).
void Print_Detail(ReportSink& sink, const std::string& text);
// Hands pending bytes to the writer; false when a write has failed.
bool Flush_Sink(ReportSink& sink);
// The four centred lines of the company heading and an empty line; LineCount := 4.
void Print_Company_Heading(ReportSink& sink);
// A heading line centred as the company heading centres it (trailing spaces when pad_after).
std::string Centred_Heading_Line(const std::string& text, bool pad_after);

// --- Screen side -------------------------------------------------------------------------------
// Clears the screen and writes the page heading; the next line goes on row 2.
void Screen_Start(ReportSink& sink, int16_t first_count);
// Writes one listing line at column 1 of the next row with a line end; when the page is full,
// the page prompt, a wait for Enter and a fresh page.
void Screen_Detail(ReportSink& sink, const std::string& line);
// A line counted as a listing row ended outside Screen_Detail (the two-column summary): the row
// and count go up, and a full page is turned.
void Screen_Row_Done(ReportSink& sink);
// After the listing: when more than threshold lines stand on the screen, the prompt, a wait and
// a cleared screen.
void Screen_Totals_Break(ReportSink& sink, int threshold, const std::string& prompt);
// Text at the cursor (line ends as "\n").
void Screen_Write(const std::string& text);
// A prompt centred on row 24 in the message colours, then one line read from the keyboard.
void Wait_Enter(const std::string& prompt);
// The end message: line 1 centred on row 23, line 2 on row 24, then a wait for Enter.
void End_Message(const std::string& line1, const std::string& line2 = " Press <Enter> to continue... ");

// --- Formats -----------------------------------------------------------------------------------
// At least 12 columns, thousands commas for 4 to 9 integer digits, two decimals.
std::string Money_Text(Real48 amount);
std::string Money_Text(double amount);
// Plain fixed point: two decimals, right-aligned in width columns, wider when needed.
std::string Fixed_Text(Real48 amount, int width);
// Text written into a line at a 1-based column, the line lengthened with spaces as needed (later
// fields overwrite earlier ones, as writes at columns on the screen do).
void Put_At(std::string& line, int col, const std::string& text);
std::string Pad_Left_To(const std::string& text, int width);
// The same appended to a line being built (the detail lines of long listings are built this way).
void Append_Left_Padded(std::string& line, const std::string& text, int width);
void Append_Right_Padded(std::string& line, const std::string& text, int width);
void Append_Fixed(std::string& line, Real48 amount, int width);
std::string Pad_Right_To(const std::string& text, int width);

// --- Windows -----------------------------------------------------------------------------------
// Two lines in a window from (20,9) to (x2,12), a wait for one key (stored in LastKey).
void File_Message(const std::string& line1, const std::string& line2, int x2 = 60, int style = -1);
// The second lines the file windows share: after "... do not exist", and the centred wait.
inline constexpr const char* Missing_Line2 = " yet.  Press <Enter> to continue...   ";
inline constexpr const char* Wait_Line2 = "     Press <Enter> to continue...     ";
inline constexpr const char* Wait_Line2_Right = "       Press <Enter> to continue...   ";
// The window that stays on the screen while a report prints; Close_Stand_By takes it away.
void Stand_By(const std::string& text);
void Close_Stand_By();
