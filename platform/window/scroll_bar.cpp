/*
 * Keeps a window's vertical scroll state in its PlainRecord and drives a QScrollBar from it. Every
 * move by the bar, the wheel or a touchpad becomes a MsgVScroll request to the window instead of
 * moving anything by itself. SetScrollInfo stores the program's values, Normalise applies the
 * range rules, and UpdateScrollBar copies them to the widget. After each request, SnapBack returns
 * the thumb to the stored position. Tracking marks a drag under way and ReleasePending a named
 * position that SetScrollInfo has not yet confirmed; while either is set, GetScrollInfo reports
 * TrackPosition. Every handler finds the record anew by handle rather than keeping a pointer.
 */
#include "platform/window/scroll_bar.h"

#include <QApplication>
#include <QMetaObject>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// The bar's last thumb position, not the last row. With Minimum 0, Maximum 99 and Page 10 it is
// 90; with Page 0 it is 99; with Maximum 5 and Page 10 it stays at Minimum, 0. The 64-bit
// arithmetic keeps a huge Page from overflowing.
int32_t LastPosition(const ScrollInfo& info) {
    const int64_t page = std::max<int64_t>(static_cast<int64_t>(info.Page) - 1, 0);
    return static_cast<int32_t>(std::max<int64_t>(info.Minimum, info.Maximum - page));
}

// The rules of SetScrollInfo, applied after every change.
void Normalise(ScrollState& state) {
    ScrollInfo& info = state.Info;
    // An empty range (Maximum below Minimum) counts 0. With range 0..9 and Page 20, the page
    // becomes 10, the last position 0 and the bar hidden.
    const int64_t count =
        std::max<int64_t>(static_cast<int64_t>(info.Maximum) - info.Minimum + 1, 0);
    info.Page = static_cast<uint32_t>(std::min<int64_t>(info.Page, count));
    // LastPosition is never below Minimum, so the clamp's bounds are always in order.
    info.Position = std::clamp(info.Position, info.Minimum, LastPosition(info));
    state.Visible = ScrollBarShownFor(info.Minimum, info.Maximum, info.Page);
}

void PostScroll(WindowHandle window, uint32_t request, int32_t position) {
    PostMessage(window, MsgVScroll, MakeParam(request, static_cast<uint32_t>(position)), 0);
}

// Moves that name a position (the bar's "Scroll here", "Top", "Bottom", a touchpad's pixels)
// reach the window as a released thumb at that position, the one request that carries one.
void PostThumbAt(WindowHandle window, PlainRecord& plain, int32_t position) {
    // This lets GetScrollInfo report the named position while the window handles the posted
    // ThumbPosition, until a SetScrollInfo with a position clears the flag.
    plain.Scroll.Info.TrackPosition = position;
    plain.Scroll.ReleasePending = true;
    PostScroll(window, ScrollThumbPosition, position);
    PostScroll(window, ScrollEndScroll, 0);
}

// A wheel turned over the bar scrolls as it does over the window, not by the bar's own step.
class BarWheelFilter : public QObject {
public:
    BarWheelFilter(WindowHandle window, QObject* parent) : QObject(parent), Window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        if (WindowRecord* record = Find(Window))
            WheelScroll(*record, *static_cast<QWheelEvent*>(event));
        // The wheel is swallowed even when the window is gone, so the bar never steps by itself.
        return true;
    }

private:
    WindowHandle Window;
};

// The program, not the bar, moves the thumb: once the program has answered the request,
// the bar shows whatever position the program set.
void SnapBack(WindowHandle window) {
    PlainRecord* record = PartOf<PlainRecord>(Find(window));
    if (!record || !record->Bar) return;
    // Queued, so the thumb is set on a later turn of the event loop and not inside the slider's
    // own signal.
    QMetaObject::invokeMethod(
        record->Bar,
        [window] {
            PlainRecord* target = PartOf<PlainRecord>(Find(window));
            // Skipped during a drag so the thumb stays under the pointer.
            if (!target || !target->Bar || target->Scroll.Tracking) return;
            target->Bar->setSliderPosition(target->Scroll.Info.Position);
        },
        Qt::QueuedConnection);
}

}  // namespace

