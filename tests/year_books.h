// One account year's books as totals files, for the tests of the year chart and the comparison.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/files.h"
#include "reports/report_fixture.h"

// One year's books as totals files: receipts by month, expenses by month and account.
struct Year_Books {
    std::map<int, double> Receipts;                    // month -> total
    std::map<int, std::map<int, double>> Expenses;     // month -> account -> total
};

inline void Write_Year(const std::string& folder, const Year_Books& b)
{
    if (!folder.empty()) Make_Dirs(folder);
    std::string dir = folder.empty() ? "" : folder + "/";
    std::vector<std::pair<int, double>> rec(b.Receipts.begin(), b.Receipts.end());
    Write_Bytes(dir + "RecTotal.Dat", Totals(13, rec));
    std::map<int, double> year;
    for (int m = 1; m <= 12; ++m) {
        std::vector<std::pair<int, double>> month;
        auto it = b.Expenses.find(m);
        if (it != b.Expenses.end())
            for (auto [account, v] : it->second) {
                month.push_back({account, v});
                year[account] += v;
            }
        Write_Bytes(dir + "Expnse" + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat", Totals(100, month));
    }
    Write_Bytes(dir + "ExpTotal.Dat", Totals(100, std::vector<std::pair<int, double>>(year.begin(), year.end())));
    Write_Bytes(dir + "Accounts.Dat", "03 Advertising\r\n05 Legal\r\n88 Meals\r\n");
    Write_Bytes(dir + "Expenses.Dat", "");
    Write_Bytes(dir + "Receipts.Dat", "");
}

// A small year: receipts of 100 most months, one month of 5,000 (fifty times the others), a month
// whose expenses exceed its receipts, and meals (account 88) that are not deductible.
inline Year_Books Small_Year()
{
    Year_Books b;
    for (int m = 1; m <= 12; ++m) b.Receipts[m] = 100;
    b.Receipts[6] = 5000;
    b.Receipts[9] = 0;
    b.Expenses[1] = {{3, 40}};
    b.Expenses[2] = {{5, 300.50}};            // a loss of 200.50
    b.Expenses[6] = {{3, 100}, {88, 900}};    // 900 not deductible
    return b;
}

