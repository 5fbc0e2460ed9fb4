#pragma once

#include <cstdint>

#include "data/reminder_entry.h"
#include "editors/year_list.h"
#include "platform/window/handles.h"

namespace fen {

// The day, month and year lists that both editors share.

struct ListedDate {
    int32_t Day = 1;
    int32_t Month = 1;
    int32_t Year = 0;  // 0 = "Unknown"
};

// "January" to "December".
void FillMonthList(platform::WindowHandle dialog);
// "01" to "31".
void FillDayList(platform::WindowHandle dialog);
// "Unknown", then the current year down to 99 years before it (and the entry's own year when
// that window misses it). The returned list maps the year list's indexes until the dialog ends.
YearList FillYearList(platform::WindowHandle dialog, int32_t entryYear);

// Selects the entry's day, month and year.
void SelectDate(platform::WindowHandle dialog, const ReminderEntry& entry, const YearList& years);
// The date the three lists show; the year through the mapping of the list that was built.
ListedDate ReadDate(platform::WindowHandle dialog, const YearList& years);

}  // namespace fen
