/*
 * Checks UpdateNextOccurrence, TodayDateKey, CurrentYear, MonthName and IsMonthFirstLocale while
 * guards pin the clock and the locale. A case table covers year ends, leap days, unknown years and
 * start years ahead. An exhaustive sweep compares every stored day against an independent
 * std::chrono computation over four years.
 */
#include "data/occurrence_calendar.h"

#include <gtest/gtest.h>

#include <chrono>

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
    // For example, "29 February ahead": from 10 May 2027 the next 9 May is in 2028, and the span
    // crosses a leap day, so it is 365 days, with age 2028 - 1990 = 38. AgeAtNext goes negative
    // when the start year lies ahead. 2100 is a common year, so 31 Dec 2099 to 30 Dec 2100 is 364
    // days.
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
        // The fields are set directly, so Normalise does not run and the values reach the code
        // under test unchanged.
        entry.DOBDay = c.day, entry.DOBMonth = c.month, entry.DOBYear = c.year;
        UpdateNextOccurrence(entry);
        EXPECT_EQ(entry.DaysToGo, c.daysToGo) << c.name;
        EXPECT_EQ(entry.AgeAtNext, c.ageAtNext) << c.name;
    }
}

// The next occurrence by std::chrono, apart from the code under test: the first day from today
// on with the entry's month and day, 29 February falling on 28 February in common years.
struct Expected {
    int32_t DaysToGo = 0;
    int32_t AgeAtNext = 0;
};
// Takes this year's occurrence, or next year's once it has passed; 29 February becomes 28 February
// in common years. AgeAtNext is the occurrence's year minus the entry's year, or 0 when the year
// is unknown.
Expected ByChrono(std::chrono::year_month_day today, unsigned month, unsigned day,
                  int32_t entryYear) {
    using namespace std::chrono;
    auto occurrence = [&](year y) {
        if (month == 2 && day == 29 && !y.is_leap()) return y / February / 28;
        return y / std::chrono::month(month) / std::chrono::day(day);
    };
    year_month_day next = occurrence(today.year());
    if (sys_days(next) < sys_days(today)) next = occurrence(today.year() + years(1));
    const int32_t nextYear = static_cast<int>(next.year());
    return {static_cast<int32_t>((sys_days(next) - sys_days(today)).count()),
            entryYear != 0 ? nextYear - entryYear : 0};
}

TEST(OccurrenceCalendarTest, DaysToGoStaysWithinAYearForEveryDate) {
    // Every day of four years against every stored day of the year, unknown year included,
    // each compared with the calendar of std::chrono.
    using namespace std::chrono;
    // 1461 pinned days, 2024 and its 29 February included.
    for (int32_t year = 2024; year <= 2027; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            for (int32_t day = 1; day <= DaysInMonth(month, year); ++day) {
                platform::TodayGuard today(year, month, day);
                const year_month_day todayYmd{std::chrono::year(year),
                                              std::chrono::month(static_cast<unsigned>(month)),
                                              std::chrono::day(static_cast<unsigned>(day))};
                ReminderEntry entry(EntryType::Birthday, WideString(u"#1"));
                entry.DOBDay = day, entry.DOBMonth = month, entry.DOBYear = 0;
                UpdateNextOccurrence(entry);
                // An entry on today's own month and day is due today, which includes 29 February
                // on a leap day.
                ASSERT_EQ(entry.DaysToGo, 0);
                entry.DOBDay = 29, entry.DOBMonth = 2;
                UpdateNextOccurrence(entry);
                // A leap-day entry lands within 0 to 365 days on any date.
                ASSERT_GE(entry.DaysToGo, 0);
                ASSERT_LE(entry.DaysToGo, 365);
                // Year 0 checks the unknown-year age of 0; 1996 checks a real age.
                for (const int32_t entryYear : {0, 1996}) {
                    for (int32_t entryMonth = 1; entryMonth <= 12; ++entryMonth) {
                        // Year 0 counts as leap here, so February runs to the 29th and leap-day
                        // entries are in the sweep.
                        for (int32_t entryDay = 1; entryDay <= DaysInMonth(entryMonth, 0);
                             ++entryDay) {
                            entry.DOBDay = entryDay, entry.DOBMonth = entryMonth;
                            entry.DOBYear = entryYear;
                            UpdateNextOccurrence(entry);
                            const Expected want =
                                ByChrono(todayYmd, static_cast<unsigned>(entryMonth),
                                         static_cast<unsigned>(entryDay), entryYear);
                            ASSERT_EQ(entry.DaysToGo, want.DaysToGo)
                                << "today " << year << "-" << month << "-" << day << ", entry "
                                << entryYear << "-" << entryMonth << "-" << entryDay;
                            ASSERT_EQ(entry.AgeAtNext, want.AgeAtNext)
                                << "today " << year << "-" << month << "-" << day << ", entry "
                                << entryYear << "-" << entryMonth << "-" << entryDay;
                        }
                    }
                }
            }
        }
    }
}

TEST(OccurrenceCalendarTest, DateKeyGrowsAcrossTheYearEnd) {
    int32_t december = 0;
    {
        platform::TodayGuard today(2026, 12, 31);
        december = TodayDateKey();
        // 12 * 40 + 31 = 511.
        EXPECT_EQ(december, 2026 * 500 + 511);
        EXPECT_EQ(CurrentYear(), 2026);
    }
    platform::TodayGuard today(2027, 1, 1);
    // 1 January 2027 is 2026 * 500 + 541, which is 30 above 31 December's key, so the key still
    // grows across the year end.
    EXPECT_EQ(TodayDateKey() - december, 30);
}

TEST(OccurrenceCalendarTest, MonthNames) {
    EXPECT_EQ(MonthName(1), WideString(u"January"));
    EXPECT_EQ(MonthName(12), WideString(u"December"));
    // 0 and 13 lie outside 1 to 12 and give empty names.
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
