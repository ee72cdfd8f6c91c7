// The year at a glance on the command line: "report year-chart" draws an account year's chart as
// text, "report compare" sets this year beside an archived one month by month, as text or CSV.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct Year_Report_Options {
    std::optional<std::string> Year;     // year-chart: YYYY (or a label such as 2025-2)
    bool Ascii = false;                  // year-chart: plain ASCII instead of UTF-8
    std::optional<std::string> With;     // compare: the folder of the other year
    std::optional<std::string> Format;   // compare: "text" (the default) or "csv"
};

bool Is_Year_Report(const std::string& name);
// The report's text. DataDir, Company and Today_Text must be set. Archived years passed over
// because they cannot be read are added to notes; Cli_Failure for bad options and for a year that
// is missing or damaged.
std::string Year_Report(const std::string& name, const Year_Report_Options& options, std::vector<std::string>& notes);
// The lines "report --list" adds for these two.
std::string Year_Report_Names_Text();
