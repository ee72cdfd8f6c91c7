// A small set of books for the report tests: the company, the lists and records written as bytes.
#pragma once
#include <string>
#include <vector>

#include "data/company.h"
#include "data/records.h"
#include "harness.h"
#include "record_bytes.h"
#include "reports/reports.h"
#include "core/money.h"

class Reports : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Company.Name = "ABC";
        Company.Address = "1 Main St";
        Company.City = "Springfield";
        Company.State = "IL";
        Company.Zip = "62701";
        Company.Phone = "(123) 456-7890";
        Company.Year_Start = "0101";
    }

    // The printer form written to a string.
    std::string Printed(Report_Id id, const ReportSelection& sel, Report_Outcome expect = Report_Outcome::Done)
    {
        std::string out;
        ReportSink sink = Printer_Sink(String_Writer(out));
        Report_Result r = Write_Report(id, sink, sel);
        EXPECT_EQ(r.Outcome, expect);
        return out;
    }
};

// The company heading of the fixture's company, as its four centred lines and the empty line.
inline std::string Heading()
{
    return std::string(39, ' ') + "ABC" + std::string(39, ' ') + "\r\n" + std::string(36, ' ') + "1 Main St" +
           std::string(36, ' ') + "\r\n" + std::string(29, ' ') + "Springfield, IL. 62701" + std::string(29, ' ') +
           "\r\n" + std::string(28, ' ') + "Telephone (123) 456-7890\r\n\r\n";
}

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A totals file of count records, the given ones set.
inline std::string Totals(int count, const std::vector<std::pair<int, double>>& set)
{
    std::string out(static_cast<size_t>(count) * 6, '\0');
    for (auto [n, v] : set) {
        Real48 r = Real48_From_Double(v);
        out.replace(static_cast<size_t>(n) * 6, 6, reinterpret_cast<const char*>(r.B), 6);
    }
    return out;
}

inline std::string Pad(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
