/*
 * Builds two reports about account years and returns each as one string, printing nothing itself.
 * Year_Report sends the name to Chart_Report or Compare_Report, and both start from Kept_Years,
 * whose last entry is taken as the data directory's own year. A year's figures come from
 * Load_Chart_Year and must have status Ok before they are used. The chart is then laid out and
 * turned into text, while the comparison passes both years through Rows_Of, which feeds the text
 * and the CSV form alike. Bad options and unusable years end in a Cli_Failure; archived years that
 * are passed over go to notes.
 */
#include "cli/year_cmd.h"

#include <cmath>

#include "cli/books.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "reports/report_sink.h"
#include "reports/year_chart.h"
#include "ui/dates.h"
#include "core/text.h"

namespace {
[[noreturn]] void Usage(const std::string& what)
{
    throw Cli_Failure{Cli_Status::Usage, what + " (ledgerly report --list names the reports)"};
}

// To be called only when the status is not Ok. Without any books the folder is named; otherwise
// the file that failed and the reason found while reading it.
[[noreturn]] void Unreadable(const Chart_Year& y)
{
    if (y.Read.Status == Year_Status::No_Books)
        throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(y.Kept.Dir.empty() ? "." : y.Kept.Dir) + ": no data files"};
    throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(y.Kept.Dir + y.Read.File) + ": " + y.Read.Why};
}

// --- year-chart --------------------------------------------------------------------------------

std::string Chart_Report(const Year_Report_Options& o)
{
    if (o.With || o.Format) Usage(std::string("report year-chart takes no ") + (o.With ? "--with" : "--format"));
    std::vector<Kept_Year> years = Kept_Years(DataDir);
    // Points into years, which must stay unchanged for as long as chosen is used.
    const Kept_Year* chosen = &years.back();
    if (o.Year) {
        // The length is tested first so that four characters are there to convert. 2025 and 2025-2
        // pass, 25 does not.
        bool digits = o.Year->size() >= 4 && Text_To_Int(o.Year->substr(0, 4)) >= 1000;
        if (!digits) Usage("--year " + *o.Year + " is not a year (YYYY)");
        // Cleared so that a year which is not found cannot fall back to the current one. Going
        // from the back, 2025 takes the first entry whose Year is 2025, whatever its label; 2025-2
        // has six characters and can match only an equal label.
        chosen = nullptr;
        // The data directory's own year first, then the newest folder of that year.
        for (auto k = years.rbegin(); k != years.rend() && !chosen; ++k)
            if (k->Label == *o.Year || (o.Year->size() == 4 && std::to_string(k->Year) == *o.Year)) chosen = &*k;
        if (!chosen) {
            std::string kept;
            for (const Kept_Year& k : years) kept += (kept.empty() ? "" : ", ") + k.Label;
            throw Cli_Failure{Cli_Status::Bad_Data, "no account year " + *o.Year + " is kept in " +
                                                        Shown_Name(DataDir.empty() ? "." : DataDir) + " (years kept: " +
                                                        kept + ")"};
        }
    }
    Chart_Year y = Load_Chart_Year(*chosen);
    if (y.Read.Status != Year_Status::Ok) Unreadable(y);
    return Chart_Text(Lay_Out_Chart(Year_Chart(y, Financial_Year_Month())), o.Ascii);
}

// --- compare -----------------------------------------------------------------------------------

