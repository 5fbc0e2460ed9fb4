#pragma once

#include <cstdint>

#include "platform/window/handles.h"

namespace fen {

class ReminderEntry;

// The list's seven bitmaps, loaded once by the control and lent to the painter.
struct ListBitmaps {
    platform::BitmapHandle BirthdayPicture = platform::BitmapHandle::None;  // 109
    platform::BitmapHandle BirthdayMask = platform::BitmapHandle::None;     // 104
    platform::BitmapHandle OccasionPicture = platform::BitmapHandle::None;  // 106
    platform::BitmapHandle OccasionMask = platform::BitmapHandle::None;     // 110
    platform::BitmapHandle CardMark = platform::BitmapHandle::None;         // 105
    platform::BitmapHandle GiftMark = platform::BitmapHandle::None;         // 107
    platform::BitmapHandle TaskMark = platform::BitmapHandle::None;         // 108
};

// The application's two fonts; the list only borrows them.
struct ListFonts {
    platform::FontHandle Normal = platform::FontHandle::None;
    platform::FontHandle Bold = platform::FontHandle::None;
};

// Draws one 30-pixel row of the reminder list: background, type icon, name, date, phrase,
// schedule marks and the separator line. Keeps nothing between rows.
class RowPainter {
public:
    RowPainter(const ListBitmaps& bitmaps, const ListFonts& fonts);

    // left and right are the row's edges, top its first line (negative or below the window for
    // rows that are partly visible). An entry that is neither a birthday nor an occasion draws
    // nothing at all.
    void Paint(platform::DeviceContext context, int32_t left, int32_t right, int32_t top,
               const ReminderEntry& entry, bool selected) const;

private:
    const ListBitmaps& Bitmaps;
    const ListFonts& Fonts;
};

}  // namespace fen