void UpdateScrollBar(WindowRecord& record, bool redraw) {
    PlainRecord* plain = PartOf<PlainRecord>(record);
    QScrollBar* bar = plain ? plain->Bar.data() : nullptr;
    if (!bar || !record.Widget) return;
    const int width = bar->sizeHint().width();
    // The bar always spans the widget's full height along its right edge, even without redraw.
    bar->setGeometry(record.Widget->width() - width, 0, width, record.Widget->height());
    if (redraw) {
        // Blocked so that these setters do not fire valueChanged, which would be taken for a
        // "Scroll here".
        const QSignalBlocker blocker(bar);
        const ScrollInfo& info = plain->Scroll.Info;
        // QScrollBar's range runs over thumb positions, so its top is LastPosition and not
        // Maximum.
        bar->setRange(info.Minimum, LastPosition(info));
        // Page is unsigned and may exceed what an int holds.
        bar->setPageStep(static_cast<int>(std::min<uint32_t>(info.Page, INT32_MAX)));
        bar->setSingleStep(1);
        if (!plain->Scroll.Tracking) bar->setValue(info.Position);
    }
    // The client area is resynced only when the shown state actually flips.
    if (bar->isVisibleTo(record.Widget) != plain->Scroll.Visible) {
        bar->setVisible(plain->Scroll.Visible);
        ResyncClient(record, true);
    }
}

void ConnectScrollBar(WindowRecord& record) {
    QScrollBar* bar = ScrollBarOf(record);
    const WindowHandle window = record.Handle;
    // Qt emits actionTriggered with the slider already moved but before the value is applied.
    // Setting sliderPosition back here cancels the move, and the window is asked instead.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [window](int action) {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        if (!target) return;
        uint32_t request = 0;
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                request = ScrollLineUp;
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                request = ScrollLineDown;
                break;
            case QAbstractSlider::SliderPageStepSub:
                request = ScrollPageUp;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                request = ScrollPageDown;
                break;
            case QAbstractSlider::SliderToMinimum:
            case QAbstractSlider::SliderToMaximum: {
                const ScrollInfo& info = target->Scroll.Info;
                const bool top = action == QAbstractSlider::SliderToMinimum;
                target->Bar->setSliderPosition(info.Position);
                // Top and Bottom carry no request of their own, so they become a released thumb at
                // Minimum or at LastPosition.
                PostThumbAt(window, *target, top ? info.Minimum : LastPosition(info));
                SnapBack(window);
                return;
            }
            default:
                return;  // dragging is reported by sliderMoved, other moves by valueChanged
        }
        target->Bar->setSliderPosition(target->Scroll.Info.Position);
        PostScroll(window, request, target->Scroll.Info.Position);
        SnapBack(window);
    });
    // A value the program did not set and no drag made ("Scroll here"): the thumb goes back
    // and the window is asked to scroll there, so the bar never shows where the rows are not.
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [window](int value) {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        // A drag reports through sliderMoved, so values changed during one are left alone.
        if (!target || target->Scroll.Tracking || target->Bar->isSliderDown()) return;
        // The program's own position, or an action cancelled above, needs no request.
        if (value == target->Scroll.Info.Position) return;
        {
            // Blocked so that putting the value back does not re-enter this handler.
            const QSignalBlocker blocker(target->Bar);
            target->Bar->setValue(target->Scroll.Info.Position);
        }
        PostThumbAt(window, *target, value);
        SnapBack(window);
    });
    // Parented to the bar, so it is deleted with it.
    bar->installEventFilter(new BarWheelFilter(window, bar));
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [window](int value) {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        if (!target) return;
        // Tracking stays set until release, which keeps UpdateScrollBar and SnapBack from moving
        // the thumb under the pointer.
        target->Scroll.Tracking = true;
        target->Scroll.Info.TrackPosition = value;
        PostScroll(window, ScrollThumbTrack, value);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [window] {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        if (!target) return;
        const int value = target->Bar->sliderPosition();
        target->Scroll.Tracking = false;
        // ReleasePending keeps GetScrollInfo reporting the dropped spot until the program sets a
        // position.
        target->Scroll.ReleasePending = true;
        target->Scroll.Info.TrackPosition = value;
        PostScroll(window, ScrollThumbPosition, value);
        PostScroll(window, ScrollEndScroll, 0);
        SnapBack(window);
    });
}

