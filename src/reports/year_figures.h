// The figures of one account year, month by month, from its totals files, and the years a data
// directory keeps: its own and the old ones a new year leaves in its YEARyyyy folders. Receipts
// are read as the receipt summary reads them and expenses as the expense summaries reckon them,
// so a chart or comparison of these agrees with those reports to the cent.
#pragma once
#include <string>
#include <vector>

#include "core/money.h"

struct Month_Figures {
    Real48 Receipts;         // the month's receipt total, taxes included
    Real48 Expenses;         // all expenses, as that month's expense summary totals them
    Real48 Deductible;
    Real48 Non_Deductible;
};

struct Year_Figures {
    Month_Figures Month[13];   // calendar months 1..12
    // The year as the year-to-date summaries total it.
    Real48 Receipts, Expenses, Deductible, Non_Deductible;
};

// Receipts against deductible expenses, as profit and loss reckons them: below 0 a loss.
Real48 Profit_Of(Real48 receipts, Real48 deductible);
inline Real48 Month_Profit(const Month_Figures& m) { return Profit_Of(m.Receipts, m.Deductible); }
inline Real48 Year_Profit(const Year_Figures& y) { return Profit_Of(y.Receipts, y.Deductible); }
// True when the year holds no amount at all.
bool Year_Is_Empty(const Year_Figures& y);

enum class Year_Status {
    Ok,
    No_Books,   // the folder holds no data set (no transaction or totals file)
    Damaged,    // a file the figures need is missing, unreadable or not of its size
};
struct Year_Read {
    Year_Status Status = Year_Status::Ok;
    std::string File;   // the file at fault, its plain name ("RecTotal.Dat")
    std::string Why;    // "is missing", "cannot be read", "is 50 bytes, not 78"
};
// Reads the figures of the data set in dir (DOS style, ending with "\").
Year_Read Read_Year_Figures(const std::string& dir, Year_Figures& figures);
// "RecTotal.Dat is 50 bytes, not 78", for messages.
std::string Year_Read_Text(const Year_Read& r);

// A year the data directory keeps.
struct Kept_Year {
    std::string Dir;        // DOS style, ending with "\"
    std::string Label;      // "2026"; "2025-2" for the second folder of one year
    std::string Folder;     // "YEAR2025-2"; empty for the data directory's own year
    int Year = 0;
    int Copy = 1;           // n of a folder YEARyyyy-n
};
// The archived years of data_dir (its folders YEARyyyy and YEARyyyy-n), oldest first, then
// data_dir's own year (from its records, Data_Set_Year_In).
std::vector<Kept_Year> Kept_Years(const std::string& data_dir);
// The year of any folder (ending with "\"): by its name when that is a year's folder, else from
// its records.
Kept_Year Kept_Year_In(const std::string& dir);
// A folder's archived year by its name; false for a name that is not one.
bool Archive_Folder_Year(const std::string& name, int& year, int& copy);
