/*
 * Test-only hooks that take the place of the window layer's interactive parts. Each
 * Set...ForTesting function stores a callable or value in a slot returned by an internal override
 * accessor. Each guard class installs a lambda capturing its own this on construction and clears
 * the slot on destruction, so a guard must outlive every call that can reach the slot, and it
 * cannot be copied or moved. Guards record what they intercept in public vectors for the test to
 * inspect. The remaining functions imitate user input, or pump the Qt event loop so that posted
 * messages, timers and paints are delivered before a test checks results.
 */
#include "testing/window/test_seams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

// --- The message machinery ---------------------------------------------------------------------

void PumpMessages() {
    // The application object is ensured first, because the static Qt event functions below need
    // one to exist.
    internal::EnsureApplication();
    // Posted messages may post more (typed characters after a key): drain until quiet.
    for (int round = 0; round < 8; ++round) {
        // sendPostedEvents delivers what is already queued; processEvents then handles timer and
        // platform events, which may queue more for the next round.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void PumpMessagesFor(int32_t milliseconds) {
    internal::EnsureApplication();
    // A local event loop quit by a single-shot timer keeps timers and other events firing for the
    // whole interval, where a sleep would deliver nothing.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // The normal drain after the wait delivers anything posted by the last timer to fire.
    PumpMessages();
}

void SetMessageSpyForTesting(MessageSpy spy) {
    // Only one spy is active at a time, so nested MessageSpyGuards do not stack: the inner guard
    // replaces the outer one's spy, and its destructor then clears the slot for both.
    internal::MessageSpyOverride() = std::move(spy);
}

MessageSpyGuard::MessageSpyGuard(WindowHandle watched) : Watched(watched) {
    SetMessageSpyForTesting([this](const SpiedMessage& message) {
        // WindowHandle::None as the watched handle keeps every message; otherwise only messages
        // addressed to that window are kept.
        if (Watched == WindowHandle::None || message.Window == Watched) Received.push_back(message);
    });
}

MessageSpyGuard::~MessageSpyGuard() {
    SetMessageSpyForTesting(nullptr);
}

// Filters Received by message number and keeps arrival order; for example, Received holding
// messages 5, 7, 5 gives two entries for Only(5).
std::vector<SpiedMessage> MessageSpyGuard::Only(uint32_t message) const {
    std::vector<SpiedMessage> found;
    std::copy_if(Received.begin(), Received.end(), std::back_inserter(found),
                 [message](const SpiedMessage& spied) { return spied.Message == message; });
    return found;
}

// --- Message boxes -----------------------------------------------------------------------------

void SetMessageBoxAnswererForTesting(MessageBoxAnswerer answerer) {
    internal::MessageBoxOverride() = std::move(answerer);
}

MessageBoxGuard::MessageBoxGuard() {
    SetMessageBoxAnswererForTesting([this](const MessageBoxRecord& record) {
        // Every box is recorded before it is answered, including boxes that get the default
        // answer.
        Shown.push_back(record);
        // With the queue empty, the answer is computed from the box's flags; queued answers are
        // used first in, first out, so Answer(6) then Answer(7) gives 6 to the first box and 7 to
        // the second.
        if (Answers.empty()) return internal::MessageBoxCloseAnswer(record.Flags);
        const int32_t answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    });
}

MessageBoxGuard::~MessageBoxGuard() {
    SetMessageBoxAnswererForTesting(nullptr);
}

// --- Dialogs -----------------------------------------------------------------------------------

void SetDialogDriverForTesting(DialogDriver driver) {
    internal::DialogOverride() = std::move(driver);
}

// Sends one MsgChar per UTF-16 code unit, so a character outside the basic plane arrives as two
// messages, one for each half of its surrogate pair.
void TypeTextForTesting(WindowHandle control, std::u16string_view text) {
    for (char16_t unit : text)
        SendMessage(control, MsgChar, unit, 1);
}

void ChooseListItemForTesting(WindowHandle list, int32_t index) {
    // The selection is set before the parent is notified, so a handler that reads the list sees
    // the new index.
    SetListSelection(list, index);
    internal::NotifyParent(list, NotifySelectionChanged);
}

void ClickForTesting(WindowHandle control) {
    internal::WindowRecord* record = internal::Find(control);
    // Only QAbstractButton widgets can be toggled; an unknown handle or any other widget type
    // skips the toggle but still notifies the parent.
    auto* button = record ? qobject_cast<QAbstractButton*>(record->Widget.data()) : nullptr;
    // A plain push button is not checkable, so clicking it only produces the NotifyClicked below.
    if (button && button->isCheckable()) {
        button->setChecked(!button->isChecked());
    }
    internal::NotifyParent(control, NotifyClicked);
}

void PressOkForTesting(WindowHandle dialog) {
    internal::SendCaptionOk(dialog);
}

void SetContactsDialogAnswerForTesting(std::function<std::optional<std::string>()> answer) {
    internal::ContactsDialogOverride() = std::move(answer);
}

// --- Pop-up menus, tap and hold ----------------------------------------------------------------

void SetPopupMenuChooserForTesting(PopupMenuChooser chooser) {
    internal::PopupMenuOverride() = std::move(chooser);
}

PopupMenuGuard::PopupMenuGuard(uint16_t choice) : Choice(choice) {
    // The lambda reads Choice each time a menu appears, so a test can change Choice between menus;
    // every menu is recorded, whatever is chosen.
    SetPopupMenuChooserForTesting([this](const PopupMenuRecord& record) {
        Shown.push_back(record);
        return Choice;
    });
}

PopupMenuGuard::~PopupMenuGuard() {
    SetPopupMenuChooserForTesting(nullptr);
}

void SetGestureResultForTesting(std::optional<int32_t> result) {
    // std::nullopt restores real recognition; GestureGuard's destructor relies on this.
    internal::GestureOverride() = result;
}

// --- Programs started, pixels ------------------------------------------------------------------

void SetProgramStarterForTesting(ProgramStarter starter) {
    internal::ProgramStarterOverride() = std::move(starter);
}

BitmapHandle CaptureClientForTesting(WindowHandle window) {
    internal::WindowRecord* record = internal::Find(window);
    if (!record) return BitmapHandle::None;
    internal::PaintPending(*record);
    // The pointer found before the paint is not reused: the handle is resolved again, and if it no
    // longer names a window the result is BitmapHandle::None.
    record = internal::Find(window);
    if (!record) return BitmapHandle::None;
    const QImage& image = record->Pixels.Image;
    // The client rectangle is in logical units and the image is in device pixels, so both the
    // corner and the size are scaled by the ratio; at a ratio of 2, a client rectangle at (0,20)
    // sized 100x50 becomes the region at (0,40) sized 200x100.
    const QRect client = internal::ClientRectOf(*record);
    const qreal ratio = image.devicePixelRatio();
    return internal::AddBitmap(image.copy(QRect(client.topLeft() * ratio, client.size() * ratio)));
}

// --- Input -----------------------------------------------------------------------------------

void WheelForTesting(WindowHandle window, int32_t pixels, int32_t angle) {
    internal::WindowRecord* record = internal::Find(window);
    if (!record || !record->Widget) return;
    // The event is placed at (5,5) in both local and global coordinates, with the pixel and angle
    // deltas on the vertical axis only; the final false marks it as not inverted.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(0, pixels), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the widget has handled the wheel before this function
    // returns.
    QCoreApplication::sendEvent(record->Widget, &event);
}

}  // namespace fen::platform
