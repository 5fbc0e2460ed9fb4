#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

namespace fen::platform::internal {

// A menu item that the program checks and clears ("By Priority", "By Name"). Qt reads an item
// as checkable only while it is checked, so a clear one would not say that it could be.
class CheckItemAccessible : public QAccessibleInterface {
public:
    CheckItemAccessible(QAction* action, QMenu* menu);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text /*which*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override;

private:
    QPointer<QAction> Action;
    QPointer<QMenu> Menu;
};

}  // namespace fen::platform::internal
