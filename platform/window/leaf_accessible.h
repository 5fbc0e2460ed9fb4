#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleInterface>

namespace fen::platform::internal {

// An object without children whose text the program alone sets: a list's row, a menu item.
class LeafAccessible : public QAccessibleInterface {
public:
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*which*/, const QString& /*text*/) override {}
};

}  // namespace fen::platform::internal
