// The installed program: `cmake --install` into a DESTDIR puts every file in its place, the installed
// program runs, its man page renders, and bash completes its words through the completion installed.
#include <sys/stat.h>

#include <cstdlib>

#include "books_fixture.h"
#include "cli/build_info.h"
#include "cli/cli.h"
#include "cli/commands.h"

namespace {

// The build folder the program was built in (tests run its installed copy, not the sources).
std::string Build_Dir()
{
    std::string bin = std::getenv("LEDGERLY_BIN") ? std::getenv("LEDGERLY_BIN") : "";
    return bin.substr(0, bin.rfind('/'));
}

// What bash completes `words` (the last one being typed) to, with the completion loaded as
// bash-completion loads it on demand from the installed share folder.
std::string Completed(const std::string& share, const std::string& words)
{
    std::string script =
        "source /usr/share/bash-completion/bash_completion; "
        "XDG_DATA_DIRS='" + share + "' __load_completion ledgerly || exit 9; "
        "COMP_WORDS=(" + words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
        "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}; _ledgerly; echo \"${COMPREPLY[*]}\"";
    Write_Bytes("complete.sh", script);
    Cli_Result r = Shell("bash --norc --noprofile complete.sh");
    EXPECT_EQ(r.Code, 0) << r.Err;
    return r.Out;
}

}  // namespace

TEST_F(Command_Line, InstallIntoADestdirPutsEveryFileInPlace)
{
    std::string stage = Dir + "/stage";
    Cli_Result install = Shell("DESTDIR='" + stage + "' cmake --install '" + Build_Dir() + "'");
    ASSERT_EQ(install.Code, 0) << install.Out << install.Err;
    // Under the prefix the build was made for, where the program looks for its manual.
    const std::string doc_dir = LEDGERLY_DOC_DIR;
    const std::string prefix = doc_dir.substr(0, doc_dir.rfind("/share/doc/ledgerly"));
    ASSERT_FALSE(prefix.empty());

    struct Installed {
        const char* Path;
        bool Executable;
    };
    const Installed files[] = {
        {"/bin/ledgerly", true},
        {"/share/doc/ledgerly/Tallix.Doc", false},
        {"/share/man/man1/ledgerly.1", false},
        {"/share/bash-completion/completions/ledgerly", false},
    };
    for (const Installed& f : files) {
        struct stat st {};
        ASSERT_EQ(stat((stage + prefix + f.Path).c_str(), &st), 0) << f.Path;
        EXPECT_GT(st.st_size, 0) << f.Path;
        EXPECT_EQ((st.st_mode & S_IXUSR) != 0, f.Executable) << f.Path;
    }
    // Nothing else: no test program, no library, no header.
    Cli_Result listed = Shell("cd '" + stage + prefix + "' && find . -type f | LC_ALL=C sort");
    EXPECT_EQ(listed.Out,
              "./bin/ledgerly\n./share/bash-completion/completions/ledgerly\n"
              "./share/doc/ledgerly/Tallix.Doc\n./share/man/man1/ledgerly.1\n");
    EXPECT_EQ(Read_Bytes(stage + doc_dir + "/Tallix.Doc"), Read_Bytes(std::string(LEDGERLY_SOURCE_DIR) + "/Tallix.Doc"));

    Cli_Result version = Shell("'" + stage + prefix + "/bin/ledgerly' --version");
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, std::string("Ledgerly ") + Ledgerly_Version + "\n");

    // The man page renders without a warning and tells of every command, the exit statuses and
    // where the manual is.
    Cli_Result man = Shell("MANWIDTH=80 man --warnings -l '" + stage + prefix + "/share/man/man1/ledgerly.1'");
    EXPECT_EQ(man.Code, 0) << man.Err;
    EXPECT_EQ(man.Err, "");
    for (const Cli_Command_Doc& c : Cli_Commands())
        EXPECT_NE(man.Out.find("ledgerly " + c.Usages[0].Synopsis.substr(0, c.Name.size())), std::string::npos)
            << c.Name;
    for (const std::string text : {"EXIT STATUS", "another running Ledgerly", "NO_COLOR", "PAGER", doc_dir.c_str()})
        EXPECT_NE(man.Out.find(text), std::string::npos) << text;
}

TEST_F(Command_Line, BashCompletesCommandsReportNamesExportTablesAndOptions)
{
    std::string stage = Dir + "/stage";
    ASSERT_EQ(Shell("DESTDIR='" + stage + "' cmake --install '" + Build_Dir() + "' --prefix /usr").Code, 0);
    std::string share = stage + "/usr/share";
    struct Case {
        const char* Words;
        const char* Completions;
    };
    const Case cases[] = {
        {"ledgerly rep", "repair report"},
        {"ledgerly report profit", "profit-loss"},
        {"ledgerly --data books report receipt-d", "receipt-details receipt-details-customer"},
        {"ledgerly report -- supplier-", "supplier-payments supplier-list"},
        {"ledgerly export ''", "csv journal"},
        {"ledgerly export csv cu", "customers"},
        {"ledgerly repair --d", "--dry-run --data"},
        {"ledgerly report --month 1", "10 11 12"},
        {"ledgerly help ex", "export"},
        {"ledgerly import --rules ./st", "./stage"},
    };
    for (const Case& c : cases) EXPECT_EQ(Completed(share, c.Words), std::string(c.Completions) + "\n") << c.Words;
    // Every report the program knows completes.
    std::string all = Completed(share, "ledgerly report ''");
    for (const std::string& name : Report_List_Names()) EXPECT_NE(all.find(name), std::string::npos) << name;
}
