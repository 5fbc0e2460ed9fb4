/*
 * Provides a handle-based windowing API on Qt. Each window is a WindowRecord in a global map keyed
 * by a handle that counts up by 4, and it owns a QWidget, plus a HostWidget frame when it is
 * top-level. Qt input becomes custom QEvents posted to one Dispatcher, which hands them in order
 * to the record's procedure through Deliver, as SendMessage does directly. Each window paints into
 * its own QImage: invalidated regions gather in Pending, and MsgPaint is delivered before the
 * image is shown. Destroyed records wait in a graveyard until no procedure runs, and
 * EnsureApplication must have made the application before any widget.
 */
#include "platform/window.h"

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

#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/test_seams.h"
#include "platform/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// Handles step by 4 so that the low bits stay free: the foreground request sets the lowest one.
constexpr uintptr_t FirstHandle = 0x100;
// With FirstHandle 0x100 the handles run 0x100, 0x104, 0x108 and on, so SetForegroundWindow can
// mask off the two low bits and find the record.
constexpr uintptr_t HandleStep = 4;

// The size of a top-level window when the caller leaves it to us: a handheld-like portrait.
constexpr int DefaultHostWidth = 320;
// Used when CreateWindow is given no usable size; each HostWidget starts at this size.
constexpr int DefaultHostHeight = 480;

// Timers faster than this would starve the queue.
constexpr uint32_t ShortestTimerMilliseconds = 10;

// Registered once at static initialisation, so this type id differs from Qt's own and from any
// other registered type.
const QEvent::Type PostedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message waiting in Qt's event queue; Qt deletes it once the Dispatcher has handled it.
struct PostedMessage : QEvent {
    PostedMessage() : QEvent(PostedEventType) {}
    WindowHandle Window = WindowHandle::None;
    uint32_t Message = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    std::u16string Text;  // what a key press types
    // Captured when the input is posted, so an accelerator matches the modifiers held at the key
    // press, not at delivery.
    Qt::KeyboardModifiers Modifiers;
    bool Quit = false;
    // Set by Enqueue from a running counter; a quit compares it with the newest one to tell
    // whether anything was queued after it.
    uint64_t Sequence = 0;
};

// The receiver of posted messages, created once in SetUpApplication.
class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override;
};

struct WindowState {
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> Windows;
    // Records of destroyed windows stay until the loop is idle with no procedure running, so
    // that a procedure (or a layer call) that destroys a window never leaves a caller below it
    // holding freed memory.
    std::vector<std::unique_ptr<WindowRecord>> Graveyard;
    // Nesting count of procedure calls in progress; the graveyard is emptied only when it is back
    // at zero.
    int DeliveryDepth = 0;
    uintptr_t NextHandle = FirstHandle;
    // Keyed by the class name folded to ASCII lower case, so look-ups ignore case.
    std::map<std::u16string, WindowClass> Classes;
    MessageSpy Spy;
    // Raised by each live ModalScope; while above zero, accelerators are not translated and host
    // closes are ignored.
    int ModalDepth = 0;
    // The loop of the innermost RunMessageLoop; null when none runs, in which case a quit is kept
    // in PendingQuit instead.
    QEventLoop* OuterLoop = nullptr;
    // Holds a resource id plus one, as LoadAccelerators makes it; AcceleratorCommand subtracts the
    // one again.
    AcceleratorTable Accelerators = AcceleratorTable::None;
    // A quit that came with no loop running: the next RunMessageLoop returns it at once instead of
    // running.
    std::optional<int32_t> PendingQuit;
    uint64_t LastSequence = 0;
    Dispatcher* Queue = nullptr;
};

// A function-local static, created on first use.
WindowState& State() {
    static WindowState state;
    return state;
}

// Folds ASCII letters only; e.g. u"MyClass" becomes u"myclass", while letters outside ASCII stay
// as they are.
std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& unit : folded) {
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    }
    return folded;
}

// Reached only through EnsureApplication, whose check of Queue keeps it from running twice.
void SetUpApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    assert(app && "the window layer needs a QApplication");
    if (!app) return;
    // Windows are destroyed by their procedures, so the application must not quit when the last
    // one hides; the program ends through PostQuitMessage.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    // Setting Queue last marks the set-up as done for EnsureApplication.
    State().Queue = new Dispatcher;
}

// Every modifier must agree in both directions: Ctrl+S matches neither an entry for S alone nor
// one for Ctrl+Shift+S.
bool MatchesAccelerator(const AcceleratorEntry& entry, uint32_t key, Qt::KeyboardModifiers mods) {
    if (entry.Key != key) return false;
    const bool control = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    return control == ((entry.Flags & AcceleratorControl) != 0) &&
           shift == ((entry.Flags & AcceleratorShift) != 0) &&
           alt == ((entry.Flags & AcceleratorAlt) != 0);
}

