/*
 * Checks each add-task row's text and period and that each listed period maps back to its row.
 * Unlisted periods and out-of-range rows all fall to the 14-day row.
 */
#include "editors/task_periods.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(TaskPeriodsTest, ListTextsAndPeriods) {
    const char* texts[] = {"3 days before", "7 days before", "10 days before", "14 days before"};
    const int32_t periods[] = {3, 7, 10, 14};
    for (int32_t i = 0; i < TaskPeriodCount; ++i) {
        EXPECT_EQ(TaskPeriodText(i).ToUtf8(), texts[i]);
        EXPECT_EQ(TaskPeriodAt(i), periods[i]);
        EXPECT_EQ(TaskPeriodIndex(periods[i]), i);
    }
}

TEST(TaskPeriodsTest, UnlistedValuesMeanFourteenDays) {
    struct Case {
        const char* name;
        int32_t value;
    };
    const Case periods[] = {
        {"zero", 0}, {"one", 1}, {"negative", -7}, {"thirty", 30}, {"largest", INT32_MAX}};
    for (const Case& c : periods)
        EXPECT_EQ(TaskPeriodIndex(c.value), 3) << c.name;
    // TaskPeriodAt takes a list selection, so these are rows: none (-1), just past the last (4),
    // and far off.
    const Case selections[] = {{"no selection", -1}, {"past the end", 4}, {"far off", 100}};
    for (const Case& c : selections)
        EXPECT_EQ(TaskPeriodAt(c.value), 14) << c.name;
}

}  // namespace
}  // namespace fen
