// Parsing the command line and running its command.
#include "cli/cli.h"

#include <optional>
#include <set>
#include <sstream>

#include "books/books.h"
#include "books/change_log_hooks.h"
#include "cli/books.h"
#include "cli/check.h"
#include "cli/commands.h"
#include "cli/export.h"
#include "cli/import_cmd.h"
#include "cli/log_cmd.h"
#include "cli/report_cmd.h"
#include "cli/save_watch.h"
#include "cli/build_info.h"
#include "cli/year_cmd.h"
#include "data/change_log.h"
#include "data/company.h"
#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/pdf.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "ui/colors.h"
#include "ui/dates.h"

const char* const Ledgerly_Version = LEDGERLY_VERSION;

namespace {

[[noreturn]] void Usage(const std::string& what)
{
    throw Cli_Failure{Cli_Status::Usage, what + " (ledgerly --help lists the commands)"};
}

// The command line taken apart: the words of the command, its options, and the options every
// command takes.
struct Command_Line {
    std::vector<std::string> Words;
    std::vector<std::string> Flags;         // "--dry-run", ...
    std::vector<std::pair<std::string, std::string>> Values;   // the report selections: "--month", "03"
    std::optional<std::string> Data_Dir;
    std::optional<std::string> Output;
    std::ostream* Err = nullptr;            // where the heal of the books is said
    std::optional<std::string> Printer;
    std::optional<std::string> Rules;       // import
    Save_Watch* Watch = nullptr;            // a reader: how the books stood when it began to read them
};

// An option's value: "--data DIR" or "--data=DIR".
std::string Option_Value(const std::vector<std::string>& args, size_t& i, const std::string& name)
{
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        if (arg.size() == name.size() + 1) Usage("option " + name + " needs a value");
        return arg.substr(name.size() + 1);
    }
    // The next option is no value ("--to -o x"); a value that begins with "-" is given as "--to=-x".
    if (i + 1 >= args.size() || args[i + 1].empty() || (args[i + 1].size() > 1 && args[i + 1][0] == '-'))
        Usage("option " + name + " needs a value");
    return args[++i];
}

