// ledgerly report --printer DEST and --pdf: the report's printer bytes reach the file LPT1, the
// spooler's lp or a PDF, and every fault ends in exit status 4 and one line.
#include <filesystem>

#include "books_fixture.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "print_tools.h"
#include "ui/dates.h"

namespace {
// Fixes the clock, makes the books and keeps what the report prints on standard output, the
// reference a test compares another destination's bytes with. A test that prints something else
// must put its own output in Bytes first, as the customer list and the real spooler tests do.
class Print_Command : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        // The PDF names carry this moment: 2000-12-31 10:00:00 becomes 20001231-100000 in the file
        // name.
        Clock_Set(2000, 12, 31, 10, 0, 0);
        Make_Books();
        Bytes = Cli({"report", "expense-details", "--from", "01/01/98"}).Out;
        // The form feed shows that a page was printed. A fatal failure here keeps the test body
        // from running against a useless reference.
        ASSERT_NE(Bytes.find('\f'), std::string::npos);
    }
    std::string Bytes;   // what the report prints
};

std::vector<std::string> Files_In(const std::string& folder)
{
    std::vector<std::string> names;
    // directory_iterator throws on a folder that is not there, so a missing folder gives an empty
    // list. The fault cases look into "full" before any case has made it.
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The iterator's order is unspecified; sorting lets callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(Print_Command, EachDestinationGetsThePrintedBytes)
{
    const std::vector<std::string> report = {"report", "expense-details", "--from", "01/01/98", "--printer"};
    // Works on a copy of the arguments, so that the destination is the value of --printer in this
    // run and does not pile up for the next one.
    auto with = [&](const std::string& dest) {
        std::vector<std::string> args = report;
        args.push_back(dest);
        return Cli(args);
    };

    Cli_Result r = with("LPT1");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Printed expense-details to the file LPT1.\n");
    EXPECT_EQ(Read_Bytes("LPT1"), Bytes);

    {
        Stand_In_Spooler spooler(Spooler_Mode::Idle);
        r = with("lp:Office");
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, "Sent expense-details to lp:Office: request id is Office-7 (1 file(s))\n");
        EXPECT_EQ(spooler.Job_Bytes(), Bytes) << "the job is the printer's bytes, whole";
        r = with("lp");
        EXPECT_EQ(r.Code, 0) << r.Err;
        // The arguments stand one to a line. No queue is named among them, which leaves the choice
        // to lp.
        EXPECT_EQ(spooler.Job_Args(), "-t\nexpense-details\n-o\ndocument-format=text/plain\n")
            << "the default queue is the spooler's";
    }

    // The folder has to exist beforehand: printing to a missing one ends in an I/O error, as the
    // fault cases below show.
    Make_Dir("pdfs");
    r = with("pdf:pdfs");
    EXPECT_EQ(r.Code, 0) << r.Err;
    ASSERT_EQ(Files_In("pdfs"), std::vector<std::string>{"expense-details-20001231-100000.pdf"});
    EXPECT_NE(r.Out.find("Saved expense-details as "), std::string::npos) << r.Out;
    // Looks only for the end of the path, so a longer path may stand before "pdfs/".
    EXPECT_NE(r.Out.find("pdfs/expense-details-20001231-100000.pdf\n"), std::string::npos) << r.Out;
    // A second printout in the same second keeps the first.
    EXPECT_EQ(with("pdf:pdfs").Code, 0);
    // The "-2" file sorts first because '-' (0x2D) comes before '.' (0x2E).
    EXPECT_EQ(Files_In("pdfs"), (std::vector<std::string>{"expense-details-20001231-100000-2.pdf",
                                                           "expense-details-20001231-100000.pdf"}));
    // Skipping leaves the test at once, so it stands after the checks that need no outside tool;
    // only the look inside the PDF is lost.
    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::vector<std::string> printed = Printed_Pages(Bytes);
    EXPECT_EQ(Pdf_Page_Count("pdfs/expense-details-20001231-100000.pdf"), static_cast<int>(printed.size()));
    EXPECT_EQ(Pdf_Pages("pdfs/expense-details-20001231-100000.pdf", Pdf_Pitch_80), printed);
}

