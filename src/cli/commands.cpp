// The table of commands and the help texts made from it.
#include "cli/commands.h"

#include "cli/report_cmd.h"
#include "cli/year_cmd.h"
#include "core/text.h"

namespace {

// The longest line the help texts aim for, counted in bytes with the indent included. Wrap_Text
// lets a line reach exactly 79; only a single word too long for that goes past it.
constexpr size_t Help_Width = 79;
// The zero-based column where summaries start. Beside uses it both as the indent of the wrapped
// text and as the number of leading blanks it cuts off again, so the two uses must keep the same
// value.
constexpr size_t Summary_Column = 27;

}  // namespace

// Said in the help of every command it concerns, and once in the overview and the man page.
const char* const Reader_Note =
    "A command that only reads the books (check, export, report, repair --dry-run) waits up to 2 seconds for a "
    "save another running Ledgerly has begun, and reads them again when one begins while it reads, so that it "
    "never reports half a save; otherwise it says so, exit status 6. Output to standard output is held until the "
    "books are known to have stood still; a save that comes after the first megabyte has gone out is said, exit "
    "status 6.";
const char* const Progress_Note =
    "A command that runs past a second (an export, a check, a report, an import) shows how far it has got on "
    "standard error when that is a terminal, on one line cleared at the end; into a file or a pipe it writes "
    "nothing of it.";

