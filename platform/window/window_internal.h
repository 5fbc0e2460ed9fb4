#pragma once

// The Qt side of the window layer, shared by the platform's own .cpp files only. Nothing
// outside platform/ includes this header: the rest of the program never sees a Qt type.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/handles.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"
#include "platform/window/window_record.h"

class QMenu;
class QWheelEvent;
class QWheelEvent;

namespace fen::platform::internal {

// Starts Qt when nobody has: every entry point of the layer calls this first.
void EnsureApplication();

// The registry (window_registry.cpp).
WindowRecord* Find(WindowHandle window);
WindowRecord& AddRecord(WindowKind kind);
WindowHandle HandleOfWidget(const QWidget* widget);
const WindowClass* FindWindowClass(std::u16string_view name);
// Takes a destroyed window's record out of the registry; it is freed once no procedure runs.
void Bury(WindowHandle window);

// The queue (message_queue.cpp): whether a nested modal loop runs, the object posted messages
// go to (null before Qt is set up), and stopping a window's timers.
bool InModalLoop();
QObject* MessageQueue();
void StopTimers(WindowRecord& record);

// Calls the window's procedure through the message spy.
intptr_t Deliver(WindowRecord& record, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Input from Qt widgets becomes queued messages, handled by the message loop in the order it
// came, never inside the handler of another message.
void PostInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               std::u16string text = {});

// The client rectangle in widget pixels (excludes a visible scroll bar).
QRect ClientRectOf(const WindowRecord& record);
// The size of a window's pixels in logical pixels, whatever the screen's ratio.
QSize LogicalSize(const QImage& image);
// Resizes the surface to the client size, keeping the old pixels, and invalidates what is new.
void SyncSurface(WindowRecord& record);
// After a change of the widget's size or of the scroll bar: resizes the surface and, when the
// client size changed and the window is past its creation, sends MsgSize.
void ResyncClient(WindowRecord& record, bool created);
// Paints what is pending into the surface (MsgPaint) and shows it.
void PaintPending(WindowRecord& record);
// Shows the surface on the widget (inside paintEvent).
void ShowSurface(WindowRecord& record, QWidget& widget, const QRegion& area);
void Invalidate(WindowRecord& record, const QRegion& area, bool erase);

// Lays out the scroll bar after a change of its state.
void UpdateScrollBar(WindowRecord& record, bool redraw);
void ConnectScrollBar(WindowRecord& record);
// The wheel or touchpad over a window with a shown scroll bar (or over the bar): scroll
// requests to the window. False when there is nothing to scroll.
bool WheelScroll(WindowRecord& record, const QWheelEvent& event);
// The wheel or touchpad over a window with a shown scroll bar (or over the bar): scroll
// requests to the window. False when there is nothing to scroll.
bool WheelScroll(WindowRecord& record, const QWheelEvent& event);

// Nested loops of modal dialogs, message boxes and menus: accelerators do not apply inside.
struct ModalScope {
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// The caption OK of a dialog (its close button, Enter): MsgCommand with id 1.
void SendCaptionOk(WindowHandle dialog);

// The live children of a window, in the order they were made.
std::vector<WindowHandle> ChildrenOf(WindowHandle parent);

// Notifies the dialog that holds the control (MsgCommand: id | code << 16, control).
void NotifyParent(WindowHandle control, uint32_t code);

// Tap-and-hold tracking, fed by the widgets' mouse events.
void GesturePress(WindowHandle window, QPoint position, bool rightButton);
void GestureMove(QPoint position);
void GestureRelease();

// The painting state of a window's device context while MsgPaint runs.
DeviceContext BeginWindowContext(WindowRecord& record, const QRegion& clip);
void EndWindowContext(DeviceContext context);

// Bitmaps of resources.h and graphics.h.
QImage* BitmapImage(BitmapHandle bitmap);
BitmapHandle AddBitmap(QImage image);
// A bitmap comes in the variant drawn for `screen` device pixels to the pixel, when there is one.
QImage LoadResourceImage(int32_t id, bool icon, double screen = 1.0);

// Fonts as Qt fonts (DejaVu Sans at the requested cell or em size).
QFont QtFont(FontHandle font);
QFont QtPointFont(std::u16string_view face, int32_t points, int32_t weight);

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// The widget that shows a window: its surface, its scroll bar, its input.
class WindowWidget : public QWidget {
public:
    WindowWidget(WindowHandle handle, QWidget* parent);
    WindowHandle Handle;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The desktop window of a top-level window: holds the window's widget and its menu bar.
class HostWidget : public QWidget {
public:
    explicit HostWidget(WindowHandle handle);
    WindowHandle Handle;
    QPointer<QWidget> Bar;
    void LayOut();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// Fills a Qt menu from one of ours (again on every opening, so grey and check marks are
// current); `chosen` gets the command of a triggered item.
void FillQMenu(QMenu& target, MenuHandle menu, const std::function<void(uint16_t)>& chosen);

// Pumps input and send helpers shared by dialogs and key handling.
uintptr_t KeyCodeOf(const QKeyEvent& event);

}  // namespace fen::platform::internal
