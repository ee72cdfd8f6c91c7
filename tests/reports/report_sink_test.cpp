// The report sinks: money and date formats, the company heading, page counting and the writers.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include <string>

#include "data/company.h"
#include "harness.h"
#include "platform/files.h"
#include "reports/report_sink.h"
#include "core/money.h"

// Checks the text reports are made of and the way it leaves the program. Amounts go through the
// formats as doubles or in the stored Real48 form and are compared character by character, padding
// included. The sink tests give a ReportSink a writer, print lines through it and call Flush_Sink
// before reading the output, so a sink may hold lines back until then. LineCount, PageNo and Error
// carry its state from call to call.
TEST(MoneyText, Table)
{
    struct Case {
        double Amount;
        const char* Text;
    };
    // Amounts stand right-aligned in 12 characters, and a longer text widens the column instead of
    // losing digits: 12,345,678.00 takes 13. Commas stay up to nine whole digits; with ten, as in
    // 1234567890.00, they are left out.
    const Case cases[] = {
        {0.0, "        0.00"},
        {1234.5, "    1,234.50"},
        {999.99, "      999.99"},
        {-5.0, "       -5.00"},
        {123456.0, "  123,456.00"},
        {1234567.89, "1,234,567.89"},
        {12345678.0, "12,345,678.00"},
        {123456789.0, "123,456,789.00"},
        {1234567890.0, "1234567890.00"},
        {-1234.5, "   -1,234.50"},
        {-123456.0, " -123,456.00"},
        {-1234567.0, "-1,234,567.00"},
        {-1234567890.0, "-1234567890.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Money_Text(c.Amount), c.Text) << c.Amount;
    EXPECT_EQ(Money_Text(Real48_From_Double(19.99)), "       19.99") << "from the stored form";
}

TEST(ReportFormats, FixedAndDate)
{
    EXPECT_EQ(Fixed_Text(Real48_From_Double(12.5), 9), "    12.50");
    EXPECT_EQ(Fixed_Text(Real48_From_Double(-1234.5), 9), " -1234.50");
    EXPECT_EQ(Fixed_Text(Real48_From_Double(123456789.0), 9), "123456789.00") << "wider when needed";
    EXPECT_EQ(Report_Date("910315"), "03/15/91");
    EXPECT_EQ(Report_Date("000101"), "01/01/00");
    // Appended to a line as the detail rows build theirs, the same text, past whole cents too.
    struct Case {
        double Amount;
        int Width;
        const char* Text;
    };
    // -0.004 rounds to no cents at all and loses its minus sign with them. The width is a minimum:
    // 100.1 in a column of 3 comes out 6 wide.
    const Case cases[] = {
        {12.5, 9, "    12.50"},     {-0.004, 7, "   0.00"},   {0.005, 5, " 0.01"},
        {-1234.5, 6, "-1234.50"},   {10.05, 6, " 10.05"},     {100.1, 3, "100.10"},
        {-7.0, 6, " -7.00"},        {1e13, 9, "10000000000000.00"},
        {-2.5e15, 20, "-2500000000000000.00"},
        {3.5, 40, "                                    3.50"},   // a column wider than any amount
    };
    for (const Case& c : cases) {
        std::string row = "x";
        Append_Fixed(row, Real48_From_Double(c.Amount), c.Width);
        EXPECT_EQ(row, std::string("x") + c.Text) << c.Amount;
        EXPECT_EQ(Fixed_Text(Real48_From_Double(c.Amount), c.Width), c.Text) << c.Amount;
    }
    // Whole cents rounded half away from zero, as llround rounds: ties of both signs, and amounts
    // of every size up to where the general way takes over.
    std::mt19937_64 rng(100);
    std::vector<double> amounts = {0.125, -0.125, 0.375, -2.625, 1e13 - 0.5, -(1e13 - 0.5), 0.0049999, -0.0049999};
    for (int i = 0; i < 20000; ++i) {
        // Thousandths between minus and plus 1,000,000,000. The cast comes before the subtraction
        // because rng() is unsigned and the lower half of the range would wrap round instead of
        // going negative.
        amounts.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000000000000) - 1000000000000) / 1000.0);
        amounts.push_back(std::ldexp(static_cast<double>(rng() % 1000000), -static_cast<int>(rng() % 30)));
    }
    for (double a : amounts) {
        // The expected text starts from the amount as Real48 gives it back, so a digit lost in the
        // conversion is not taken for a rounding error.
        const double held = Real48_To_Double(Real48_From_Double(a));
        const long long cents = std::llround(held * 100.0);
        // Sign and size are split before the division: -2.625 gives -263 cents, printed as a
        // minus, 263 / 100 = 2 and 263 % 100 = 63.
        const unsigned long long mag = static_cast<unsigned long long>(cents < 0 ? -cents : cents);
        char want[40];
        std::snprintf(want, sizeof want, "%s%llu.%02llu", cents < 0 ? "-" : "", mag / 100, mag % 100);
        ASSERT_EQ(Fixed_Text(Real48_From_Double(a), 1), want) << a;
    }
    std::string line;
    Put_At(line, 5, "abc");
    Put_At(line, 1, "xy");
    EXPECT_EQ(line, "xy  abc");
}

