#include "data/occurrence_calendar.h"

#include <gtest/gtest.h>

#include "data/calendar_rules.h"
#include "data/reminder_entry.h"
#include "testing/clock_guards.h"

namespace fen {
namespace {

TEST(OccurrenceCalendarTest, DaysToGoAndAgeAtNext) {
    struct Case {
        const char* name;
        platform::CalendarDate today;
        int32_t day, month, year;
        int32_t daysToGo, ageAtNext;
    };
    const Case cases[] = {
        {"today", {2026, 5, 10}, 10, 5, 1990, 0, 36},
        {"tomorrow", {2026, 5, 10}, 11, 5, 1990, 1, 36},
        {"yesterday, common year ahead", {2026, 5, 10}, 9, 5, 1990, 364, 37},
        {"yesterday, 29 February ahead", {2027, 5, 10}, 9, 5, 1990, 365, 38},
        {"31 Dec to 1 Jan", {2026, 12, 31}, 1, 1, 2000, 1, 27},
        {"1 Jan to 31 Dec, common year", {2026, 1, 1}, 31, 12, 2000, 364, 26},
        {"1 Jan to 31 Dec, leap year", {2028, 1, 1}, 31, 12, 2000, 365, 28},
        {"leap day on 28 Feb of a common year", {2005, 2, 28}, 29, 2, 2004, 0, 1},
        {"leap day on 1 Mar of a common year", {2005, 3, 1}, 29, 2, 2004, 364, 2},
        {"leap day on 1 Mar before a leap year", {2007, 3, 1}, 29, 2, 2004, 365, 4},
        {"leap day on 29 Feb", {2008, 2, 29}, 29, 2, 2004, 0, 4},
        {"leap day on 28 Feb of a leap year", {2008, 2, 28}, 29, 2, 2004, 1, 4},
        {"unknown year", {2026, 5, 10}, 1, 6, 0, 22, 0},
        {"start year ahead", {2005, 3, 1}, 1, 6, 2010, 92, -5},
        {"start year this year", {2026, 3, 1}, 1, 6, 2026, 92, 0},
        {"year rolls over into 2100", {2099, 12, 31}, 30, 12, 2000, 364, 100},
    };
    for (const Case& c : cases) {
        platform::TodayGuard today(c.today);
        ReminderEntry entry(EntryType::Birthday, WideString(u"#1"));
        entry.DOBDay = c.day, entry.DOBMonth = c.month, entry.DOBYear = c.year;
        UpdateNextOccurrence(entry);
        EXPECT_EQ(entry.DaysToGo, c.daysToGo) << c.name;
        EXPECT_EQ(entry.AgeAtNext, c.ageAtNext) << c.name;
    }
}

TEST(OccurrenceCalendarTest, DaysToGoStaysWithinAYearForEveryDate) {
    // Every day of four years against every stored day of the year, unknown year included.
    for (int32_t year = 2024; year <= 2027; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            for (int32_t day = 1; day <= DaysInMonth(month, year); ++day) {
                platform::TodayGuard today(year, month, day);
                ReminderEntry entry(EntryType::Birthday, WideString(u"#1"));
                entry.DOBDay = day, entry.DOBMonth = month, entry.DOBYear = 0;
                UpdateNextOccurrence(entry);
                ASSERT_EQ(entry.DaysToGo, 0);
                entry.DOBDay = 29, entry.DOBMonth = 2;
                UpdateNextOccurrence(entry);
                ASSERT_GE(entry.DaysToGo, 0);
                ASSERT_LE(entry.DaysToGo, 365);
            }
        }
    }
}

TEST(OccurrenceCalendarTest, DateKeyGrowsAcrossTheYearEnd) {
    int32_t december = 0;
    {
        platform::TodayGuard today(2026, 12, 31);
        december = TodayDateKey();
        EXPECT_EQ(december, 2026 * 500 + 511);
        EXPECT_EQ(CurrentYear(), 2026);
    }
    platform::TodayGuard today(2027, 1, 1);
    EXPECT_EQ(TodayDateKey() - december, 30);
}

TEST(OccurrenceCalendarTest, MonthNames) {
    EXPECT_EQ(MonthName(1), WideString(u"January"));
    EXPECT_EQ(MonthName(12), WideString(u"December"));
    EXPECT_TRUE(MonthName(0).IsEmpty());
    EXPECT_TRUE(MonthName(13).IsEmpty());
}

TEST(OccurrenceCalendarTest, MonthFirstLocales) {
    struct Case {
        const char* locale;
        bool monthFirst;
    };
    const Case cases[] = {
        {"en_US", true}, {"en_GB", false}, {"de_DE", false}, {"sv_SE", false},  // year first
    };
    for (const Case& c : cases) {
        platform::LocaleGuard locale(c.locale);
        EXPECT_EQ(IsMonthFirstLocale(), c.monthFirst) << c.locale;
    }
}

}  // namespace
}  // namespace fen
