/*
 * Implements CheckItemAccessible, which reads every answer from the action and its menu at the
 * moment it is asked. Both are held through QPointer, so once either is destroyed isValid turns
 * false and rect and state return empty values; text needs only the action.
 */
#include "platform/window/check_item_accessible.h"

#include <QAction>
#include <QMenu>

namespace fen::platform::internal {

CheckItemAccessible::CheckItemAccessible(QAction* action, QMenu* menu)
    : Action(action), Menu(menu) {}

bool CheckItemAccessible::isValid() const {
    return Action && Menu;
}

QObject* CheckItemAccessible::object() const {
    return Action;
}

QWindow* CheckItemAccessible::window() const {
    return Menu ? Menu->windowHandle() : nullptr;
}

QAccessibleInterface* CheckItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Menu);
}

QString CheckItemAccessible::text(QAccessible::Text which) const {
    if (which != QAccessible::Name || !Action) return {};
    return Action->text();
}

QRect CheckItemAccessible::rect() const {
    if (!isValid()) return {};
    // The action's place is in menu coordinates: only its top-left corner is mapped to the screen,
    // while its size stays as is.
    const QRect place = Menu->actionGeometry(Action);
    return {Menu->mapToGlobal(place.topLeft()), place.size()};
}

QAccessible::State CheckItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) return state;
    state.checkable = true;
    state.checked = Action->isChecked();
    state.focusable = true;
    state.focused = Menu->activeAction() == Action;
    state.disabled = !Action->isEnabled();
    if (!Menu->isVisible()) state.invisible = true;
    return state;
}

}  // namespace fen::platform::internal
