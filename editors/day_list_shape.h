#pragma once

#include <cstdint>

namespace fen {

// How many days the day list holds and which one is selected (index 0 = day 1).
struct DayListShape {
    int32_t Count = 31;
    int32_t Selected = 0;

    bool operator==(const DayListShape&) const = default;
};

// The day list after the selection of one of the date lists changed: a month change fits the
// list to the month's length, a year change while February is selected adds or drops the 29th,
// and a change of the day list itself changes nothing. The selected day is pulled back into the
// list. monthIndex is 0 for January; year is 0 for "Unknown", which counts as a leap year.
DayListShape RefreshedDayList(int32_t changedListId, int32_t monthIndex, int32_t year,
                              DayListShape current);

}  // namespace fen
