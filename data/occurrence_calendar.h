#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "platform/clock/clock.h"

namespace fen {

class ReminderEntry;

// Writes the entry's DaysToGo (0 = today, at most 365) and AgeAtNext from today's local date.
void UpdateNextOccurrence(ReminderEntry& entry);
// The same from a given today. Work over many entries reads the date once and passes it, so
// that a midnight in the middle cannot leave entries computed for two different days.
void UpdateNextOccurrence(ReminderEntry& entry, const platform::CalendarDate& today);

// year * 500 + month * 40 + day of today; compared to notice that the date changed.
int32_t TodayDateKey();
int32_t CurrentYear();
// True when the user's short date format writes the month before the day. Asked afresh each
// time, so a locale change takes effect at the next dialog or paint.
bool IsMonthFirstLocale();
// "January" .. "December" for 1 .. 12, empty otherwise.
WideString MonthName(int32_t month);

}  // namespace fen