namespace {

// Builds the whole table in one go; Cli_Commands keeps the result. The order of the entries is the
// order in the general help, and "help" has to stay the last one, because its word list is filled
// in through commands.back().
std::vector<Cli_Command_Doc> Make_Commands()
{
    // Offered as the words after "export csv". The synopsis of export spells the same five names
    // out by hand, so a table added or renamed here must be changed there too.
    const std::vector<std::string> tables = {"expenses", "receipts", "accounts", "suppliers", "customers"};
    // Each entry gives, by position, the name, the usages, the long help, the options and the
    // words that may follow. A blank line in the long help separates paragraphs that are wrapped
    // one by one. In an option the second field is the value's placeholder, empty for a plain
    // switch; the fourth does not show up in the help texts made below. Reader_Note is wrapped in
    // std::string because + cannot join two character pointers.
    std::vector<Cli_Command_Doc> commands = {
        {"export",
         {{"export csv expenses|receipts|accounts|suppliers|customers",
           "a transaction file or a list as CSV (UTF-8, ISO dates)"},
          {"export journal", "the live records as a plain-text accounting journal (hledger -f FILE, ledger -f FILE)"}},
         "export csv TABLE writes a transaction file or a list as RFC 4180 CSV in UTF-8 with one header row: "
         "dates as YYYY-MM-DD, amounts with two decimals and a \".\" point. Expenses and receipts have one row "
         "per record, numbered from 1 as on the edit screens, deleted ones marked.\n\n"
         "export journal writes the records that are not deleted, in date order, as a plain-text accounting "
         "journal that hledger and ledger read; its balances agree to the cent with the totals files.\n\n" +
             std::string(Reader_Note),
         {},
         {{"", {"csv", "journal"}}, {"csv", tables}}},
        {"check",
         {{"check [--indexes]", "recompute every total from the records and say, per file and record, where the "
                                "totals files disagree (with --indexes also the month indexes)"}},
         "Recomputes from the records every account total (ExpTotal.Dat), month total (Expnse01.Dat .. "
         "Expnse12.Dat) and receipt month total (RecTotal.Dat) and prints one line per record that disagrees. "
         "Exit status 1 when any does.\n\n" +
             std::string(Reader_Note),
         {{"--indexes", "", "also check the month indexes: 9999 or a record of the file, not 9999 for a month with records", ""}},
         {}},
        {"repair",
         {{"repair [--dry-run] [--indexes] [--truncate-partial]",
           "say what check finds, then rewrite each file that disagrees from the records (with --dry-run only say "
           "so; the month indexes only with --indexes, where they break their promise)"}},
         "Prints what check finds, then rewrites each totals file that disagrees (only its wrong records change), "
         "each through a new file put in place only when complete; a missing or damaged totals or index file is "
         "made whole from the records. A transaction file ending in part of a record is shown and left, exit "
         "status 3, unless --truncate-partial is given. It refuses, with exit status 6, while another "
         "running Ledgerly has the books open.\n\n" +
             std::string(Reader_Note),
         {{"--dry-run", "", "only say what would change", ""},
          {"--indexes", "", "also mend the month indexes", ""},
          {"--truncate-partial", "", "cut a partial last record away, keeping it in FILE.partial beside it", ""}},
         {}},
        {"report",
         {{"report NAME [--from MM/DD/YY] [--to MM/DD/YY] [--month MM] [--account NN]\n"
           "       [--supplier NAME] [--customer NAME]",
           "a printed report or list, as the bytes it sends to the printer; a date not given is the date "
           "window's default"},
          {"report NAME ... [--pdf | --printer DEST]",
           "with --pdf the same pages as a PDF (give -o FILE.pdf, or -o -); with --printer sent to DEST: LPT1 (the "
           "file in the working folder), lp or lp:QUEUE (the print spooler), pdf:FOLDER"},
          {"report year-chart [--year YYYY] [--ascii]",
           "the year at a glance: the months of an account year (this one, or one kept in a YEARyyyy folder) as "
           "bars, as text"},
          {"report compare [--with DIR] [--format text|csv]",
           "this year beside an archived one (DIR, or the newest YEARyyyy folder) month by month, with the change "
           "in money and percent"},
          {"report --list", "the names of the reports"}},
         "Writes a printed report or list as the exact bytes it sends to the printer. The selections are "
         "options where the report asks for them; a date not given is the one the date window offers (the "
         "start of the financial year, today). report --list names the reports.\n\n" +
             std::string(Reader_Note),
         {{"--list", "", "the names of the reports, one a line", ""},
          {"--from", "MM/DD/YY", "the first day of the date range", ""},
          {"--to", "MM/DD/YY", "the last day of the date range", ""},
          {"--month", "MM", "the month (01 to 12)", "01 02 03 04 05 06 07 08 09 10 11 12"},
          {"--account", "NN", "the expense account", ""},
          {"--supplier", "NAME", "the supplier, turned to capitals", ""},
          {"--customer", "NAME", "the customer, turned to capitals", ""},
          {"--pdf", "", "the same pages as a PDF (with -o FILE.pdf, or -o -)", ""},
          {"--printer", "DEST", "print to DEST: LPT1, lp, lp:QUEUE or pdf:FOLDER", "LPT1 lp lp: pdf:"},
          {"--year", "YYYY", "year-chart: the account year (this one, or one kept in a YEARyyyy folder)", ""},
          {"--ascii", "", "year-chart: bars drawn with ASCII characters only", ""},
          {"--with", "DIR", "compare: the archived year (else the newest YEARyyyy folder)", "dir"},
          {"--format", "text|csv", "compare: text (the default) or CSV", "text csv"}},
         {{"", Report_List_Names()}}},
        {"log",
         {{"log [--since MM/DD/YY] [--format text|csv]",
           "the changes made to the books, newest last (csv: when,change,file,record,before,after, a row for each "
           "record a change touched)"}},
         "Lists the changes made to the books from the change log, newest last, from the day --since names. "
         "With --format csv, one row for each record a change touched.",
         {{"--since", "MM/DD/YY", "only the changes from that day on", ""},
          {"--format", "text|csv", "text (the default) or CSV", "text csv"}},
         {}},
        {"import",
         {{"import STATEMENT [--rules FILE] [--dry-run] [--format text|csv]",
           "a bank statement (CSV, OFX or QFX) into the books: lines seen before are skipped, lines that stand for "
           "records already entered are linked to them, new ones are posted with the name and account guessed "
           "from earlier records (or the rules file, by default STATEMENT.rules), doubtful ones are kept for the "
           "review screen"}},
         "Reads a bank statement (CSV, OFX or QFX) into the books. Lines seen before are skipped, lines that "
         "stand for records already entered are linked to them, new ones are posted with the name and account "
         "guessed from earlier records or from the rules file, and doubtful ones are kept for the review screen. "
         "It refuses, with exit status 6, while another running Ledgerly has the books open.",
         {{"--rules", "FILE", "the rules that name and file the lines (default: STATEMENT.rules)", "file"},
          {"--dry-run", "", "only say what would be imported", ""},
          {"--format", "text|csv", "what is said: text (the default) or CSV", "text csv"}},
         {}},
        {"undo",
         {{"undo [--dry-run]", "take back the newest change not yet undone (with --dry-run only say which); again "
                               "to go further back; it stops at a sort, restore, repair or new year and at a "
                               "change made over since"}},
         "Takes back the newest change not yet undone, as a change of its own; run again to go further back. It "
         "stops at a sort, restore, repair or new year and at a change made over since (exit status 5). It "
         "refuses, with exit status 6, while another running Ledgerly has the books open.",
         {{"--dry-run", "", "only say which change would be taken back", ""}},
         {}},
        {"help",
         {{"help [COMMAND]", "this text, or a command's own help (also: ledgerly COMMAND --help)"}},
         "Without a command, the commands and options; with one, that command's own help.",
         {},
         {}},
    };
    // Gathered only once the table stands, so that the list holds every command, "help" itself
    // included, without a second hand-written list to keep in step.
    std::vector<std::string> names;
    for (const Cli_Command_Doc& c : commands) names.push_back(c.Name);
    // Replaces the empty word list of the last entry. A command placed after "help" would receive
    // these names in its stead.
    commands.back().Words = {{"", names}};
    return commands;
}

}  // namespace

