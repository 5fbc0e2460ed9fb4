/*
 * Carries out the platform layer's window calls on Qt widgets. Each window is a record found by
 * its handle: a top-level window is a HostWidget with a WindowWidget filling it, and a child is a
 * WindowWidget inside its parent's widget. Messages reach the record's procedure through Deliver,
 * and a procedure may destroy its own window. For that reason, calls look the record up again
 * after each step that can reach the procedure instead of keeping the pointer. DefaultWindowProc
 * gives the standard answers for closing, erasing, painting and the title text.
 */
#include "platform/window/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleFactory>
#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/window/graphics.h"
#include "platform/window/overrides.h"
#include "platform/window/resources.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// The offscreen plugin of the tests has no stacking order and warns about every raise.
bool CanRaise() {
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

// How many owners lie between a top-level widget and `top`: 1 for a box that `top` owns, 2 for
// a box owned by that box; 0 when `top` does not own it at all.
int OwnershipDepth(const QWidget* widget, const QWidget* top) {
    int depth = 0;
    for (const QWidget* owner = widget->parentWidget(); owner; owner = owner->parentWidget()) {
        // Jumps from a parent widget to its whole window, so the inner widgets of a box do not add
        // to the depth.
        owner = owner->window();
        ++depth;
        if (owner == top) return depth;
    }
    return 0;
}

QPoint ToQPoint(Point point) {
    return {point.X, point.Y};
}

}  // namespace

QString ToQString(std::u16string_view text) {
    // Copies by length, so the view need not end in a terminator.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

}  // namespace internal

using namespace internal;

InstanceHandle CurrentInstance() {
    // A fixed value, the same on every call.
    return static_cast<InstanceHandle>(1);
}

void InitialisePlatform(int& argc, char** argv) {
    // Makes the QApplication only once and never deletes it here; Qt keeps argc by reference,
    // which is why it is passed as one.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    EnsureApplication();
}

