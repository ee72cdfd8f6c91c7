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
class Print_Command : public Command_Line {
protected:
    void SetUp() override
    {
        Command_Line::SetUp();
        Clock_Set(2000, 12, 31, 10, 0, 0);
        Make_Books();
        Bytes = Cli({"report", "expense-details", "--from", "01/01/98"}).Out;
        ASSERT_NE(Bytes.find('\f'), std::string::npos);
    }
    std::string Bytes;   // what the report prints
};

std::vector<std::string> Files_In(const std::string& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(Print_Command, EachDestinationGetsThePrintedBytes)
{
    const std::vector<std::string> report = {"report", "expense-details", "--from", "01/01/98", "--printer"};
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
        EXPECT_EQ(spooler.Job_Args(), "-t\nexpense-details\n-o\ndocument-format=text/plain\n")
            << "the default queue is the spooler's";
    }

    Make_Dir("pdfs");
    r = with("pdf:pdfs");
    EXPECT_EQ(r.Code, 0) << r.Err;
    ASSERT_EQ(Files_In("pdfs"), std::vector<std::string>{"expense-details-20001231-100000.pdf"});
    EXPECT_NE(r.Out.find("Saved expense-details as "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("pdfs/expense-details-20001231-100000.pdf\n"), std::string::npos) << r.Out;
    // A second printout in the same second keeps the first.
    EXPECT_EQ(with("pdf:pdfs").Code, 0);
    EXPECT_EQ(Files_In("pdfs"), (std::vector<std::string>{"expense-details-20001231-100000-2.pdf",
                                                           "expense-details-20001231-100000.pdf"}));
    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::vector<std::string> printed = Printed_Pages(Bytes);
    EXPECT_EQ(Pdf_Page_Count("pdfs/expense-details-20001231-100000.pdf"), static_cast<int>(printed.size()));
    EXPECT_EQ(Pdf_Pages("pdfs/expense-details-20001231-100000.pdf", Pdf_Pitch_80), printed);
}

TEST_F(Print_Command, PdfGoesToTheFileOrStandardOutput)
{
    // A customer list of three printed pages, names beyond ASCII among them.
    std::string names;
    for (int i = 1; i <= 130; ++i) names += "CUSTOMER " + std::to_string(i) + (i % 10 ? "" : " ÇA VA") + "\r\n";
    Write_Bytes("books/Customer.Dat", Cp437(names));
    Bytes = Cli({"report", "customer-list"}).Out;
    Cli_Result r = Cli({"report", "customer-list", "--pdf", "-o", "details.pdf"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    std::string file = Read_Bytes("details.pdf");
    EXPECT_EQ(file.compare(0, 5, "%PDF-"), 0);
    r = Cli({"report", "customer-list", "--pdf", "-o", "-"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, file) << "the same PDF on standard output";
    EXPECT_FALSE(Exists("-"));

    if (!Have_Pdf_Tools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    std::vector<std::string> printed = Printed_Pages(Bytes);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(Pdf_Page_Count("details.pdf"), static_cast<int>(printed.size()));
    std::vector<std::string> layout = Pdf_Pages("details.pdf");
    ASSERT_EQ(layout.size(), printed.size());
    for (size_t p = 0; p < printed.size(); ++p) EXPECT_EQ(Words_Of(layout[p]), Words_Of(printed[p])) << "page " << p + 1;
    EXPECT_EQ(Pdf_Pages("details.pdf", Pdf_Pitch_80), printed);
}

TEST_F(Print_Command, PrinterFaultsEndInStatusFourAndOneLine)
{
    Write_Bytes("a-file", "x");
    struct Case {
        std::string Dest;
        std::function<void()> Setup;
        int Code;
        std::string Err;
    };
    std::unique_ptr<Stand_In_Spooler> spooler;
    std::unique_ptr<No_Spooler> none;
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
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
        EXPECT_FALSE(Exists("LPT1")) << "nothing goes elsewhere unasked";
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
        EXPECT_EQ(r.Err.find("ledgerly: " + c.Err), 0u) << r.Err;
        EXPECT_EQ(Changed(before, Snapshot()), "");
    }
}
