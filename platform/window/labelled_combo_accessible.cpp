/*
 * Makes a combo box read as Qt reads a drop-down list, with its label attached by relation. The
 * name and value give the current item, and the popup view is the single child. The expanded state
 * follows the view's visibility, and the opening action shows the popup.
 */
#include "platform/window/labelled_combo_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "platform/window/accessibility_internal.h"

namespace fen::platform::internal {

LabelledComboAccessible::LabelledComboAccessible(QComboBox* combo, QLabel* label)
    : QAccessibleWidget(combo, QAccessible::ComboBox), Label(label) {}

QString LabelledComboAccessible::text(QAccessible::Text which) const {
    // Name and Value both give the current item text, so the label reaches readers only through
    // relations().
    if (which == QAccessible::Name || which == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(which);
}

int LabelledComboAccessible::childCount() const {
    return 1;
}

QAccessibleInterface* LabelledComboAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
}

int LabelledComboAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && child->object() == Combo()->view() ? 0 : -1;
}

QAccessible::State LabelledComboAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelledComboAccessible::relations(
    QAccessible::Relation match) const {
    auto found = QAccessibleWidget::relations(match);
    // Label is a QPointer, so once the label is deleted it reads as null and nothing is appended.
    if ((match & QAccessible::Label) && Label)
        found.append({QAccessible::queryAccessibleInterface(Label), QAccessible::Label});
    return found;
}

QStringList LabelledComboAccessible::actionNames() const {
    return WithOpeningActions(QAccessibleWidget::actionNames());
}

void LabelledComboAccessible::doAction(const QString& actionName) {
    if (!IsOpeningAction(actionName)) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // The call is queued, so the popup opens on a later pass of the event loop, after doAction has
    // returned.
    QMetaObject::invokeMethod(Combo(), &QComboBox::showPopup, Qt::QueuedConnection);
}

QComboBox* LabelledComboAccessible::Combo() const {
    // The constructor passes a QComboBox as the widget, so this cast holds.
    return static_cast<QComboBox*>(widget());
}

}  // namespace fen::platform::internal