bool Is_Option(const std::string& arg, const std::string& name)
{
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

// The options that carry a report's selections.
const char* Selection_Option(const std::string& arg)
{
    for (const char* name : {"--from", "--to", "--month", "--account", "--supplier", "--customer", "--year", "--with"})
        if (Is_Option(arg, name)) return name;
    return nullptr;
}

Command_Line Parse(const std::vector<std::string>& args)
{
    Command_Line cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (Is_Option(arg, "--data")) {
            if (cl.Data_Dir) Usage("option --data given twice");
            cl.Data_Dir = Option_Value(args, i, "--data");
        } else if (arg == "--") {
            // The end of the options: a name that begins with "-" is a word after it.
            cl.Words.insert(cl.Words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else if (arg == "-o" || Is_Option(arg, "--output")) {
            if (cl.Output) Usage("option -o given twice");
            cl.Output = Option_Value(args, i, arg == "-o" ? "-o" : "--output");
        } else if (Is_Option(arg, "--since") || Is_Option(arg, "--format")) {
            std::string name = arg.compare(0, 7, "--since") == 0 ? "--since" : "--format";
            for (const auto& [given, value] : cl.Values)
                if (given == name) Usage("option " + name + " given twice");
            std::string value = Option_Value(args, i, name);
            cl.Values.emplace_back(name, value);
        } else if (Is_Option(arg, "--rules")) {
            if (cl.Rules) Usage("option --rules given twice");
            cl.Rules = Option_Value(args, i, "--rules");
        } else if (Is_Option(arg, "--printer")) {
            if (cl.Printer) Usage("option --printer given twice");
            cl.Printer = Option_Value(args, i, "--printer");
        } else if (const char* option = Selection_Option(arg)) {
            for (const auto& [name, value] : cl.Values)
                if (name == option) Usage(std::string("option ") + option + " given twice");
            std::string value = Option_Value(args, i, option);
            cl.Values.emplace_back(option, value);
        } else if (arg.size() > 1 && arg[0] == '-') {
            cl.Flags.push_back(arg);
        } else {
            cl.Words.push_back(arg);
        }
    }
    return cl;
}

// Refuses any flag the command does not know, and selections anywhere but in a report.
void Allow_Flags(const Command_Line& cl, const std::vector<std::string>& known, const std::string& command)
{
    for (const auto& [name, value] : cl.Values) {
        bool log_option = name == "--since" || name == "--format";
        if (command == "import" && name == "--format") continue;
        // --format also chooses the form of report compare.
        if (command == "log" ? !log_option : command != "report" || name == "--since")
            Usage("unknown option \"" + name + "\" for " + command);
    }
    if (command != "report" && cl.Printer) Usage("unknown option \"--printer\" for " + command);
    if (command != "import" && cl.Rules) Usage("unknown option \"--rules\" for " + command);
    for (const std::string& flag : cl.Flags) {
        bool ok = false;
        for (const std::string& k : known) ok = ok || flag == k;
        if (!ok) Usage("unknown option \"" + flag + "\" for " + command);
    }
}

bool Has_Flag(const Command_Line& cl, const std::string& flag)
{
    for (const std::string& f : cl.Flags)
        if (f == flag) return true;
    return false;
}

void Expect_Words(const Command_Line& cl, size_t count, const std::string& command)
{
    if (cl.Words.size() > count) Usage("unexpected \"" + cl.Words[count] + "\" after " + command);
}

// DataDir from --data, or from the company information as the full-screen program reads it.
void Find_Data_Dir(const Command_Line& cl)
{
    if (cl.Data_Dir) {
        std::string dir = *cl.Data_Dir;
        if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
        if (std::vector<std::string> names = Case_Clashes(dir); !names.empty()) {
            std::string all = names[0];
            for (size_t i = 1; i < names.size(); ++i) all += (i + 1 == names.size() ? " or " : ", ") + names[i];
            throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(dir) + ": could be " + all +
                                                        "; give the folder as it is written"};
        }
        if (!Dir_Exists(dir))
            throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(dir) + ": no such data directory"};
        DataDir = dir;
        Build_File_Names();
        Read_Company_If_Present();   // the reports' heading, when the working folder has one
        return;
    }
    std::string bytes;
    int code = Try_Read_File(Company_File, bytes);
    if (code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found)
        throw Cli_Failure{Cli_Status::Bad_Data, std::string(Company_File) +
                                                    ": missing in the working folder (start ledgerly to enter the "
                                                    "company information, or give --data DIR)"};
    if (code != 0)
        throw Cli_Failure{Cli_Status::Bad_Data, std::string(Company_File) + ": cannot be read: " + Error_Text(code)};
    if (bytes.size() < static_cast<size_t>(Company_Size))
        throw Cli_Failure{Cli_Status::Bad_Data, std::string(Company_File) + ": damaged: " +
                                                    std::to_string(bytes.size()) + " bytes, a company record is " +
                                                    std::to_string(Company_Size)};
    Read_Company_File();
    Use_Company_Data_Dir();
    if (!DataDir.empty() && !Dir_Exists(DataDir))
        throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(DataDir) + ": the data directory named in " +
                                                    Company_File + " does not exist"};
}

// The plain names of the data set's files, whatever data directory is in force.
std::vector<std::string> Plain_Data_Names()
{
    std::string dir = DataDir;
    FileNamesRec names = Data_File_Names;
    DataDir.clear();
    Build_File_Names();
    std::vector<std::string> plain = Data_Set_Names();
    DataDir = dir;
    Data_File_Names = names;
    return plain;
}

// What -o must never name, whatever the command: the working folder's company, colour and printer files,
// and every file of the data set and the change log in the data directory --data names and in the
// one the working folder's company file names, whether each file is there or not (a month file
// removed today is still one the program will open).
std::vector<std::string> Guarded_Files(const Command_Line& cl)
{
    std::vector<std::string> dirs;
    if (cl.Data_Dir && !cl.Data_Dir->empty()) {
        std::string dir = *cl.Data_Dir;
        if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
        dirs.push_back(dir);
    }
    std::string bytes;
    if (Try_Read_File(Company_File, bytes) == 0 && bytes.size() >= static_cast<size_t>(Company_Size))
        dirs.push_back(Company_From_Bytes(reinterpret_cast<const uint8_t*>(bytes.data())).Data_Dir);
    std::vector<std::string> files = {Company_File, Cfg_Name, Printer_Choice_File};
    std::vector<std::string> names = Plain_Data_Names();
    names.push_back(Change_Log_Name);
    for (const std::string& dir : dirs)
        for (const std::string& name : names) files.push_back(dir + name);
    return files;
}