WindowHandle CreateWindow(std::u16string_view className, std::u16string_view title, uint32_t style,
                          int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent,
                          intptr_t createParam) {
    EnsureApplication();
    const WindowClass* cls = FindWindowClass(className);
    if (!cls) return WindowHandle::None;
    WindowRecord* parentRecord = Find(parent);
    if (parent != WindowHandle::None && !parentRecord) return WindowHandle::None;
    // A window with a parent but without StyleChild is still top-level: its Parent is recorded,
    // but it gets its own host.
    const bool topLevel = !parentRecord || (style & StyleChild) == 0;

    WindowRecord& record = AddRecord(WindowKind::Plain);
    const WindowHandle handle = record.Handle;
    record.ClassName = cls->Name;
    record.Title = std::u16string(title);
    record.Style = style;
    record.ClassStyle = cls->Style;
    record.Background = cls->Background;
    record.Proc = cls->Proc;
    record.Parent = parentRecord ? parent : WindowHandle::None;

    if (topLevel) {
        auto* host = new HostWidget(handle);
        host->setWindowTitle(ToQString(title));
        // The size is applied only when both values are given and positive; otherwise the host
        // keeps Qt's default size, which the WindowWidget then copies.
        if (width != DefaultPosition && height != DefaultPosition && width > 0 && height > 0) {
            host->resize(width, height);
        }
        // The position is used only when both coordinates are given.
        if (x != DefaultPosition && y != DefaultPosition) host->move(x, y);
        record.Host = host;
        record.Widget = new WindowWidget(handle, host);
        record.Widget->setGeometry(0, 0, host->width(), host->height());
    } else {
        record.Widget = new WindowWidget(handle, parentRecord->Widget);
        // A child's default position and size become 0, and a negative size is clamped to 0.
        record.Widget->setGeometry(x == DefaultPosition ? 0 : x, y == DefaultPosition ? 0 : y,
                                   std::max(width == DefaultPosition ? 0 : width, 0),
                                   std::max(height == DefaultPosition ? 0 : height, 0));
    }
    if (style & StyleVScroll) {
        QPointer<QScrollBar>& bar = PartOf<PlainRecord>(record)->Bar;
        bar = new QScrollBar(Qt::Vertical, record.Widget);
        bar->hide();
        ConnectScrollBar(record);
    }
    if (style & StyleDisabled) record.Widget->setEnabled(false);
    // A top-level window hands the keyboard to its first child that takes Tab, as the main
    // window hands its focus to the list: the two are one stop, not two.
    if (!topLevel && (style & StyleTabStop) && parentRecord->Host &&
        !parentRecord->Widget->focusProxy()) {
        parentRecord->Widget->setFocusProxy(record.Widget);
        // Made before the bar's buttons or after them, it is where the keyboard starts.
        if (!parentRecord->Host->isActiveWindow()) record.Widget->setFocus(Qt::OtherFocusReason);
    }
    SyncSurface(record);

    // A procedure that answers -1 to MsgCreate refuses the window, which is destroyed again so the
    // caller gets None.
    if (Deliver(record, MsgCreate, 0, createParam) == -1) {
        DestroyWindow(handle);
        return WindowHandle::None;
    }
    // Looked up again, because the procedure may have destroyed the window while handling
    // MsgCreate.
    WindowRecord* created = Find(handle);
    if (!created) return WindowHandle::None;
    const QSize size = LogicalSize(created->Pixels.Image);
    // The first MsgSize carries the surface's logical size, width then height, for example
    // MakeParam(320, 240) for a 320 by 240 window.
    Deliver(*created, MsgSize, 0,
            static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(size.width()),
                                            static_cast<uint32_t>(size.height()))));
    created = Find(handle);
    if (!created) return WindowHandle::None;
    // Shown last, after the procedure has seen both MsgCreate and MsgSize.
    if (style & StyleVisible) ShowWindow(handle, ShowShow);
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // MsgDestroy goes out while the record and its children still exist; if the procedure destroys
    // the window itself, this call just returns true.
    Deliver(*record, MsgDestroy, 0, 0);
    record = Find(window);
    if (!record) return true;
    record->Destroying = true;
    // Timers are stopped so that no timer message reaches a window on its way out.
    StopTimers(*record);

    // Children (and a top-level window's menu bar) go with their parent, after it.
    for (WindowHandle child : ChildrenOf(window))
        DestroyWindow(child);

    // A dialog's running modal loop is ended with 0, so the call waiting on that loop can return.
    if (DialogRecord* dialog = PartOf<DialogRecord>(*record); dialog && dialog->ModalLoop)
        dialog->ModalLoop->exit(0);
    if (record->Host) {
        record->Host->hide();
        // deleteLater frees the host, and the WindowWidget inside it, once control is back in the
        // event loop, so a widget still handling an event is not deleted under it.
        record->Host->deleteLater();
    } else if (record->Widget) {
        record->Widget->hide();
        record->Widget->deleteLater();
    }
    Bury(window);
    return true;
}

bool IsWindow(WindowHandle window) {
    return Find(window) != nullptr;
}

WindowHandle GetParent(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record ? record->Parent : WindowHandle::None;
}

int32_t GetControlId(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record ? record->ControlId : 0;
}

bool ShowWindow(WindowHandle window, int32_t showMode) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    QWidget* target = record->Host ? static_cast<QWidget*>(record->Host) : record->Widget.data();
    if (!target) return false;
    const bool wasVisible = target->isVisible();
    if (showMode == ShowHide) {
        target->hide();
        // Returns whether the window was visible before, for hiding and showing alike.
        return wasVisible;
    }
    if (record->Host) {
        record->Host->show();
        // Also raised, so a shown window comes to the front, except on the offscreen platform.
        if (CanRaise()) record->Host->raise();
    } else {
        target->show();
    }
    record = Find(window);
    // Looked up again before the client area is synchronised, since showing may have ended the
    // window.
    if (record) ResyncClient(*record, true);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // A top-level window counts as visible only when both its host and the widget filling it are
    // visible.
    if (record->Host) return record->Host->isVisible() && record->Widget->isVisible();
    return record->Widget && record->Widget->isVisible();
}

void UpdateWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return;
    // Pending paint is delivered first and then Qt is asked to repaint the widget; the record is
    // found again in between because painting runs the procedure.
    PaintPending(*record);
    if ((record = Find(window)) && record->Widget) record->Widget->update();
}

bool EnableWindow(WindowHandle window, bool enable) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return false;
    const bool wasDisabled = !record->Widget->isEnabled();
    record->Widget->setEnabled(enable);
    // Returns whether the window was disabled before the change.
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record && record->Widget && record->Widget->isEnabled();
}

WindowHandle GetFocus() {
    EnsureApplication();
    return HandleOfWidget(QApplication::focusWidget());
}

WindowHandle SetFocus(WindowHandle window) {
    const WindowHandle previous = GetFocus();
    WindowRecord* record = Find(window);
    // The previous focus is returned even when the window is unknown and nothing changes.
    if (!record || !record->Widget) return previous;
    record->Widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

bool SetForegroundWindow(WindowHandle window) {
    // A caller may set the lowest bit to bring owned pop-ups along; they always come, so the bit
    // is dropped.
    const auto plain = static_cast<WindowHandle>(static_cast<uintptr_t>(window) & ~uintptr_t{3});
    WindowRecord* record = Find(plain);
    if (!record) return false;
    QWidget* top = record->Widget ? record->Widget->window() : nullptr;
    if (!top) return false;
    // A modal box raised under its own window could no longer be seen or answered, and the
    // window it blocks would look hung; so every pop-up the window owns comes above it, owners
    // before the boxes they own.
    std::vector<std::pair<int, QWidget*>> owned;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == top || !widget->isVisible()) continue;
        const int depth = OwnershipDepth(widget, top);
        if (depth > 0) owned.emplace_back(depth, widget);
    }
    // A stable sort by depth: boxes that top owns directly are raised first and their own boxes
    // after them, while equal depths keep Qt's order.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (CanRaise()) {
        top->raise();
        for (const auto& [depth, widget] : owned)
            widget->raise();
    }
    QWidget* modal = QApplication::activeModalWidget();
    const bool modalOwned = std::any_of(owned.begin(), owned.end(),
                                        [modal](const auto& pair) { return pair.second == modal; });
    (modalOwned ? modal : top)->activateWindow();
    return true;
}

bool InModalLoop() {
    return internal::InModalLoop();
}

bool SetWindowText(WindowHandle window, std::u16string_view text) {
    // Copied so that MsgSetText gets a terminated string, because DefaultWindowProc reads lParam
    // up to its terminator.
    const std::u16string terminated(text);
    return SendMessage(window, MsgSetText, 0, reinterpret_cast<intptr_t>(terminated.c_str())) != 0;
}

std::u16string GetWindowText(WindowHandle window, int32_t maxUnits) {
    // maxUnits counts the terminator too, so a value of 1 or less leaves no room for any text.
    if (maxUnits <= 1 || !IsWindow(window)) return {};
    const intptr_t length = SendMessage(window, MsgGetTextLength, 0, 0);
    // A 9-unit title with maxUnits 5 gives a 5-unit buffer, with 4 units copied and 4 returned.
    const auto size = static_cast<size_t>(std::min<intptr_t>(length + 1, maxUnits));
    std::vector<char16_t> buffer(size, u'\0');
    const intptr_t copied =
        SendMessage(window, MsgGetText, size, reinterpret_cast<intptr_t>(buffer.data()));
    // The count is clamped to the buffer, so a procedure reporting more than it wrote, or a
    // negative count, cannot make the string reach past the buffer.
    return std::u16string(buffer.data(), static_cast<size_t>(std::clamp<intptr_t>(
                                             copied, 0, static_cast<intptr_t>(size) - 1)));
}

Rect GetClientRect(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return {};
    const QRect client = ClientRectOf(*record);
    // Client coordinates start at 0,0; only the width and height come from the record.
    return {0, 0, client.width(), client.height()};
}

