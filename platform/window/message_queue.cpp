/*
 * Routes the program's posted messages through Qt's event queue as custom events to a single
 * Dispatcher object. Each event is numbered, so a quit request can wait until nothing was queued
 * after it. A timer posts at most one MsgTimer per id until that message is delivered. Key presses
 * are matched against the accelerator table of the running RunMessageLoop, and their typed text is
 * posted as MsgChar. ModalScope counts the nested loops, during which accelerators are left alone.
 * All of this state is one static QueueState, created by EnsureApplication before anything is
 * posted.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <optional>

#include "platform/window/accessibility_internal.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

// The message queue: Qt's application object, posted messages and the quit message, timers,
// accelerators, the program's loop and the nested modal loops.
namespace fen::platform {

namespace internal {

namespace {

// Timers faster than this would starve the queue.
constexpr uint32_t ShortestTimerMilliseconds = 10;

// One event type is registered for the whole program, so that Dispatcher::event can tell its own
// messages from Qt's.
const QEvent::Type PostedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
    PostedMessage() : QEvent(PostedEventType) {}
    WindowHandle Window = WindowHandle::None;
    uint32_t Message = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    std::u16string Text;  // what a key press types
    Qt::KeyboardModifiers Modifiers;
    bool Quit = false;
    // Set by Enqueue from a running counter, so each message is numbered one higher than the
    // message posted before it.
    uint64_t Sequence = 0;
};

class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override;
};

struct QueueState {
    int ModalDepth = 0;
    QEventLoop* OuterLoop = nullptr;
    AcceleratorTable Accelerators = AcceleratorTable::None;
    std::optional<int32_t> PendingQuit;
    uint64_t LastSequence = 0;
    Dispatcher* Queue = nullptr;
};

QueueState& State() {
    static QueueState state;
    return state;
}

void SetUpApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    assert(app && "the window layer needs a QApplication");
    if (!app) return;
    // Closing the last window does not end Qt's loop. The loop ends only through PostQuitMessage.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    InstallAccessibility();
    State().Queue = new Dispatcher;
}

bool MatchesAccelerator(const AcceleratorEntry& entry, uint32_t key, Qt::KeyboardModifiers mods) {
    if (entry.Key != key) return false;
    const bool control = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    // The modifiers must match exactly. An entry for Ctrl+S does not fire on Ctrl+Shift+S, and a
    // message sent through PostMessage carries no modifiers at all.
    return control == ((entry.Flags & AcceleratorControl) != 0) &&
           shift == ((entry.Flags & AcceleratorShift) != 0) &&
           alt == ((entry.Flags & AcceleratorAlt) != 0);
}

// Accelerators belong to the program's own loop; nested modal loops do not translate them.
std::optional<uint16_t> AcceleratorCommand(const PostedMessage& posted) {
    QueueState& state = State();
    if (!state.OuterLoop || state.ModalDepth > 0) return std::nullopt;
    if (state.Accelerators == AcceleratorTable::None) return std::nullopt;
    // The table handle is the resource id plus one, as made by LoadAccelerators. For example,
    // resource 5 becomes handle 6, which this line turns back into id 5.
    const auto id = static_cast<int32_t>(static_cast<uintptr_t>(state.Accelerators) - 1);
    for (const AcceleratorEntry& entry : FindAccelerators(id)) {
        if (MatchesAccelerator(entry, static_cast<uint32_t>(posted.WParam), posted.Modifiers)) {
            return entry.Command;
        }
    }
    return std::nullopt;
}

void EndLoopWith(int32_t exitCode) {
    QueueState& state = State();
    if (state.OuterLoop) {
        state.OuterLoop->exit(exitCode);
        return;
    }
    // With no loop running, the code is kept, and the next RunMessageLoop returns it at once
    // without running.
    state.PendingQuit = exitCode;
}

void Enqueue(PostedMessage* posted) {
    posted->Sequence = ++State().LastSequence;
    QCoreApplication::postEvent(State().Queue, posted);
}

void DeliverPosted(PostedMessage& posted) {
    if (posted.Quit) {
        // The quit message comes last: whatever was queued after it (typed characters, a
        // timer) is delivered first, and the quit waits behind it.
        if (State().LastSequence != posted.Sequence) {
            PostQuitMessage(static_cast<int32_t>(posted.WParam));
            return;
        }
        EndLoopWith(static_cast<int32_t>(posted.WParam));
        return;
    }
    WindowRecord* record = Find(posted.Window);
    // A window destroyed after the message was posted drops it quietly.
    if (!record) return;
    // Clearing the flag lets that timer post its next MsgTimer.
    if (posted.Message == MsgTimer) record->Timers.Queued[posted.WParam] = false;
    if (posted.Message == MsgKeyDown) {
        if (auto command = AcceleratorCommand(posted)) {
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
    if (event->type() != PostedEventType) return QObject::event(event);
    // Qt deletes a posted event after it has been delivered.
    DeliverPosted(*static_cast<PostedMessage*>(event));
    return true;
}

}  // namespace

void StopTimers(WindowRecord& record) {
    for (auto& [id, timer] : record.Timers.Timers)
        timer->stop();
    record.Timers.Timers.clear();
}

// Frees destroyed windows' records once control is back in an event loop and no procedure

void EnsureApplication() {
    if (State().Queue) return;
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "fennimore";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    SetUpApplication();
}

void PostInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               std::u16string text) {
    EnsureApplication();
    auto* posted = new PostedMessage;
    posted->Window = window;
    posted->Message = message;
    posted->WParam = wParam;
    posted->LParam = lParam;
    posted->Text = std::move(text);
    // The modifiers are captured when the input is posted, because AcceleratorCommand matches them
    // later when the message is delivered.
    posted->Modifiers = QApplication::keyboardModifiers();
    Enqueue(posted);
}

ModalScope::ModalScope() {
    ++State().ModalDepth;
}
ModalScope::~ModalScope() {
    --State().ModalDepth;
}

bool InModalLoop() {
    return State().ModalDepth > 0;
}

QObject* MessageQueue() {
    return State().Queue;
}

}  // namespace internal

using namespace internal;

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
    // The interval is never shorter than 10 ms: a request for 0 runs every 10 ms.
    timer->setInterval(static_cast<int>(std::max(milliseconds, ShortestTimerMilliseconds)));
    QObject::connect(timer.get(), &QTimer::timeout, [window, timerId] {
        WindowRecord* target = Find(window);
        // While a MsgTimer for this id is still waiting in the queue, the timeout posts nothing,
        // so slow handling never piles up timer messages.
        if (!target || target->Timers.Queued[timerId]) return;
        target->Timers.Queued[timerId] = true;
        PostMessage(window, MsgTimer, timerId, 0);
    });
    timer->start();
    record->Timers.Queued[timerId] = false;
    // Setting a timer again with the same id replaces the entry, and destroying the old QTimer
    // stops it.
    record->Timers.Timers[timerId] = std::move(timer);
    return true;
}

bool KillTimer(WindowHandle window, uintptr_t timerId) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // Erasing destroys the QTimer, which also stops it.
    return record->Timers.Timers.erase(timerId) > 0;
}

AcceleratorTable LoadAccelerators(int32_t resourceId) {
    if (FindAccelerators(resourceId).empty()) return AcceleratorTable::None;
    return static_cast<AcceleratorTable>(static_cast<uintptr_t>(resourceId) + 1);
}

int32_t RunMessageLoop(AcceleratorTable accelerators) {
    EnsureApplication();
    QueueState& state = State();
    if (state.PendingQuit) {
        const int32_t code = *state.PendingQuit;
        state.PendingQuit.reset();
        return code;
    }
    // The enclosing loop and table are saved and put back after exec, so a nested call leaves the
    // outer loop's accelerators as they were.
    QEventLoop loop;
    QEventLoop* outer = state.OuterLoop;
    const AcceleratorTable previous = state.Accelerators;
    state.OuterLoop = &loop;
    state.Accelerators = accelerators;
    const int code = loop.exec();
    state.OuterLoop = outer;
    state.Accelerators = previous;
    return code;
}

}  // namespace fen::platform
