#pragma once

#include <cstdint>

namespace fen {

// A day of the calendar as the user reads it; no time, no zone.
struct CalendarDate {
    int32_t Year = 0;
    int32_t Month = 0;  // 1 = January
    int32_t Day = 0;
};

}  // namespace fen
