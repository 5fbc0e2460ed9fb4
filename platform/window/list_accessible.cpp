/*
 * Exposes a list that the program draws itself to Qt accessibility. Row interfaces are made on
 * demand for each index, registered with QAccessible, and cached in Rows with the name last
 * reported. Every row fact comes from List.Source, queried with the window handle, and each query
 * gives an empty answer once the window record is gone. The program calls Announce after a change;
 * it compares the current state with LastCount, LastSelected and LastSelectedName and emits the
 * matching events.
 */
#include "platform/window/list_accessible.h"

#include "platform/window/row_accessible.h"
#include "platform/window/window_internal.h"

namespace fen::platform::internal {

ListAccessible::ListAccessible(QWidget* widget, WindowHandle window, const ExposedList& list)
    : QAccessibleWidget(widget, QAccessible::List, list.Name), Window(window), List(list) {}

ListAccessible::~ListAccessible() {
    // Unregisters every cached row, so QAccessible drops those interfaces along with the list.
    for (const auto& [row, known] : Rows)
        QAccessible::deleteAccessibleInterface(known.Id);
}

QAccessible::Role ListAccessible::role() const {
    return QAccessible::List;
}

QString ListAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Name) return List.Name;
    if (which == QAccessible::Description) return RowCount() == 0 ? List.EmptyHint : QString();
    return QAccessibleWidget::text(which);
}

int ListAccessible::childCount() const {
    return RowCount();
}

QAccessibleInterface* ListAccessible::child(int index) const {
    if (index < 0 || index >= RowCount()) return nullptr;
    auto known = Rows.find(index);
    if (known == Rows.end()) {
        auto* row = new RowAccessible(const_cast<ListAccessible*>(this), index);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(row);
        // The name stored at creation is the baseline Announce uses to detect NameChanged.
        known = Rows.emplace(index, KnownRow{id, RowName(index)}).first;
    }
    return QAccessible::accessibleInterface(known->second.Id);
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const RowAccessible*>(child);
    // Returns -1 for interfaces that are not rows, for rows of another list, and for rows past the
    // current count.
    if (!row || row->List != this || row->Row >= RowCount()) return -1;
    return row->Row;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const {
    const int32_t count = RowCount();
    for (int32_t row = 0; row < count; ++row) {
        // x and y are screen coordinates, matching RowRect's global mapping. The first showing row
        // that contains the point wins.
        if (RowShowing(row) && RowRect(row).contains(x, y)) return child(row);
    }
    return nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const {
    const int32_t selected = SelectedRow();
    if (!HasFocus() || selected < 0) return nullptr;
    return child(selected);
}

void ListAccessible::Announce(bool rowsChanged, bool repeatSelection) {
    const int32_t count = RowCount();
    if (rowsChanged) {
        // Rows past the end go; those still there tell a new text (a re-sort moves entries
        // under the same row objects).
        for (auto it = Rows.begin(); it != Rows.end();) {
            // With LastCount 5 and count 3, cached rows 3 and 4 are announced as destroyed and
            // unregistered. Rows 0 to 2 are only compared by name.
            if (it->first < count) {
                const QString name = RowName(it->first);
                if (name != it->second.Name) {
                    it->second.Name = name;
                    Emit(QAccessible::accessibleInterface(it->second.Id), QAccessible::NameChanged);
                }
                ++it;
                continue;
            }
            Emit(QAccessible::accessibleInterface(it->second.Id), QAccessible::ObjectDestroyed);
            QAccessible::deleteAccessibleInterface(it->second.Id);
            it = Rows.erase(it);
        }
        // Only growth creates rows: going from 3 to 5 rows announces rows 3 and 4, while a shrink
        // gives an empty range. The max keeps the loop from starting below row 0.
        for (int32_t row = std::max(LastCount, 0); row < count; ++row)
            Emit(child(row), QAccessible::ObjectCreated);
        // The empty hint is the description only while the list is empty, so the description
        // changes only when the list crosses between empty and non-empty.
        if ((count == 0) != (LastCount == 0)) Emit(this, QAccessible::DescriptionChanged);
        LastCount = count;
    }

    const int32_t selected = SelectedRow();
    const QString selectedName = selected >= 0 ? RowName(selected) : QString();
    // The same row with the same text is no news, however often it was selected again; a row
    // that a re-sort brought under the selection is.
    if (!repeatSelection && selected == LastSelected && selectedName == LastSelectedName) return;
    // The old row gets SelectionRemove only if it still lies below the current count.
    if (LastSelected >= 0 && LastSelected != selected && LastSelected < count)
        Emit(child(LastSelected), QAccessible::SelectionRemove);
    LastSelected = selected;
    LastSelectedName = selectedName;
    if (selected < 0) {
        // With nothing selected, focus is reported on the list itself.
        if (HasFocus() && !repeatSelection) Emit(this, QAccessible::Focus);
        return;
    }
    QAccessibleInterface* row = child(selected);
    Emit(row, QAccessible::SelectionAdd);
    if (HasFocus()) Emit(row, QAccessible::Focus);
}

int32_t ListAccessible::RowCount() const {
    if (!Find(Window)) return 0;
    return std::max(List.Source.RowCount(Window), 0);
}

QString ListAccessible::RowName(int32_t row) const {
    if (!Find(Window)) return {};
    return ToQString(List.Source.RowName(Window, row));
}

int32_t ListAccessible::SelectedRow() const {
    if (!Find(Window)) return -1;
    const int32_t selected = List.Source.SelectedRow(Window);
    // An index at or past the count becomes -1. Negative indexes pass through unchanged, and
    // callers test for < 0.
    return selected < RowCount() ? selected : -1;
}

QRect ListAccessible::RowRect(int32_t row) const {
    if (!Find(Window)) return {};
    const Rect client = List.Source.RowRect(Window, row);
    const QPoint origin = widget()->mapToGlobal(QPoint(client.Left, client.Top));
    // Only the top-left corner is mapped to the screen; width and height carry over unchanged.
    return {origin.x(), origin.y(), client.Width(), client.Height()};
}

bool ListAccessible::HasFocus() const {
    return widget()->hasFocus();
}

bool ListAccessible::RowShowing(int32_t row) const {
    WindowRecord* record = Find(Window);
    if (!record || !widget()->isVisible()) return false;
    const Rect client = List.Source.RowRect(Window, row);
    // The check is made in client coordinates against the window's client rectangle, so a row
    // lying wholly outside the client area is not showing.
    return QRect(client.Left, client.Top, client.Width(), client.Height())
        .intersects(ClientRectOf(*record));
}

void ListAccessible::Emit(QAccessibleInterface* target, QAccessible::Event event) const {
    // A null target, such as child() returns for an index out of range, is ignored.
    if (!target) return;
    QAccessibleEvent update(target, event);
    QAccessible::updateAccessibility(&update);
}

}  // namespace fen::platform::internal
