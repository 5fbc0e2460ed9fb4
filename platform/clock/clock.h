#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/calendar_date.h"

namespace fen::platform {

using fen::CalendarDate;

// Today's local calendar date; the time of day is dropped.
CalendarDate LocalToday();

// The date in the user's short date format (LC_ALL, LC_TIME, LANG); empty when it cannot be
// formatted. Asked afresh on every call.
std::u16string FormatShortDate(CalendarDate date);

}  // namespace fen::platform
