#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleInterface>

namespace fen::platform::internal {

class ListAccessible;

// One row of an owner-drawn list: it has no widget of its own, so it asks its list for its
// text, place and state.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(ListAccessible* list, int32_t row) : List(list), Row(row) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text /*which*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    ListAccessible* List;
    int32_t Row;
};

}  // namespace fen::platform::internal
