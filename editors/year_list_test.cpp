/*
 * Checks YearList with 2026 as the current year, so the listed window runs from 2026 at row 1 down
 * to 1927 at row 100. Each entry year either leaves the list at 101 rows or adds exactly one row
 * in descending order.
 */
#include "editors/year_list.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(YearListTest, EntriesInsideTheWindowSeeTheHundredListedYears) {
    struct Case {
        const char* name;
        int32_t entryYear;
    };
    // None of these adds a row: unknown, both window edges, and years the store never keeps.
    const Case cases[] = {
        {"unknown", 0},        {"current year", 2026}, {"lowest listed", 1927}, {"middle", 1980},
        {"before 1900", 1850}, {"after 2099", 2100},   {"negative", -2026},
    };
    for (const Case& c : cases) {
        const YearList years(2026, c.entryYear);
        // Count 101 means no extra row, even for years below 1900 or above 2099.
        EXPECT_EQ(years.Count(), 101) << c.name;
        EXPECT_EQ(years.TextAt(0).ToUtf8(), "Unknown") << c.name;
        EXPECT_EQ(years.YearAt(0), 0) << c.name;
        EXPECT_EQ(years.YearAt(1), 2026) << c.name;
        EXPECT_EQ(years.YearAt(100), 1927) << c.name;
        EXPECT_EQ(years.TextAt(100).ToUtf8(), "1927") << c.name;
        EXPECT_EQ(years.IndexOf(1927), 100) << c.name;
        // The years just outside the window, 1926 and 2027, map to row 0.
        EXPECT_EQ(years.IndexOf(1926), 0) << c.name;
        EXPECT_EQ(years.IndexOf(2027), 0) << c.name;
    }
}

TEST(YearListTest, AnEntryYearOutsideTheWindowIsListedInItsPlace) {
    struct Case {
        const char* name;
        int32_t entryYear;
        int32_t expectedIndex;
    };
    // 1926 and 1900 lie below the window and go last at row 101; 2027 and 2099 lie above it and
    // take row 1.
    const Case cases[] = {
        {"born 100 years ago", 1926, 101},
        {"earliest storable year", 1900, 101},
        {"start year next year", 2027, 1},
        {"latest storable year", 2099, 1},
    };
    for (const Case& c : cases) {
        const YearList years(2026, c.entryYear);
        ASSERT_EQ(years.Count(), 102) << c.name;
        EXPECT_EQ(years.IndexOf(c.entryYear), c.expectedIndex) << c.name;
        EXPECT_EQ(years.YearAt(c.expectedIndex), c.entryYear) << c.name;
        EXPECT_EQ(years.TextAt(c.expectedIndex).ToUtf8(), std::to_string(c.entryYear)) << c.name;
        // Every row maps back to itself, so the list stays strictly descending after "Unknown".
        for (int32_t i = 1; i < years.Count(); ++i) {
            EXPECT_EQ(years.IndexOf(years.YearAt(i)), i) << c.name << " row " << i;
            if (i > 1) {
                EXPECT_LT(years.YearAt(i), years.YearAt(i - 1)) << c.name << " row " << i;
            }
        }
        // Count is one past the last row, so it maps to "Unknown"'s year 0.
        EXPECT_EQ(years.YearAt(years.Count()), 0) << c.name;
    }
}

TEST(YearListTest, IndexesOutsideTheListStandForUnknown) {
    const YearList years(2026, 0);
    EXPECT_EQ(years.YearAt(-1), 0);
    // Row 101 is past the end because entry year 0 adds no row.
    EXPECT_EQ(years.YearAt(101), 0);
}

}  // namespace
}  // namespace fen