// The table is built at the first call and lives until the program ends. Since it is const and
// never grows, references and pointers to its entries stay valid.
const std::vector<Cli_Command_Doc>& Cli_Commands()
{
    // Make_Commands and what it calls must not come back to this function or to Find_Cli_Command:
    // entering a static's initialization again from within itself is undefined behaviour.
    static const std::vector<Cli_Command_Doc> commands = Make_Commands();
    return commands;
}

// Listed after a command's own options in that command's help, and alone in the general help. Both
// places leave out "--version" by comparing the name, so renaming it here would make it appear in
// them.
const std::vector<Cli_Option_Doc>& Cli_Common_Options()
{
    static const std::vector<Cli_Option_Doc> options = {
        {"--data", "DIR",
         "the data directory (a folder, or a name such as C:\\BOOKS\\); without it, the one named in Company.NFO "
         "in the working folder",
         "dir"},
        {"-o", "FILE", "write to FILE, put in place only when complete; - or no -o: standard output", "file"},
        {"--", "", "ends the options: what follows is a word even when it begins with -", ""},
        {"--help", "", "the help of the command given, or of all", ""},
        {"--version", "", "the program's version", ""},
    };
    return options;
}

// Cli_Status_Text strings these together into one sentence in the order given here, so a meaning
// is written without a capital or a final period. The code is stored with each entry and does not
// depend on its position.
const std::vector<Cli_Status_Doc>& Cli_Statuses()
{
    static const std::vector<Cli_Status_Doc> statuses = {
        {0, "done"},
        {1, "check found totals that disagree with the records"},
        {2, "a bad command line or a bank statement that cannot be read"},
        {3, "a missing or damaged data file"},
        {4, "output that could not be written or printed"},
        {5, "undo found nothing it may take back"},
        {6, "the books are held by another running Ledgerly: a command that writes them refuses (nothing was "
            "changed), and one that reads them (check, export, report, repair --dry-run) met a save that did not "
            "end within 2 seconds, or saves that changed them while it read"},
    };
    return statuses;
}

// The two lists are joined with nothing between them, so the first must end in a line break;
// otherwise its last line and the first line of the second would become one.
std::string Report_List_Text() { return Report_Names_Text() + Year_Report_Names_Text(); }

