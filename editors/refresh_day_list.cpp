/*
 * Fits the day list of an editor dialog to the chosen month and year. It reads the month, the year
 * through YearList and the day list's current count and selection, then asks RefreshedDayList for
 * the new shape. It adds missing days, moves the selection, and only then removes surplus days
 * from the end.
 */
#include "editors/refresh_day_list.h"

#include "base/wide_string.h"
#include "editors/day_list_shape.h"
#include "platform/window/dialog.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

void RefreshDayList(platform::WindowHandle dialog, int32_t changedListId, const YearList& years) {
    const platform::WindowHandle dayList = platform::GetDialogItem(dialog, DayListId);
    const int32_t month = platform::GetListSelection(platform::GetDialogItem(dialog, MonthListId));
    // Row 0 and out-of-range rows give year 0 through YearAt.
    const int32_t year =
        years.YearAt(platform::GetListSelection(platform::GetDialogItem(dialog, YearListId)));
    const DayListShape now{platform::GetListCount(dayList), platform::GetListSelection(dayList)};
    const DayListShape next = RefreshedDayList(changedListId, month, year, now);

    for (int32_t count = now.Count; count < next.Count; ++count) {
        // The item added at position count is day count + 1 with at least two digits, so growing
        // from 28 rows appends "29".
        platform::AddListItem(dayList, WideString::FromNumber(count + 1, 2).View());
    }
    if (next.Selected != now.Selected) platform::SetListSelection(dayList, next.Selected);
    for (int32_t count = now.Count; count > next.Count; --count) {
        // Deleting from the end leaves each remaining row showing its own day.
        platform::DeleteListItem(dayList, count - 1);
    }
}

}  // namespace fen
