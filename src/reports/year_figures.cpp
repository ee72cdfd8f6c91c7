/*
 * Gathers a year's figures from its totals files and lists the years a data directory keeps.
 * Read_Year_Figures first proves that every totals file is there and of its exact size, then fills
 * the figures with the queries of summary_query.h, and stops at the first file at fault, naming it
 * in the Year_Read. The kept years are found by folder name, except the data directory's own,
 * whose year comes from its records.
 */
#include "reports/year_figures.h"

#include <algorithm>

#include "data/data_set_copy.h"
#include "data/datafiles.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "core/text.h"
#include "platform/host.h"
#include "reports/summary_query.h"
#include "ui/dates.h"

namespace {
// The plain name of a file of dir.
std::string Plain(const std::string& dir, const std::string& file) { return file.substr(dir.size()); }

// A totals file must be there, readable and exactly `records` records long: a shorter or longer
// one is not what a new year writes, and its months could not be told apart from missing ones.
bool Sound_Totals(const std::string& dir, const std::string& file, int records, Year_Read& r)
{
    std::string bytes;
    int code = Try_Read_File(file, bytes);
    // Set before the checks, so that a failure below already names its file.
    r.File = Plain(dir, file);
    if (code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found) {
        r.Why = "is missing";
        return false;
    }
    if (code != 0) {
        r.Why = "cannot be read";
        return false;
    }
    size_t want = static_cast<size_t>(records) * static_cast<size_t>(Total_Size);
    if (bytes.size() != want) {
        r.Why = "is " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(want);
        return false;
    }
    return true;
}

Year_Read Damaged(const std::string& file, const std::string& why) { return {Year_Status::Damaged, file, why}; }

// An empty text is refused too, so std::stoi is not given one after this test.
bool Digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

Real48 Profit_Of(Real48 receipts, Real48 deductible) { return Real48_Sub(receipts, deductible); }

// The year's totals are tested besides the months because the year's expenses come from a file of
// their own and may hold an amount that no month has.
bool Year_Is_Empty(const Year_Figures& y)
{
    for (int m = 1; m <= 12; ++m) {
        const Month_Figures& f = y.Month[m];
        if (Real48_To_Double(f.Receipts) != 0 || Real48_To_Double(f.Expenses) != 0) return false;
    }
    return Real48_To_Double(y.Receipts) == 0 && Real48_To_Double(y.Expenses) == 0;
}

Year_Read Read_Year_Figures(const std::string& dir, Year_Figures& figures)
{
    figures = Year_Figures{};
    FileNamesRec n = File_Names_In(dir);
    // One of the four files is enough to count as a data set; any other that is absent is then
    // reported as damage, not as No_Books.
    if (!File_Exists(n.Expenses) && !File_Exists(n.Receipts) && !File_Exists(n.Receipt_Totals) &&
        !File_Exists(n.Expense_Totals))
        return {Year_Status::No_Books, "", ""};

    // Starts as Damaged so that r can be returned as it is when a check fails; success returns a
    // fresh Year_Read, whose status is Ok.
    Year_Read r{Year_Status::Damaged, "", ""};
    // The sizes are checked before any query runs, because the queries take a short file as it is
    // and would return smaller sums without an error.
    if (!Sound_Totals(dir, n.Receipt_Totals, Receipt_Total_Records, r)) return r;
    if (!Sound_Totals(dir, n.Expense_Totals, Account_Total_Records, r)) return r;
    for (int m = 1; m <= 12; ++m)
        if (!Sound_Totals(dir, Month_File_In(dir, m), Account_Total_Records, r)) return r;
    std::vector<std::string> lines;
    if (!Read_List_File(n.Accounts, lines))
        return Damaged(Plain(dir, n.Accounts), File_Exists(n.Accounts) ? "cannot be read" : "is missing");
    // Sets the last account that counts in every sum below; records above it are ignored.
    int highest = Highest_Account(lines);

    // The same queries as the summaries, file by file.
    Receipt_Months receipts;
    if (Read_Receipt_Months(n.Receipt_Totals, receipts).Status != Query_Status::Ok)
        return Damaged(Plain(dir, n.Receipt_Totals), "cannot be read");
    for (int m = 1; m <= 12; ++m) figures.Month[m].Receipts = receipts.Month[m];
    figures.Receipts = receipts.Year;
    for (int m = 1; m <= 12; ++m) {
        Expense_Sums sums;
        std::string file = Month_File_In(dir, m);
        if (Sum_Account_Totals(file, highest, sums).Status != Query_Status::Ok)
            return Damaged(Plain(dir, file), "cannot be read");
        figures.Month[m].Expenses = sums.All;
        figures.Month[m].Deductible = sums.Deductible;
        figures.Month[m].Non_Deductible = sums.Non_Deductible;
    }
    // The year's expenses are read from the year's own totals file, not added up from the months;
    // the year's receipts above are the sum of their months.
    Expense_Sums year;
    if (Sum_Account_Totals(n.Expense_Totals, highest, year).Status != Query_Status::Ok)
        return Damaged(Plain(dir, n.Expense_Totals), "cannot be read");
    figures.Expenses = year.All;
    figures.Deductible = year.Deductible;
    figures.Non_Deductible = year.Non_Deductible;
    return {};
}

std::string Year_Read_Text(const Year_Read& r) { return r.File + " " + r.Why; }

// Accepts "YEAR2025" as copy 1 and "year2025-3" as copy 3, and refuses "YEAR2025-1" because the
// folder without a suffix is the first copy. year and copy may already be changed when it returns
// false.
bool Archive_Folder_Year(const std::string& name, int& year, int& copy)
{
    if (name.size() < 8) return false;
    std::string word = name.substr(0, 4);
    for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (word != "YEAR" || !Digits(name.substr(4, 4))) return false;
    year = std::stoi(name.substr(4, 4));
    copy = 1;
    if (name.size() == 8) return true;
    std::string rest = name.substr(8);
    // A dash and one to four digits, which also keeps the number small enough for std::stoi.
    if (rest.size() < 2 || rest.size() > 5 || rest[0] != '-' || !Digits(rest.substr(1))) return false;
    copy = std::stoi(rest.substr(1));
    return copy >= 2;
}

namespace {
// A folder named as a kept year; false for any other name.
bool Kept_By_Name(const std::string& dir, const std::string& name, Kept_Year& k)
{
    if (!Archive_Folder_Year(name, k.Year, k.Copy)) return false;
    k.Dir = dir;
    k.Folder = name;
    k.Label = std::to_string(k.Year);
    if (k.Copy > 1) k.Label += Joined("-", std::to_string(k.Copy));
    return true;
}

// Folder stays empty, which marks a year not known by its folder name; Year_Title then leaves out
// "kept in".
Kept_Year Kept_By_Records(const std::string& dir)
{
    Kept_Year k;
    k.Dir = dir;
    k.Year = Data_Set_Year_In(dir, Today_Text);
    k.Label = std::to_string(k.Year);
    return k;
}
}  // namespace

Kept_Year Kept_Year_In(const std::string& dir)
{
    // Drops the closing separator so that the last part of the path is the folder's name:
    // "C:\BOOKS\YEAR2025\" gives "YEAR2025".
    std::string name = dir.substr(0, dir.empty() ? 0 : dir.size() - 1);
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    Kept_Year k;
    // A failed Kept_By_Name can leave a year in k, so k is dropped and a new one is built from the
    // records.
    return Kept_By_Name(dir, name, k) ? k : Kept_By_Records(dir);
}

std::vector<Kept_Year> Kept_Years(const std::string& data_dir)
{
    std::vector<Kept_Year> years;
    for (const std::string& name : Folder_Names(data_dir)) {
        Kept_Year k;
        if (Kept_By_Name(data_dir + name + "\\", name, k)) years.push_back(k);
    }
    // Copies are compared as numbers, so copy 2 comes before copy 10, which sorting by name would
    // reverse.
    std::sort(years.begin(), years.end(), [](const Kept_Year& a, const Kept_Year& b) {
        return a.Year != b.Year ? a.Year < b.Year : a.Copy < b.Copy;
    });
    // Added after the sort so that it stays last even when an archived folder has a later year;
    // the chart screen relies on this place.
    years.push_back(Kept_By_Records(data_dir));
    return years;
}
