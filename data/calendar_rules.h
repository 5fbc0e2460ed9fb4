#pragma once

#include <cstdint>

namespace fen {

// The only calendar knowledge of the program. The unknown year 0 is divisible by 400 and so
// counts as a leap year: an entry without a year may fall on 29 February.
bool IsLeapYear(int32_t year);
int32_t DaysInMonth(int32_t month, int32_t year);
// Year 0 or 1900..2099, month 1..12, day within the month.
bool IsValidDate(int32_t day, int32_t month, int32_t year);

// Days since 1 January 1970 of a proleptic Gregorian date; exact for every date, without time
// zones or daylight saving.
int64_t DayNumber(int32_t year, int32_t month, int32_t day);

}  // namespace fen
