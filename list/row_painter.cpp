/*
 * Paints one reminder-list row into a device context in a fixed order. It draws the type's
 * background (or a system colour when selected) over 30 lines from top, then the masked type icon,
 * the bold name, the date, the dimmer days phrase, up to two 11-pixel schedule marks, and finally
 * a separator at top + 29. Icons and marks go through one memory context that is created per call
 * and deleted before returning, once its original bitmap is put back. The caller's font is
 * restored, while the text colour and background mode stay as set here.
 */
#include "list/row_painter.h"

#include "base/wide_string.h"
#include "data/entry_marks.h"
#include "data/reminder_entry.h"
#include "list/row_text.h"
#include "platform/window/graphics.h"

namespace fen {

namespace {

using platform::BitmapHandle;
using platform::Color;
using platform::DeviceContext;
using platform::Rect;

constexpr Color BirthdayBackground = 0xF0D0D0;
constexpr Color OccasionBackground = 0xD0F0D0;
constexpr Color NormalText = 0x000000;
constexpr Color NormalPhrase = 0x606060;
constexpr Color SelectedText = 0xFFFFFF;
constexpr Color SelectedPhrase = 0xA0A0A0;
// The flag that marks a system colour index; the platform accepts it.
constexpr int32_t SystemColorFlag = 0x40000000;
constexpr int32_t MarkSize = 11;

void CopyBitmap(DeviceContext context, DeviceContext memory, BitmapHandle bitmap, int32_t x,
                int32_t y, int32_t width, int32_t height, uint32_t operation) {
    if (bitmap == BitmapHandle::None) return;  // a bitmap that failed to load is not drawn
    platform::SelectBitmap(memory, bitmap);
    platform::BitBlt(context, x, y, width, height, memory, 0, 0, operation);
}

// The mask clears the icon's shape with AND, the picture adds its colours with OR.
void DrawMaskedIcon(DeviceContext context, DeviceContext memory, BitmapHandle mask,
                    BitmapHandle picture, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Outside the shape the background survives only where the picture is black, since OR with
    // black leaves what the AND kept.
    CopyBitmap(context, memory, mask, x, y, width, height, platform::RasterSourceAnd);
    CopyBitmap(context, memory, picture, x, y, width, height, platform::RasterSourcePaint);
}

void DrawTextIn(DeviceContext context, const WideString& text, Rect rect) {
    platform::DrawText(context, text.View(), rect, platform::DrawTextLeft);
}

}  // namespace

RowPainter::RowPainter(const ListBitmaps& bitmaps, const ListFonts& fonts)
    : Bitmaps(bitmaps), Fonts(fonts) {}

void RowPainter::Paint(DeviceContext context, int32_t left, int32_t right, int32_t top,
                       const ReminderEntry& entry, bool selected) const {
    const bool birthday = entry.Type == EntryType::Birthday;
    // Returns before touching the context, so an unknown type leaves the row's pixels exactly as
    // they were.
    if (!birthday && entry.Type != EntryType::Occasion) return;

    Color background = birthday ? BirthdayBackground : OccasionBackground;
    // Selection overrides the type colour, so selected birthdays and occasions share one
    // background.
    if (selected) background = platform::GetSystemColor(SystemColorFlag | 13);
    platform::FillSolidRect(context, {left, top, right, top + 30}, background);
    platform::SetBackgroundMode(context, platform::BackgroundMode::Transparent);

    const DeviceContext memory = platform::CreateCompatibleContext(context);
    // Selecting None returns the context's original bitmap, which is kept so it can be put back
    // before the context is deleted.
    const BitmapHandle memoryOriginal = platform::SelectBitmap(memory, BitmapHandle::None);
    if (birthday) {
        DrawMaskedIcon(context, memory, Bitmaps.BirthdayMask, Bitmaps.BirthdayPicture, left + 1,
                       top + 2, 19, 16);
    } else {
        DrawMaskedIcon(context, memory, Bitmaps.OccasionMask, Bitmaps.OccasionPicture, left + 3,
                       top + 4, 16, 16);
    }

    // The caller's font is saved here and restored after the last text is drawn.
    const platform::FontHandle previousFont = platform::SelectFont(context, Fonts.Bold);
    platform::SetTextColor(context, selected ? SelectedText : NormalText);
    // The texts are drawn with "&" as a mnemonic prefix, so a literal "&" must be doubled.
    const WideString name = birthday ? entry.DisplayName() : entry.Description;
    // With right = 240 the name box spans x 24 up to 186 and 13 lines, so a long name is cut
    // before the date box starting at 187.
    DrawTextIn(context, name.DoubleAmpersands(), {left + 24, top, right - 54, top + 13});

    platform::SelectFont(context, Fonts.Normal);
    DrawTextIn(context, DateText(entry), {right - 53, top, right, top + 15});
    platform::SetTextColor(context, selected ? SelectedPhrase : NormalPhrase);
    // The phrase box ends at right - 60, short of the first mark at right - 52.
    DrawTextIn(context, DaysPhrase(entry), {left + 24, top + 13, right - 60, top + 30});
    platform::SelectFont(context, previousFont);

    const int32_t firstX = right - 52;
    const int32_t secondX = right - 40;
    const int32_t markY = top + 15;
    // Marks are copied opaquely, frame included, unlike the masked icons, each as an 11 by 11
    // square starting at top + 15.
    const auto mark = [&](BitmapHandle bitmap, int32_t x) {
        CopyBitmap(context, memory, bitmap, x, markY, MarkSize, MarkSize,
                   platform::RasterSourceCopy);
    };
    const EntryMarks marks = EntryMarks::Of(entry);
    if (marks.Card) mark(Bitmaps.CardMark, firstX);
    // The gift takes the second slot only when a card holds the first: with right 240 it lands at
    // 200 beside a card at 188, otherwise at 188.
    if (marks.Gift) mark(Bitmaps.GiftMark, marks.Card ? secondX : firstX);
    // The task mark shares the first slot; drawn last, it would cover a card mark there.
    if (marks.Task) mark(Bitmaps.TaskMark, firstX);
    // Putting the original bitmap back first means no list bitmap is still selected when the
    // context is deleted.
    platform::SelectBitmap(memory, memoryOriginal);
    platform::DeleteContext(memory);

    // The separator is drawn last, on the row's final line, so nothing covers it.
    platform::DrawLine(context, {left, top + 29}, {right, top + 29});
}

}  // namespace fen
