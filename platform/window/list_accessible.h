#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleWidget>
#include <map>

#include "platform/window/accessibility_internal.h"

namespace fen::platform::internal {

// A window that paints its rows itself, as a screen reader sees it: a list with one child per
// row, asked afresh from the program's source at every question.
class ListAccessible : public QAccessibleWidget {
public:
    ListAccessible(QWidget* widget, WindowHandle window, const ExposedList& list);
    ~ListAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text which) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Tells listeners what changed since the last call: rows that came or went, rows whose
    // text changed, and the selected row when it is another or reads otherwise. With
    // `repeatSelection` the selected row is told again (the list has just got the focus).
    void Announce(bool rowsChanged, bool repeatSelection);

    int32_t RowCount() const;
    QString RowName(int32_t row) const;
    // -1 for none, also while the list's selection lies past its rows.
    int32_t SelectedRow() const;
    // In screen pixels.
    QRect RowRect(int32_t row) const;
    bool HasFocus() const;
    bool RowShowing(int32_t row) const;

private:
    struct KnownRow {
        QAccessible::Id Id = 0;
        QString Name;  // as last told
    };
    void Emit(QAccessibleInterface* target, QAccessible::Event event) const;

    WindowHandle Window;
    ExposedList List;
    // Rows a listener has asked for, by index; made on demand so that long lists cost nothing.
    mutable std::map<int32_t, KnownRow> Rows;
    int32_t LastCount = -1;
    int32_t LastSelected = -1;
    QString LastSelectedName;
};

}  // namespace fen::platform::internal
