#include "shell/store_follower.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "data/entry_store.h"
#include "data/reminder_entry.h"
#include "list/list_geometry.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace fen {

namespace {

// What the store holds of an entry. The day counts are left out: they follow from the date, and
// the timer recomputes them for a new day by itself.
bool SameStoredEntry(const ReminderEntry& a, const ReminderEntry& b) {
    return a.EntryKey == b.EntryKey && a.Type == b.Type && a.FirstName == b.FirstName &&
           a.LastName == b.LastName && a.Description == b.Description && a.DOBDay == b.DOBDay &&
           a.DOBMonth == b.DOBMonth && a.DOBYear == b.DOBYear &&
           a.ScheduleFlags == b.ScheduleFlags && a.SchedulePeriod == b.SchedulePeriod &&
           a.TaskText == b.TaskText && a.LS1 == b.LS1 && a.LS2 == b.LS2;
}

// Whether two stores hold the same entries, whatever their order. This process's own saves
// reach the watch as commits too; they end here without touching the list.
bool SameEntries(const EntryStore& held, const EntryStore& fresh) {
    if (held.Count() != fresh.Count()) return false;
    std::unordered_map<std::string, const ReminderEntry*> byKey;
    for (int32_t i = 0; i < held.Count(); ++i)
        byKey.emplace(held.At(i)->EntryKey.ToUtf8(), held.At(i));
    for (int32_t i = 0; i < fresh.Count(); ++i) {
        const ReminderEntry* entry = fresh.At(i);
        const auto found = byKey.find(entry->EntryKey.ToUtf8());
        if (found == byKey.end() || !SameStoredEntry(*found->second, *entry)) return false;
    }
    return true;
}

int32_t RowOfKey(const std::vector<ReminderEntry*>& rows, const std::string& key) {
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->EntryKey.ToUtf8() == key) return static_cast<int32_t>(row);
    return -1;
}

std::string KeyOf(const ReminderEntry* entry) {
    return entry ? entry->EntryKey.ToUtf8() : std::string();
}

}  // namespace

void StoreFollower::OnTick(MainWindow& window, bool entriesInUse) {
    if (Watch.Changed()) Pending = true;
    if (!Pending || entriesInUse) return;
    auto fresh = std::make_unique<EntryStore>();
    // A store that cannot be read just now (locked, damaged) is no reason to empty the list:
    // it stays as it is and the store is read again at the next tick.
    if (!fresh->LoadAll()) return;
    Pending = false;
    if (SameEntries(*App().Store, *fresh)) return;
    Replace(window, std::move(fresh));
}

void StoreFollower::Replace(MainWindow& window, std::unique_ptr<EntryStore> fresh) {
    ReminderListView& list = window.List;
    const platform::WindowHandle listWindow = list.Window();
    const std::string selectedKey = KeyOf(list.SelectedEntry());
    platform::ScrollInfo scroll;
    scroll.Mask = platform::ScrollMaskPosition;
    platform::GetScrollInfo(listWindow, platform::ScrollBarVertical, scroll);
    // The view is kept by the entry at its top, so that rows added or removed above it do not
    // move what the user is looking at.
    const std::vector<ReminderEntry*>& before = list.Rows();
    const auto topRow = static_cast<size_t>(scroll.Position / RowHeight);
    const std::string topKey = topRow < before.size() ? KeyOf(before[topRow]) : std::string();
    const int32_t withinTopRow = scroll.Position % RowHeight;

    // Neither the list nor the window may hold an old entry once the old store is gone.
    list.Select(-1);
    list.ClearRows();
    App().Store = std::move(fresh);
    AddStoreRows(list, *App().Store);

    const std::vector<ReminderEntry*>& rows = list.Rows();
    // Selecting scrolls the row into view; the view is put back afterwards, so that a selected
    // row the user scrolled away from stays out of sight.
    if (const int32_t selectedRow = RowOfKey(rows, selectedKey); selectedRow >= 0)
        list.Select(selectedRow);
    const int32_t newTopRow = RowOfKey(rows, topKey);
    if (newTopRow >= 0) scroll.Position = newTopRow * RowHeight + withinTopRow;
    platform::SetScrollInfo(listWindow, platform::ScrollBarVertical, scroll, true);
    window.RepaintList();
    ++Reloads;
}

}  // namespace fen
