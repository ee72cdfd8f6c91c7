// Data file names, totals cells read, and list files.
#include "data/datafiles.h"

#include "data/change_log.h"
#include "data/change_words.h"

#include "platform/files.h"
#include "platform/host.h"

std::string DataDir;
FileNamesRec Data_File_Names;

FileNamesRec File_Names_In(const std::string& dir)
{
    FileNamesRec n;
    n.Expenses = dir + "Expenses.Dat";
    n.Accounts = dir + "Accounts.Dat";
    n.Suppliers = dir + "Creditor.Dat";
    n.Receipts = dir + "Receipts.Dat";
    n.Customers = dir + "Customer.Dat";
    n.Expense_Totals = dir + "ExpTotal.Dat";
    n.Receipt_Totals = dir + "RecTotal.Dat";
    n.Receipt_Index = dir + "Receipts.Idx";
    n.Expense_Index = dir + "Expenses.Idx";
    return n;
}

void Build_File_Names() { Data_File_Names = File_Names_In(DataDir); }

std::string Month_File_In(const std::string& dir, int month)
{
    std::string mm = std::to_string(month);
    if (mm.size() < 2) mm = "0" + mm;
    return dir + "Expnse" + mm + ".Dat";
}

std::string Month_File_Name(int month) { return Month_File_In(DataDir, month); }

Real48 Read_Total(const std::string& file, long record)
{
    RecFile f;
    Rec_Open(f, file, Total_Size);
    Real48 value;
    Rec_Seek(f, record);
    Rec_Read(f, value.B);
    Rec_Close(f);
    return value;
}

std::vector<std::string> List_Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t end = bytes.find(List_End);
    if (end == std::string::npos) end = bytes.size();
    size_t i = 0;
    while (i < end) {
        size_t j = i;
        while (j < end && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        lines.push_back(bytes.substr(i, j - i));
        // CR LF ends a line; a lone CR or LF (a file from another system) does too.
        if (j < end && bytes[j] == '\r') ++j;
        if (j < end && bytes[j] == '\n') ++j;
        i = j;
    }
    return lines;
}

namespace {
// The whole file; the open's error number (0 when read). A failure after the open stops the program.
int Read_Text(const std::string& file, std::string& bytes)
{
    bytes.clear();
    RecFile f;
    if (int code = Rec_Try_Open(f, file, 1)) return code;
    Rec_Read_All(f, bytes);
    Rec_Close(f);
    return 0;
}
}  // namespace

bool Read_List_File(const std::string& file, std::vector<std::string>& lines)
{
    std::string bytes;
    lines.clear();
    if (Read_Text(file, bytes) != 0) return false;
    lines = List_Lines(bytes);
    return true;
}

namespace {
// A line break or Ctrl-Z inside a new line would split it or hide what follows.
std::string Clean_Line(const std::string& line)
{
    std::string clean;
    for (char c : line)
        if (c != '\r' && c != '\n' && c != List_End) clean += c;
    return clean;
}

// The list ends in a line end (or is not there): a new line goes on at the end as it stands.
bool Ends_In_Line_End(const std::string& bytes, bool exists)
{
    return !exists || (bytes.find(List_End) == std::string::npos && (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r'));
}
}  // namespace

std::string List_With_Lines(const std::string& bytes, bool exists, const std::vector<std::string>& lines)
{
    std::string text = bytes;
    if (!Ends_In_Line_End(bytes, exists)) {
        size_t end = bytes.find(List_End);
        if (end != std::string::npos) text.resize(end);
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    }
    for (const std::string& line : lines) text += Clean_Line(line) + "\r\n";
    return text;
}

void Append_List_Line(const std::string& file, const std::string& line)
{
    const std::string clean = Clean_Line(line);
    std::string bytes;
    // Only a list that is not there is begun by the new line: one that is there but cannot be read
    // (a pipe or device in its place, no read permission) stops, as a write to it would.
    int read = Read_Text(file, bytes);
    if (read && read != Runtime_Code::File_Not_Found) Runtime_Error(read, file);
    const bool ended = Ends_In_Line_End(bytes, read == 0);
    const std::string after = List_With_Lines(bytes, read == 0, {clean});
    // Logged as a change of the books; a list that ends in a line end is added to in place, any
    // other is written anew.
    int code = Log_List_Change(file, read == 0, bytes, after, [&] {
        if (ended) {
            Append_File(file, clean + "\r\n");
            return 0;
        }
        Write_File_Safely(file, after);
        return 0;
    });
    if (code) Runtime_Error(code, Change_Log_File(file.substr(0, file.find_last_of("\\/") + 1)));
}
