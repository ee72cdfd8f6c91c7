// The posting rules: the cells a record counts in and what a month index cell holds, the one rule
// the entry screens, check and repair all follow.
#include <gtest/gtest.h>

#include <vector>

#include "core/posting.h"

namespace {
using Cells = std::vector<Posting_Cell>;
constexpr Totals_Book Year = Totals_Book::Expense_Year, Month = Totals_Book::Expense_Month,
                      Received = Totals_Book::Receipt_Year;
}  // namespace

TEST(Posting, AnExpenseCountsInItsAccountForTheYearAndItsMonth)
{
    struct Case {
        const char* Account;
        const char* Stored_Date;
        Cells Want;
    };
    const Case cases[] = {
        {"03", "910105", {{Year, 0, 3}, {Month, 1, 3}}},
        {"99", "991231", {{Year, 0, 99}, {Month, 12, 99}}},
        {"AB", "000229", {{Year, 0, 0}, {Month, 2, 0}}},   // no account number: record 0
        {"05", "911305", {{Year, 0, 5}}},                  // a damaged month counts in the year only
        {"05", "91AB05", {{Year, 0, 5}}},
        {"05", "", {{Year, 0, 5}}},
        // what is not two digits is read as the runtime reads a number: a leading blank, one digit
        {" 7", "91 405", {{Year, 0, 7}, {Month, 4, 7}}},
        {"7", "9111", {{Year, 0, 7}, {Month, 11, 7}}},
        {"-1", "910105", {{Year, 0, 0}, {Month, 1, 0}}},
        {"1A", "91-105", {{Year, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Expense_Postings(c.Account, c.Stored_Date), c.Want) << c.Stored_Date;
}

TEST(Posting, AReceiptCountsInItsMonthOnly)
{
    EXPECT_EQ(Receipt_Postings("910105"), (Cells{{Received, 0, 1}}));
    EXPECT_EQ(Receipt_Postings("261231"), (Cells{{Received, 0, 12}}));
    // Record 0 of the receipt totals stays 0: a damaged month counts nowhere.
    EXPECT_EQ(Receipt_Postings("910005"), Cells{});
    EXPECT_EQ(Receipt_Postings("91"), Cells{});
}

// A cell holds only a number that reads back as itself: past 32,767 the 16-bit cell would wrap
// (35,000 as -30,536) and 9999 reads as "none yet"; such a month waits for the next record that fits.
TEST(Posting, TheMonthIndexHoldsOnlyNumbersItReadsBackAsThemselves)
{
    struct Case {
        std::vector<long> Records;   // the month's records in file order
        int16_t Cell;
    };
    const Case cases[] = {
        {{}, No_Index},
        {{0}, 0},
        {{5, 2}, 5},                 // the first in file order stays
        {{32767}, 32767},            // the largest that fits
        {{32768}, No_Index},
        {{35000}, No_Index},         // not -30,536
        {{35000, 40000}, No_Index},
        {{9999}, No_Index},
        {{9999, 10000}, 10000},
        {{32768, 12}, 12},           // the first one that fits
        {{-1, 3}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Index_For_Month(c.Records), c.Cell) << (c.Records.empty() ? -1 : c.Records[0]);
        int16_t cell = No_Index;
        for (long n : c.Records) cell = Index_After_Save(cell, n);
        EXPECT_EQ(cell, c.Cell) << "saving one by one gives what recomputing gives";
    }
    EXPECT_EQ(Index_After_Save(7, 3), 7) << "a month with its first record keeps it";
}
