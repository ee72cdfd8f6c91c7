// The year at a glance over totals of any bytes: the input fills the receipt, year and month totals
// and the account list of this year and of one kept in a YEARyyyy folder (each file at its full
// size from the bytes over and over, or cut short or left out as the first bytes say), then both
// charts are laid out and written as text and the comparison is made. A year is read or refused,
// never drawn past its 80 columns or 22 rows; the command line ends with one of its exit codes.
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "fuzz_common.h"
#include "platform/files.h"
#include "reports/year_chart.h"
#include "ui/bar_chart.h"
#include "ui/dates.h"

namespace {
// size bytes taken from the input from offset on, the input over and over.
std::string Filled(const std::string& input, size_t offset, size_t size)
{
    std::string out(size, '\0');
    if (input.empty()) return out;
    for (size_t i = 0; i < size; ++i) out[i] = input[(offset + i) % input.size()];
    return out;
}

void Check_Canvas(const Chart_Canvas& c)
{
    if (c.Rows.size() > 22) Fuzz_Fail("a chart ran past row 22");
    for (const auto& row : c.Rows)
        if (row.size() != static_cast<size_t>(Chart_Cols)) Fuzz_Fail("a chart row is not 80 cells");
    std::string ascii = Chart_Text(c, true);
    size_t line = 0;
    for (char ch : ascii) {
        if (ch == '\n') {
            line = 0;
            continue;
        }
        if (++line > static_cast<size_t>(Chart_Cols)) Fuzz_Fail("a chart line is wider than 80 columns");
        if (static_cast<unsigned char>(ch) >= 128) Fuzz_Fail("the ASCII chart holds a byte beyond ASCII");
    }
    Fuzz_Sink += Chart_Text(c, false).size();
}

void Put_Year(const std::string& dir, const std::string& input, uint8_t damage, size_t salt)
{
    std::vector<std::pair<std::string, size_t>> files = {{"RecTotal.Dat", 78}, {"ExpTotal.Dat", 600}};
    for (int m = 1; m <= 12; ++m) files.push_back({Month_File_In("", m), 600});
    for (size_t i = 0; i < files.size(); ++i) {
        size_t size = files[i].second;
        if (damage & 1 && i == damage % files.size()) continue;              // left out
        if (damage & 2 && i == (damage / 4) % files.size()) size = damage;   // cut short or too long
        Fuzz_Put(dir + files[i].first, Filled(input, salt + i * 97, size));
    }
    Fuzz_Put(dir + "Accounts.Dat", Filled(input, salt, input.size() % 40));
}

int Command(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    int code = Run_Command_Line(args, out, err);
    if (code != 0 && code != 3) Fuzz_Fail("a year report ended with an exit code it does not have");
    if (code != 0 && err.str().empty()) Fuzz_Fail("a failed year report said nothing");
    return code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    if (size < 3) return 0;
    // Byte 0: the financial-year month; bytes 1 and 2: what is wrong with each year's files.
    Company.Year_Start = std::string(1, static_cast<char>('0' + data[0] % 2)) +
                         std::string(1, static_cast<char>('0' + data[0] / 2 % 10)) + "01";
    std::string input(reinterpret_cast<const char*>(data + 3), size - 3);
    Put_Year("", input, data[1], 0);
    Make_Dir("YEAR1990");
    Put_Year("YEAR1990\\", input, data[2], 13);
    Build_File_Names();

    std::vector<Kept_Year> years = Kept_Years("");
    if (years.size() != 2) Fuzz_Fail("the kept year was not found");
    Chart_Year now = Load_Chart_Year(years[1]), before = Load_Chart_Year(years[0]);
    int first = Financial_Year_Month();
    if (first < 1 || first > 12) Fuzz_Fail("a financial year starts outside the twelve months");
    Fuzz_Step([&] {
        Check_Canvas(Lay_Out_Chart(Year_Chart(now, first)));
        Check_Canvas(Lay_Out_Chart(Year_Chart(before, first)));
        Check_Canvas(Lay_Out_Chart(Year_Beside_Chart(now, before, first)));
    });
    Write_Company_File();
    Command({"report", "year-chart", "--data", "."});
    Command({"report", "compare", "--data", "."});
    Command({"report", "compare", "--format", "csv", "--data", "."});
    return 0;
}
