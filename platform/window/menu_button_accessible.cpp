/*
 * Presents a bar button to assistive technology as a button that opens a menu. Its name is the
 * button's text without mnemonic marks, and its state reports a popup and whether the button is
 * down. The opening actions are added to the inherited ones; doing one clicks the button later
 * from the event queue, and everything else goes to QAccessibleWidget.
 */
#include "platform/window/menu_button_accessible.h"

#include <QAbstractButton>

#include "platform/window/accessibility_internal.h"

namespace fen::platform::internal {

namespace {

// "&" marks the mnemonic letter and "&&" is one "&": neither is read out.
QString WithoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // When an "&" is followed by a character, that following character is kept instead of the
        // "&". So "&File" gives "File" and "&&Save" gives "&Save". A lone "&" at the end is kept
        // as it is.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

}  // namespace

MenuButtonAccessible::MenuButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

QString MenuButtonAccessible::text(QAccessible::Text which) const {
    if (which == QAccessible::Name) return WithoutMnemonic(Button()->text());
    return QAccessibleWidget::text(which);
}

QAccessible::State MenuButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.pressed = Button()->isDown();
    return state;
}

QStringList MenuButtonAccessible::actionNames() const {
    return WithOpeningActions(QAccessibleWidget::actionNames());
}

void MenuButtonAccessible::doAction(const QString& actionName) {
    if (!IsOpeningAction(actionName)) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // The click is queued so that doAction returns before the button reacts. The click tracks the
    // popup in a loop of its own.
    QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
}

QAbstractButton* MenuButtonAccessible::Button() const {
    // The cast holds because the only constructor takes a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

}  // namespace fen::platform::internal