// Accelerators belong to the program's own loop; nested modal loops do not translate them.
std::optional<uint16_t> AcceleratorCommand(const PostedMessage& posted) {
    WindowState& state = State();
    if (!state.OuterLoop || state.ModalDepth > 0) return std::nullopt;
    if (state.Accelerators == AcceleratorTable::None) return std::nullopt;
    // Undoes the plus one of LoadAccelerators; e.g. a table value of 102 looks up resource 101.
    const auto id = static_cast<int32_t>(static_cast<uintptr_t>(state.Accelerators) - 1);
    for (const AcceleratorEntry& entry : FindAccelerators(id)) {
        if (MatchesAccelerator(entry, static_cast<uint32_t>(posted.WParam), posted.Modifiers)) {
            return entry.Command;
        }
    }
    return std::nullopt;
}

// With no loop running, the exit code is kept and the next RunMessageLoop returns it without
// running.
void EndLoopWith(int32_t exitCode) {
    WindowState& state = State();
    if (state.OuterLoop) {
        state.OuterLoop->exit(exitCode);
        return;
    }
    state.PendingQuit = exitCode;
}

void Enqueue(PostedMessage* posted) {
    // Numbered as posted, so sequence order matches the order Qt queues them in.
    posted->Sequence = ++State().LastSequence;
    QCoreApplication::postEvent(State().Queue, posted);
}

void DeliverPosted(PostedMessage& posted) {
    if (posted.Quit) {
        // The quit message comes last: whatever was queued after it (typed characters, a
        // timer) is delivered first, and the quit waits behind it.
        if (State().LastSequence != posted.Sequence) {
            // Posting the quit again puts it behind everything queued so far; it ends the loop
            // only once it is the newest message.
            PostQuitMessage(static_cast<int32_t>(posted.WParam));
            return;
        }
        EndLoopWith(static_cast<int32_t>(posted.WParam));
        return;
    }
    // A message for a window destroyed since it was posted is dropped.
    WindowRecord* record = Find(posted.Window);
    if (!record) return;
    // Clearing the flag lets the window's QTimer queue its next tick; while one tick waits,
    // further timeouts are skipped, so ticks do not pile up.
    if (posted.Message == MsgTimer) record->TimerQueued[posted.WParam] = false;
    if (posted.Message == MsgKeyDown) {
        if (auto command = AcceleratorCommand(posted)) {
            // An accelerator replaces the key press: the procedure gets a command and neither
            // MsgKeyDown nor the typed characters.
            Deliver(*record, MsgCommand, MakeParam(*command, NotifyAccelerator), 0);
            return;
        }
        // The typed characters follow the key press in the queue, as translated keys do.
        for (char16_t unit : posted.Text)
            PostMessage(posted.Window, MsgChar, unit, 1);
    }
    Deliver(*record, posted.Message, posted.WParam, posted.LParam);
}

bool Dispatcher::event(QEvent* event) {
    // Other events, such as the queued burial calls, get QObject's own handling.
    if (event->type() != PostedEventType) return QObject::event(event);
    DeliverPosted(*static_cast<PostedMessage*>(event));
    return true;
}

// The offscreen plugin of the tests has no stacking order and warns about every raise.
bool CanRaise() {
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

// How many owners lie between a top-level widget and `top`: 1 for a box that `top` owns, 2 for
// a box owned by that box; 0 when `top` does not own it at all.
int OwnershipDepth(const QWidget* widget, const QWidget* top) {
    int depth = 0;
    // Each step jumps to the owner's top-level window, so widgets nested inside a box count once;
    // e.g. a box whose parent widget lies inside top gives depth 1.
    for (const QWidget* owner = widget->parentWidget(); owner; owner = owner->parentWidget()) {
        owner = owner->window();
        ++depth;
        if (owner == top) return depth;
    }
    return 0;
}

QPoint ToQPoint(Point point) {
    return {point.X, point.Y};
}

// Clearing the map deletes the QTimer objects and their timeout connections with them.
void StopTimers(WindowRecord& record) {
    for (auto& [id, timer] : record.Timers)
        timer->stop();
    record.Timers.clear();
}

// Frees destroyed windows' records once control is back in an event loop and no procedure
// is running.
void ScheduleBurial() {
    WindowState& state = State();
    if (state.Graveyard.empty() || !state.Queue) return;
    // Queued on the Dispatcher, so it runs from the event loop after the current call chain has
    // unwound.
    QMetaObject::invokeMethod(
        state.Queue,
        [] {
            // A procedure still running asks again when the last one returns.
            WindowState& current = State();
            if (current.DeliveryDepth == 0) current.Graveyard.clear();
        },
        Qt::QueuedConnection);
}

}  // namespace

