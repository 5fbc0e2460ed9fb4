/*
 * Tells a tap from a tap-and-hold by sharing one tracker between the window's press, move and
 * release handlers and RecognizeGesture. GesturePress records the button, the start point and the
 * time. RecognizeGesture then answers a right press at once with GestureContextMenu. For a left
 * press it waits in a nested event loop for the rest of the hold time; GestureMove (past the slop)
 * or GestureRelease ends that wait early with 0, and the timer ends it with GestureContextMenu.
 * Without a press recorded first, it returns 0.
 */
#include "platform/window/gesture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPoint>
#include <QTimer>
#include <optional>

#include "platform/window/overrides.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// A press that wanders further than this is a drag, not a hold.
constexpr int HoldSlopPixels = 5;

// Waiting points at the nested loop only while RecognizeGesture is blocked in it, so that the
// handlers can end the wait.
struct Tracker {
    bool Down = false;
    bool Right = false;
    QPoint Start;
    QElapsedTimer Since;
    QEventLoop* Waiting = nullptr;
#if FEN_TEST_SEAMS
    std::optional<int32_t> Fixed;
#endif
};

Tracker& Gesture() {
    static Tracker tracker;
    return tracker;
}

// Outside a wait this does nothing. The result becomes the value that loop.exec returns.
void StopWaiting(int32_t result) {
    if (Gesture().Waiting) Gesture().Waiting->exit(result);
}

}  // namespace

void GesturePress(WindowHandle /*window*/, QPoint position, bool rightButton) {
    Tracker& tracker = Gesture();
    tracker.Down = true;
    tracker.Right = rightButton;
    tracker.Start = position;
    tracker.Since.start();
}

void GestureMove(QPoint position) {
    Tracker& tracker = Gesture();
    // A right press ignores movement, because its answer is settled without waiting.
    if (!tracker.Down || tracker.Right) return;
    // The distance is Manhattan: a move of (3,2) is 5 and still counts as a hold, while (3,3) is 6
    // and ends it.
    if ((position - tracker.Start).manhattanLength() <= HoldSlopPixels) return;
    tracker.Down = false;
    StopWaiting(0);
}

void GestureRelease() {
    Tracker& tracker = Gesture();
    tracker.Down = false;
    // A right press never waits, so only a left release has a loop to end.
    if (!tracker.Right) StopWaiting(0);
}

}  // namespace internal

using namespace internal;

int32_t RecognizeGesture(WindowHandle /*window*/, int32_t /*x*/, int32_t /*y*/,
                         uint32_t /*flags*/) {
    Tracker& tracker = Gesture();
#if FEN_TEST_SEAMS
    if (tracker.Fixed) return *tracker.Fixed;
#endif
    if (tracker.Right) {
        // Clearing the flag makes the right-press answer apply to one call only.
        tracker.Right = false;
        return GestureContextMenu;
    }
    if (!tracker.Down || !tracker.Since.isValid()) return 0;
    // For example, if the press began 120 ms ago, the timer is set for the remaining 380 ms.
    const qint64 remaining = GestureHoldMilliseconds - tracker.Since.elapsed();
    if (remaining <= 0) return GestureContextMenu;
    QEventLoop loop;
    tracker.Waiting = &loop;
    // The timer is tied to the loop, so a timer still pending after the loop is gone does not
    // fire.
    QTimer::singleShot(static_cast<int>(remaining), &loop,
                       [&loop] { loop.exit(GestureContextMenu); });
    const ModalScope modal;
    const int result = loop.exec();
    // The pointer is cleared so that later moves or releases never exit a loop that has been
    // destroyed.
    tracker.Waiting = nullptr;
    return result;
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

std::optional<int32_t>& GestureOverride() {
    return Gesture().Fixed;
}

}  // namespace fen::platform::internal
#endif
