#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QPointer>

class QAction;
class QMenu;

#include "platform/window/leaf_accessible.h"

namespace fen::platform::internal {

// A menu item that the program checks and clears ("By Priority", "By Name"). Qt reads an item
// as checkable only while it is checked, so a clear one would not say that it could be.
class CheckItemAccessible : public LeafAccessible {
public:
    CheckItemAccessible(QAction* action, QMenu* menu);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text which) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override;

private:
    QPointer<QAction> Action;
    QPointer<QMenu> Menu;
};

}  // namespace fen::platform::internal