// When created is false, or the client size did not change, the surface is refitted without
// telling the procedure.
void ResyncClient(WindowRecord& record, bool created) {
    const QSize before = record.Pixels.Image.size();
    SyncSurface(record);
    const QSize after = record.Pixels.Image.size();
    if (!created || before == after) return;
    Deliver(record, MsgSize, 0,
            static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(after.width()),
                                            static_cast<uint32_t>(after.height()))));
}

void EnsureApplication() {
    if (State().Queue) return;
    // A program that did not call InitialisePlatform gets an application made here; argc and argv
    // are static because QApplication keeps using them for its whole life.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fennimore";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    SetUpApplication();
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

// Windows being destroyed count as gone, so calls made during their teardown find nothing.
WindowRecord* Find(WindowHandle window) {
    if (window == WindowHandle::None) return nullptr;
    auto& windows = State().Windows;
    auto it = windows.find(static_cast<uintptr_t>(window));
    if (it == windows.end() || it->second->Destroying) return nullptr;
    return it->second.get();
}

// The map owns the record; the returned reference stays valid through the graveyard until the
// graveyard is cleared.
WindowRecord& AddRecord(WindowKind kind) {
    WindowState& state = State();
    auto record = std::make_unique<WindowRecord>();
    record->Handle = static_cast<WindowHandle>(state.NextHandle);
    record->Kind = kind;
    state.NextHandle += HandleStep;
    WindowRecord& added = *record;
    state.Windows.emplace(static_cast<uintptr_t>(added.Handle), std::move(record));
    return added;
}

// Walks every window; the map is ordered by handle, which is creation order.
std::vector<WindowHandle> ChildrenOf(WindowHandle parent) {
    std::vector<WindowHandle> children;
    for (auto& [value, record] : State().Windows) {
        if (record->Parent == parent && !record->Destroying) children.push_back(record->Handle);
    }
    return children;
}

// Climbs parents to the first widget carrying the handle WindowWidget sets, so a focused scroll
// bar reports its own window.
WindowHandle HandleOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant handle = widget->property("fenHandle");
        if (handle.isValid()) return static_cast<WindowHandle>(handle.toULongLong());
    }
    return WindowHandle::None;
}

// The handle and procedure are copied before the call because the procedure may destroy the
// window; the record itself stays in memory through the graveyard.
intptr_t Deliver(WindowRecord& record, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowState& state = State();
    if (!record.Proc) return 0;
    const WindowHandle handle = record.Handle;
    const WindowProc proc = record.Proc;
    if (state.Spy) state.Spy(SpiedMessage{handle, message, wParam, lParam});
    ++state.DeliveryDepth;
    const intptr_t result = proc(handle, message, wParam, lParam);
    // The outermost return schedules burial of any window destroyed during the call chain.
    if (--state.DeliveryDepth == 0) ScheduleBurial();
    return result;
}

// Unlike PostMessage, this does not check that the window exists; DeliverPosted checks at
// delivery.
void PostInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               std::u16string text) {
    EnsureApplication();
    auto* posted = new PostedMessage;
    posted->Window = window;
    posted->Message = message;
    posted->WParam = wParam;
    posted->LParam = lParam;
    posted->Text = std::move(text);
    posted->Modifiers = QApplication::keyboardModifiers();
    Enqueue(posted);
}

// The vertical bar lies inside the widget, so its width comes off the client area while it shows;
// e.g. a 320-wide widget with a 16-wide bar gives 304.
QRect ClientRectOf(const WindowRecord& record) {
    if (!record.Widget) return {};
    int width = record.Widget->width();
    if (record.Bar && record.Scroll.Visible) width -= record.Bar->sizeHint().width();
    return {0, 0, std::max(width, 0), std::max(record.Widget->height(), 0)};
}

