/*
 * Fills and reads the three date lists of an editor dialog, each found by its control id. The
 * month and day lists hold fixed ranges in order, so an index is the value minus one. The year
 * list is built from a YearList, and SelectDate and ReadDate must be given the one FillYearList
 * returned to map between indexes and years.
 */
#include "editors/date_lists.h"

#include "base/wide_string.h"
#include "data/occurrence_calendar.h"
#include "platform/language/language.h"
#include "platform/window/dialog.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

constexpr int32_t MonthsInYear = 12;
constexpr int32_t MostDaysInMonth = 31;

platform::WindowHandle Item(platform::WindowHandle dialog, int32_t id) {
    return platform::GetDialogItem(dialog, id);
}

}  // namespace

void FillMonthList(platform::WindowHandle dialog) {
    const platform::WindowHandle list = Item(dialog, MonthListId);
    for (int32_t month = 1; month <= MonthsInYear; ++month) {
        // The catalogue's language names its months itself; English keeps the fixed names.
        const std::u16string local = platform::LocalMonthName(month);
        platform::AddListItem(list, local.empty() ? MonthName(month).View() : local);
    }
}

void FillDayList(platform::WindowHandle dialog) {
    const platform::WindowHandle list = Item(dialog, DayListId);
    for (int32_t day = 1; day <= MostDaysInMonth; ++day) {
        // The second argument gives two digits, so day 7 becomes "07" and the list reads "01" to
        // "31".
        platform::AddListItem(list, WideString::FromNumber(day, 2).View());
    }
}

YearList FillYearList(platform::WindowHandle dialog, int32_t entryYear) {
    const YearList years(CurrentYear(), entryYear);
    const platform::WindowHandle list = Item(dialog, YearListId);
    for (int32_t index = 0; index < years.Count(); ++index) {
        platform::AddListItem(list, years.TextAt(index).View());
    }
    return years;
}

void SelectDate(platform::WindowHandle dialog, const ReminderEntry& entry, const YearList& years) {
    // Day 29 selects index 28 and month 2 selects index 1, matching the order in which the lists
    // were filled.
    platform::SetListSelection(Item(dialog, DayListId), entry.DOBDay - 1);
    platform::SetListSelection(Item(dialog, MonthListId), entry.DOBMonth - 1);
    platform::SetListSelection(Item(dialog, YearListId), years.IndexOf(entry.DOBYear));
}

ListedDate ReadDate(platform::WindowHandle dialog, const YearList& years) {
    ListedDate date;
    date.Day = platform::GetListSelection(Item(dialog, DayListId)) + 1;
    date.Month = platform::GetListSelection(Item(dialog, MonthListId)) + 1;
    // The year goes through the mapping rather than the index, because the list starts with
    // "Unknown" and may carry the entry's own year outside the usual window.
    date.Year = years.YearAt(platform::GetListSelection(Item(dialog, YearListId)));
    return date;
}

}  // namespace fen
