#pragma once

// The Qt side of accessibility, for the platform's own .cpp files only (like window_internal.h):
// the rest of the program sees accessibility.h.

#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/window/accessibility.h"

class QAction;
class QPainter;
class QWidget;

namespace fen::platform::internal {

// Installs the interfaces of our own widgets (owner-drawn lists, the bar's menu buttons, the
// top-level windows); once, after the application exists.
void InstallAccessibility();

// What ExposeAsList registered for the widget's window; nullptr when it is not a list.
struct ExposedList {
    AccessibleListSource Source;
    QString Name;
    QString EmptyHint;
};
const ExposedList* ExposedListOf(WindowHandle window);

// The list's window got the keyboard focus: its selected row is told again.
void AnnounceFocus(WindowHandle window);

// A dialog's labels stand to the left of their fields: each names the nearest edit field or
// drop-down list to its right on its line (its buddy), for assistive technology.
void LabelFieldsOnTheirLines(QWidget& dialog);

// Marks a bar button as one that opens a menu, for assistive technology.
void MarkOpensMenu(QWidget& button);

// Marks a menu item that the program checks and clears, for assistive technology.
void MarkCheckable(QAction& action);

// A control that opens a popup offers ShowMenu and Press before its other actions; either opens
// the popup once the screen reader's call has returned, since the popup runs its own loop.
QStringList WithOpeningActions(const QStringList& others);
bool IsOpeningAction(const QString& actionName);

// The frame that shows which window has the keyboard focus, drawn over its client pixels.
void DrawFocusFrame(QPainter& painter, const QRect& client);

}  // namespace fen::platform::internal