bool WheelScroll(WindowRecord& record, const QWheelEvent& event) {
    PlainRecord* plain = PartOf<PlainRecord>(record);
    // Returns false with no shown bar, leaving the event unhandled here.
    if (!plain || !plain->Bar || !plain->Scroll.Visible) return false;
    const WindowHandle window = record.Handle;
    // A touchpad gives pixels: the rows follow them one for one, in whole pixels.
    const int pixels = event.pixelDelta().y();
    if (pixels != 0) {
        // Position 40 with 12 pixels of downward motion asks for 28.
        const int32_t position = plain->Scroll.Info.Position - pixels;
        plain->Scroll.Info.TrackPosition = position;
        plain->Scroll.ReleasePending = true;
        // Delivered at once, so that the next event starts from where the rows now are.
        Deliver(record, MsgVScroll,
                MakeParam(ScrollThumbPosition, static_cast<uint32_t>(std::max(position, 0))), 0);
        // Deliver has already run, so the pending release ends here, on a record found again
        // because the window may be gone.
        if (PlainRecord* after = PartOf<PlainRecord>(Find(window)))
            after->Scroll.ReleasePending = false;
        return true;
    }
    // A wheel gives notches of 120: each one is the desktop's number of lines.
    plain->Scroll.WheelRemainder += event.angleDelta().y();
    const int notches = plain->Scroll.WheelRemainder / 120;
    plain->Scroll.WheelRemainder -= notches * 120;
    const int lines = std::abs(notches) * QApplication::wheelScrollLines();
    // Positive angle is the wheel turned away from the user, which scrolls up; with 3 lines per
    // notch, one notch delivers ScrollLineUp three times.
    const uint32_t request = notches > 0 ? ScrollLineUp : ScrollLineDown;
    for (int line = 0; line < lines; ++line) {
        // Looked up again for each line, since a delivered line may destroy the window.
        WindowRecord* target = Find(window);
        if (!target) break;
        Deliver(*target, MsgVScroll, MakeParam(request, 0), 0);
    }
    return true;
}

}  // namespace internal

using namespace internal;

int32_t SetScrollInfo(WindowHandle window, int32_t bar, const ScrollInfo& info, bool redraw) {
    WindowRecord* record = Find(window);
    PlainRecord* plain = PartOf<PlainRecord>(record);
    // Returns 0, changing nothing, for any bar other than the vertical one or for a window without
    // one.
    if (!plain || !plain->Bar || bar != ScrollBarVertical) return 0;
    ScrollInfo& state = plain->Scroll.Info;
    if (info.Mask & ScrollMaskRange) {
        state.Minimum = info.Minimum;
        state.Maximum = info.Maximum;
    }
    if (info.Mask & ScrollMaskPage) state.Page = info.Page;
    if (info.Mask & ScrollMaskPosition) {
        state.Position = info.Position;
        // A position from the program confirms any released or named position still pending.
        plain->Scroll.ReleasePending = false;
    }
    // Runs whatever the mask held, so a new range can also move the position and hide the bar.
    Normalise(plain->Scroll);
    const int32_t position = state.Position;
    UpdateScrollBar(*record, redraw);
    return position;
}

bool GetScrollInfo(WindowHandle window, int32_t bar, ScrollInfo& info) {
    const PlainRecord* record = PartOf<PlainRecord>(Find(window));
    if (!record || !record->Bar || bar != ScrollBarVertical) return false;
    const ScrollInfo& state = record->Scroll.Info;
    if (info.Mask & ScrollMaskRange) {
        info.Minimum = state.Minimum;
        info.Maximum = state.Maximum;
    }
    if (info.Mask & ScrollMaskPage) info.Page = state.Page;
    if (info.Mask & ScrollMaskPosition) info.Position = state.Position;
    if (info.Mask & ScrollMaskTrackPosition) {
        // Outside a drag or a pending release, the track position is simply the position.
        const bool thumbHeld = record->Scroll.Tracking || record->Scroll.ReleasePending;
        info.TrackPosition = thumbHeld ? state.TrackPosition : state.Position;
    }
    return true;
}

bool ScrollBarShownFor(int32_t minimum, int32_t maximum, uint32_t page) {
    const int64_t count = std::max<int64_t>(static_cast<int64_t>(maximum) - minimum + 1, 0);
    // The page as the rules cut it down to the range.
    const int64_t shownPage = std::min<int64_t>(page, count);
    // Range 0..9 with Page 10 gives count 10 and no bar; Page 5 shows it; Page 0 over more than
    // one value shows it; an empty or single-value range never does.
    return maximum > minimum && shownPage < count;
}

bool IsScrollBarVisible(WindowHandle window, int32_t bar) {
    const PlainRecord* record = PartOf<PlainRecord>(Find(window));
    return record && record->Bar && bar == ScrollBarVertical && record->Scroll.Visible;
}

int32_t ScrollThumbShown(WindowHandle window, int32_t bar) {
    const PlainRecord* plain = PartOf<PlainRecord>(Find(window));
    if (!plain || !plain->Bar || bar != ScrollBarVertical || !plain->Scroll.Visible) return -1;
    // The widget's value, which can differ from the stored position until SnapBack has run.
    return plain->Bar->value();
}

}  // namespace fen::platform