TEST(CompanyHeading, CentredLines)
{
    ReportSink sink = Printer_Sink(nullptr);
    std::string out;
    sink.Write = String_Writer(out);
    Company.Name = "ABC";   // odd length: 81 characters
    Company.Address = "1 Main St";
    Company.City = "Springfield";
    Company.State = "IL";
    Company.Zip = "62701";
    Company.Phone = "(123) 456-7890";
    sink.LineCount = 17;
    Print_Company_Heading(sink);
    ASSERT_TRUE(Flush_Sink(sink));
    EXPECT_EQ(sink.LineCount, 4);
    // The padding is half of what is left of 80 columns, rounded up, and goes on both sides: (80 -
    // 3) / 2 = 38.5 gives 39, hence 81 characters.
    std::string name = std::string(39, ' ') + "ABC" + std::string(39, ' ');
    std::string addr = std::string(36, ' ') + "1 Main St" + std::string(36, ' ');
    std::string city_text = "Springfield, IL. 62701";   // 22 characters: 29 rounds, 80 wide
    std::string city = std::string(29, ' ') + city_text + std::string(29, ' ');
    std::string phone = std::string(28, ' ') + "Telephone (123) 456-7890";
    EXPECT_EQ(name.size(), 81u);
    EXPECT_EQ(out, name + "\r\n" + addr + "\r\n" + city + "\r\n" + phone + "\r\n\r\n");
    EXPECT_EQ(Centred_Heading_Line(std::string(80, 'x'), true), std::string(80, 'x'));
    EXPECT_EQ(Centred_Heading_Line(std::string(85, 'x'), true), std::string(85, 'x')) << "longer lines are not cut";
}

TEST(PrinterPages, BreakAtSixtyCountedLines)
{
    std::string out;
    ReportSink sink = Printer_Sink(String_Writer(out));
    sink.LineCount = 58;
    sink.Continuation = [](ReportSink& s) { Print_Line(s, "Page " + std::to_string(s.PageNo)); };
    Print_Detail(sink, "a");   // 59
    EXPECT_EQ(sink.PageNo, 1);
    Print_Detail(sink, "b");   // 60: the page ends
    EXPECT_EQ(sink.PageNo, 2);
    // The count after a break is a set figure, not a tally of what Continuation printed: it
    // printed one line and the count is 3. Count_After_Break makes it 1 below.
    EXPECT_EQ(sink.LineCount, 3);
    sink.Count_After_Break = 1;
    sink.LineCount = 59;
    Print_Detail(sink, "c");
    EXPECT_EQ(sink.LineCount, 1);
    Print_Form_Feed(sink);
    ASSERT_TRUE(Flush_Sink(sink));
    // A form feed is a line of its own with a line end. The last one comes from Print_Form_Feed,
    // which runs no continuation, so no Page 4 follows.
    EXPECT_EQ(out, "a\r\nb\r\n\f\r\nPage 2\r\nc\r\n\f\r\nPage 3\r\n\f\r\n");
}

TEST(PrinterPages, WriterFailureStopsOutput)
{
    int calls = 0;
    // A writer reports its outcome by the number it returns. The sink keeps this failure in Error,
    // and later flushes return false without calling the writer again.
    ReportSink sink = Printer_Sink([&calls](const std::string&) {
        ++calls;
        return 160;
    });
    Print_Line(sink, "x");
    EXPECT_FALSE(Flush_Sink(sink));
    EXPECT_EQ(sink.Error, 160);
    Print_Line(sink, "y");
    EXPECT_FALSE(Flush_Sink(sink));
    EXPECT_EQ(calls, 1) << "nothing more is written after a failure";
}

TEST_F(Headless, PrinterSinkAppendsToPrinterAndStream)
{
    ReportSink sink = Printer_Sink();
    Print_Line(sink, "one");
    Print_Form_Feed(sink);
    ASSERT_TRUE(Flush_Sink(sink));
    EXPECT_EQ(Printer_Bytes(), "one\r\n\f\r\n");

    std::FILE* f = std::fopen("out.txt", "wb");
    ASSERT_NE(f, nullptr);
    ReportSink file_sink = Printer_Sink(Stream_Writer(f));
    Print_Line(file_sink, "two");
    ASSERT_TRUE(Flush_Sink(file_sink));
    // Closing empties the stream's own buffer, so it comes before the file is read.
    std::fclose(f);
    EXPECT_EQ(Read_Bytes("out.txt"), "two\r\n");
}
