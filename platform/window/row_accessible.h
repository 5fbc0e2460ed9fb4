#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include "platform/window/leaf_accessible.h"

namespace fen::platform::internal {

class ListAccessible;

// One row of an owner-drawn list: it has no widget of its own, so it asks its list for its
// text, place and state.
class RowAccessible : public LeafAccessible {
public:
    RowAccessible(ListAccessible* list, int32_t row) : List(list), Row(row) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text which) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    ListAccessible* List;
    int32_t Row;
};

}  // namespace fen::platform::internal
