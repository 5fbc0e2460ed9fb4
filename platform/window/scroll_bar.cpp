#include "platform/window/scroll_bar.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

int32_t LastPosition(const ScrollInfo& info) {
    const int64_t page = std::max<int64_t>(static_cast<int64_t>(info.Page) - 1, 0);
    return static_cast<int32_t>(std::max<int64_t>(info.Minimum, info.Maximum - page));
}

// The classic rules, applied after every change.
void Normalise(ScrollState& state) {
    ScrollInfo& info = state.Info;
    const int64_t count =
        std::max<int64_t>(static_cast<int64_t>(info.Maximum) - info.Minimum + 1, 0);
    info.Page = static_cast<uint32_t>(std::min<int64_t>(info.Page, count));
    info.Position = std::clamp(info.Position, info.Minimum, LastPosition(info));
    state.Visible = info.Maximum > info.Minimum && static_cast<int64_t>(info.Page) < count;
}

void PostScroll(WindowHandle window, uint32_t request, int32_t position) {
    PostMessage(window, MsgVScroll, MakeParam(request, static_cast<uint32_t>(position)), 0);
}

// The program, not the bar, moves the thumb: once the program has answered the request,
// the bar shows whatever position the program set.
void SnapBack(WindowHandle window) {
    PlainRecord* record = PartOf<PlainRecord>(Find(window));
    if (!record || !record->Bar) return;
    QMetaObject::invokeMethod(
        record->Bar,
        [window] {
            PlainRecord* target = PartOf<PlainRecord>(Find(window));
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
    bar->setGeometry(record.Widget->width() - width, 0, width, record.Widget->height());
    if (redraw) {
        const QSignalBlocker blocker(bar);
        const ScrollInfo& info = plain->Scroll.Info;
        bar->setRange(info.Minimum, LastPosition(info));
        bar->setPageStep(static_cast<int>(std::min<uint32_t>(info.Page, INT32_MAX)));
        bar->setSingleStep(1);
        if (!plain->Scroll.Tracking) bar->setValue(info.Position);
    }
    if (bar->isVisibleTo(record.Widget) != plain->Scroll.Visible) {
        bar->setVisible(plain->Scroll.Visible);
        ResyncClient(record, true);
    }
}

void ConnectScrollBar(WindowRecord& record) {
    QScrollBar* bar = ScrollBarOf(record);
    const WindowHandle window = record.Handle;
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
                request = ScrollTop;
                break;
            case QAbstractSlider::SliderToMaximum:
                request = ScrollBottom;
                break;
            default:
                return;  // dragging is reported by sliderMoved
        }
        target->Bar->setSliderPosition(target->Scroll.Info.Position);
        PostScroll(window, request, target->Scroll.Info.Position);
        SnapBack(window);
    });
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [window](int value) {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        if (!target) return;
        target->Scroll.Tracking = true;
        target->Scroll.Info.TrackPosition = value;
        PostScroll(window, ScrollThumbTrack, value);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [window] {
        PlainRecord* target = PartOf<PlainRecord>(Find(window));
        if (!target) return;
        const int value = target->Bar->sliderPosition();
        target->Scroll.Tracking = false;
        target->Scroll.ReleasePending = true;
        target->Scroll.Info.TrackPosition = value;
        PostScroll(window, ScrollThumbPosition, value);
        PostScroll(window, ScrollEndScroll, 0);
        SnapBack(window);
    });
}

}  // namespace internal

using namespace internal;

int32_t SetScrollInfo(WindowHandle window, int32_t bar, const ScrollInfo& info, bool redraw) {
    WindowRecord* record = Find(window);
    PlainRecord* plain = PartOf<PlainRecord>(record);
    if (!plain || !plain->Bar || bar != ScrollBarVertical) return 0;
    ScrollInfo& state = plain->Scroll.Info;
    if (info.Mask & ScrollMaskRange) {
        state.Minimum = info.Minimum;
        state.Maximum = info.Maximum;
    }
    if (info.Mask & ScrollMaskPage) state.Page = info.Page;
    if (info.Mask & ScrollMaskPosition) {
        state.Position = info.Position;
        plain->Scroll.ReleasePending = false;
    }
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
        const bool thumbHeld = record->Scroll.Tracking || record->Scroll.ReleasePending;
        info.TrackPosition = thumbHeld ? state.TrackPosition : state.Position;
    }
    return true;
}

bool IsScrollBarVisible(WindowHandle window, int32_t bar) {
    const PlainRecord* record = PartOf<PlainRecord>(Find(window));
    return record && record->Bar && bar == ScrollBarVertical && record->Scroll.Visible;
}

}  // namespace fen::platform
