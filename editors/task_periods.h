#pragma once

#include <cstdint>

#include "base/wide_string.h"

namespace fen {

// The occasion editor's "Add task" list and its mapping to SchedulePeriod.

constexpr int32_t TaskPeriodCount = 4;

// "3 days before" .. "14 days before" for the indexes 0 to 3.
WideString TaskPeriodText(int32_t index);
// Indexes 0, 1 and 2 give 3, 7 and 10; every other selection gives 14.
int32_t TaskPeriodAt(int32_t index);
// 3, 7 and 10 select indexes 0, 1 and 2; every other period selects index 3 ("14 days before").
int32_t TaskPeriodIndex(int32_t period);

}  // namespace fen
