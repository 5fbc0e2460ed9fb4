#pragma once

#include <cstdint>

namespace fen {

// The calendar rules of the entries; the day arithmetic is DayNumber (base/calendar_date.h).
// The unknown year 0 is divisible by 400 and so counts as a leap year: an entry without a year
// may fall on 29 February.
bool IsLeapYear(int32_t year);
int32_t DaysInMonth(int32_t month, int32_t year);
// Year 0 or 1900..2099, month 1..12, day within the month.
bool IsValidDate(int32_t day, int32_t month, int32_t year);

}  // namespace fen