// Takes the names back out of the printed list, so the words offered after "report" follow that
// list by themselves. A line counts when it starts with a name followed by a space: "abc  some
// text" gives "abc".
std::vector<std::string> Report_List_Names()
{
    std::vector<std::string> names;
    std::string list = Report_List_Text();
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        // The search for the space is not confined to this line. When the line has none, the name
        // runs on into later lines or, with npos, to the end of the list; the length test below
        // catches both.
        std::string name = list.substr(at, list.find(' ', at) - at);
        // Drops blank lines and indented ones (empty name), and lines without a space. For
        // "abc\nde f" the first line ends at 3 but the first space is at 6, so the name found is 6
        // long, not less than 3, and is left out.
        if (!name.empty() && name.size() < end - at) names.push_back(name);
        at = end + 1;
    }
    return names;
}

// The name must match exactly, capitals included. Returns null for an unknown command; otherwise a
// pointer into the static table, which the caller must not free.
const Cli_Command_Doc* Find_Cli_Command(const std::string& name)
{
    for (const Cli_Command_Doc& c : Cli_Commands())
        if (c.Name == name) return &c;
    return nullptr;
}

// Fills lines greedily, with first_indent blanks before the first line and indent before the
// others. Each line ends in a line break, runs of spaces shrink to one, and text without a word
// gives an empty string whatever the indent. Only spaces separate words, so a line break inside
// the text would be counted as part of a word. With width 10, indent 2 and first_indent 0, "aaaa
// bbbb cccc" becomes "aaaa bbbb" (9 wide, a third word would make 14) and then "  cccc".
std::string Wrap_Text(const std::string& text, size_t width, size_t indent, size_t first_indent)
{
    std::string out, line(first_indent, ' ');
    size_t line_start = first_indent;   // where the line's words begin
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // Steps over the space. After the last word this lands one past the end of the text, which
        // ends the loop.
        at = end + 1;
        if (word.empty()) continue;
        // The first test keeps a word wider than the line from pushing out a line of blanks before
        // it: such a word stands unbroken on a line of its own and sticks out past the width.
        if (line.size() > line_start && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.assign(indent, ' ');
            line_start = indent;
        }
        if (line.size() > line_start) line += ' ';
        line += word;
    }
    if (line.size() > line_start) out += line + "\n";
    return out;
}

namespace {

// The head (whose last line may be short) and the text wrapped in the summary column: beside the
// head's last line when it leaves room, else below it.
std::string Beside(const std::string& head, const std::string& text)
{
    // The first line is indented like the rest, so the body can be set below the head as it is, or
    // beside it once those blanks are removed.
    std::string body = Wrap_Text(text, Help_Width, Summary_Column, Summary_Column);
    size_t last_line = head.rfind('\n');
    // Only the part after the last line break decides whether the summary fits beside the head;
    // earlier lines of a synopsis may be of any length.
    size_t last_size = head.size() - (last_line == std::string::npos ? 0 : last_line + 1);
    // Leaves at least two blanks between head and summary: a last line of 25 still takes the
    // summary beside it, one of 26 sends it below.
    if (last_size + 1 >= Summary_Column) return Joined(head, "\n", body);
    // "  --month MM" is 12 long, so 15 blanks bring the text to column 27. The text must hold at
    // least one word here: with an empty body, substr past its end throws std::out_of_range.
    return Joined(head, std::string(Summary_Column - last_size, ' '), body.substr(Summary_Column));
}

// "  --month MM               the month", the help in a column of its own.
std::string Option_Lines(const Cli_Option_Doc& o)
{
    // The blank before the value is left out for a switch, so that the measured head has no
    // trailing space.
    std::string head = Joined("  ", o.Name, o.Value.empty() ? "" : " ", o.Value);
    return Beside(head, o.Help);
}

// Indents a synopsis by two and sets its summary in the same column as the option help. Most
// synopses are too long for that, so their summary starts on the line below.
std::string Usage_Lines(const Cli_Usage_Doc& u)
{
    std::string synopsis = Joined("  ", u.Synopsis);
    // Moves the continuation lines of a synopsis in by the same two blanks as its first line,
    // which keeps them lined up. The step of 2 passes the line break just handled; without it the
    // search would find the same one forever.
    for (size_t at = 0; (at = synopsis.find('\n', at)) != std::string::npos; at += 2) synopsis.insert(at + 1, 2, ' ');
    return Beside(synopsis, u.Summary);
}

}  // namespace

