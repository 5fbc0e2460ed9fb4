#pragma once

// Platform-internal (Qt types): see accessibility.h for the program's side.

#include <QAccessibleWidget>
#include <QPointer>

class QComboBox;
class QLabel;

namespace fen::platform::internal {

// A drop-down list that shares its label with the list before it on the line ("Date of
// Birth:" stands before the day and the month). A label has one buddy, so Qt relates it to the
// first list only; this one names its label itself and is otherwise read as Qt reads a
// drop-down list: named by its current item, with the opened list as its child.
class LabelledComboAccessible : public QAccessibleWidget {
public:
    LabelledComboAccessible(QComboBox* combo, QLabel* label);

    QString text(QAccessible::Text which) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* Combo() const;
    QPointer<QLabel> Label;
};

}  // namespace fen::platform::internal
