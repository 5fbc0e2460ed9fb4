#include "list/reminder_list_view.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

#include "base/handle_map.h"
#include "base/wide_string.h"
#include "data/entry_order.h"
#include "data/entry_store.h"
#include "data/reminder_entry.h"
#include "list/list_messages.h"
#include "list/row_text.h"
#include "platform/language/language.h"
#include "platform/window/accessibility.h"
#include "platform/window/gesture.h"
#include "platform/window/graphics.h"
#include "platform/window/menu.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"

namespace fen {

namespace {

using platform::WindowHandle;

constexpr char16_t ListClassName[] = u"MLLISTCTRLT";
constexpr uint32_t ListWindowStyle =
    platform::StyleChild | platform::StyleVisible | platform::StyleVScroll | platform::StyleTabStop;
constexpr platform::Color EmptyFill = 0xF0F0F0;
constexpr platform::Color EmptyTextColor = 66;
constexpr uint32_t EmptyTextFlags =
    platform::DrawTextCenter | platform::DrawTextVCenter | platform::DrawTextSingleLine;
constexpr char16_t EmptyText[] = FEN_TR("List", "Tap and hold to add new entries");
// What a screen reader calls the list.
constexpr char16_t AccessibleName[] = u"Reminders";
// A menu asked for from the keyboard opens under the selected row's name.
constexpr int32_t KeyboardMenuIndent = 24;
// The tap-and-hold request: the record's size and flags as the shell expects them.
constexpr uint32_t GestureFlags = 1;

HandleMap<WindowHandle, ReminderListView>& ListControls() {
    static HandleMap<WindowHandle, ReminderListView> controls;
    return controls;
}

intptr_t ListWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ReminderListView* list = ListControls().Lookup(window);
    if (!list) return platform::DefaultWindowProc(window, message, wParam, lParam);
    return list->HandleMessage(message, wParam, lParam);
}

int32_t ClientHeight(WindowHandle window) {
    return platform::GetClientHeight(window);
}

int32_t ContentHeight(size_t rowCount) {
    return static_cast<int32_t>(rowCount) * RowHeight;
}

int32_t ScrollPositionOf(WindowHandle window) {
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPosition;
    platform::GetScrollInfo(window, platform::ScrollBarVertical, info);
    return info.Position;
}

// What a screen reader asks of the list; it finds the list as the window procedure does.
int32_t AccessibleRowCount(WindowHandle window) {
    const ReminderListView* list = ListControls().Lookup(window);
    return list ? static_cast<int32_t>(list->Rows().size()) : 0;
}

std::u16string AccessibleRowName(WindowHandle window, int32_t row) {
    const ReminderListView* list = ListControls().Lookup(window);
    if (!list || row < 0 || row >= static_cast<int32_t>(list->Rows().size())) return {};
    return std::u16string(SpokenRowText(*list->Rows()[static_cast<size_t>(row)]).View());
}

int32_t AccessibleSelectedRow(WindowHandle window) {
    const ReminderListView* list = ListControls().Lookup(window);
    return list ? list->SelectedIndex() : -1;
}

platform::Rect AccessibleRowRect(WindowHandle window, int32_t row) {
    const int32_t top = RowHeight * row - ScrollPositionOf(window);
    return {0, top, platform::GetClientRect(window).Right, top + RowHeight};
}

constexpr platform::AccessibleListSource AccessibleRows{AccessibleRowCount, AccessibleRowName,
                                                        AccessibleSelectedRow, AccessibleRowRect};

}  // namespace

ReminderListView::ReminderListView(const ListFonts& fonts) : Fonts(fonts) {
    LoadedBitmaps.BirthdayPicture = platform::LoadBitmap(109);
    LoadedBitmaps.BirthdayMask = platform::LoadBitmap(104);
    LoadedBitmaps.OccasionPicture = platform::LoadBitmap(106);
    LoadedBitmaps.OccasionMask = platform::LoadBitmap(110);
    LoadedBitmaps.CardMark = platform::LoadBitmap(105);
    LoadedBitmaps.GiftMark = platform::LoadBitmap(107);
    LoadedBitmaps.TaskMark = platform::LoadBitmap(108);
}