// Joins all the statuses into one wrapped sentence, "Exit status: 0 done, 1 check found ...", used
// at the foot of both kinds of help.
std::string Cli_Status_Text()
{
    std::string sentence = "Exit status:";
    const auto& statuses = Cli_Statuses();
    // Counted by index because the last entry takes a period where the others take a comma.
    for (size_t i = 0; i < statuses.size(); ++i)
        sentence += Joined(" ", std::to_string(statuses[i].Code), " ", statuses[i].Meaning,
                           i + 1 < statuses.size() ? "," : ".");
    return Wrap_Text(sentence, Help_Width, 0, 0);
}

// Lists one entry per usage, not per command, so report appears five times with its different
// forms. The texts from Wrap_Text already end in a line break, so each "\n" joined between them
// makes a blank line.
std::string Cli_Help_Text()
{
    std::string text =
        "Usage: ledgerly                 start the full-screen program\n"
        "       ledgerly COMMAND [OPTIONS]\n"
        "       ledgerly help COMMAND    a command's own help\n"
        "\n"
        "Commands:\n";
    for (const Cli_Command_Doc& c : Cli_Commands())
        for (const Cli_Usage_Doc& u : c.Usages) text += Usage_Lines(u);
    // "--version" is shown among the commands, since it is given in place of one, and is therefore
    // skipped in the options below. Its spacing is typed by hand and has to follow Summary_Column
    // if that changes.
    text += "  --version                the program's version\n\nOptions:\n";
    for (const Cli_Option_Doc& o : Cli_Common_Options())
        if (o.Name != "--version") text += Option_Lines(o);
    return Joined(text, "\n", Cli_Status_Text(), "\n",
                  Wrap_Text("Before it reads the books every command finishes (or takes back) a change that a "
                            "stop interrupted, and says so on standard error.",
                            Help_Width, 0, 0),
                  "\n", Wrap_Text(Reader_Note, Help_Width, 0, 0), "\n", Wrap_Text(Progress_Note, Help_Width, 0, 0));
}

// Puts together the usages, the long help paragraph by paragraph, the command's own options
// followed by the common ones, and the exit statuses. The usage summaries are not printed here;
// the long help takes their place.
std::string Cli_Command_Help(const Cli_Command_Doc& command)
{
    std::string text;
    for (size_t i = 0; i < command.Usages.size(); ++i) {
        // A copy, because the blanks are inserted into it and the table is const.
        std::string synopsis = command.Usages[i].Synopsis;
        // Nine blanks go in after each line break. The second line of the report synopsis brings
        // seven of its own, so it starts at column 16, right below the command's name after
        // "Usage: ledgerly ". Advancing by one passes the line break just found.
        for (size_t at = 0; (at = synopsis.find('\n', at)) != std::string::npos; ++at)
            synopsis.insert(at + 1, 9, ' ');
        text += Joined(i == 0 ? "Usage: ledgerly " : "       ledgerly ", synopsis, "\n");
    }
    size_t from = 0;
    // Wraps each paragraph separately, as Wrap_Text would not see a blank line as a break. Running
    // up to and including the size lets an empty help text make one pass, which adds just a line
    // break; after the last paragraph, from is two past the end and the loop stops.
    while (from <= command.Help.size()) {
        size_t end = command.Help.find("\n\n", from);
        if (end == std::string::npos) end = command.Help.size();
        text += Joined("\n", Wrap_Text(command.Help.substr(from, end - from), Help_Width, 0, 0));
        from = end + 2;
    }
    // The heading needs no test for a command without options, as the common ones always follow.
    text += "\nOptions:\n";
    for (const Cli_Option_Doc& o : command.Options) text += Option_Lines(o);
    for (const Cli_Option_Doc& o : Cli_Common_Options())
        if (o.Name != "--version") text += Option_Lines(o);
    return Joined(text, "\n", Cli_Status_Text());
}