void SyncSurface(WindowRecord& record) {
    const QRect client = ClientRectOf(record);
    Surface& pixels = record.Pixels;
    // Nothing to do when the size already matches, unless the image is still null.
    if (pixels.Image.size() == client.size() && !pixels.Image.isNull()) return;
    // At least 1x1, so the image is never null even for an empty client area.
    QImage image(client.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QRegion fresh(client);
    if (!pixels.Image.isNull()) {
        QPainter painter(&image);
        // Source mode copies the old pixels unchanged over the white fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, pixels.Image);
        painter.end();
        const bool redrawAll =
            (record.ClassStyle & (ClassHorizontalRedraw | ClassVerticalRedraw)) != 0;
        // Unless the class asks for a full redraw on resize, only the newly uncovered area is
        // invalidated; e.g. growing from 100x100 to 120x100 invalidates the 20-wide strip on the
        // right.
        if (!redrawAll) fresh -= QRegion(pixels.Image.rect());
    }
    pixels.Image = image;
    // Pending parts outside the new size are dropped.
    pixels.Pending &= QRegion(client);
    if (client.isEmpty()) return;
    Invalidate(record, fresh, true);
}

void Invalidate(WindowRecord& record, const QRegion& area, bool erase) {
    // Clipping to the client area keeps Pending inside the surface; an area wholly outside changes
    // nothing.
    const QRegion clipped = area & ClientRectOf(record);
    if (clipped.isEmpty()) return;
    record.Pixels.Pending += clipped;
    // Erase accumulates: once any invalidation asked for it, it stays set until the paint.
    record.Pixels.PendingErase = record.Pixels.PendingErase || erase;
    if (record.Widget) record.Widget->update(clipped);
}

void PaintPending(WindowRecord& record) {
    // No MsgPaint while the surface's Painting flag is set, so a call made during a paint does not
    // start another.
    if (record.Pixels.Pending.isEmpty() || record.Pixels.Painting) return;
    const WindowHandle handle = record.Handle;
    Deliver(record, MsgPaint, 0, 0);
    // A procedure that never begins painting must not be asked again and again.
    if (WindowRecord* alive = Find(handle)) {
        alive->Pixels.Pending = QRegion();
        alive->Pixels.PendingErase = false;
    }
}

void ShowSurface(WindowRecord& record, QWidget& widget, const QRegion& area) {
    const WindowHandle handle = record.Handle;
    // Pending paint is delivered first, so the widget does not show pixels from before an
    // invalidation.
    PaintPending(record);
    // The procedure may have destroyed the window while painting.
    WindowRecord* alive = Find(handle);
    if (!alive) return;
    QPainter painter(&widget);
    painter.setClipRegion(area & ClientRectOf(*alive));
    painter.drawImage(0, 0, alive->Pixels.Image);
}

// Scopes nest: each counts one level and its destructor takes that level back, so early returns
// and exceptions leave the count right.
ModalScope::ModalScope() {
    ++State().ModalDepth;
}
ModalScope::~ModalScope() {
    --State().ModalDepth;
}

// Letters and digits keep Qt's codes, which equal their ASCII upper-case letters and digits;
// F-keys map by offset, e.g. F5 gives KeyF1 + 4. Keys with no mapping give 0.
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

// --- Widgets ---------------------------------------------------------------------------------

WindowWidget::WindowWidget(WindowHandle handle, QWidget* parent) : QWidget(parent), Handle(handle) {
    // The property lets HandleOfWidget find the window from any widget inside it.
    setProperty("fenHandle", QVariant::fromValue<qulonglong>(static_cast<uintptr_t>(handle)));
    // Every pixel comes from the window's own surface: Qt must not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    if (WindowRecord* record = Find(Handle)) ShowSurface(*record, *this, event->region());
}

void WindowWidget::resizeEvent(QResizeEvent* /*event*/) {
    // The bar is updated first because it changes the client width that ResyncClient measures.
    if (WindowRecord* record = Find(Handle); record && record->Bar) UpdateScrollBar(*record, true);
    // Found again: updating the bar may reach the procedure, which may destroy the window.
    if (WindowRecord* record = Find(Handle)) ResyncClient(*record, true);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const uintptr_t key = KeyCodeOf(*event);
    const QString text = event->text();
    // Modifier keys alone still post; a key with neither a code nor text is dropped.
    if (key == 0 && text.isEmpty()) return;
    PostInput(Handle, MsgKeyDown, key, 1, FromQString(text));
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    const uintptr_t key = KeyCodeOf(*event);
    // Releases carry codes only; a key that only typed text posts nothing.
    if (key != 0) PostInput(Handle, MsgKeyUp, key, 1);
}

namespace {

// Negative coordinates, as a drag past the left or top edge gives, clamp to 0 because the packed
// halves are unsigned.
intptr_t PointParam(const QPoint& point) {
    return static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(std::max(point.x(), 0)),
                                           static_cast<uint32_t>(std::max(point.y(), 0))));
}

}  // namespace

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const bool right = event->button() == Qt::RightButton;
        // The gesture tracker gets screen coordinates, while the message gets widget ones.
        GesturePress(Handle, event->globalPosition().toPoint(), right);
        // A right press is the desktop's way to ask for the context menu: it arrives as a
        // stylus press that the tap-and-hold recognition answers at once.
        PostInput(Handle, MsgLButtonDown, right ? MouseRightButton : MouseLeftButton,
                  PointParam(point));
    }
    QWidget::mousePressEvent(event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    GestureMove(event->globalPosition().toPoint());
    // Only drags are reported, always as the left button, matching the press that a right click
    // also becomes.
    if (event->buttons() != Qt::NoButton) {
        PostInput(Handle, MsgMouseMove, MouseLeftButton, PointParam(event->position().toPoint()));
    }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    GestureRelease();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        // Either button releases as MsgLButtonUp, since a right press was posted as
        // MsgLButtonDown.
        PostInput(Handle, MsgLButtonUp, 0, PointParam(event->position().toPoint()));
    }
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The program knows no double tap: the second press is a press like the first.
    mousePressEvent(event);
}