ReminderListView::~ReminderListView() {
    for (platform::BitmapHandle bitmap :
         {LoadedBitmaps.BirthdayPicture, LoadedBitmaps.BirthdayMask, LoadedBitmaps.OccasionPicture,
          LoadedBitmaps.OccasionMask, LoadedBitmaps.CardMark, LoadedBitmaps.GiftMark,
          LoadedBitmaps.TaskMark}) {
        platform::DeleteBitmap(bitmap);
    }
    // The map keeps the window's entry, but with no object: a message that still reaches the
    // window procedure must not find a freed list.
    if (Handle != WindowHandle::None) ListControls().Set(Handle, nullptr);
}

void ReminderListView::RegisterListClass(platform::InstanceHandle /*instance*/) {
    platform::WindowClass windowClass;
    windowClass.Name = ListClassName;
    windowClass.Style = platform::ClassGlobal;
    windowClass.Proc = ListWindowProc;
    // No background: the paint covers every pixel itself, so nothing is cleared first.
    platform::RegisterWindowClass(windowClass);
}

WindowHandle ReminderListView::Create(WindowHandle parent, platform::InstanceHandle /*instance*/,
                                      const platform::Rect& rect) {
    Handle = platform::CreateWindow(ListClassName, u"", ListWindowStyle, rect.Left, rect.Top,
                                    rect.Width(), rect.Height(), parent, 0);
    platform::ShowWindow(Handle, platform::ShowShow);
    platform::UpdateWindow(Handle);
    UpdateScrollRange();
    ListControls().Set(Handle, this);
    RowList.clear();
    OrderStale = false;
    Selected = nullptr;
    SelectedRow = -1;
    SelectionDetached = false;
    RefillSelection = nullptr;
    Mode = ListSortMode::ByPriority;
    platform::ExposeAsList(Handle, AccessibleRows, AccessibleName, EmptyText);
    return Handle;
}

void ReminderListView::ClearRows() {
    RowList.clear();
    OrderStale = false;
    // The selection is kept for the rows that follow, but its entry is no longer among them.
    if (Selected) SelectionDetached = true;
    platform::NotifyListRowsChanged(Handle);
}

void ReminderListView::AddRow(ReminderEntry* entry) {
    assert(entry && "AddRow needs an entry");
    RowList.push_back(entry);
    OrderStale = true;

    // What a re-sort would report about the selection, without sorting yet.
    if (SelectionDetached && entry == Selected) {
        SelectionDetached = false;
    } else if (SelectionDetached) {
        // The selected entry is not back yet: no row may stay selected meanwhile. Remember it,
        // so that the refill selects it again when it is added.
        const ReminderEntry* wasSelected = Selected;
        SelectRow(-1);
        RefillSelection = wasSelected;
    } else if (!Selected && RefillSelection && entry == RefillSelection) {
        RefillSelection = nullptr;
        Selected = entry;
    }
    if (Selected) {
        // The selected row moved somewhere; the caller repaints everything anyway.
        platform::InvalidateRect(Handle, std::nullopt, true);
        SendSelectionChanged(platform::GetParent(Handle), Selected);
        platform::NotifyListSelection(Handle);
    }
    UpdateScrollRange();
    platform::NotifyListRowsChanged(Handle);
}

