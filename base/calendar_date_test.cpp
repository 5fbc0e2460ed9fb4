/*
 * Checks DayNumber against fixed day counts on both sides of 1970, across leap and non-leap
 * century years and at the ends of the years 100 to 9999, and checks that DateOfDayNumber turns
 * each count back into its date.
 */
#include "base/calendar_date.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(CalendarDateTest, DayNumbersOfKnownDays) {
    struct Case {
        const char* name;
        CalendarDate date;
        int64_t days;
    };
    const Case cases[] = {
        {"the first day counted", {1970, 1, 1}, 0},
        {"the day before", {1969, 12, 31}, -1},
        {"the spreadsheet epoch", {1899, 12, 30}, -25569},
        {"a leap day of a year divisible by 400", {2000, 2, 29}, 11016},
        {"the day after it", {2000, 3, 1}, 11017},
        {"a century year without a leap day", {2100, 3, 1}, 47541},
        {"the first year a contact may have", {100, 1, 1}, -683003},
        {"the last day a contact may have", {9999, 12, 31}, 2932896},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumber(c.date), c.days) << c.name;
        // CalendarDate has no operator==, so year, month and day are compared one by one.
        const CalendarDate back = DateOfDayNumber(c.days);
        EXPECT_EQ(back.Year, c.date.Year) << c.name;
        EXPECT_EQ(back.Month, c.date.Month) << c.name;
        EXPECT_EQ(back.Day, c.date.Day) << c.name;
    }
}

}  // namespace
}  // namespace fen
