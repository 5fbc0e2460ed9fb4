/*
 * Converts between calendar dates and day counts from 1 January 1970 through std::chrono's
 * year_month_day and sys_days, so leap years and month lengths come from the standard library.
 */
#include "base/calendar_date.h"

#include <cassert>
#include <chrono>

namespace fen {

int64_t DayNumber(CalendarDate date) {
    const std::chrono::year_month_day day{std::chrono::year(date.Year),
                                          std::chrono::month(static_cast<unsigned>(date.Month)),
                                          std::chrono::day(static_cast<unsigned>(date.Day))};
    assert(day.ok() && "DayNumber takes a valid date of the years -32767 .. 32767");
    // sys_days counts from the system clock's epoch, 1 January 1970, so 2000-02-29 gives 11016 and
    // 1969-12-31 gives -1.
    return std::chrono::sys_days(day).time_since_epoch().count();
}

CalendarDate DateOfDayNumber(int64_t days) {
    const std::chrono::year_month_day day{std::chrono::sys_days(std::chrono::days(days))};
    assert(day.ok() && "DateOfDayNumber takes a day of the years -32767 .. 32767");
    return {static_cast<int32_t>(day.year()), static_cast<int32_t>(unsigned(day.month())),
            static_cast<int32_t>(unsigned(day.day()))};
}

}  // namespace fen