void ReminderListView::AddRows(std::span<ReminderEntry* const> entries) {
    if (Selected || SelectionDetached || RefillSelection) {
        // A selection makes each addition report to the parent, which may look at the bar.
        for (ReminderEntry* entry : entries)
            AddRow(entry);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        assert(entries[i] && "AddRow needs an entry");
        RowList.push_back(entries[i]);
        OrderStale = true;
        // Showing or hiding the bar resizes the client area and tells the window, so it
        // happens at the same row as with AddRow.
        const auto page = static_cast<uint32_t>(std::max(ClientHeight(Handle), 0));
        const bool shown = platform::ScrollBarShownFor(0, ContentHeight(RowList.size()) - 1, page);
        if (i + 1 == entries.size() ||
            shown != platform::IsScrollBarVisible(Handle, platform::ScrollBarVertical)) {
            UpdateScrollRange();
        }
        platform::NotifyListRowsChanged(Handle);
    }
}

void ReminderListView::RemoveRow(ReminderEntry* entry) {
    EndRefill();
    EnsureSorted();
    if (entry && entry == Selected) SelectRow(-1);
    const int32_t index = IndexOf(entry);
    if (index >= 0) {
        RowList.erase(RowList.begin() + index);
        // Keeps the selected index on its entry when an earlier row goes.
        if (SelectedRow > index) --SelectedRow;
    }
    RowCountChanged();
}

void ReminderListView::SortByPriority() {
    EndRefill();
    Mode = ListSortMode::ByPriority;
    SendSortModeChanged(platform::GetParent(Handle), false);
    Resort();
    platform::InvalidateRect(Handle, std::nullopt, true);
}

void ReminderListView::SortByName() {
    EndRefill();
    Mode = ListSortMode::ByName;
    SendSortModeChanged(platform::GetParent(Handle), true);
    Resort();
    platform::InvalidateRect(Handle, std::nullopt, true);
}

void ReminderListView::Resort() {
    EndRefill();
    SortRows();
    OrderStale = false;
    AfterSort();
}

void ReminderListView::Reposition(ReminderEntry* entry) {
    EndRefill();
    EnsureSorted();
    const int32_t index = IndexOf(entry);
    assert(index >= 0 && "Reposition of an entry among the rows");
    if (index < 0) return;
    RowList.erase(RowList.begin() + index);
    InsertSorted(entry);
    AfterSort();
}

void ReminderListView::PlaceRow(ReminderEntry* entry) {
    assert(entry && "PlaceRow needs an entry");
    EndRefill();
    EnsureSorted();
    if (const int32_t index = IndexOf(entry); index >= 0) RowList.erase(RowList.begin() + index);
    InsertSorted(entry);
    if (Selected) SelectedRow = IndexOf(Selected);
    RowCountChanged();
}

void ReminderListView::RowCountChanged() {
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskRange;
    info.Minimum = 0;
    info.Maximum = ContentHeight(RowList.size()) - 1;
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, true);
    platform::InvalidateRect(Handle, std::nullopt, true);
    platform::NotifyListRowsChanged(Handle);
}

void ReminderListView::InsertSorted(ReminderEntry* entry) {
    const auto less =
        Mode == ListSortMode::ByPriority ? EntryStore::PriorityLess : EntryStore::NameLess;
    RowList.insert(std::upper_bound(RowList.begin(), RowList.end(), entry, less), entry);
}

void ReminderListView::AfterSort() {
    platform::NotifyListRowsChanged(Handle);
    if (Selected) {
        SelectRow(IndexOf(Selected));
        return;
    }
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPosition;
    info.Position = 0;
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, true);
}

void ReminderListView::Select(int32_t index) {
    EndRefill();
    EnsureSorted();
    SelectRow(index);
}

void ReminderListView::CentreOn(const ReminderEntry* entry) {
    EndRefill();
    EnsureSorted();
    const int32_t index = IndexOf(entry);
    if (index < 0) return;
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPosition;
    info.Position = RowHeight * index - ClientHeight(Handle) / 2;
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, false);
}

