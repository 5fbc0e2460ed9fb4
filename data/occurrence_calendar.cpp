#include "data/occurrence_calendar.h"

#include <string>

#include "base/calendar_date.h"
#include "data/calendar_rules.h"
#include "data/reminder_entry.h"
#include "platform/clock/clock.h"

namespace fen {

void UpdateNextOccurrence(ReminderEntry& entry) {
    UpdateNextOccurrence(entry, platform::LocalToday());
}

void UpdateNextOccurrence(ReminderEntry& entry, const platform::CalendarDate& today) {
    const bool thisYear = entry.DOBMonth > today.Month ||
                          (entry.DOBMonth == today.Month && entry.DOBDay >= today.Day);
    const int32_t year = thisYear ? today.Year : today.Year + 1;
    int32_t day = entry.DOBDay;
    // A leap-day entry falls on 28 February in common years.
    if (entry.DOBMonth == 2 && day > 28 && !IsLeapYear(year)) day = 28;
    const int64_t days = DayNumber({year, entry.DOBMonth, day}) - DayNumber(today);
    entry.DaysToGo = static_cast<int32_t>(days);
    entry.AgeAtNext = entry.DOBYear != 0 ? year - entry.DOBYear : 0;
}

int32_t TodayDateKey() {
    const platform::CalendarDate today = platform::LocalToday();
    return today.Year * 500 + today.Month * 40 + today.Day;
}

int32_t CurrentYear() {
    return platform::LocalToday().Year;
}

bool IsMonthFirstLocale() {
    // 10 December: a month-first format starts with "12", day-first with "10", and year-first
    // with the year's digits; only the second unit tells them apart. 2000 stands in for the
    // year field, which the formats print as "00" or "2000".
    const std::u16string text = platform::FormatShortDate({2000, 12, 10});
    return text.size() >= 2 && text[1] == u'2';
}

WideString MonthName(int32_t month) {
    static const char16_t* const Names[] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};
    if (month < 1 || month > 12) return {};
    return WideString(Names[month - 1]);
}

}  // namespace fen