TEST_F(Print_Command, PdfGoesToTheFileOrStandardOutput)
{
    // A customer list of three printed pages, names beyond ASCII among them.
    std::string names;
    // Customers 10, 20 and so on to 130 get the Ç, 13 names in all.
    for (int i = 1; i <= 130; ++i) names += "CUSTOMER " + std::to_string(i) + (i % 10 ? "" : " ÇA VA") + "\r\n";
    // The source text is converted first, so that Ç goes into the file as one code page 437 byte
    // and not as a longer UTF-8 sequence.
    Write_Bytes("books/Customer.Dat", Cp437(names));
    // Replaces the fixture's expense report as the reference. It has to be printed after the new
    // customer file is written.
    Bytes = Cli({"report", "customer-list"}).Out;
    Cli_Result r = Cli({"report", "customer-list", "--pdf", "-o", "details.pdf"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    std::string file = Read_Bytes("details.pdf");
    EXPECT_EQ(file.compare(0, 5, "%PDF-"), 0);
    r = Cli({"report", "customer-list", "--pdf", "-o", "-"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Comparing whole files also demands that two runs with the same books and clock give the same
    // PDF bytes.
    EXPECT_EQ(r.Out, file) << "the same PDF on standard output";
    EXPECT_FALSE(Exists("-"));

    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::vector<std::string> printed = Printed_Pages(Bytes);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(Pdf_Page_Count("details.pdf"), static_cast<int>(printed.size()));
    std::vector<std::string> layout = Pdf_Pages("details.pdf");
    ASSERT_EQ(layout.size(), printed.size());
    // Without a pitch the spacing of the extracted text is not held to the printout, so only the
    // words are compared here; the check after the loop compares the pages exactly.
    for (size_t p = 0; p < printed.size(); ++p) EXPECT_EQ(Words_Of(layout[p]), Words_Of(printed[p])) << "page " << p + 1;
    EXPECT_EQ(Pdf_Pages("details.pdf", Pdf_Pitch_80), printed);
}

TEST_F(Print_Command, PrinterFaultsEndInStatusFourAndOneLine)
{
    // An ordinary file where the pdf:a-file case asks for a folder.
    Write_Bytes("a-file", "x");
    struct Case {
        std::string Dest;
        std::function<void()> Setup;
        int Code;
        std::string Err;
    };
    std::unique_ptr<Stand_In_Spooler> spooler;
    std::unique_ptr<No_Spooler> none;
    // The mode is captured by value since the parameter is gone when the returned function is
    // called; the spooler pointer is captured by reference so that the call fills the one declared
    // above.
    auto use = [&](Spooler_Mode m) { return [&, m] { spooler = std::make_unique<Stand_In_Spooler>(m); }; };
    const std::vector<Case> cases = {
        {"lp:Office", [&] { none = std::make_unique<No_Spooler>(); }, 4,
         "ledgerly: cannot print to lp:Office: the lp command was not found\n"},
        {"lp:Office", use(Spooler_Mode::Disabled), 4, "ledgerly: the printer lp:Office is off line; nothing was printed\n"},
        {"lp:Gone", use(Spooler_Mode::Missing), 4, "ledgerly: the printer lp:Gone is off line; nothing was printed\n"},
        {"lp:Office", use(Spooler_Mode::Out_Of_Paper), 4,
         "ledgerly: the printer lp:Office is out of paper; nothing was printed\n"},
        {"lp:Office", use(Spooler_Mode::Refuses), 4,
         "ledgerly: cannot print to lp:Office: lp: The printer or class does not exist.\n"},
        {"pdf:no-such-folder", [] {}, 4, "ledgerly: the printer pdf:no-such-folder has an I/O error; nothing was printed\n"},
        {"pdf:a-file", [] {}, 4, "ledgerly: the printer pdf:a-file has an I/O error; nothing was printed\n"},
        {"pdf:full", [] { Make_Dir("full"); Fault_Set(Fault_Op::Write, 1, true, 101); }, 4,
         "ledgerly: cannot print to pdf:full: the disk is full\n"},
        {"LPT2", [] {}, 2,
         "ledgerly: --printer LPT2 is not a printer (LPT1, lp, lp:QUEUE or pdf:FOLDER) (ledgerly --help lists the "
         "commands)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dest + ": " + c.Err);
        c.Setup();
        Cli_Result r = Cli({"report", "expense-details", "--printer", c.Dest});
        Fault_Clear();
        spooler.reset();
        none.reset();
        // A name that is no printer at all, LPT2, is a usage error with status 2; a fault at a
        // valid destination gives 4.
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
        EXPECT_FALSE(Exists("LPT1")) << "nothing goes elsewhere unasked";
        // Until the pdf:full case makes the folder, Files_In gives an empty list for it, so the
        // check can stand for the whole table.
        EXPECT_EQ(Files_In("full"), std::vector<std::string>{}) << "no PDF half written";
    }
}

TEST_F(Print_Command, PrintingOptionsThatDoNotFitAreRefused)
{
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    const std::vector<Case> cases = {
        {{"report", "expense-summary", "--pdf"}, "report --pdf needs -o FILE.pdf (-o - for standard output)"},
        {{"report", "expense-summary", "--pdf", "--printer", "LPT1", "-o", "x"}, "report takes --pdf or --printer, not both"},
        {{"report", "expense-summary", "--printer", "LPT1", "-o", "x"}, "report --printer prints; it takes no -o"},
        {{"report", "expense-summary", "--printer"}, "option --printer needs a value"},
        {{"report", "--list", "--pdf", "-o", "x"}, "report --list takes nothing more"},
        {{"export", "journal", "--printer", "lp"}, "unknown option \"--printer\" for export journal"},
        {{"check", "--pdf"}, "unknown option \"--pdf\" for check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Err);
        Files_Map before = Snapshot();
        Cli_Result r = Cli(c.Args);
        EXPECT_EQ(r.Code, 2);
        // Position 0 asks that the message begin with this text; a hint after it may follow
        // freely.
        EXPECT_EQ(r.Err.find("ledgerly: " + c.Err), 0u) << r.Err;
        // A refused command must leave the files as they were, with no output file "x" begun.
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}

namespace {
// The text of a PDF that CUPS's text filter made. That filter embeds its own font without a map
// back to the characters; its glyph numbers follow the character codes at one distance, which the
// first letter printed tells. Each page's text is read back through that distance; the glyphs that
// land on a tab or a line end ("(" and ")" in that font) cannot be read back, and are left out.
std::vector<std::string> Spooled_Pages(const std::string& pdf_path, const std::string& first_letter_printed)
{
    std::string text;
    Shell_Output("pdftotext -layout '" + pdf_path + "' - 2>/dev/null", text);
    size_t first = text.find_first_not_of(" \n\f");
    // With no visible character, or no known letter to match it with, the distance cannot be
    // worked out. The empty result then fails the caller's check on the number of pages.
    if (first == std::string::npos || first_letter_printed.empty()) return {};
    // If the first letter printed is E (69) and the PDF's text gives & (38), the distance is 31,
    // and a later ( (40) reads back as G (71).
    int shift = static_cast<unsigned char>(first_letter_printed[0]) - static_cast<unsigned char>(text[first]);
    std::string decoded;
    for (char c : text)
        decoded += c == '\n' || c == '\f' || c == ' ' ? c : static_cast<char>(static_cast<unsigned char>(c) + shift);
    std::vector<std::string> pages;
    size_t start = 0;
    // A page counts only when a form feed ends it. pdftotext puts one after the last page too, so
    // what follows it is not taken for another page.
    for (size_t ff; (ff = decoded.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(Words_Of(decoded.substr(start, ff - start)));
    return pages;
}

// A printed page's words as they can be read back from the spooler's PDF.
std::string Readable_Words(const std::string& page)
{
    std::string kept;
    for (char c : page)
        if (c != '(' && c != ')') kept += c;
    return Words_Of(kept);
}
}  // namespace

// The spooler for real: a scheduler of the test's own with a PDF queue, reached through the `lp`
// and `lpstat` every user has.
TEST_F(Print_Command, ARealSpoolerPrintsTheReportAndTellsItsQueuesState)
{
    Private_Spooler cups;
    std::string why;
    if (!cups.Start(why)) GTEST_SKIP() << why;
    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    // Letters beyond ASCII are the printer's code page, which the spooler's text filter does not
    // read: the dates chosen leave the café out.
    const std::vector<std::string> report = {"report", "expense-details", "--from", "12/01/99", "--printer"};
    // The start date must be the same as in the arguments above, or the reference and the job
    // would cover different records.
    Bytes = Cli({"report", "expense-details", "--from", "12/01/99"}).Out;
    auto print_to = [&](const std::string& dest) {
        std::vector<std::string> args = report;
        args.push_back(dest);
        return Cli(args);
    };

    Cli_Result r = print_to("lp:LedgerlyPDF");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.find("Sent expense-details to lp:LedgerlyPDF: request id is LedgerlyPDF-"), 0u) << r.Out;
    // lp returns once the job is accepted, before it is filtered, so the PDF can be read only
    // after the queue is idle.
    ASSERT_TRUE(cups.Wait_Idle()) << Read_Bytes(cups.Folder + "/log/error_log");
    std::vector<std::string> printed = Printed_Pages(Bytes);
    std::vector<std::string> spooled = Spooled_Pages(cups.Pdf_Path, Words_Of(printed[0]));
    ASSERT_GE(spooled.size(), printed.size()) << Read_Bytes(cups.Folder + "/log/error_log");
    EXPECT_EQ(Pdf_Page_Count(cups.Pdf_Path), static_cast<int>(spooled.size()));
    // The spooler may add pages, but only blank ones: with two pages printed and three spooled,
    // the third must have no words.
    for (size_t p = 0; p < spooled.size(); ++p)
        EXPECT_EQ(spooled[p], p < printed.size() ? Readable_Words(printed[p]) : "") << "page " << p + 1;

    // Its state, as lpstat gives it: a queue that is disabled or missing is off line.
    std::string out;
    ASSERT_EQ(Shell_Output("cupsdisable LedgerlyPDF 2>&1", out), 0) << out;
    r = print_to("lp:LedgerlyPDF");
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Err, "ledgerly: the printer lp:LedgerlyPDF is off line; nothing was printed\n");
    r = print_to("lp:NoSuchQueue");
    EXPECT_EQ(r.Err, "ledgerly: the printer lp:NoSuchQueue is off line; nothing was printed\n");
    r = print_to("lp");
    EXPECT_EQ(r.Err, "ledgerly: the printer lp is off line; nothing was printed\n") << "no default queue yet";

    // Enabled again and made the default, plain "lp" reaches it.
    ASSERT_EQ(Shell_Output("cupsenable LedgerlyPDF 2>&1 && lpadmin -d LedgerlyPDF 2>&1", out), 0) << out;
    // The first job's PDF must be gone, or the checks below could pass on it although the second
    // job made nothing.
    Delete_File(cups.Pdf_Path);
    r = print_to("lp");
    ASSERT_EQ(r.Code, 0) << r.Err;
    ASSERT_TRUE(cups.Wait_Idle());
    std::vector<std::string> again = Spooled_Pages(cups.Pdf_Path, Words_Of(printed[0]));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), Readable_Words(printed[0]));
}