void ReminderListView::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height) {
    EndRefill();
    const int32_t widthBefore = platform::GetClientRect(Handle).Width();
    const int32_t positionBefore = ScrollPosition();
    platform::MoveWindow(Handle, x, y, width, height, false);
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPage;
    info.Page = static_cast<uint32_t>(std::max(ClientHeight(Handle), 0));
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, true);
    // The move itself repaints nothing, but rows are laid out from the right edge, and a larger
    // page can pull the position back: either leaves every row on screen out of place.
    if (platform::GetClientRect(Handle).Width() != widthBefore ||
        ScrollPosition() != positionBefore) {
        platform::InvalidateRect(Handle, std::nullopt, true);
    }
    if (!Selected) return;
    EnsureSorted();
    SelectRow(SelectedRow);
}

void ReminderListView::UpdateScrollRange() {
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskRange | platform::ScrollMaskPage | platform::ScrollMaskPosition;
    info.Minimum = 0;
    info.Maximum = ContentHeight(RowList.size()) - 1;
    info.Page = static_cast<uint32_t>(std::max(ClientHeight(Handle), 0));
    info.Position = 0;
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, true);
}

RowSpan ReminderListView::VisibleRows() const {
    return RowsToPaint(ScrollPosition(), ClientHeight(Handle), static_cast<int32_t>(Rows().size()));
}

const std::vector<ReminderEntry*>& ReminderListView::Rows() const {
    EnsureSorted();
    return RowList;
}

int32_t ReminderListView::SelectedIndex() const {
    EnsureSorted();
    return SelectedRow;
}

intptr_t ReminderListView::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Nothing but AddRow belongs to a refill: any message means the refill is over.
    EndRefill();
    switch (message) {
        case platform::MsgPaint:
            Paint();
            return 0;
        case platform::MsgEraseBackground:
            return 1;
        case platform::MsgKeyDown:
            KeyDown(static_cast<uint32_t>(wParam));
            return 0;
        case platform::MsgCommand:
            Command(platform::LowWord(wParam));
            return 0;
        case platform::MsgVScroll:
            ScrollBy(platform::LowWord(wParam), static_cast<int32_t>(platform::HighWord(wParam)));
            return 0;
        case platform::MsgLButtonDown:
            StylusDown(static_cast<int32_t>(platform::LowWord(static_cast<uintptr_t>(lParam))),
                       static_cast<int32_t>(platform::HighWord(static_cast<uintptr_t>(lParam))));
            return 0;
        case platform::MsgLButtonUp:
            return 0;
        case MsgResetView:
            Select(-1);
            SortByPriority();
            return 0;
        case platform::MsgContextMenu:
            if (lParam == platform::ContextMenuFromKeyboard) ShowKeyboardMenu();
            return 0;
        default:
            return platform::DefaultWindowProc(Handle, message, wParam, lParam);
    }
}

void ReminderListView::Paint() {
    const platform::Rect client = platform::GetClientRect(Handle);
    if (Rows().empty()) {
        const platform::DeviceContext context = platform::BeginPaint(Handle);
        platform::FillSolidRect(context, client, EmptyFill);
        const platform::FontHandle previousFont = platform::SelectFont(context, Fonts.Normal);
        platform::SetBackgroundMode(context, platform::BackgroundMode::Transparent);
        platform::SetTextColor(context, EmptyTextColor);
        platform::Rect textRect = client;
        platform::DrawText(context, platform::Translate("List", EmptyText), textRect,
                           EmptyTextFlags);
        platform::SelectFont(context, previousFont);
        platform::EndPaint(Handle, context);
        return;
    }

    platform::PaintInfo paintInfo;
    const platform::DeviceContext context = platform::BeginPaint(Handle, &paintInfo);
    const RowSpan span = VisibleRows();
    const RowPainter painter(LoadedBitmaps, Fonts);
    for (int32_t k = 0; k < span.Count; ++k) {
        const int32_t row = span.First + k;
        const int32_t top = RowHeight * k - span.Offset;
        // The context is clipped to the area being painted: a row outside it would change no
        // pixel, so selecting a row costs two rows, not a window.
        if (top >= paintInfo.Area.Bottom || top + RowHeight <= paintInfo.Area.Top) continue;
        painter.Paint(context, 0, client.Right, top, *RowList[static_cast<size_t>(row)],
                      row == SelectedRow);
    }
    // Grey below the last row drawn, from its true bottom so that no line is left unpainted.
    const int32_t rowsBottom = RowHeight * span.Count - span.Offset;
    if (rowsBottom < client.Bottom) {
        platform::FillSolidRect(context, {0, rowsBottom, client.Right, client.Bottom}, EmptyFill);
    }
    platform::EndPaint(Handle, context);
}

