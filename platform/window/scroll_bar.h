#pragma once

#include <cstdint>

#include "platform/window/handles.h"

namespace fen::platform {

// Which bar of a window; only the vertical bar exists (StyleVScroll).
enum ScrollBarKind : int32_t {
    ScrollBarVertical = 1,
};

// Which fields of ScrollInfo are read or written.
enum ScrollInfoMask : uint32_t {
    ScrollMaskRange = 0x01,
    ScrollMaskPage = 0x02,
    ScrollMaskPosition = 0x04,
    ScrollMaskDisableNoScroll = 0x08,  // accepted; the bar is hidden all the same
    ScrollMaskTrackPosition = 0x10,
    ScrollMaskAll = 0x17,
};

struct ScrollInfo {
    uint32_t Mask = 0;
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    uint32_t Page = 0;
    int32_t Position = 0;
    int32_t TrackPosition = 0;  // the thumb while it is dragged; else the position
};

// The rules: the page is at most Maximum - Minimum + 1; the position is kept within
// Minimum .. Maximum - Page + 1 (Minimum when that is smaller); the bar is hidden while the
// page covers the whole range, including an empty range (Maximum < Minimum). Fields outside
// the mask keep their values. Returns the position afterwards. redraw false leaves the bar's
// picture as it was until the next change with redraw.
int32_t SetScrollInfo(WindowHandle window, int32_t bar, const ScrollInfo& info, bool redraw);
// Fills the fields named by info.Mask. False when the window has no scroll bar.
bool GetScrollInfo(WindowHandle window, int32_t bar, ScrollInfo& info);
// Whether a bar set to this range and page is shown, by the rules above: what the shown state
// will be after SetScrollInfo with them.
bool ScrollBarShownFor(int32_t minimum, int32_t maximum, uint32_t page);
// Whether the bar is shown at the moment (tests and layout).
bool IsScrollBarVisible(WindowHandle window, int32_t bar);
// The position the bar's thumb shows on the screen; -1 while the bar is hidden.
int32_t ScrollThumbShown(WindowHandle window, int32_t bar);

}  // namespace fen::platform
