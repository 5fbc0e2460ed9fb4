#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleWidget>

class QAbstractButton;

namespace fen::platform::internal {

// A bar button that opens its popup when pressed. The popup is the program's menu, tracked when
// the button is clicked, so Qt's own button does not know that a menu belongs to it.
class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAbstractButton* Button() const;
};

}  // namespace fen::platform::internal
