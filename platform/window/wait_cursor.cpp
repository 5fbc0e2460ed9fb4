/*
 * Sets Qt's application override cursor to the wait shape for a guard's life; Qt stacks override
 * cursors, so nested guards restore in turn.
 */
#include "platform/window/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace fen::platform {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

bool IsWaitCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace fen::platform
