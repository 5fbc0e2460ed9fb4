#pragma once

#include <cstdint>
#include <optional>

// The list's arithmetic, kept free of any window so that it can be tested on its own. All
// positions are in content pixels: row i covers RowHeight * i to RowHeight * i + RowHeight - 1,
// and the scroll position is the content pixel shown on the client area's first line.

namespace fen {

constexpr int32_t RowHeight = 30;

// The rows one paint draws: Count rows from First, the first one starting Offset pixels above
// the client area's top.
struct RowSpan {
    int32_t First = 0;
    int32_t Count = 0;
    int32_t Offset = 0;
};

// At most clientHeight / RowHeight + 2 rows, whatever the number of rows: a paint costs the
// same for ten rows as for a hundred thousand.
RowSpan RowsToPaint(int32_t position, int32_t clientHeight, int32_t rowCount);

// The row under client line y, or -1 below the last row. Only y counts: a row is the whole
// width of the window.
int32_t RowAtLine(int32_t y, int32_t position, int32_t rowCount);

// How far to scroll (positive = towards later rows) so that row index is wholly visible. A row
// that reaches below the window is aligned with the window's bottom even when that hides its
// top, as in a window lower than one row.
int32_t ScrollDistanceToShow(int32_t index, int32_t position, int32_t clientHeight);

struct ScrollState {
    int32_t Maximum = -1;  // RowHeight * rows - 1
    int32_t Page = 0;      // the client height
    int32_t Position = 0;
};

// The position a scroll request (platform::ScrollLineUp .. ScrollThumbTrack) leads to; nothing
// for any other request code. The last
// content line (the last row's separator) stays just below the window at the end, and a list
// that fits into the window never scrolls.
std::optional<int32_t> ScrollRequestTarget(int32_t code, int32_t thumb, const ScrollState& state);

// What a key press asks of the list.
struct KeyAction {
    enum class Kind { None, Edit, Select };
    Kind What = Kind::None;
    int32_t Index = -1;  // the row to select for Kind::Select; -1 drops the selection
};

// Enter asks to edit, Left drops the selection, Up and Down move it and stop at the ends.
KeyAction KeyPressAction(int32_t keyCode, int32_t selectedIndex, int32_t rowCount);

}  // namespace fen
