/*
 * Pixel arithmetic for a list of fixed-height rows: which rows a paint covers, which row a client
 * line hits, how far to scroll to bring a row into view, where a scroll request lands and what a
 * key press asks for. Each function takes plain numbers and returns a value. They share only
 * RowHeight and the platform's scroll and key codes, so a window passes its scroll position and
 * size on every call.
 */
#include "list/list_geometry.h"

#include <algorithm>

#include "platform/window/messages.h"

namespace fen {

RowSpan RowsToPaint(int32_t position, int32_t clientHeight, int32_t rowCount) {
    RowSpan span;
    span.First = position / RowHeight;
    span.Offset = position % RowHeight;
    const int32_t limit = clientHeight / RowHeight + 2;
    span.Count = std::clamp(rowCount - span.First, 0, std::max(limit, 0));
    return span;
}

int32_t RowAtLine(int32_t y, int32_t position, int32_t rowCount) {
    // The sum is 64-bit so that y + position cannot overflow. A negative sum is refused because -1
    // / 30 truncates to 0 and would name row 0.
    const int64_t content = int64_t{y} + position;
    if (rowCount <= 0 || content < 0) return -1;
    const int64_t row = content / RowHeight;
    return row < rowCount ? static_cast<int32_t>(row) : -1;
}

int32_t ScrollDistanceToShow(int32_t index, int32_t position, int32_t clientHeight) {
    const int32_t top = RowHeight * index;
    if (top > position + clientHeight - RowHeight)
        return top + RowHeight - (position + clientHeight);
    if (top < position) return top - position;
    return 0;
}

std::optional<int32_t> ScrollRequestTarget(int32_t code, int32_t thumb, const ScrollState& state) {
    int32_t target = 0;
    switch (code) {
        case platform::ScrollLineUp:
            target = state.Position - RowHeight;
            break;
        case platform::ScrollLineDown:
            target = state.Position + RowHeight;
            break;
        case platform::ScrollPageUp:
            target = state.Position - state.Page;
            break;
        case platform::ScrollPageDown:
            target = state.Position + state.Page;
            break;
        case platform::ScrollThumbPosition:
        case platform::ScrollThumbTrack:
            target = thumb;
            break;
        default:
            return std::nullopt;
    }
    if (target < 0) target = 0;
    if (state.Page + target > state.Maximum) target = state.Maximum - state.Page;
    // When every row fits, the rule above gives a negative position; moving the pixels by it
    // would show the rows twice, so such a list stays at its top.
    if (target < 0) target = 0;
    return target;
}

KeyAction KeyPressAction(int32_t keyCode, int32_t selectedIndex, int32_t rowCount) {
    using Kind = KeyAction::Kind;
    switch (keyCode) {
        case platform::KeyReturn:
            return {Kind::Edit, selectedIndex};
        case platform::KeyLeft:
            return {Kind::Select, -1};
        case platform::KeyUp:
            // With no selection, Up takes the last row; on an empty list that row is -1, which
            // drops the selection.
            if (selectedIndex == -1) return {Kind::Select, rowCount - 1};
            if (selectedIndex > 0) return {Kind::Select, selectedIndex - 1};
            return {};
        case platform::KeyDown:
            if (selectedIndex < rowCount - 1) return {Kind::Select, selectedIndex + 1};
            return {};
        default:
            return {};
    }
}

}  // namespace fen
