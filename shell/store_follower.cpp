#include "shell/store_follower.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/entry_store.h"
#include "data/reminder_entry.h"
#include "list/list_geometry.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace fen {

namespace {

// Beyond this many written entries one at a time costs more than reading the store whole.
constexpr size_t MostFollowed = 512;

// What the store holds of an entry. The day counts are left out: they follow from the date, and
// the timer recomputes them for a new day by itself.
bool SameStoredEntry(const ReminderEntry& a, const ReminderEntry& b) {
    return a.EntryKey == b.EntryKey && a.Type == b.Type && a.FirstName == b.FirstName &&
           a.LastName == b.LastName && a.Description == b.Description && a.DOBDay == b.DOBDay &&
           a.DOBMonth == b.DOBMonth && a.DOBYear == b.DOBYear &&
           a.ScheduleFlags == b.ScheduleFlags && a.SchedulePeriod == b.SchedulePeriod &&
           a.TaskText == b.TaskText && a.LS1 == b.LS1 && a.LS2 == b.LS2;
}

// Whether two stores hold the same entries, whatever their order.
bool SameEntries(const EntryStore& held, const EntryStore& fresh) {
    if (held.Count() != fresh.Count()) return false;
    std::unordered_map<std::u16string_view, const ReminderEntry*> byKey;
    for (int32_t i = 0; i < held.Count(); ++i)
        byKey.emplace(held.At(i)->EntryKey.View(), held.At(i));
    for (int32_t i = 0; i < fresh.Count(); ++i) {
        const ReminderEntry* entry = fresh.At(i);
        const auto found = byKey.find(entry->EntryKey.View());
        if (found == byKey.end() || !SameStoredEntry(*found->second, *entry)) return false;
    }
    return true;
}

int32_t RowOfKey(const std::vector<ReminderEntry*>& rows, const WideString& key) {
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->EntryKey == key) return static_cast<int32_t>(row);
    return -1;
}

// The view is kept by the entry at its top, so that rows added, removed or moved above it do
// not move what the user is looking at.
struct View {
    platform::ScrollInfo Scroll;
    WideString TopKey;
    int32_t WithinTopRow = 0;
};

View TakeView(const ReminderListView& list) {
    View view;
    view.Scroll.Mask = platform::ScrollMaskPosition;
    platform::GetScrollInfo(list.Window(), platform::ScrollBarVertical, view.Scroll);
    const std::vector<ReminderEntry*>& rows = list.Rows();
    const auto topRow = static_cast<size_t>(view.Scroll.Position / RowHeight);
    if (topRow < rows.size()) view.TopKey = rows[topRow]->EntryKey;
    view.WithinTopRow = view.Scroll.Position % RowHeight;
    return view;
}

// Looks keys up by view, so that a pass over every held entry copies none of their keys.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const {
        return std::hash<std::u16string_view>{}(key);
    }
};

void RestoreView(const ReminderListView& list, View& view) {
    const int32_t newTopRow = view.TopKey.IsEmpty() ? -1 : RowOfKey(list.Rows(), view.TopKey);
    if (newTopRow >= 0) view.Scroll.Position = newTopRow * RowHeight + view.WithinTopRow;
    platform::SetScrollInfo(list.Window(), platform::ScrollBarVertical, view.Scroll, true);
}

}  // namespace

void StoreFollower::OnTick(MainWindow& window, bool entriesInUse) {
    if (Watch.Changed()) Pending = true;
    if (!Pending || entriesInUse) return;
    EntryStore& held = *App().Store;
    EntryStore::StoredChanges changes;
    // A store that cannot be read just now (locked, damaged) is no reason to change the list:
    // it stays as it is and the store is read again at the next tick.
    if (!EntryStore::ReadChangesSince(held.LoadedMark, MostFollowed, changes)) return;
    // No counter in the file (a store no write has touched since it was made by an earlier
    // copy), another application key or another file, or too much at once: read it whole.
    if (changes.Now.Counter < 0 || changes.Now.KeyId != held.LoadedMark.KeyId ||
        changes.Now.Counter < held.LoadedMark.Counter || changes.TooMany) {
        Reload(window);
        return;
    }
    Pending = false;
    held.LoadedMark = changes.Now;
    Apply(window, changes);
}

void StoreFollower::Reload(MainWindow& window) {
    auto fresh = std::make_unique<EntryStore>();
    if (!fresh->LoadAll()) return;
    Pending = false;
    ++Reloads;
    if (SameEntries(*App().Store, *fresh)) {
        App().Store->LoadedMark = fresh->LoadedMark;
        return;
    }
    Replace(window, std::move(fresh));
}

void StoreFollower::Apply(MainWindow& window, EntryStore::StoredChanges& changes) {
    EntryStore& store = *App().Store;
    // The held entries of the keys that changed, found in one pass over the store.
    // The keys are copied: the written entries are moved into the store below.
    std::unordered_map<std::u16string, ReminderEntry*, KeyHash, std::equal_to<>> changed;
    for (const ReminderEntry& entry : changes.Written)
        changed.emplace(entry.EntryKey.View(), nullptr);
    for (const WideString& key : changes.Deleted)
        changed.emplace(key.View(), nullptr);
    if (changed.empty()) return;
    for (int32_t i = 0; i < store.Count(); ++i) {
        const auto found = changed.find(store.At(i)->EntryKey.View());
        if (found != changed.end()) found->second = store.At(i);
    }
    ReminderListView& list = window.List;
    View view = TakeView(list);
    bool shown = false;
    for (const WideString& key : changes.Deleted) {
        ReminderEntry* gone = changed.find(key.View())->second;
        if (!gone) continue;
        // Neither the list nor the window may hold the entry once the store lets it go.
        list.RemoveRow(gone);
        store.RemoveEntry(gone);
        shown = true;
        ++EntriesFollowed;
    }
    for (ReminderEntry& written : changes.Written) {
        ReminderEntry*& held = changed.find(written.EntryKey.View())->second;
        // The window's own save, or a write that left the entry as it was.
        if (held && SameStoredEntry(*held, written)) continue;
        // A key adopted here is held from now on, so that a second write of it in the same
        // batch updates that entry instead of adding another row with the same key.
        if (held) {
            *held = std::move(written);
        } else {
            held = store.Adopt(std::move(written));
        }
        ReminderEntry* entry = held;
        list.PlaceRow(entry);
        shown = true;
        ++EntriesFollowed;
    }
    if (!shown) return;
    RestoreView(list, view);
    window.RepaintList();
}

void StoreFollower::Replace(MainWindow& window, std::unique_ptr<EntryStore> fresh) {
    ReminderListView& list = window.List;
    const ReminderEntry* selected = list.SelectedEntry();
    const WideString selectedKey = selected ? selected->EntryKey : WideString();
    View view = TakeView(list);

    // Neither the list nor the window may hold an old entry once the old store is gone.
    list.Select(-1);
    list.ClearRows();
    App().Store = std::move(fresh);
    AddStoreRows(list, *App().Store);

    // Selecting scrolls the row into view; the view is put back afterwards, so that a selected
    // row the user scrolled away from stays out of sight.
    const int32_t selectedRow = selectedKey.IsEmpty() ? -1 : RowOfKey(list.Rows(), selectedKey);
    if (selectedRow >= 0) list.Select(selectedRow);
    RestoreView(list, view);
    window.RepaintList();
}

}  // namespace fen