void WindowWidget::focusInEvent(QFocusEvent* /*event*/) {
    // Delivered at once rather than posted, unlike keys and mouse input.
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgSetFocus, 0, 0);
}

void WindowWidget::focusOutEvent(QFocusEvent* /*event*/) {
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgKillFocus, 0, 0);
}

HostWidget::HostWidget(WindowHandle handle) : QWidget(nullptr), Handle(handle) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(DefaultHostWidth, DefaultHostHeight);
}

// The bar takes its hinted height at the foot and the window's widget gets the rest; e.g. a
// 320x480 host with a 24-high bar gives the widget 320x456.
void HostWidget::LayOut() {
    WindowRecord* record = Find(Handle);
    if (!record || !record->Widget) return;
    int barHeight = 0;
    if (Bar) {
        barHeight = Bar->sizeHint().height();
        Bar->setGeometry(0, height() - barHeight, width(), barHeight);
        // Raised so the window's widget, a sibling, does not cover it.
        Bar->raise();
    }
    record->Widget->setGeometry(0, 0, width(), height() - barHeight);
}

void HostWidget::closeEvent(QCloseEvent* event) {
    // The window decides: its procedure gets MsgClose, and the default destroys it.
    event->ignore();
    // While a dialog, message box or menu runs its own loop, the windows under it are disabled
    // as owners are on the handheld: destroying one now would free objects whose handlers are
    // still on the stack below the nested loop.
    if (State().ModalDepth > 0) return;
    if (WindowRecord* record = Find(Handle)) Deliver(*record, MsgClose, 0, 0);
}

void HostWidget::resizeEvent(QResizeEvent* /*event*/) {
    // Only a resize by the user or the window manager moves the window; the program's own
    // MoveWindow sets the window's geometry inside the host directly.
    if (isVisible()) LayOut();
}

void HostWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // Posted rather than sent, so activation reaches the procedure in queue order with the
        // input around it; 1 when gained, 0 when lost.
        if (Find(Handle)) PostInput(Handle, MsgActivate, isActiveWindow() ? 1 : 0, 0);
    }
    QWidget::changeEvent(event);
}

}  // namespace internal

using namespace internal;

// Always 1: every caller gets the same instance.
InstanceHandle CurrentInstance() {
    return static_cast<InstanceHandle>(1);
}

void InitialisePlatform(int& argc, char** argv) {
    // The program's own argc and argv are used when the application is made here; otherwise
    // EnsureApplication makes one with a fixed name.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    EnsureApplication();
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    // A nameless class or one without a procedure is refused; registering a name again, in any
    // case, replaces the earlier class.
    if (windowClass.Name.empty() || !windowClass.Proc) return false;
    State().Classes[FoldCase(windowClass.Name)] = windowClass;
    return true;
}