void ReminderListView::ScrollBy(uint32_t request, int32_t thumb) {
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskAll;
    platform::GetScrollInfo(Handle, platform::ScrollBarVertical, info);
    // The message carries the thumb in 16 bits, too few for a long list: the bar's own track
    // position is exact.
    if (request == platform::ScrollThumbTrack || request == platform::ScrollThumbPosition) {
        if (info.Maximum > 0xFFFF) thumb = info.TrackPosition;
    }
    const ScrollState state{info.Maximum, static_cast<int32_t>(info.Page), info.Position};
    const std::optional<int32_t> target =
        ScrollRequestTarget(static_cast<int32_t>(request), thumb, state);
    if (!target) return;
    platform::ScrollWindow(Handle, 0, info.Position - *target);
    platform::ScrollInfo update;
    update.Mask = platform::ScrollMaskPosition;
    update.Position = *target;
    platform::SetScrollInfo(Handle, platform::ScrollBarVertical, update, true);
}

void ReminderListView::StylusDown(int32_t x, int32_t y) {
    const int32_t row = RowAtLine(y, ScrollPosition(), static_cast<int32_t>(Rows().size()));
    SelectRow(row);
    const WindowHandle window = Handle;
    if (platform::RecognizeGesture(window, x, y, GestureFlags) != platform::GestureContextMenu) {
        return;
    }
    // Recognition waits in a nested loop, during which the window may have gone with this list.
    if (ListControls().Lookup(window) != this) return;
    ShowTapAndHoldMenu(x, y);
}

void ReminderListView::ShowTapAndHoldMenu(int32_t x, int32_t y) {
    const platform::MenuHandle menu = platform::CreatePopupMenu();
    const uint32_t entryFlags = Selected ? platform::MenuEnabled : platform::MenuGrayed;
    platform::AppendMenuItem(menu, platform::MenuEnabled, CommandNewBirthday,
                             FEN_TR("Menu", "New Birthday"));
    platform::AppendMenuItem(menu, platform::MenuEnabled, CommandNewOccasion,
                             FEN_TR("Menu", "New Occasion"));
    platform::AppendMenuItem(menu, entryFlags, CommandEdit, FEN_TR("Menu", "Edit"));
    platform::AppendMenuItem(menu, entryFlags, CommandDelete, FEN_TR("Menu", "Delete"));
    platform::AppendMenuItem(menu, platform::MenuSeparator, 0, u"");
    platform::AppendMenuItem(menu, platform::MenuEnabled, CommandImportContacts,
                             FEN_TR("Menu", "Import from contacts"));
    const platform::Point screen = platform::ClientToScreen(Handle, {x, y});
    // The chosen item comes back later as a command message; nothing of this list is touched
    // after the menu's own loop.
    platform::TrackPopupMenu(menu, platform::TrackLeftAlign, screen.X, screen.Y, Handle);
    platform::DestroyMenu(menu);
}

void ReminderListView::ShowKeyboardMenu() {
    const int32_t clientHeight = ClientHeight(Handle);
    int32_t y = 0;
    if (SelectedIndex() >= 0) {
        const int32_t bottom = RowHeight * (SelectedIndex() + 1) - ScrollPosition();
        y = std::clamp(bottom, 0, std::max(clientHeight, 0));
    }
    ShowTapAndHoldMenu(KeyboardMenuIndent, y);
}

