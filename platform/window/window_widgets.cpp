#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/window/accessibility_internal.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

// The Qt widgets that show a window and its desktop window, and the input they turn into
// queued messages.
namespace fen::platform::internal {

namespace {

// The size of a top-level window when the caller leaves it to us: the portrait the program's
// layouts are drawn for.
constexpr int DefaultHostWidth = 320;
constexpr int DefaultHostHeight = 480;

}  // namespace

uintptr_t KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uintptr_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uintptr_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyF1 + static_cast<uintptr_t>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyReturn;
        case Qt::Key_Backspace:
            return KeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return KeyTab;
        case Qt::Key_Escape:
            return KeyEscape;
        case Qt::Key_Space:
            return KeySpace;
        case Qt::Key_PageUp:
            return KeyPageUp;
        case Qt::Key_PageDown:
            return KeyPageDown;
        case Qt::Key_End:
            return KeyEnd;
        case Qt::Key_Home:
            return KeyHome;
        case Qt::Key_Left:
            return KeyLeft;
        case Qt::Key_Up:
            return KeyUp;
        case Qt::Key_Right:
            return KeyRight;
        case Qt::Key_Down:
            return KeyDown;
        case Qt::Key_Delete:
            return KeyDelete;
        case Qt::Key_Shift:
            return KeyShift;
        case Qt::Key_Control:
            return KeyControl;
        case Qt::Key_Alt:
            return KeyMenu;
        default:
            return 0;
    }
}

WindowWidget::WindowWidget(WindowHandle handle, QWidget* parent) : QWidget(parent), Handle(handle) {
    setProperty("fenHandle", QVariant::fromValue<qulonglong>(static_cast<uintptr_t>(handle)));
    // Every pixel comes from the window's own surface: Qt must not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    WindowRecord* record = Find(Handle);
    if (!record) return;
    ShowSurface(*record, *this, event->region());
    // The frame lies over the window's own pixels, which stay as its procedure painted them.
    if ((record = Find(Handle)) && (record->Style & StyleTabStop) && hasFocus()) {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        DrawFocusFrame(painter, ClientRectOf(*record));
    }
}

void WindowWidget::resizeEvent(QResizeEvent* /*event*/) {
    if (WindowRecord* record = Find(Handle); record && ScrollBarOf(*record))
        UpdateScrollBar(*record, true);
    if (WindowRecord* record = Find(Handle)) ResyncClient(*record, true);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // The desktop's keys for the context menu ask for it as a right press would, but with no
    // point: the window puts the menu at what is selected.
    const bool shiftOnly = event->modifiers() == Qt::ShiftModifier;
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && shiftOnly)) {
        PostInput(Handle, MsgContextMenu, static_cast<uintptr_t>(Handle), ContextMenuFromKeyboard);
        return;
    }
    const uintptr_t key = KeyCodeOf(*event);
    const QString text = event->text();
    if (key == 0 && text.isEmpty()) return;
    PostInput(Handle, MsgKeyDown, key, 1, FromQString(text));
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    const uintptr_t key = KeyCodeOf(*event);
    if (key != 0) PostInput(Handle, MsgKeyUp, key, 1);
}

namespace {

intptr_t PointParam(const QPoint& point) {
    return static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(std::max(point.x(), 0)),
                                           static_cast<uint32_t>(std::max(point.y(), 0))));
}

}  // namespace

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const bool right = event->button() == Qt::RightButton;
        GesturePress(Handle, event->globalPosition().toPoint(), right);
        // A right press is the desktop's way to ask for the context menu: it arrives as a
        // left press that the tap-and-hold recognition answers at once.
        PostInput(Handle, MsgLButtonDown, right ? MouseRightButton : MouseLeftButton,
                  PointParam(point));
    }
    QWidget::mousePressEvent(event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    GestureMove(event->globalPosition().toPoint());
    if (event->buttons() != Qt::NoButton) {
        PostInput(Handle, MsgMouseMove, MouseLeftButton, PointParam(event->position().toPoint()));
    }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    GestureRelease();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        PostInput(Handle, MsgLButtonUp, 0, PointParam(event->position().toPoint()));
    }
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The program knows no double tap: the second press is a press like the first.
    mousePressEvent(event);
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
    WindowRecord* record = Find(Handle);
    if (!record || !WheelScroll(*record, *event)) event->ignore();
}

void WindowWidget::focusInEvent(QFocusEvent* /*event*/) {
    update();  // the focus frame
    AnnounceFocus(Handle);
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgSetFocus, 0, 0);
}

void WindowWidget::focusOutEvent(QFocusEvent* /*event*/) {
    update();
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgKillFocus, 0, 0);
}

HostWidget::HostWidget(WindowHandle handle) : QWidget(nullptr), Handle(handle) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(DefaultHostWidth, DefaultHostHeight);
}

void HostWidget::LayOut() {
    WindowRecord* record = Find(Handle);
    if (!record || !record->Widget) return;
    int barHeight = 0;
    if (Bar) {
        barHeight = Bar->sizeHint().height();
        Bar->setGeometry(0, height() - barHeight, width(), barHeight);
        Bar->raise();
    }
    record->Widget->setGeometry(0, 0, width(), height() - barHeight);
}

void HostWidget::closeEvent(QCloseEvent* event) {
    // The window decides: its procedure gets MsgClose, and the default destroys it.
    event->ignore();
    // While a dialog, message box or menu runs its own loop, the windows under it are disabled
    // owners: destroying one now would free objects whose handlers are
    // still on the stack below the nested loop.
    if (InModalLoop()) return;
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgClose, 0, 0);
}

void HostWidget::resizeEvent(QResizeEvent* /*event*/) {
    // Only a resize by the user or the window manager moves the window; the program's own
    // MoveWindow sets the window's geometry inside the host directly.
    if (isVisible()) LayOut();
}

void HostWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (Find(Handle)) PostInput(Handle, MsgActivate, isActiveWindow() ? 1 : 0, 0);
    }
    QWidget::changeEvent(event);
}

}  // namespace fen::platform::internal
