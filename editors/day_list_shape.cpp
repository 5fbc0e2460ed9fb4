/*
 * Works out the day list's new count and selected day from which date list changed, using
 * IsLeapYear to decide whether February has 28 or 29 days.
 */
#include "editors/day_list_shape.h"

#include <algorithm>

#include "data/calendar_rules.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

constexpr int32_t FebruaryIndex = 1;

bool IsThirtyDayMonth(int32_t monthIndex) {
    // These are the zero-based indexes of April, June, September and November.
    return monthIndex == 3 || monthIndex == 5 || monthIndex == 8 || monthIndex == 10;
}

}  // namespace

DayListShape RefreshedDayList(int32_t changedListId, int32_t monthIndex, int32_t year,
                              DayListShape current) {
    const int32_t february = IsLeapYear(year) ? 29 : 28;
    DayListShape next = current;
    if (changedListId == MonthListId) {
        if (IsThirtyDayMonth(monthIndex)) {
            next.Count = 30;
        } else if (monthIndex == FebruaryIndex) {
            next.Count = february;
        } else {
            // A 31-day month grows the list back to 31, so going from April {30, 29} to January
            // gives {31, 29} and keeps the 30th selected.
            next.Count = std::max(current.Count, 31);
        }
        next.Selected = std::min(current.Selected, next.Count - 1);
        return next;
    }
    if (changedListId != YearListId || monthIndex != FebruaryIndex) return current;
    if (february == 29) {
        if (current.Count == 28) next.Count = 29;
        return next;
    }
    // A common year clamps the selection to index 27, so a selected 29th (index 28) moves to the
    // 28th before the 29th is dropped.
    next.Selected = std::min(current.Selected, 27);
    if (current.Count == 29) next.Count = 28;
    return next;
}

}  // namespace fen
