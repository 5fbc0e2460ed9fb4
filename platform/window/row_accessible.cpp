/*
 * Answers a screen reader's questions about one row by passing its row index to the ListAccessible
 * it was made with. It holds only that pair, and it is valid only while the list is.
 */
#include "platform/window/row_accessible.h"

#include "platform/window/list_accessible.h"

namespace fen::platform::internal {

bool RowAccessible::isValid() const {
    return List && List->isValid();
}

QWindow* RowAccessible::window() const {
    return List->window();
}

QAccessibleInterface* RowAccessible::parent() const {
    return List;
}

QString RowAccessible::text(QAccessible::Text which) const {
    // Only the name is given, and nothing for a row index the list no longer has.
    if (which != QAccessible::Name || Row >= List->RowCount()) return {};
    return List->RowName(Row);
}

QRect RowAccessible::rect() const {
    return List->RowRect(Row);
}

QAccessible::State RowAccessible::state() const {
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    // A row is focused only when it is the selected row and the list itself has focus.
    const bool selected = Row == List->SelectedRow();
    state.selected = selected;
    state.focused = selected && List->HasFocus();
    if (!List->RowShowing(Row)) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

}  // namespace fen::platform::internal