void Check_Output_Name(const Command_Line& cl)
{
    if (!cl.Output || *cl.Output == "-") return;
    for (const std::string& file : Guarded_Files(cl))
        if (Same_Place(*cl.Output, file))
            throw Cli_Failure{Cli_Status::Usage, "-o " + *cl.Output + " names a file of the books (" +
                                                     Shown_Name(file) + "); give another file"};
}

// The books found, and a change a stop interrupted mended: what every command does before it
// reads them.
void Open_Books(const Command_Line& cl)
{
    Find_Data_Dir(cl);
    Refuse_Oversized_Transactions();
    // A reader first lets a save in progress end, and takes the books lock only to finish a change
    // a stop left open: books in order it reads without keeping anyone out, even for a moment.
    if (cl.Watch) {
        Watch_Begin(*cl.Watch, cl.Err);
        return;
    }
    for (const std::string& line : Heal_Before_Command())
        if (cl.Err) *cl.Err << "ledgerly: " << line << "\n";
}

// The books locked for a command that writes them, as the program locks them while it runs, so
// that nothing it does meets a change a running copy is making.
void Lock_Books(DirLock& books)
{
    long holder = 0;
    if (Dir_Try_Lock(books, DataDir, holder) == Lock_Result::Taken)
        throw Cli_Failure{Cli_Status::Books_Busy,
                          "the books in " + Shown_Name(DataDir.empty() ? "." : DataDir) +
                              " are open in another copy of Ledgerly" +
                              (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                              "; nothing was changed"};
}

std::optional<Csv_Table> Table_Named(const std::string& name)
{
    if (name == "expenses") return Csv_Table::Expenses;
    if (name == "receipts") return Csv_Table::Receipts;
    if (name == "accounts") return Csv_Table::Accounts;
    if (name == "suppliers") return Csv_Table::Suppliers;
    if (name == "customers") return Csv_Table::Customers;
    return std::nullopt;
}

void Run_Export(const Command_Line& cl, Text_Out& out)
{
    if (cl.Words.size() < 2) Usage("export needs a form: export csv TABLE or export journal");
    const std::string& form = cl.Words[1];
    if (form == "csv") {
        Allow_Flags(cl, {}, "export csv");
        if (cl.Words.size() < 3) Usage("export csv needs a table: expenses, receipts, accounts, suppliers or customers");
        Expect_Words(cl, 3, "export csv " + cl.Words[2]);
        std::optional<Csv_Table> table = Table_Named(cl.Words[2]);
        if (!table) Usage("unknown table \"" + cl.Words[2] + "\" for export csv");
        Open_Books(cl);
        Export_Csv(*table, out);
        return;
    }
    if (form == "journal") {
        Allow_Flags(cl, {}, "export journal");
        Expect_Words(cl, 2, "export journal");
        Open_Books(cl);
        Export_Journal(out);
        return;
    }
    Usage("unknown export form \"" + form + "\"");
}

const char* Status_Text(int status)
{
    switch (status) {
    case 1: return "is out of paper";
    case 2: return "is off line";
    case 3: return "is busy";
    default: return "has an I/O error";
    }
}

// The report's printer bytes handed to a printer destination; what happened, as one line.
std::string Print_Report(const std::string& name, const std::string& bytes, const std::string& given)
{
    Printer_Dest dest;
    if (!Parse_Printer_Dest(given, dest))
        Usage("--printer " + given + " is not a printer (LPT1, lp, lp:QUEUE or pdf:FOLDER)");
    Printer_Use(dest);
    int status = Host_Printer_Status();
    Printout_Result r;
    if (status == 0) r = Print_To(dest, name, bytes);
    Printer_Use(Printer_Dest{});
    if (status != 0)
        throw Cli_Failure{Cli_Status::Output_Failed, "the printer " + Printer_Dest_Text(dest) + " " + Status_Text(status) +
                                                         "; nothing was printed"};
    switch (r.Outcome) {
    case Printout_Outcome::Written: return "Printed " + name + " to the file LPT1.\n";
    case Printout_Outcome::Sent: return "Sent " + name + " to " + Printer_Dest_Text(dest) + ": " + r.Said + "\n";
    case Printout_Outcome::Saved: return "Saved " + name + " as " + r.Said + "\n";
    case Printout_Outcome::Failed: break;
    }
    throw Cli_Failure{Cli_Status::Output_Failed, "cannot print to " + Printer_Dest_Text(dest) + ": " + r.Said};
}

// The report's text; with `out`, a report written as printer bytes is passed on there as it is made
// and the text returned is empty.
std::string Run_Report(const Command_Line& cl, Text_Out* out = nullptr)
{
    Allow_Flags(cl, {"--list", "--pdf", "--ascii"}, "report");
    bool pdf = Has_Flag(cl, "--pdf");
    if (pdf && cl.Printer) Usage("report takes --pdf or --printer, not both");
    if (pdf && !cl.Output) Usage("report --pdf needs -o FILE.pdf (-o - for standard output)");
    if (cl.Printer && cl.Output) Usage("report --printer prints; it takes no -o");
    if (Has_Flag(cl, "--list")) {
        if (cl.Words.size() > 1 || !cl.Values.empty() || pdf || cl.Printer) Usage("report --list takes nothing more");
        return Report_List_Text();
    }
    if (cl.Words.size() < 2) Usage("report needs a name");
    Expect_Words(cl, 2, "report " + cl.Words[1]);
    if (Is_Year_Report(cl.Words[1])) {
        Year_Report_Options y;
        y.Ascii = Has_Flag(cl, "--ascii");
        for (const auto& [name, value] : cl.Values) {
            if (name == "--year") y.Year = value;
            else if (name == "--with") y.With = value;
            else if (name == "--format") y.Format = value;
            else Usage("report " + cl.Words[1] + " takes no " + name);
        }
        if (pdf || cl.Printer) Usage("report " + cl.Words[1] + " takes no " + (pdf ? "--pdf" : "--printer"));
        Open_Books(cl);
        Today_Text = Day_Number_Text(Today_Number(), 1);   // the year of books without records
        std::vector<std::string> notes;
        std::string text = Year_Report(cl.Words[1], y, notes);
        if (!notes.empty()) Progress_End();
        for (const std::string& note : notes)
            if (cl.Err) *cl.Err << "ledgerly: " << note << "\n";
        return text;
    }
    if (Has_Flag(cl, "--ascii")) Usage("report " + cl.Words[1] + " takes no --ascii");
    for (const auto& [name, value] : cl.Values)
        if (name == "--year" || name == "--with" || name == "--format") Usage("report " + cl.Words[1] + " takes no " + name);
    Report_Options o;
    for (const auto& [name, value] : cl.Values) {
        if (name == "--from") o.From = value;
        if (name == "--to") o.To = value;
        if (name == "--month") o.Month = value;
        if (name == "--account") o.Account = value;
        if (name == "--supplier") o.Supplier = value;
        if (name == "--customer") o.Customer = value;
    }
    Open_Books(cl);
    Today_Text = Day_Number_Text(Today_Number(), 1);   // the default date range ends today
    std::vector<std::string> notes;
    auto say_notes = [&] {
        if (!notes.empty()) Progress_End();   // the work is done; the notes take the line
        for (const std::string& note : notes) *cl.Err << "ledgerly: " << note << "\n";
    };
    if (out && !cl.Printer && !pdf) {
        Printed_Report(cl.Words[1], o, [out](const std::string& piece) {
            out->Put(out->Context, piece);
            return 0;
        }, notes);
        say_notes();
        return "";
    }
    std::string bytes = Printed_Report(cl.Words[1], o, notes);
    say_notes();
    // A printout cannot be taken back: the books must have held still while it was made.
    if (cl.Printer && cl.Watch && !Watch_Unchanged(*cl.Watch)) throw Books_Moved{};
    if (cl.Printer) return Print_Report(cl.Words[1], bytes, *cl.Printer);
    if (!pdf) return bytes;
    std::string made;
    if (int code = Pdf_From_Printout(bytes, cl.Words[1], made))
        throw Cli_Failure{Cli_Status::Output_Failed, "the PDF could not be made: " + Error_Text(code)};
    return made;
}

// Where a command's text goes: standard output, or the -o file, whose new copy is written beside
// it and put in its place only when the command has finished. Text is held until a large piece
// has gathered, so a command that fails early has written nothing anywhere.
struct Output_Target {
    std::ostream& Out;
    std::optional<std::string> File;
    std::string Held;
    RecReplacement Copy;    // the -o file's new copy, begun with the first piece
    bool Begun = false;
    int64_t Written = 0;
    // A reader's output goes out only while the books stand as they did when it began to read
    // them; Sent: some has gone to standard output, which cannot take it back.
    const Save_Watch* Watch = nullptr;
    bool Sent = false;
};
constexpr size_t Output_Piece = 1 << 20;

[[noreturn]] void Output_Failure(const Output_Target& target, int code)
{
    if (!target.File) throw Cli_Failure{Cli_Status::Output_Failed, "cannot write to standard output"};
    throw Cli_Failure{Cli_Status::Output_Failed, "cannot write " + *target.File + ": " + Error_Text(code)};
}

void Pass_On(Output_Target& target)
{
    if (target.Held.empty()) return;
    if (!target.File) {
        if (target.Watch && !target.Sent && !Watch_Unchanged(*target.Watch)) throw Books_Moved{};
        target.Sent = true;
        target.Out.write(target.Held.data(), static_cast<std::streamsize>(target.Held.size()));
        target.Out.flush();
        if (!target.Out) Output_Failure(target, 0);
    } else {
        if (!target.Begun) {
            if (int code = Rec_Try_Begin_Replace(target.Copy, *target.File, 1)) Output_Failure(target, code);
            target.Begun = true;
        }
        if (!Rec_Try_Write_At(target.Copy.File, target.Written, target.Held.data(), static_cast<long>(target.Held.size())))
            Output_Failure(target, Runtime_Code::Disk_Full);
        // The disk starts on each piece as it is written, so the sync that puts the file in place
        // waits only for the last ones instead of the whole output.
        Rec_Start_Writeback(target.Copy.File, target.Written, static_cast<int64_t>(target.Held.size()));
        target.Written += static_cast<int64_t>(target.Held.size());
    }
    target.Held.clear();
}

void Say(Output_Target& target, const std::string& text)
{
    target.Held += text;
    if (target.Held.size() >= Output_Piece) Pass_On(target);
}

void Say_Piece(void* target, const std::string& text) { Say(*static_cast<Output_Target*>(target), text); }

void Finish(Output_Target& target)
{
    if (target.Watch && !Watch_Unchanged(*target.Watch)) {
        if (!target.Sent) throw Books_Moved{};   // nothing has gone out: read again
        throw Cli_Failure{Cli_Status::Books_Busy,
                          "the books in " + Shown_Name(target.Watch->Dir.empty() ? "." : target.Watch->Dir) +
                              " changed while they were read (a save by another copy of Ledgerly); what was "
                              "written may mix the books before and after it (try again)"};
    }
    if (!target.File) {
        Pass_On(target);
        return;
    }
    if (!target.Begun) {   // all of it held: one safe write
        if (int code = Try_Write_File_Safely(*target.File, target.Held)) Output_Failure(target, code);
        return;
    }
    Pass_On(target);
    if (int code = Rec_Try_Finish_Replace(target.Copy)) Output_Failure(target, code);
}

std::string Count_Text(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

size_t Records_Differing(const std::vector<File_Check>& files)
{
    size_t n = 0;
    for (const File_Check& f : files) n += f.Differences.size();
    return n;
}

Cli_Status Run_Check(const Command_Line& cl, Output_Target& target)
{
    Allow_Flags(cl, {"--indexes"}, "check");
    Expect_Words(cl, 1, "check");
    Open_Books(cl);
    std::vector<File_Check> files = Check_Books(Has_Flag(cl, "--indexes"));
    std::string text = Differences_Text(files);
    // The log's word on the files: the bytes its last changes left, and any damage it has.
    std::vector<std::string> log_lines = Log_Damage_Lines(Read_Change_Log(DataDir));
    for (const std::string& line : Log_Disagreements(DataDir)) log_lines.push_back(line);
    for (const std::string& line : log_lines) text += line + "\n";
    if (!log_lines.empty())
        text += Count_Text(log_lines.size(), "thing in the change log disagrees", "things in the change log disagree") +
                " with the files.\n";
    const char* agree = Has_Flag(cl, "--indexes") ? "totals and month indexes agree with the records.\n"
                                                  : "totals agree with the records.\n";
    if (!files.empty()) {
        // The records are what disagree: "1 record in 2 files disagrees", "12 records in 1 file disagree".
        const size_t records = Records_Differing(files);
        text += Count_Text(records, "record", "records") + " in " + Count_Text(files.size(), "file", "files") +
                (records == 1 ? " disagrees" : " disagree") + " with the records (ledgerly repair rewrites them).\n";
    }
    else
        text += std::string(log_lines.empty() ? "All " : "The ") + agree;
    std::vector<std::string> links = Check_Bank_Links();
    for (const std::string& line : links) text += line + "\n";
    Say(target, text);
    return files.empty() && log_lines.empty() && links.empty() ? Cli_Status::Ok : Cli_Status::Disagree;
}

Cli_Status Run_Repair(const Command_Line& cl, Output_Target& target)
{
    Allow_Flags(cl, {"--dry-run", "--indexes", "--truncate-partial"}, "repair");
    Expect_Words(cl, 1, "repair");
    Open_Books(cl);
    bool dry_run = Has_Flag(cl, "--dry-run");
    // A repair beside a running copy of the program could undo the amounts it adds meanwhile.
    DirLock books;
    if (!dry_run) Lock_Books(books);
    Books_Context books_open = Current_Books();
    books_open.Lock = &books;
    // A record cut short (a pulled plug in the middle of a save) is never cut away unasked: it is
    // shown, and with --truncate-partial kept in a file beside its own and cut from it.
    const std::vector<Partial_Record> partial = Partial_Records();
    if (!partial.empty() && !Has_Flag(cl, "--truncate-partial")) {
        const Partial_Record& p = partial.front();
        throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(p.File) + ": ends in part of a record, " + Tail_Text(p.Tail) +
                                                    "; ledgerly repair --truncate-partial cuts it away and keeps it in " +
                                                    Shown_Name(p.File + ".partial")};
    }
    bool cut = false;
    for (const Partial_Record& p : partial) {
        const std::string where = Shown_Name(p.File);
        if (dry_run) {
            Say(target, "Would cut " + Tail_Text(p.Tail) + " from the end of " + where + ".\n");
            continue;
        }
        std::string whole;
        Read_File(p.File, whole);
        whole.resize(static_cast<size_t>(p.Whole_Bytes));
        if (int code = Try_Write_File_Safely(p.File + ".partial", p.Tail))
            throw Cli_Failure{Cli_Status::Output_Failed,
                              "cannot keep the partial record in " + Shown_Name(p.File + ".partial") + ": " + Error_Text(code)};
        if (int code = Replace_Books_File(books_open, {p.File, 0, 0, whole})) {
            Heal_The_Books(DataDir);
            throw Cli_Failure{Cli_Status::Output_Failed, "cannot rewrite " + where + ": " + Error_Text(code) + "; it is as it was"};
        }
        Say(target, "Cut " + Tail_Text(p.Tail) + " from the end of " + where + " (kept in " + Shown_Name(p.File + ".partial") +
                        ").\n");
        cut = true;
    }
    if (dry_run && !partial.empty()) return Cli_Status::Ok;   // the records are not whole: nothing more to say yet
    std::vector<File_Check> files = Check_Books(Has_Flag(cl, "--indexes"), true);
    if (files.empty()) {
        if (!cut) Say(target, "Nothing to repair: the files agree with the records.\n");
        return Cli_Status::Ok;
    }
    // What will change comes first, then every file is rewritten whole by the books as one change:
    // a stop anywhere leaves the whole repair or none of it after the next start.
    Say(target, Differences_Text(files));
    std::string done;
    Begin_Books_Group(books_open, "repair");
    for (const File_Check& f : files) {
        std::string what = f.Whole ? f.Name + " whole" : f.Name + " (" + Count_Text(f.Differences.size(), "record", "records") + ")";
        if (dry_run) {
            Say(target, "Would rewrite " + what + ".\n");
            continue;
        }
        // A missing file is made; taking the repair back removes it again.
        if (int code = Write_Books_File(books_open, f.File, f.New_Bytes, "")) {
            Drop_Books_Group(books_open);
            throw Cli_Failure{Cli_Status::Output_Failed,
                              "cannot rewrite " + Shown_Name(f.File) + ": " + Error_Text(code) + "; nothing was rewritten"};
        }
        done += "Rewrote " + what + ".\n";
    }
    Books_Result written = End_Books_Group(books_open);
    if (written.Status == Books_Status::Refused) {
        Heal_The_Books(DataDir);   // a change the failed write could not take back is taken back here
        throw Cli_Failure{Cli_Status::Output_Failed, "cannot rewrite " + Shown_Name(written.File.empty() ? files.front().File : written.File) + ": " +
                                                         Error_Text(written.Code) + "; nothing was rewritten"};
    }
    Say(target, done);
    return Cli_Status::Ok;
}

std::string Value_Of(const Command_Line& cl, const std::string& name)
{
    for (const auto& [given, value] : cl.Values)
        if (given == name) return value;
    return "";
}

Cli_Status Run_Log(const Command_Line& cl, Output_Target& target)
{
    Allow_Flags(cl, {}, "log");
    Expect_Words(cl, 1, "log");
    std::string format = Value_Of(cl, "--format");
    if (!format.empty() && format != "text" && format != "csv") Usage("--format " + format + " is not text or csv");
    std::string since = Value_Of(cl, "--since").empty() ? "" : Since_Day(Value_Of(cl, "--since"));
    Open_Books(cl);
    Change_Log log = Read_Change_Log(DataDir);
    if (log.Code)
        throw Cli_Failure{Cli_Status::Bad_Data,
                          Shown_Name(Change_Log_File(DataDir)) + ": cannot be read: " + Error_Text(log.Code)};
    for (const std::string& line : Log_Damage_Lines(log))
        if (cl.Err) *cl.Err << "ledgerly: " << line << "\n";
    Say(target, format == "csv" ? Log_Csv(log, since) : Log_Text(log, since));
    return Cli_Status::Ok;
}

Cli_Status Run_Undo(const Command_Line& cl, Output_Target& target)
{
    Allow_Flags(cl, {"--dry-run"}, "undo");
    Expect_Words(cl, 1, "undo");
    Open_Books(cl);
    DirLock books;
    Lock_Books(books);
    Undo_Plan plan = Plan_Undo(DataDir);
    if (!plan.Possible) throw Cli_Failure{Cli_Status::Refused, plan.Reason + "; nothing was changed"};
    if (Has_Flag(cl, "--dry-run")) {
        Say(target, Cp437_To_Utf8("Would undo: " + plan.Target.What) + "\n");
        return Cli_Status::Ok;
    }
    if (int code = Undo_Change(DataDir, plan))
        throw Cli_Failure{Cli_Status::Output_Failed, "cannot undo " + Cp437_To_Utf8(plan.Target.What) + ": " +
                                                         Error_Text(code) + "; the next command mends the books"};
    Say(target, Cp437_To_Utf8("Undid: " + plan.Target.What) + "\n");
    return Cli_Status::Ok;
}

void Run_Import_Command(const Command_Line& cl, Text_Out& out)
{
    Allow_Flags(cl, {"--dry-run"}, "import");
    if (cl.Words.size() < 2) Usage("import needs a statement file: import STATEMENT");
    Expect_Words(cl, 2, "import " + cl.Words[1]);
    std::string format = Value_Of(cl, "--format");
    if (!format.empty() && format != "text" && format != "csv") Usage("--format " + format + " is not text or csv");
    Import_Options o;
    o.Statement = cl.Words[1];
    o.Rules = cl.Rules.value_or("");
    o.Dry_Run = Has_Flag(cl, "--dry-run");
    o.Csv = format == "csv";
    Open_Books(cl);
    Run_Import(o, out);
}

// Runs the command; its output as one text.
std::string Run(const Command_Line& cl)
{
    if (cl.Words.empty()) {
        if (Has_Flag(cl, "--version")) return std::string("Ledgerly ") + Ledgerly_Version + "\n";
        if (!cl.Flags.empty()) Usage("unknown option \"" + cl.Flags[0] + "\"");
        Usage("no command given");
    }
    const std::string& command = cl.Words[0];
    if (command == "help") {
        Expect_Words(cl, 2, "help");
        if (cl.Words.size() < 2) return Cli_Help_Text();
        const Cli_Command_Doc* asked = Find_Cli_Command(cl.Words[1]);
        if (!asked) Usage("unknown command \"" + cl.Words[1] + "\"");
        return Cli_Command_Help(*asked);
    }
    if (command == "report") return Run_Report(cl);
    Usage("unknown command \"" + command + "\"");
}

Cli_Status Run_Command(const Command_Line& cl, Output_Target& target)
{
    // Help wherever it is asked for: "ledgerly report --help" is the report command's own.
    if (Has_Flag(cl, "--help") || Has_Flag(cl, "-h")) {
        const Cli_Command_Doc* asked = cl.Words.empty() ? nullptr : Find_Cli_Command(cl.Words[0]);
        Say(target, asked ? Cli_Command_Help(*asked) : Cli_Help_Text());
        return Cli_Status::Ok;
    }
    if (!cl.Words.empty() && cl.Words[0] == "check") return Run_Check(cl, target);
    if (!cl.Words.empty() && cl.Words[0] == "repair") return Run_Repair(cl, target);
    if (!cl.Words.empty() && cl.Words[0] == "log") return Run_Log(cl, target);
    if (!cl.Words.empty() && cl.Words[0] == "undo") return Run_Undo(cl, target);
    // The exports, the printed reports and the import pass their text on as they make it; everything else makes
    // its whole text first.
    Text_Out out{Say_Piece, &target, !target.File};
    if (!cl.Words.empty() && cl.Words[0] == "export") {
        Run_Export(cl, out);
        return Cli_Status::Ok;
    }
    if (!cl.Words.empty() && cl.Words[0] == "report") {
        Say(target, Run_Report(cl, &out));
        return Cli_Status::Ok;
    }
    if (!cl.Words.empty() && cl.Words[0] == "import") {
        Run_Import_Command(cl, out);
        return Cli_Status::Ok;
    }
    Say(target, Run(cl));
    return Cli_Status::Ok;
}

// The commands that only read the books, and so look out for a save beside them.
bool Reads_Books(const Command_Line& cl)
{
    if (cl.Words.empty()) return false;
    const std::string& command = cl.Words[0];
    return command == "check" || command == "export" || command == "report" ||
           (command == "repair" && Has_Flag(cl, "--dry-run"));
}

// The command's progress line, cleared on the way out before anything more is said.
struct Progress_Guard {
    explicit Progress_Guard(const Command_Line& cl) { Progress_Begin(cl.Words.empty() ? "ledgerly" : cl.Words[0]); }
    ~Progress_Guard() { Progress_End(); }
    Progress_Guard(const Progress_Guard&) = delete;
    Progress_Guard& operator=(const Progress_Guard&) = delete;
};

// What a reader says on standard error, gathered while it reads and passed on when the reading
// ends (however it ends): a line said by a reading made again is not said twice.
struct Notes_Once {
    std::ostream& Err;
    std::ostringstream Gathered;
    std::set<std::string> Said;
    void Pass_On()
    {
        std::istringstream lines(Gathered.str());
        for (std::string line; std::getline(lines, line);)
            if (Said.insert(line).second) Err << line << "\n";
        Gathered.str("");
    }
};
struct Notes_Passed_On {
    Notes_Once& Notes;
    explicit Notes_Passed_On(Notes_Once& notes) : Notes(notes) {}
    ~Notes_Passed_On() { Notes.Pass_On(); }
    Notes_Passed_On(const Notes_Passed_On&) = delete;
    Notes_Passed_On& operator=(const Notes_Passed_On&) = delete;
};

}  // namespace

