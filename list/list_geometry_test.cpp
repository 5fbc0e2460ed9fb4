/*
 * Table tests of the list arithmetic, with RowHeight 30 in every figure. Each row names a case and
 * the numbers it must give. They cover paint spans bounded by the window, hit tests, scroll
 * distances, scroll request targets against a 100-row state, and the key map.
 */
#include "list/list_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace fen {
namespace {

// Count is clientHeight / 30 + 2: a height of 300 gives 12 whatever the list length, and a window
// of 20 or 0 pixels still gives 2. Position 45 is row 1 with Offset 15. Position 2980 is row 99
// with Offset 10, and only one row is left.
TEST(ListGeometryTest, RowsToPaintIsBoundedByTheWindowNotTheList) {
    struct Case {
        const char* Name;
        int32_t Position, ClientHeight, Rows;
        RowSpan Expected;
    };
    const Case cases[] = {
        {"empty list", 0, 300, 0, {0, 0, 0}},
        {"all rows fit", 0, 300, 3, {0, 3, 0}},
        {"long list at the top", 0, 300, 100000, {0, 12, 0}},
        {"mid-row position", 45, 300, 100000, {1, 12, 15}},
        {"near the end", 30 * 99 + 10, 300, 100, {99, 1, 10}},
        {"window lower than a row", 0, 20, 10, {0, 2, 0}},
        {"no client area", 0, 0, 10, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        const RowSpan span = RowsToPaint(c.Position, c.ClientHeight, c.Rows);
        EXPECT_EQ(span.First, c.Expected.First) << c.Name;
        EXPECT_EQ(span.Count, c.Expected.Count) << c.Name;
        EXPECT_EQ(span.Offset, c.Expected.Offset) << c.Name;
    }
}

// The content line is y + position: 5 + 40 = 45 is row 1, while 60 + 40 = 100 would be row 3 of a
// 3-row list, so it gives -1.
TEST(ListGeometryTest, RowAtLineFindsTheRowOrNone) {
    struct Case {
        const char* Name;
        int32_t Y, Position, Rows, Expected;
    };
    const Case cases[] = {
        {"empty list", 0, 0, 0, -1},
        {"first line", 0, 0, 3, 0},
        {"separator of the first row", 29, 0, 3, 0},
        {"first line of the second row", 30, 0, 3, 1},
        {"last line of the last row", 89, 0, 3, 2},
        {"just below the last row", 90, 0, 3, -1},
        {"far below", 65535, 0, 3, -1},
        {"scrolled", 5, 40, 3, 1},
        {"scrolled past the rows", 60, 40, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowAtLine(c.Y, c.Position, c.Rows), c.Expected) << c.Name;
}

TEST(ListGeometryTest, ScrollDistanceShowsTheWholeRow) {
    struct Case {
        const char* Name;
        int32_t Index, Position, ClientHeight, Expected;
    };
    const Case cases[] = {
        {"visible row", 2, 0, 300, 0},
        {"last fully visible row", 9, 0, 300, 0},
        {"half hidden at the bottom", 9, 0, 285, 15},  // ends on the last line
        {"below the window", 20, 0, 300, 330},
        {"half hidden at the top", 1, 45, 300, -15},  // starts on the first line
        {"above the window", 0, 600, 300, -600},
        // Both rules hold in a window lower than a row; the bottom wins.
        // Bottom already aligned: only the top rule holds, and the row's top comes into view.
        {"window lower than a row, bottom aligned", 0, 10, 20, -10},
        {"window lower than a row, row below", 3, 0, 20, 100},
        {"window lower than a row, row at the top", 2, 60, 20, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollDistanceToShow(c.Index, c.Position, c.ClientHeight), c.Expected) << c.Name;
}

// Thumb 2700 would end the window at 3000, past Maximum 2999, so the target is pulled back to
// 2699. With Maximum 89, line down from 0 gives 30, is capped at 89 - 300 = -211, and is then
// raised to 0; the empty list with Maximum -1 ends at 0 the same way.
TEST(ListGeometryTest, ScrollRequestTargets) {
    // 100 rows in a 300-pixel window.
    const ScrollState state{30 * 100 - 1, 300, 600};
    struct Case {
        const char* Name;
        int32_t Code, Thumb;
        ScrollState State;
        std::optional<int32_t> Expected;
    };
    const Case cases[] = {
        {"line up", 0, 0, state, 570},
        {"line down", 1, 0, state, 630},
        {"page up", 2, 0, state, 300},
        {"page down", 3, 0, state, 900},
        {"thumb released", 4, 1234, state, 1234},
        {"thumb dragged", 5, 77, state, 77},
        {"line up at the top", 0, 0, {2999, 300, 10}, 0},
        // One pixel short of the platform's largest position: the last separator stays hidden.
        {"thumb dragged to the end", 5, 2700, state, 2999 - 300},
        {"page down at the end", 3, 0, {2999, 300, 2699}, 2699},
        {"unknown request", 6, 0, state, std::nullopt},
        {"negative request", -1, 0, state, std::nullopt},
        {"rows that fit never scroll", 1, 0, {89, 300, 0}, 0},
        {"empty list", 3, 0, {-1, 300, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollRequestTarget(c.Code, c.Thumb, c.State), c.Expected) << c.Name;
}

// Index is compared only when an action is expected, so the index of a None action is not checked.
// Up with no selection takes row 4 of 5, and Down with none takes row 0, because -1 < 4.
TEST(ListGeometryTest, KeyMap) {
    using Kind = KeyAction::Kind;
    struct Case {
        const char* Name;
        int32_t Key, Selected, Rows;
        Kind ExpectedKind;
        int32_t ExpectedIndex;
    };
    const Case cases[] = {
        {"enter with a selection", 13, 2, 5, Kind::Edit, 2},
        {"enter without a selection", 13, -1, 5, Kind::Edit, -1},
        {"enter on an empty list", 13, -1, 0, Kind::Edit, -1},
        {"left drops the selection", 37, 3, 5, Kind::Select, -1},
        {"left without a selection", 37, -1, 0, Kind::Select, -1},
        {"up without a selection takes the last row", 38, -1, 5, Kind::Select, 4},
        {"up on an empty list drops the selection", 38, -1, 0, Kind::Select, -1},
        {"up moves up", 38, 3, 5, Kind::Select, 2},
        {"up on the first row", 38, 0, 5, Kind::None, -1},
        {"down without a selection takes the first row", 40, -1, 5, Kind::Select, 0},
        {"down moves down", 40, 1, 5, Kind::Select, 2},
        {"down on the last row", 40, 4, 5, Kind::None, -1},
        {"down on an empty list", 40, -1, 0, Kind::None, -1},
        {"right is not a key of the list", 39, 1, 5, Kind::None, -1},
    };
    for (const Case& c : cases) {
        const KeyAction action = KeyPressAction(c.Key, c.Selected, c.Rows);
        EXPECT_EQ(action.What, c.ExpectedKind) << c.Name;
        if (action.What != Kind::None) {
            EXPECT_EQ(action.Index, c.ExpectedIndex) << c.Name;
        }
    }
}

}  // namespace
}  // namespace fen