void ReminderListView::KeyDown(uint32_t key) {
    const KeyAction action = KeyPressAction(static_cast<int32_t>(key), SelectedIndex(),
                                            static_cast<int32_t>(Rows().size()));
    if (action.What == KeyAction::Kind::Edit) {
        SendEditEntry(platform::GetParent(Handle), Selected);
        return;
    }
    if (action.What == KeyAction::Kind::Select) SelectRow(action.Index);
}

void ReminderListView::Command(uint32_t id) {
    switch (id) {
        case CommandNewBirthday:
            SendNewBirthday(platform::GetParent(Handle));
            return;
        case CommandNewOccasion:
            SendNewOccasion(platform::GetParent(Handle));
            return;
        case CommandEdit:
            SendEditEntry(platform::GetParent(Handle), Selected);
            return;
        case CommandDelete:
            SendDeleteEntry(platform::GetParent(Handle), Selected);
            return;
        case CommandImportContacts:
            SendImportContacts(platform::GetParent(Handle));
            return;
        default:
            return;
    }
}

void ReminderListView::SelectRow(int32_t index) {
    assert(index >= -1 && index < static_cast<int32_t>(RowList.size()) && "row index out of range");
    const int32_t position = ScrollPosition();
    if (SelectedRow != -1) InvalidateRow(SelectedRow, position);
    SelectionDetached = false;
    if (index == -1) {
        SelectedRow = -1;
        Selected = nullptr;
        SendSelectionChanged(platform::GetParent(Handle), nullptr);
        platform::NotifyListSelection(Handle);
        return;
    }

    const int32_t distance = ScrollDistanceToShow(index, position, ClientHeight(Handle));
    int32_t newPosition = position;
    if (distance != 0) {
        // The old row's pending repaint moves with the pixels, so no stale highlight remains.
        platform::ScrollWindow(Handle, 0, -distance);
        platform::ScrollInfo info;
        info.Mask = platform::ScrollMaskPosition;
        info.Position = position + distance;
        newPosition = platform::SetScrollInfo(Handle, platform::ScrollBarVertical, info, true);
        // A bar that kept the position within a range not yet updated no longer matches the
        // moved pixels.
        if (newPosition != position + distance) {
            platform::InvalidateRect(Handle, std::nullopt, true);
        }
    }
    SelectedRow = index;
    Selected = RowList[index];
    InvalidateRow(index, newPosition);
    SendSelectionChanged(platform::GetParent(Handle), Selected);
    platform::NotifyListSelection(Handle);
}

void ReminderListView::SortRows() const {
    // Soonest first, then by name; by name alone in name mode. Equal rows may change places.
    const EntryOrder order =
        Mode == ListSortMode::ByPriority ? EntryOrder::ByPriority : EntryOrder::ByName;
    SortEntries(RowList, order);
}

void ReminderListView::EnsureSorted() const {
    if (!OrderStale) return;
    SortRows();
    OrderStale = false;
    if (!Selected) return;
    SelectedRow = IndexOf(Selected);
    assert(SelectedRow >= 0 && "the selected entry is among the rows");
}

void ReminderListView::EndRefill() {
    RefillSelection = nullptr;
    if (!SelectionDetached) return;
    // Emptied and never refilled with the selected entry: drop the selection, so that no index
    // points past the rows.
    SelectRow(-1);
}

int32_t ReminderListView::IndexOf(const ReminderEntry* entry) const {
    if (!entry) return -1;
    const auto found = std::find(RowList.begin(), RowList.end(), entry);
    if (found == RowList.end()) return -1;
    return static_cast<int32_t>(found - RowList.begin());
}

int32_t ReminderListView::ScrollPosition() const {
    return ScrollPositionOf(Handle);
}

void ReminderListView::InvalidateRow(int32_t index, int32_t position) {
    const platform::Rect client = platform::GetClientRect(Handle);
    const int32_t top = RowHeight * index - position;
    platform::InvalidateRect(Handle, platform::Rect{0, top, client.Right, top + RowHeight}, true);
}

}  // namespace fen