int Run_Command_Line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        Command_Line cl = Parse(args);
        cl.Err = &err;
        // Before anything runs: help and version write to -o as surely as an export does.
        Check_Output_Name(cl);
        // "-o -" is standard output.
        std::optional<std::string> file = cl.Output && *cl.Output != "-" ? cl.Output : std::nullopt;
        Save_Watch watch;
        Notes_Once notes{err, {}, {}};
        if (Reads_Books(cl)) {
            cl.Watch = &watch;
            cl.Err = &notes.Gathered;
        }
        // A reader that met a save beginning while it read reads again, once; nothing of the first
        // reading went out.
        for (int reading = 1;; ++reading) {
            try {
                Notes_Passed_On passed{notes};
                Progress_Guard progress(cl);
                Output_Target target{out, file, "", {}, false, 0, nullptr, false};
                target.Watch = cl.Watch;
                Cli_Status status = Run_Command(cl, target);
                Finish(target);
                return static_cast<int>(status);
            } catch (const Books_Moved&) {
                if (reading == 2)
                    throw Cli_Failure{Cli_Status::Books_Busy,
                                      "the books in " + Shown_Name(watch.Dir.empty() ? "." : watch.Dir) +
                                          " changed while they were read, twice (saves by another copy of "
                                          "Ledgerly); nothing was written (try again)"};
            }
        }
    } catch (const Cli_Failure& failure) {
        err << "ledgerly: " << failure.Message << "\n";
        return static_cast<int>(failure.Status);
    } catch (const Program_Halt& halt) {
        // A failure deep in a file operation has already printed its one line.
        return halt.Code;
    }
}
