// The man page and the bash completion, from the command table.
#include "cli/docs.h"

#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "core/text.h"

namespace {

// Text as roff shows it: backslashes and hyphens kept, no line taken for a request.
std::string Roff(const std::string& text)
{
    // The input is read byte by byte and only out is added to, so the backslashes put in here are
    // not escaped again: "--data" becomes "\-\-data".
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // An apostrophe starts a roff request just as a full stop does. The zero-width \& in front
    // turns the line into text, so ".Dat" goes out as "\&.Dat".
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A synopsis in bold, its continuation lines joined.
std::string Roff_Synopsis(const std::string& synopsis)
{
    std::string flat;
    for (size_t i = 0; i < synopsis.size(); ++i) {
        // A newline and the spaces that indent the next line become one space, because .B sets
        // only the rest of its own line in bold: "a\n   b" gives "a b".
        if (synopsis[i] == '\n') {
            while (i + 1 < synopsis.size() && synopsis[i + 1] == ' ') ++i;
            flat += ' ';
        } else {
            flat += synopsis[i];
        }
    }
    return Joined(".B ledgerly ", Roff(flat), "\n");
}

// Help text as the body under a .TP tag. Each paragraph after the first is opened by .IP, which
// keeps the tag's indentation where a plain paragraph break would go back to the margin.
std::string Roff_Paragraphs(const std::string& text)
{
    std::string out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find("\n\n", from);
        if (end == std::string::npos) end = text.size();
        if (from > 0) out += ".IP\n";
        out += Joined(Roff(text.substr(from, end - from)), "\n");
        // Steps over the empty line. For "a\n\nb" from goes 0, 3, 6 and the loop ends at 6 > 4;
        // the last paragraph always ends at the text's size, so adding 2 passes it.
        from = end + 2;
    }
    return out;
}

// An option as a tagged paragraph: the name in bold, its value in italics, the help below.
std::string Roff_Option(const Cli_Option_Doc& o)
{
    std::string head = Joined(".BR ", Roff(o.Name));
    // .BI sets its arguments against each other without a space, so the space between name and
    // value is put inside the quoted first argument.
    if (!o.Value.empty()) head = Joined(".BI \"", Roff(o.Name), " \" ", Roff(o.Value));
    return Joined(".TP\n", head, "\n", Roff(o.Help), "\n");
}

struct Env_Doc {
    const char* Name;
    const char* Meaning;
};
// Listed in the man page in this order. The meanings pass through Roff and are written as plain
// text, but the names go in as they are, so a name with a hyphen or backslash would need escaping.
const Env_Doc Environment[] = {
    {"NO_COLOR", "when set (to anything), the full-screen program starts in the monochrome colours"},
    {"SHELL", "the command shell the shell pick starts (else the login shell)"},
    {"PAGER", "the program the manual pick shows the manual with (else less, or more)"},
    {"TERM", "the terminal's description; one the terminfo database lacks is replaced by a built-in ANSI "
             "description, with a one-line notice"},
};

// The words of a list for a bash word list, quoted.
std::string Word_List(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) out += Joined(out.empty() ? "" : " ", w);
    return out;
}

}  // namespace

// Builds the page from top to bottom. Text from the command table goes through Roff or its
// helpers, while the literals here are roff already and must not, or their font changes and
// escapes would be printed.
std::string Man_Page(const std::string& doc_dir)
{
    std::string page = Joined(".TH LEDGERLY 1 \"\" \"Ledgerly ", Ledgerly_Version, "\" \"User Commands\"\n");
    // Left-aligned and unhyphenated: commands, options and paths stay as they are typed.
    page += ".ad l\n.nh\n";
    page +=
        ".SH NAME\n"
        "ledgerly \\- keyboard\\-driven bookkeeping for a small business\n"
        ".SH SYNOPSIS\n"
        ".B ledgerly\n"
        ".br\n"
        ".B ledgerly\n"
        ".I COMMAND\n"
        "[\\fIOPTIONS\\fR]\n"
        ".br\n"
        ".B ledgerly help\n"
        ".I COMMAND\n"
        ".SH DESCRIPTION\n"
        "Without arguments, Ledgerly starts its full\\-screen program in the terminal (80 x 25 at least): "
        "expenses and receipts entered on forms, running totals, printed reports, reference lists, colours and "
        "the company's details.\n"
        ".PP\n"
        "With arguments it runs one command and ends, without the terminal, so it fits in scripts and cron "
        "jobs. What a command makes goes to standard output, or with \\fB\\-o\\fR \\fIFILE\\fR to a file put in "
        "place only when complete. A failure prints one line on standard error and writes nothing.\n"
        ".PP\n";
    page += Joined(Roff(Reader_Note), "\n.PP\n", Roff(Progress_Note), "\n.SH COMMANDS\n");
    for (const Cli_Command_Doc& c : Cli_Commands()) {
        page += ".TP\n";
        // .TP takes the next line as its tag and .TQ adds one more tag to the same paragraph, so
        // all forms of a command stand above one help text. The forms' summaries are not used
        // here.
        for (size_t i = 0; i < c.Usages.size(); ++i) {
            if (i > 0) page += ".TQ\n";
            page += Roff_Synopsis(c.Usages[i].Synopsis);
        }
        page += Roff_Paragraphs(c.Help);
        if (!c.Options.empty()) {
            // Sets the options one level in, below their command. Without the matching .RE the
            // next command would appear among them.
            page += ".RS\n";
            for (const Cli_Option_Doc& o : c.Options) page += Roff_Option(o);
            page += ".RE\n";
        }
    }
    page += ".SH OPTIONS\n";
    for (const Cli_Option_Doc& o : Cli_Common_Options()) page += Roff_Option(o);
    page += ".SH EXIT STATUS\n";
    for (const Cli_Status_Doc& s : Cli_Statuses())
        page += Joined(".TP\n.B ", std::to_string(s.Code), "\n", Roff(s.Meaning), "\n");
    page += ".SH ENVIRONMENT\n";
    for (const Env_Doc& e : Environment) page += Joined(".TP\n.B ", e.Name, "\n", Roff(e.Meaning), "\n");
    // .IR alternates italic and roman, so the full stop follows the folder directly but upright;
    // \% keeps the path from being hyphenated.
    page += Joined(".SH FILES\n"
                   ".TP\n.B Tallix.Doc\n"
                   "the manual: in the working folder, else in\n.IR \\%",
                   Roff(doc_dir), " .\n");
    page +=
        ".TP\n.B Company.NFO, Tallix.Cfg\n"
        "the company's details (which name the data directory) and the colour table, in the working folder.\n"
        ".TP\n.B LPT1\n"
        "the printer: everything printed is appended to this file of the working folder.\n"
        ".TP\n.B Expenses.Dat, Receipts.Dat, ExpTotal.Dat, Expnse01.Dat .. Expnse12.Dat, RecTotal.Dat\n"
        "the records and totals of one account year, in the data directory.\n"
        ".SH SEE ALSO\n"
        ".BR hledger (1),\n"
        ".BR ledger (1)\n";
    return page;
}