int32_t GetClientHeight(WindowHandle window) {
    const WindowRecord* record = Find(window);
    if (!record || !record->Widget) return 0;
    return std::max(record->Widget->height(), 0);
}

Rect GetWindowRect(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return {};
    const QPoint origin = record->Widget->mapToGlobal(QPoint(0, 0));
    // These are screen coordinates, with right and bottom one past the last pixel: a 100-wide
    // window at x 50 gives Right 150.
    return {origin.x(), origin.y(), origin.x() + record->Widget->width(),
            origin.y() + record->Widget->height()};
}

Point ClientToScreen(WindowHandle window, Point point) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return point;
    const QPoint global = record->Widget->mapToGlobal(ToQPoint(point));
    return {global.x(), global.y()};
}

Point ScreenToClient(WindowHandle window, Point point) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return point;
    const QPoint local = record->Widget->mapFromGlobal(ToQPoint(point));
    return {local.x(), local.y()};
}

bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return false;
    QPoint position(x, y);
    // A top-level window's x and y are screen coordinates, turned here into host coordinates; a
    // child's are already relative to its parent.
    if (record->Host) position = record->Host->mapFromGlobal(position);
    // Negative sizes become 0.
    record->Widget->setGeometry(position.x(), position.y(), std::max(width, 0),
                                std::max(height, 0));
    // Each step may reach the procedure (MsgSize), which may destroy the window.
    if ((record = Find(window)) && ScrollBarOf(*record)) UpdateScrollBar(*record, true);
    if ((record = Find(window))) ResyncClient(*record, true);
    if (repaint && (record = Find(window))) Invalidate(*record, ClientRectOf(*record), true);
    return true;
}

WindowProc SetWindowProc(WindowHandle window, WindowProc proc) {
    WindowRecord* record = Find(window);
    // A null procedure is refused and the current one kept; nullptr is also the answer for an
    // unknown window.
    if (!record || !proc) return nullptr;
    const WindowProc previous = record->Proc;
    record->Proc = proc;
    return previous;
}

WindowProc GetWindowProc(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record ? record->Proc : nullptr;
}

intptr_t CallWindowProc(WindowProc proc, WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
    // With no procedure, the answer is 0.
    if (!proc) return 0;
    return proc(window, message, wParam, lParam);
}

intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    switch (message) {
        case MsgClose:
            DestroyWindow(window);
            return 0;
        case MsgEraseBackground: {
            // Without a class background nothing is erased and 0 says so; with one, the client
            // area is filled and 1 is returned.
            if (!record->Background) return 0;
            const QRect client = ClientRectOf(*record);
            FillSolidRect(static_cast<DeviceContext>(wParam),
                          Rect{0, 0, client.width(), client.height()}, *record->Background);
            return 1;
        }
        case MsgPaint: {
            const DeviceContext context = BeginPaint(window);
            EndPaint(window, context);
            return 0;
        }
        case MsgSetText: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            // A null lParam clears the title.
            record->Title = text ? std::u16string(text) : std::u16string();
            if (record->Host) record->Host->setWindowTitle(ToQString(record->Title));
            // A widget that is a window without a host shows the title in its own frame; a child
            // only stores it.
            if (!record->Host && record->Widget && record->Widget->isWindow()) {
                record->Widget->setWindowTitle(ToQString(record->Title));
            }
            return 1;
        }
        case MsgGetTextLength:
            return static_cast<intptr_t>(record->Title.size());
        case MsgGetText: {
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam is the buffer size counting the terminator: the title "Reminders" with wParam
            // 5 copies "Remi", terminates it and returns 4.
            const size_t count = std::min(record->Title.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(record->Title.data(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<intptr_t>(count);
        }
        default:
            // Every other message answers 0 and does nothing.
            return 0;
    }
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowRecord* record = Find(window);
    // An unknown window answers 0 without running any procedure.
    if (!record) return 0;
    return Deliver(*record, message, wParam, lParam);
}

}  // namespace fen::platform
