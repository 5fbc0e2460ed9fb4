#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "list/list_geometry.h"
#include "list/row_painter.h"
#include "platform/window/handles.h"

namespace fen {

class ReminderEntry;

enum class ListSortMode : uint8_t { ByPriority = 0, ByName = 1 };

// The reminder list: a child window of class "MLLISTCTRLT" showing one 30-pixel row per entry,
// sorted by priority or by name, with at most one selected row. It never changes an entry and
// never talks to the store: every request and every change of its selection or order goes to
// the parent window as a synchronous message (list_messages.h).
//
// The entries belong to the store; the list only orders pointers to them.
class ReminderListView {
public:
    // Loads the seven bitmaps; no window exists yet and nothing is sent. The fonts are the
    // application's and must outlive the list.
    explicit ReminderListView(const ListFonts& fonts);
    ~ReminderListView();
    ReminderListView(const ReminderListView&) = delete;
    ReminderListView& operator=(const ReminderListView&) = delete;

    // Once per process, before any list window is created.
    static void RegisterListClass(platform::InstanceHandle instance);

    // Creates, shows and paints the window over `rect` of the parent's client area, then
    // attaches the list to it with no rows, no selection and the order by priority.
    platform::WindowHandle Create(platform::WindowHandle parent, platform::InstanceHandle instance,
                                  const platform::Rect& rect);

    // Empties the rows but keeps the selection; the caller adds every entry back at once.
    void ClearRows();
    // Appends and re-sorts; the scroll position goes back to the top. Repaints nothing the
    // caller will not repaint anyway. In a refill (ClearRows, then AddRow for each entry) a
    // selected entry that is added first stays selected; otherwise the first addition drops
    // the selection (reported with 0) and the selected entry is selected again (and reported)
    // when it is added. Any other call ends the refill, so an entry never added back stays
    // unselected. Each addition with a selection reports it again, as a re-sort does.
    void AddRow(ReminderEntry* entry);
    // The same as AddRow for each entry in turn. Without a selection it sets the scroll range
    // only where the bar would be shown or hidden and at the end, instead of at every row: the
    // steps between leave nothing the last one does not set again.
    void AddRows(std::span<ReminderEntry* const> entries);
    // Drops the selection first when the entry is the selected one (reported with 0).
    void RemoveRow(ReminderEntry* entry);
    void SortByPriority();
    void SortByName();
    // Sorts again after entries changed; a selected entry stays selected at its new row.
    void Resort();
    // The same as Resort when only this entry changed: its row alone moves to where a sort
    // puts it, so that a large list is not sorted again for one entry.
    void Reposition(ReminderEntry* entry);
    // For an entry another program changed or added: its row moves to (or is inserted at)
    // where a sort puts it. The selection stays on its entry, the scroll position is left for
    // the caller to keep the view, and nothing is reported: the selected entry is the same.
    void PlaceRow(ReminderEntry* entry);
    // -1 drops the selection; otherwise a valid row, scrolled wholly into view.
    void Select(int32_t index);
    // Scrolls so that the entry's row lies near the middle; the caller repaints.
    void CentreOn(const ReminderEntry* entry);
    // Follows the parent's client area; keeps the selected row in view.
    void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height);
    void UpdateScrollRange();
    RowSpan VisibleRows() const;

    platform::WindowHandle Window() const { return Handle; }
    const std::vector<ReminderEntry*>& Rows() const;
    ReminderEntry* SelectedEntry() const { return Selected; }
    ListSortMode SortMode() const { return Mode; }
    int32_t SelectedIndex() const;
    const ListBitmaps& Bitmaps() const { return LoadedBitmaps; }

    // The window procedure's work for this list; unhandled messages get the default handling.
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    void Paint();
    void ScrollBy(uint32_t request, int32_t thumb);
    void StylusDown(int32_t x, int32_t y);
    void KeyDown(uint32_t key);
    void Command(uint32_t id);
    void ShowTapAndHoldMenu(int32_t x, int32_t y);
    // The Menu key or Shift+F10: the same menu, under the selected row (at the top without one).
    void ShowKeyboardMenu();

    void SelectRow(int32_t index);
    void SortRows() const;
    // What follows a new order: the selected entry selected at its row, else the top shown.
    void AfterSort();
    // Into the sorted rows, after the rows equal to it.
    void InsertSorted(ReminderEntry* entry);
    // After a row came or went: the scroll range, the picture and screen readers follow.
    void RowCountChanged();
    void EnsureSorted() const;
    void EndRefill();
    int32_t IndexOf(const ReminderEntry* entry) const;
    int32_t ScrollPosition() const;
    void InvalidateRow(int32_t index, int32_t position);

    platform::WindowHandle Handle = platform::WindowHandle::None;
    // Appending only marks the order stale; it is sorted once when next needed, so that adding
    // N entries costs one sort instead of N.
    mutable std::vector<ReminderEntry*> RowList;
    mutable bool OrderStale = false;
    ReminderEntry* Selected = nullptr;
    mutable int32_t SelectedRow = -1;
    ListSortMode Mode = ListSortMode::ByPriority;
    ListBitmaps LoadedBitmaps;
    ListFonts Fonts;
    // After ClearRows the selected entry is not among the rows until it is added back.
    bool SelectionDetached = false;
    // The entry that was selected when a refill dropped the selection; selected again when the
    // refill adds it back. Only compared, never read: it lives until the refill ends.
    const ReminderEntry* RefillSelection = nullptr;
};

}  // namespace fen