// Collects three pieces from the table, then sets them into a fixed script: values (what to offer
// after an option), value_options (options whose next word is skipped) and per_command (one case
// arm for each command).
std::string Bash_Completion()
{
    // The common options that take a value are written out here and again in the script's first
    // case, not read from the table; a new one has to be added in both.
    std::string commands, value_options = "--data|-o|--output";
    std::vector<std::string> names;
    for (const Cli_Command_Doc& c : Cli_Commands()) names.push_back(c.Name);
    commands = Word_List(names);
    std::vector<std::string> common;
    for (const Cli_Option_Doc& o : Cli_Common_Options()) common.push_back(o.Name);

    std::string values, per_command;
    for (const Cli_Command_Doc& c : Cli_Commands()) {
        std::vector<std::string> options;
        for (const Cli_Option_Doc& o : c.Options) {
            options.push_back(o.Name);
            if (o.Value.empty()) continue;
            // Added whatever Complete says, so that in "--month 03" the 03 is not counted as a
            // word of the command.
            value_options += Joined("|", o.Name);
            // These arms look only at the previous word, not at the command. Where two commands
            // share an option name the first arm wins, so their Complete should agree.
            if (o.Complete == "dir" || o.Complete == "file")
                values += Joined("        ", o.Name, ") COMPREPLY=($(compgen -", o.Complete == "dir" ? "d" : "f",
                                 " -- \"$cur\")); return ;;\n");
            else if (!o.Complete.empty())
                values += Joined("        ", o.Name, ") COMPREPLY=($(compgen -W \"", o.Complete,
                                 "\" -- \"$cur\")); return ;;\n");
        }
        // A command's own options come before the common ones. After a "--" the script's options
        // is 0, and a word starting with "-" falls through to the word lists below.
        per_command += Joined("        ", c.Name, ")\n            if [[ $cur == -* ]] && ((options)); then\n",
                              "                COMPREPLY=($(compgen -W \"", Word_List(options), " ",
                              Word_List(common), "\" -- \"$cur\")); return\n            fi\n",
                              "            case \"${args[*]}\" in\n");
        // After is compared with all the words typed so far, joined by spaces: "csv" matches only
        // when the command is followed by exactly that word.
        for (const Cli_Words_Doc& w : c.Words)
            per_command += Joined("                \"", w.After, "\") COMPREPLY=($(compgen -W \"",
                                  Word_List(w.Words), "\" -- \"$cur\")) ;;\n");
        // A command without words of its own takes file names (a statement to import).
        if (c.Words.empty()) per_command += "                *) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n";
        per_command += "            esac ;;\n";
    }

    // The loop stops before the word being typed. In it the value_options arm must stand ahead of
    // "-*", since case takes the first match and the option's value would otherwise be read as the
    // command or one of its words.
    return Joined(
        "# bash completion for ledgerly: its commands, options, report names and export tables.\n"
        "# Made from the program's command table when it is built.\n"
        "_ledgerly()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    COMPREPLY=()\n"
        "    case $prev in\n"
        "        --data) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "        -o|--output) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n",
        values,
        "    esac\n"
        "    # The command, and the words after it so far; option values are skipped, and after --\n"
        "    # every word is a word.\n"
        "    local i word command= args=() options=1\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        word=${COMP_WORDS[i]}\n"
        "        if ((options)); then\n"
        "            case $word in\n"
        "                --) options=0; continue ;;\n"
        "                ",
        value_options,
        ") ((i++)); continue ;;\n"
        "                -*) continue ;;\n"
        "            esac\n"
        "        fi\n"
        "        if [[ -z $command ]]; then command=$word; else args+=(\"$word\"); fi\n"
        "    done\n"
        "    if [[ -z $command ]]; then\n"
        "        if [[ $cur == -* ]] && ((options)); then\n"
        "            COMPREPLY=($(compgen -W \"",
        Word_List(common),
        "\" -- \"$cur\"))\n"
        "        else\n"
        "            COMPREPLY=($(compgen -W \"",
        commands,
        "\" -- \"$cur\"))\n"
        "        fi\n"
        "        return\n"
        "    fi\n"
        "    case $command in\n",
        per_command,
        "    esac\n"
        "}\n"
        "complete -F _ledgerly ledgerly\n");
}