WindowHandle CreateWindow(std::u16string_view className, std::u16string_view title, uint32_t style,
                          int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent,
                          intptr_t createParam) {
    EnsureApplication();
    WindowState& state = State();
    auto cls = state.Classes.find(FoldCase(className));
    if (cls == state.Classes.end()) return WindowHandle::None;
    WindowRecord* parentRecord = Find(parent);
    // A parent handle that names no live window fails the call rather than making a top-level
    // window.
    if (parent != WindowHandle::None && !parentRecord) return WindowHandle::None;
    // A window with a parent but without StyleChild is still top-level: it gets its own host and
    // keeps the parent as its owner.
    const bool topLevel = !parentRecord || (style & StyleChild) == 0;

    WindowRecord& record = AddRecord(WindowKind::Plain);
    const WindowHandle handle = record.Handle;
    record.ClassName = cls->second.Name;
    record.Title = std::u16string(title);
    record.Style = style;
    record.ClassStyle = cls->second.Style;
    record.Background = cls->second.Background;
    record.Proc = cls->second.Proc;
    record.Parent = parentRecord ? parent : WindowHandle::None;

    if (topLevel) {
        auto* host = new HostWidget(handle);
        host->setWindowTitle(ToQString(title));
        // DefaultPosition or a non-positive size leaves the host at its 320x480 default.
        if (width != DefaultPosition && height != DefaultPosition && width > 0 && height > 0) {
            host->resize(width, height);
        }
        if (x != DefaultPosition && y != DefaultPosition) host->move(x, y);
        record.Host = host;
        record.Widget = new WindowWidget(handle, host);
        record.Widget->setGeometry(0, 0, host->width(), host->height());
    } else {
        record.Widget = new WindowWidget(handle, parentRecord->Widget);
        // For a child, DefaultPosition becomes 0 for position and size alike, and negative sizes
        // clamp to 0.
        record.Widget->setGeometry(x == DefaultPosition ? 0 : x, y == DefaultPosition ? 0 : y,
                                   std::max(width == DefaultPosition ? 0 : width, 0),
                                   std::max(height == DefaultPosition ? 0 : height, 0));
    }
    if (style & StyleVScroll) {
        record.Bar = new QScrollBar(Qt::Vertical, record.Widget);
        // The bar starts hidden.
        record.Bar->hide();
        ConnectScrollBar(record);
    }
    if (style & StyleDisabled) record.Widget->setEnabled(false);
    // The surface exists before MsgCreate, so a procedure that paints or measures during creation
    // finds it.
    SyncSurface(record);

    // -1 from MsgCreate refuses the creation: the window is destroyed and None returned.
    if (Deliver(record, MsgCreate, 0, createParam) == -1) {
        DestroyWindow(handle);
        return WindowHandle::None;
    }
    // The procedure may have destroyed its own window during MsgCreate.
    WindowRecord* created = Find(handle);
    if (!created) return WindowHandle::None;
    const QSize size = created->Pixels.Image.size();
    Deliver(*created, MsgSize, 0,
            static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(size.width()),
                                            static_cast<uint32_t>(size.height()))));
    created = Find(handle);
    if (!created) return WindowHandle::None;
    // Shown last, after MsgCreate and MsgSize, so the first paint sees a window that is set up.
    if (style & StyleVisible) ShowWindow(handle, ShowShow);
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // MsgDestroy goes out while the window can still be found, so the procedure can still query
    // it.
    Deliver(*record, MsgDestroy, 0, 0);
    record = Find(window);
    if (!record) return true;
    // From here Find ignores the record, so no further message reaches it, while its children
    // still get their own MsgDestroy.
    record->Destroying = true;
    StopTimers(*record);

    // Children (and a top-level window's menu bar) go with their parent, after it.
    for (WindowHandle child : ChildrenOf(window))
        DestroyWindow(child);

    // Ends a modal loop run for this window, so the code waiting on it can return.
    if (record->ModalLoop) record->ModalLoop->exit(0);
    if (record->Host) {
        record->Host->hide();
        // deleteLater rather than delete, since a Qt handler of this widget may be on the stack.
        record->Host->deleteLater();
    } else if (record->Widget) {
        record->Widget->hide();
        record->Widget->deleteLater();
    }
    auto& windows = State().Windows;
    auto it = windows.find(static_cast<uintptr_t>(window));
    if (it != windows.end()) {
        // The record waits in the graveyard, so callers below that still hold it read valid
        // memory.
        State().Graveyard.push_back(std::move(it->second));
        windows.erase(it);
    }
    ScheduleBurial();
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

WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) {
    const std::u16string wantedClass = FoldCase(className);
    for (auto& [value, record] : State().Windows) {
        // Only top-level plain windows not being destroyed match; the class compares without ASCII
        // case, the title exactly.
        if (record->Destroying || !record->Host || record->Kind != WindowKind::Plain) continue;
        if (FoldCase(record->ClassName) == wantedClass && record->Title == title)
            return record->Handle;
    }
    return WindowHandle::None;
}

bool ShowWindow(WindowHandle window, int32_t showMode) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    QWidget* target = record->Host ? static_cast<QWidget*>(record->Host) : record->Widget.data();
    if (!target) return false;
    const bool wasVisible = target->isVisible();
    if (showMode == ShowHide) {
        target->hide();
        // Returns whether it was visible before, for hiding as for showing.
        return wasVisible;
    }
    if (record->Host) {
        record->Host->show();
        if (CanRaise()) record->Host->raise();
    } else {
        target->show();
    }
    record = Find(window);
    // Showing may change the client size, so the surface is refitted and MsgSize sent if it did.
    if (record) ResyncClient(*record, true);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // A top-level window counts as visible only when both its host and its own widget are.
    if (record->Host) return record->Host->isVisible() && record->Widget->isVisible();
    return record->Widget && record->Widget->isVisible();
}

void UpdateWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return;
    PaintPending(*record);
    if ((record = Find(window)) && record->Widget) record->Widget->update();
}

bool EnableWindow(WindowHandle window, bool enable) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return false;
    // Returns the previous state: true when it was disabled.
    const bool wasDisabled = !record->Widget->isEnabled();
    record->Widget->setEnabled(enable);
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
    if (!record || !record->Widget) return previous;
    record->Widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

bool SetForegroundWindow(WindowHandle window) {
    // The classic request sets the lowest bit to bring owned pop-ups along; ours always come.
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
    // A stable sort by depth raises owners before the boxes they own, leaving the deepest on top;
    // equal depths keep Qt's list order.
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
    return State().ModalDepth > 0;
}

