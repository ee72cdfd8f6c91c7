// The command line's commands, options and exit statuses as one table. `ledgerly --help`, each
// command's own help, the man page and the shell completion are all made from it, so a new command
// or option is a new row here (and its code in cli.cpp), and every place that tells of it follows.
#pragma once
#include <string>
#include <vector>

// An option: "--month" taking "MM", or a flag ("--dry-run") when Value is empty. Complete: what a
// value completes to in the shell ("dir", "file", or words separated by spaces; empty: nothing).
// A command with no Words completes file names after it.
struct Cli_Option_Doc {
    std::string Name, Value, Help, Complete;
};

// One form of a command as the overview lists it: "export journal" and what it does.
struct Cli_Usage_Doc {
    std::string Synopsis;   // after "ledgerly "; a long one continues on lines of its own ("\n")
    std::string Summary;
};

// The words a command takes, for the completion: after the command and the words in After
// ("" for the first word, "csv" for the word after "export csv").
struct Cli_Words_Doc {
    std::string After;
    std::vector<std::string> Words;
};

struct Cli_Command_Doc {
    std::string Name;
    std::vector<Cli_Usage_Doc> Usages;
    std::string Help;   // the command's own help: paragraphs separated by an empty line
    std::vector<Cli_Option_Doc> Options;
    std::vector<Cli_Words_Doc> Words;
};

struct Cli_Status_Doc {
    int Code;
    std::string Meaning;
};

// How readers meet a save beside them, and the progress line of a long command, in words.
extern const char* const Reader_Note;
extern const char* const Progress_Note;

// In the order --help lists them.
const std::vector<Cli_Command_Doc>& Cli_Commands();
// The options every command takes (--data, -o, --, --help).
const std::vector<Cli_Option_Doc>& Cli_Common_Options();
const std::vector<Cli_Status_Doc>& Cli_Statuses();
// The command named, or nullptr.
const Cli_Command_Doc* Find_Cli_Command(const std::string& name);

// `report --list`: every report the command line knows, "NAME  what it is" a line; and the names.
std::string Report_List_Text();
std::vector<std::string> Report_List_Names();

// `ledgerly --help`: every command, the common options and the exit statuses.
std::string Cli_Help_Text();
// `ledgerly help NAME`, `ledgerly NAME --help`: one command's forms, help and options.
std::string Cli_Command_Help(const Cli_Command_Doc& command);
// "Exit status: 0 done, 1 ...": the statuses as one sentence, wrapped.
std::string Cli_Status_Text();
// Text wrapped at `width` columns, each line starting with `indent` spaces (the first after
// `first_indent`).
std::string Wrap_Text(const std::string& text, size_t width, size_t indent, size_t first_indent);