// The other year: the folder given, or the newest archived year that can be read.
Chart_Year Other_Year(const Year_Report_Options& o, const std::vector<Kept_Year>& years, std::vector<std::string>& notes)
{
    if (o.With) {
        std::string dir = *o.With;
        if (dir.empty()) Usage("option --with needs a folder");
        // File names are joined straight onto the folder, so it must end in a separator. The empty
        // text was refused above because back() needs at least one character.
        if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
        if (!Dir_Exists(dir)) throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(dir) + ": no such folder"};
        Chart_Year y = Load_Chart_Year(Kept_Year_In(dir));
        // A folder the user named must be readable; only the search through the archived years
        // below goes on to the next one.
        if (y.Read.Status != Year_Status::Ok) Unreadable(y);
        return y;
    }
    // Starts at the entry before the last, since the last is this year itself. With three years i
    // takes 1 and then 0; with one year the loop does not run.
    for (size_t i = years.size() - 1; i-- > 0;) {
        Chart_Year y = Load_Chart_Year(years[i]);
        if (y.Read.Status == Year_Status::Ok) return y;
        notes.push_back(Skipped_Year_Text(y));
    }
    throw Cli_Failure{Cli_Status::Bad_Data, "no archived year to compare with in " +
                                                Shown_Name(DataDir.empty() ? "." : DataDir) +
                                                " (a new year keeps the old one in a YEARyyyy folder; or give --with DIR)"};
}

// What is compared, as a pair of functions that pick the figure from a month and from a year. A
// new entry in Measures appears in both the text and the CSV.
struct Measure {
    const char* Name;    // "Receipts"
    const char* Field;   // "receipts", for the CSV header
    Real48 (*Month)(const Month_Figures&);
    Real48 (*Year)(const Year_Figures&);
};
const Measure Measures[] = {
    {"Receipts", "receipts", [](const Month_Figures& m) { return m.Receipts; }, [](const Year_Figures& y) { return y.Receipts; }},
    {"Expenses", "expenses", [](const Month_Figures& m) { return m.Expenses; }, [](const Year_Figures& y) { return y.Expenses; }},
    {"Profit", "profit", Month_Profit, Year_Profit},
};

// One line of the comparison: the month (or "Year"), this year, the other, and the change.
struct Compare_Row {
    std::string Name;
    Real48 Now, Before;
};
std::vector<Compare_Row> Rows_Of(const Measure& m, const Year_Figures& now, const Year_Figures& before)
{
    std::vector<Compare_Row> rows;
    // Both years are walked from the same first month, so each row sets the same calendar month
    // side by side.
    int first = Financial_Year_Month();
    for (int n = 0; n < 12; ++n) {
        int month = Year_Month(first, n);
        rows.push_back({Month_Name(month), m.Month(now.Month[month]), m.Month(before.Month[month])});
    }
    // The thirteenth row takes the year's own figure and does not add up the twelve rows above.
    rows.push_back({"Year", m.Year(now), m.Year(before)});
    return rows;
}

std::string One_Decimal(double v)
{
    long long tenths = std::llround(v * 10);
    // The sign is taken after rounding, so -0.04 becomes 0 tenths and prints as 0.0 without a
    // minus; -12.34 becomes -123 tenths and prints as -12.3.
    bool negative = tenths < 0;
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(tenths) : static_cast<unsigned long long>(tenths);
    return Joined(negative ? "-" : "", std::to_string(mag / 10), ".", std::to_string(mag % 10));
}

std::string Percent_Field(const Compare_Row& r, bool csv)
{
    double p;
    // Where no percentage can be given, the CSV field stays empty and the text shows a dash.
    if (!Change_Percent(Real48_To_Double(r.Now), Real48_To_Double(r.Before), p)) return csv ? "" : "-";
    // Written as a negation so that a value that is not a number is caught too. The limit keeps
    // the tenfold value within what llround can return.
    if (!(std::fabs(p) < 1e12)) p = p < 0 ? -1e12 : 1e12;
    // The plus depends on the rounded value: 12.34 shows as +12.3%, but 0.04 as 0.0%. The CSV has
    // neither plus nor percent sign, so it stays a plain number.
    return csv ? One_Decimal(p) : Joined(p > 0 && std::llround(p * 10) > 0 ? "+" : "", One_Decimal(p), "%");
}

