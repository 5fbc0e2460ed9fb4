#pragma once

#include <cstdint>

#include "base/wide_string.h"

namespace fen {

// The year list of both editors: "Unknown", then the current year down to 99 years before it.
// An entry whose own (valid) year lies outside that window gets it listed too, in its place by
// descending order, so that pressing OK without touching the list keeps the year instead of
// turning it into "Unknown". Every other entry sees exactly the hundred listed years.
class YearList {
public:
    static constexpr int32_t ListedYears = 100;

    YearList(int32_t currentYear, int32_t entryYear);

    int32_t CurrentYear() const { return Current; }
    int32_t LowestListedYear() const { return Current - (ListedYears - 1); }

    int32_t Count() const;
    // The year an index stands for: 0 ("Unknown") for index 0 and for any index outside the list.
    int32_t YearAt(int32_t index) const;
    // The index that shows the year; 0 ("Unknown") for year 0 and for a year not in the list.
    int32_t IndexOf(int32_t year) const;
    // "Unknown" or the year with four digits at least.
    WideString TextAt(int32_t index) const;

private:
    int32_t Current;
    int32_t Extra = 0;  // the entry's own year when the window misses it, else 0
};

}  // namespace fen