bool SetWindowText(WindowHandle window, std::u16string_view text) {
    // Copied into a terminated string because the procedure gets a bare pointer and reads up to
    // the terminating zero.
    const std::u16string terminated(text);
    // Success is any non-zero answer; DefaultWindowProc answers 1.
    return SendMessage(window, MsgSetText, 0, reinterpret_cast<intptr_t>(terminated.c_str())) != 0;
}

std::u16string GetWindowText(WindowHandle window, int32_t maxUnits) {
    if (maxUnits <= 1 || !IsWindow(window)) return {};
    const intptr_t length = SendMessage(window, MsgGetTextLength, 0, 0);
    // Room for the text and its terminator, capped at maxUnits; e.g. a 10-unit title with maxUnits
    // 5 asks for 5 and gets 4 units back.
    const auto size = static_cast<size_t>(std::min<intptr_t>(length + 1, maxUnits));
    std::vector<char16_t> buffer(size, u'\0');
    const intptr_t copied =
        SendMessage(window, MsgGetText, size, reinterpret_cast<intptr_t>(buffer.data()));
    // The count is clamped, so an answer larger than fits, or a negative one, cannot reach past
    // the buffer.
    return std::u16string(buffer.data(), static_cast<size_t>(std::clamp<intptr_t>(
                                             copied, 0, static_cast<intptr_t>(size) - 1)));
}

Rect GetClientRect(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return {};
    const QRect client = ClientRectOf(*record);
    return {0, 0, client.width(), client.height()};
}

Rect GetWindowRect(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return {};
    const QPoint origin = record->Widget->mapToGlobal(QPoint(0, 0));
    // Right and bottom are exclusive: the left edge plus the width.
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
    // For a top-level window the coordinates are screen ones, mapped into the host before the
    // widget is placed.
    if (record->Host) position = record->Host->mapFromGlobal(position);
    record->Widget->setGeometry(position.x(), position.y(), std::max(width, 0),
                                std::max(height, 0));
    // Each step may reach the procedure (MsgSize), which may destroy the window.
    if ((record = Find(window)) && record->Bar) UpdateScrollBar(*record, true);
    if ((record = Find(window))) ResyncClient(*record, true);
    if (repaint && (record = Find(window))) Invalidate(*record, ClientRectOf(*record), true);
    return true;
}

WindowProc SetWindowProc(WindowHandle window, WindowProc proc) {
    WindowRecord* record = Find(window);
    // A null procedure is refused and the old one kept; the result is the previous procedure, for
    // chaining.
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
    if (!proc) return 0;
    // No record is looked up: the spy and the delivery depth are bypassed.
    return proc(window, message, wParam, lParam);
}

intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    switch (message) {
        case MsgClose:
            // The default answer to a close is to destroy the window.
            DestroyWindow(window);
            return 0;
        case MsgEraseBackground: {
            // A class without a background leaves erasing to the procedure and answers 0.
            if (!record->Background) return 0;
            const QRect client = ClientRectOf(*record);
            FillSolidRect(static_cast<DeviceContext>(wParam),
                          Rect{0, 0, client.width(), client.height()}, *record->Background);
            return 1;
        }
        case MsgPaint: {
            // An empty paint, so a procedure that passes MsgPaint here still begins and ends one.
            const DeviceContext context = BeginPaint(window);
            EndPaint(window, context);
            return 0;
        }
        case MsgSetText: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            record->Title = text ? std::u16string(text) : std::u16string();
            if (record->Host) record->Host->setWindowTitle(ToQString(record->Title));
            // A child widget that is itself a window, with no host, gets the title on its own
            // widget.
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
            // wParam counts the terminator, so at most wParam - 1 units are copied; e.g. a 12-unit
            // title into wParam 8 copies 7 and a zero.
            const size_t count = std::min(record->Title.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(record->Title.data(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<intptr_t>(count);
        }
        default:
            return 0;
    }
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowRecord* record = Find(window);
    // A window that is gone answers 0 without calling anything.
    if (!record) return 0;
    return Deliver(*record, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!Find(window)) return false;
    EnsureApplication();
    auto* posted = new PostedMessage;
    posted->Window = window;
    posted->Message = message;
    posted->WParam = wParam;
    posted->LParam = lParam;
    Enqueue(posted);
    return true;
}

void PostQuitMessage(int32_t exitCode) {
    EnsureApplication();
    auto* posted = new PostedMessage;
    posted->Quit = true;
    posted->WParam = static_cast<uintptr_t>(exitCode);
    Enqueue(posted);
}

bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    auto timer = std::make_unique<QTimer>();
    // Intervals under 10 ms run at 10; e.g. 1 becomes 10.
    timer->setInterval(static_cast<int>(std::max(milliseconds, ShortestTimerMilliseconds)));
    QObject::connect(timer.get(), &QTimer::timeout, [window, timerId] {
        WindowRecord* target = Find(window);
        // At most one tick per timer waits in the queue; DeliverPosted clears the flag when it
        // delivers the tick.
        if (!target || target->TimerQueued[timerId]) return;
        target->TimerQueued[timerId] = true;
        PostMessage(window, MsgTimer, timerId, 0);
    });
    timer->start();
    // Setting the same id again replaces the old QTimer, and deleting it ends its ticks.
    record->TimerQueued[timerId] = false;
    record->Timers[timerId] = std::move(timer);
    return true;
}

