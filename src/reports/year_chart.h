// The year at a glance: an account year's twelve months, from the start of the financial year, as
// bars of receipts and expenses with each month's profit or loss and the year's totals; or the
// year beside the one before it, month by month, with the change in percent. The figures come
// from year_figures.h; the chart is a table the bar chart engine lays out and draws.
#pragma once
#include <string>
#include <vector>

#include "reports/year_figures.h"
#include "ui/bar_chart.h"

// A kept year with what reading it gave.
struct Chart_Year {
    Kept_Year Kept;
    Year_Read Read;
    Year_Figures Figures;
};
Chart_Year Load_Chart_Year(const Kept_Year& kept);
// "YEAR1990 skipped: RecTotal.Dat is 50 bytes, not 78": a kept year passed over, and why.
std::string Skipped_Year_Text(const Chart_Year& y);

// The month the financial year starts in (from the company's year start), 1 when it names none.
int Financial_Year_Month();
// The calendar month of the nth month (0..11) of a financial year starting in first_month.
inline int Year_Month(int first_month, int n) { return (first_month - 1 + n) % 12 + 1; }

// Texts of the values in one unit, each at most width characters: whole amounts when all fit,
// else thousands with "k", then millions with "M"; "*" when not even that fits.
std::vector<std::string> Figure_Texts(const std::vector<double>& values, size_t width);
// The change from before to now as a share of before, in percent; false when before is zero to
// the cent (the change is then shown as a dash).
bool Change_Percent(double now, double before, double& percent);

Bar_Chart Year_Chart(const Chart_Year& year, int first_month);
Bar_Chart Year_Beside_Chart(const Chart_Year& year, const Chart_Year& before, int first_month);

// The Reports Menu pick: the chart of the data directory's year; Left and Right (PgUp, PgDn)
// step through the archived years, Tab puts the year beside the one before, Esc returns.
void Year_Chart_Screen();
