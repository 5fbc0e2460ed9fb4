#pragma once

#include <cstdint>

namespace fen {

// A day of the calendar as the user reads it; no time, no zone.
struct CalendarDate {
    int32_t Year = 0;
    int32_t Month = 0;  // 1 = January
    int32_t Day = 0;
};

// The program's one day arithmetic: days since 1 January 1970 of a valid date of the proleptic
// Gregorian calendar, and the date of such a day. Exact for the years -32767 .. 32767, without
// time zones or daylight saving.
int64_t DayNumber(CalendarDate date);
CalendarDate DateOfDayNumber(int64_t days);

}  // namespace fen