bool KillTimer(WindowHandle window, uintptr_t timerId) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // Erasing deletes the QTimer; a tick already queued is still delivered.
    return record->Timers.erase(timerId) > 0;
}

bool InvalidateRect(WindowHandle window, std::optional<Rect> area, bool erase) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    const QRect client = ClientRectOf(*record);
    // Rect's right and bottom are exclusive while QRect's corners are inclusive, hence the minus
    // one; e.g. {0,0,10,10} becomes the square from (0,0) to (9,9).
    const QRect rect =
        area ? QRect(QPoint(area->Left, area->Top), QPoint(area->Right - 1, area->Bottom - 1))
             : client;
    Invalidate(*record, rect, erase);
    return true;
}

bool ScrollWindow(WindowHandle window, int32_t dx, int32_t dy) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    if (dx == 0 && dy == 0) return true;
    Surface& pixels = record->Pixels;
    const QRect client = ClientRectOf(*record);
    // A copy, because drawing an image onto itself would read pixels already overwritten.
    const QImage before = pixels.Image.copy();
    QPainter painter(&pixels.Image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRect(client);
    painter.drawImage(dx, dy, before);
    painter.end();
    // What was waiting to be painted moved with the pixels it belongs to.
    pixels.Pending.translate(dx, dy);
    pixels.Pending &= QRegion(client);
    // The strip the shift uncovered is invalidated; e.g. dy = -10 on a 100-high client uncovers
    // the bottom 10 rows.
    const QRegion uncovered = QRegion(client) - QRegion(client.translated(dx, dy));
    Invalidate(*record, uncovered, true);
    if (record->Widget) record->Widget->update(client);
    return true;
}

AcceleratorTable LoadAccelerators(int32_t resourceId) {
    if (FindAccelerators(resourceId).empty()) return AcceleratorTable::None;
    // The handle is the resource id plus one; a resource with no entries gives None.
    return static_cast<AcceleratorTable>(static_cast<uintptr_t>(resourceId) + 1);
}

int32_t RunMessageLoop(AcceleratorTable accelerators) {
    EnsureApplication();
    WindowState& state = State();
    // A quit posted while no loop ran ends this one before it starts.
    if (state.PendingQuit) {
        const int32_t code = *state.PendingQuit;
        state.PendingQuit.reset();
        return code;
    }
    QEventLoop loop;
    // Saved and restored so each nested loop sees its own accelerators and the outer loop is
    // current again on return.
    QEventLoop* outer = state.OuterLoop;
    const AcceleratorTable previous = state.Accelerators;
    state.OuterLoop = &loop;
    state.Accelerators = accelerators;
    const int code = loop.exec();
    state.OuterLoop = outer;
    state.Accelerators = previous;
    return code;
}

// --- Test seams of the message machinery ------------------------------------------------------

void PumpMessages() {
    EnsureApplication();
    // Posted messages may post more (typed characters after a key): drain until quiet.
    for (int round = 0; round < 8; ++round) {
        // Each round sends what is posted and processes all other events, including the queued
        // burial calls and timer ticks; eight rounds bound the work if messages keep posting more.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void PumpMessagesFor(int32_t milliseconds) {
    EnsureApplication();
    QEventLoop loop;
    // The loop runs timers for the given time, and then the queue is drained.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    PumpMessages();
}

void SetMessageSpyForTesting(MessageSpy spy) {
    State().Spy = std::move(spy);
}

MessageSpyGuard::MessageSpyGuard(WindowHandle watched) : Watched(watched) {
    // The spy captures this, so the guard must outlive every delivery until its destructor clears
    // the spy.
    SetMessageSpyForTesting([this](const SpiedMessage& message) {
        // None watches every window.
        if (Watched == WindowHandle::None || message.Window == Watched) Received.push_back(message);
    });
}

MessageSpyGuard::~MessageSpyGuard() {
    SetMessageSpyForTesting(nullptr);
}

std::vector<SpiedMessage> MessageSpyGuard::Only(uint32_t message) const {
    std::vector<SpiedMessage> found;
    std::copy_if(Received.begin(), Received.end(), std::back_inserter(found),
                 [message](const SpiedMessage& spied) { return spied.Message == message; });
    return found;
}

}  // namespace fen::platform
