/*
 * Checks RefreshedDayList against a table of cases. Each case gives the list that changed, the
 * zero-based month, the year, and the shape before and after as {Count, Selected}. The case's name
 * is printed with any mismatch.
 */
#include "editors/day_list_shape.h"

#include <gtest/gtest.h>

#include "resources/editor_dialog_ids.h"

namespace fen {
namespace {

constexpr int32_t January = 0;
constexpr int32_t February = 1;
constexpr int32_t April = 3;
constexpr int32_t November = 10;
constexpr int32_t December = 11;

TEST(DayListShapeTest, FollowsMonthAndYear) {
    struct Case {
        const char* name;
        int32_t changedId;
        int32_t month;
        int32_t year;
        DayListShape before;
        DayListShape after;
    };
    // Year 0 stands for "Unknown" and counts as leap, so February gets 29 days. 2000 also gives
    // 29, while 1900 and 2003 give 28.
    const Case cases[] = {
        {"31st to April", MonthListId, April, 0, {31, 30}, {30, 29}},
        {"April back to January keeps the 30th", MonthListId, January, 0, {30, 29}, {31, 29}},
        {"November from February", MonthListId, November, 2003, {28, 5}, {30, 5}},
        {"December from February", MonthListId, December, 2003, {28, 27}, {31, 27}},
        {"February, year unknown", MonthListId, February, 0, {31, 30}, {29, 28}},
        {"February 2000", MonthListId, February, 2000, {31, 0}, {29, 0}},
        {"February 2003", MonthListId, February, 2003, {31, 28}, {28, 27}},
        {"February 1900", MonthListId, February, 1900, {30, 10}, {28, 10}},
        {"29th, then 2003", YearListId, February, 2003, {29, 28}, {28, 27}},
        {"then 2004", YearListId, February, 2004, {28, 27}, {29, 27}},
        {"unknown year keeps 29", YearListId, February, 0, {29, 28}, {29, 28}},
        {"year change outside February", YearListId, January, 2003, {31, 30}, {31, 30}},
        {"day list change", DayListId, February, 2003, {29, 28}, {29, 28}},
    };
    for (const Case& c : cases) {
        // Comparing whole shapes uses the defaulted operator==, so both Count and Selected must
        // match.
        EXPECT_EQ(RefreshedDayList(c.changedId, c.month, c.year, c.before), c.after) << c.name;
    }
}

}  // namespace
}  // namespace fen