std::string Compare_Text(const Chart_Year& now, const Chart_Year& before)
{
    std::string out = "Account year " + now.Kept.Label + " beside " + before.Kept.Label;
    if (!before.Kept.Folder.empty()) out += " (" + before.Kept.Folder + ")";
    out += ", months from " + Month_Name(Financial_Year_Month()) + "\n";
    for (const Measure& m : Measures) {
        out += Joined("\n", Pad_Right(m.Name, 10, ' '), "  ", Pad_Left_To(now.Kept.Label, 12), "  ",
                      Pad_Left_To(before.Kept.Label, 12), "  ", Pad_Left_To("Change", 12), "  ", Pad_Left_To("%", 8),
                      "\n");
        // Money_Text goes in without padding, so the amounts line up under the 12 wide headings
        // only through its own width.
        for (const Compare_Row& r : Rows_Of(m, now.Figures, before.Figures))
            out += Joined(Pad_Right(r.Name, 10, ' '), "  ", Money_Text(r.Now), "  ", Money_Text(r.Before), "  ",
                          Money_Text(Real48_Sub(r.Now, r.Before)), "  ", Pad_Left_To(Percent_Field(r, false), 8), "\n");
    }
    return out;
}

std::string Csv_Amount(Real48 v, const Chart_Year& y)
{
    int64_t cents;
    // An amount that cannot be told in cents stops the report, naming the folder of the year
    // passed in.
    if (!Cents_Of(v, cents))
        throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(y.Kept.Dir.empty() ? "." : y.Kept.Dir) +
                                                    ": a total beyond any amount of the books (a damaged totals file)"};
    return Cents_Text(cents);
}

std::string Compare_Csv(const Chart_Year& now, const Chart_Year& before)
{
    // Holds one set of rows for each measure, all with the same 13 rows in the same order, so the
    // first set gives the row count and the names. A line has 1 + 3 * 4 = 13 fields.
    std::vector<std::vector<Compare_Row>> columns;
    std::string out = "month";
    for (const Measure& m : Measures) {
        std::string f = m.Field;
        for (const std::string& h : {f + "_" + now.Kept.Label, f + "_" + before.Kept.Label, f + "_change", f + "_change_percent"})
            out += "," + h;
        columns.push_back(Rows_Of(m, now.Figures, before.Figures));
    }
    out += "\r\n";
    for (size_t row = 0; row < columns[0].size(); ++row) {
        out += columns[0][row].Name;
        for (const auto& col : columns) {
            const Compare_Row& r = col[row];
            out += Joined(",", Csv_Amount(r.Now, now), ",", Csv_Amount(r.Before, before), ",",
                          Csv_Amount(Real48_Sub(r.Now, r.Before), now), ",", Percent_Field(r, true));
        }
        out += "\r\n";
    }
    return out;
}

std::string Compare_Report(const Year_Report_Options& o, std::vector<std::string>& notes)
{
    if (o.Year || o.Ascii) Usage(std::string("report compare takes no ") + (o.Year ? "--year" : "--ascii"));
    // The format is checked before any year is loaded, so a wrong one is told at once.
    std::string format = o.Format.value_or("text");
    if (format != "text" && format != "csv") Usage("--format " + format + " is not text or csv");
    std::vector<Kept_Year> years = Kept_Years(DataDir);
    Chart_Year now = Load_Chart_Year(years.back());
    if (now.Read.Status != Year_Status::Ok) Unreadable(now);
    Chart_Year before = Other_Year(o, years, notes);
    return format == "csv" ? Compare_Csv(now, before) : Compare_Text(now, before);
}
}  // namespace

bool Is_Year_Report(const std::string& name) { return name == "year-chart" || name == "compare"; }

// Any name but year-chart is taken as compare, so ask Is_Year_Report first.
std::string Year_Report(const std::string& name, const Year_Report_Options& options, std::vector<std::string>& notes)
{
    return name == "year-chart" ? Chart_Report(options) : Compare_Report(options, notes);
}

std::string Year_Report_Names_Text()
{
    // The width of 26 is that of Report_Names_Text, which keeps the descriptions in one column.
    return Pad_Right("year-chart", 26, ' ') + "Year at a glance - chart as text [--year YYYY] [--ascii]\n" +
           Pad_Right("compare", 26, ' ') + "This year beside an archived one [--with DIR] [--format text|csv]\n";
}
