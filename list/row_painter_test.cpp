/*
 * Renders single rows into an off-screen 240 by 30 bitmap prefilled with a sentinel colour and
 * checks chosen pixels against the painter's layout. SetUp registers and loads the seven bitmaps
 * and two fonts the painter borrows, then selects the surface into a memory context, and TearDown
 * releases them all. Entry builds a fixed reminder whose type, flags and name vary per test, and
 * Paint draws it at the left edge with an optional top offset. Expected colours are either the
 * painter's background values, repeated here, or pixels read back from the same bitmaps and a
 * plainly drawn reference, so the checks do not depend on the artwork.
 */
#include "list/row_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/wide_string.h"
#include "data/reminder_entry.h"
#include "platform/window/graphics.h"
#include "resources/bitmap_resources.h"

namespace fen {
namespace {

using platform::BitmapHandle;
using platform::Color;
using platform::DeviceContext;

constexpr int32_t Right = 240;
// A colour the painter never draws, so any pixel still holding it was left untouched.
constexpr Color Unpainted = 0x123456;
// These must match the painter's private background constants.
constexpr Color BirthdayBackground = 0xF0D0D0;
constexpr Color OccasionBackground = 0xD0F0D0;

// Sum of the three channels, from 0 to 765, used only to order pixels by lightness.
int32_t Brightness(Color color) {
    return static_cast<int32_t>(platform::RedOf(color) + platform::GreenOf(color) +
                                platform::BlueOf(color));
}

class RowPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBitmapResources();
        Bitmaps.BirthdayPicture = platform::LoadBitmap(109);
        Bitmaps.BirthdayMask = platform::LoadBitmap(104);
        Bitmaps.OccasionPicture = platform::LoadBitmap(106);
        Bitmaps.OccasionMask = platform::LoadBitmap(110);
        Bitmaps.CardMark = platform::LoadBitmap(105);
        Bitmaps.GiftMark = platform::LoadBitmap(107);
        Bitmaps.TaskMark = platform::LoadBitmap(108);
        Fonts.Normal = platform::CreateFont({u"System", 13, 400});
        Fonts.Bold = platform::CreateFont({u"System", 13, 700});
        Surface = platform::CreateBitmap(Right, 30, Unpainted);
        Context = platform::CreateCompatibleContext(DeviceContext::None);
        platform::SelectBitmap(Context, Surface);
    }

    void TearDown() override {
        platform::DeleteContext(Context);
        for (BitmapHandle bitmap :
             {Surface, Bitmaps.BirthdayPicture, Bitmaps.BirthdayMask, Bitmaps.OccasionPicture,
              Bitmaps.OccasionMask, Bitmaps.CardMark, Bitmaps.GiftMark, Bitmaps.TaskMark}) {
            platform::DeleteBitmap(bitmap);
        }
        platform::DeleteFont(Fonts.Normal);
        platform::DeleteFont(Fonts.Bold);
    }

    // Every field the painter reads is fixed except type, flags and name; the name fills both
    // first name and description, so either type shows the same text.
    static ReminderEntry Entry(EntryType type, int32_t flags, const std::string& name = "Ann") {
        ReminderEntry entry(type, WideString::FromUtf8("#1"));
        entry.Type = type;
        entry.FirstName = WideString::FromUtf8(name);
        entry.Description = WideString::FromUtf8(name);
        entry.DOBDay = 5;
        entry.DOBMonth = 3;
        entry.DOBYear = 1974;
        entry.ScheduleFlags = flags;
        entry.DaysToGo = 12;
        entry.AgeAtNext = 30;
        return entry;
    }

    void Paint(const ReminderEntry& entry, bool selected, int32_t top = 0) {
        // A fresh painter per call is enough, since it holds only references to the bitmaps and
        // fonts.
        RowPainter(Bitmaps, Fonts).Paint(Context, 0, Right, top, entry, selected);
    }

    Color Pixel(int32_t x, int32_t y) const { return platform::GetBitmapPixel(Surface, x, y); }

    ListBitmaps Bitmaps;
    ListFonts Fonts;
    BitmapHandle Surface = BitmapHandle::None;
    DeviceContext Context = DeviceContext::None;
};

TEST_F(RowPainterTest, BackgroundsAndSeparatorOfTheFourVariants) {
    // Selected rows are expected to use the platform's highlight colour whatever their type.
    const Color highlight = platform::GetSystemColor(platform::SystemColorHighlight);
    struct Case {
        const char* Name;
        EntryType Type;
        bool Selected;
        Color Background;
    };
    const Case cases[] = {
        {"birthday", EntryType::Birthday, false, BirthdayBackground},
        {"occasion", EntryType::Occasion, false, OccasionBackground},
        {"selected birthday", EntryType::Birthday, true, highlight},
        {"selected occasion", EntryType::Occasion, true, highlight},
    };
    for (const Case& c : cases) {
        Paint(Entry(c.Type, 0), c.Selected);
        // Pixels no text, icon or mark reaches: between name and date, left of the texts,
        // right of the marks.
        EXPECT_EQ(Pixel(Right - 54, 5), c.Background) << c.Name;
        EXPECT_EQ(Pixel(22, 25), c.Background) << c.Name;
        EXPECT_EQ(Pixel(Right - 3, 27), c.Background) << c.Name;
        // The top-left corner lies outside both icon boxes, which start at (1, 2) and (3, 4).
        EXPECT_EQ(Pixel(0, 0), c.Background) << c.Name;
        for (int32_t x = 0; x < Right; ++x) {
            // ASSERT rather than EXPECT stops at the first wrong column instead of reporting up to
            // 240 failures.
            ASSERT_EQ(Pixel(x, 29), 0u) << c.Name << ": separator at " << x;
        }
    }
}

TEST_F(RowPainterTest, MarksFollowTheExactScheduleFlags) {
    const Color green = platform::Rgb(0, 160, 0);
    const Color red = platform::Rgb(224, 0, 0);
    const Color blue = platform::Rgb(0, 0, 240);
    // No mark colour here is all ones, so this value can mean an empty slot, where the expectation
    // falls back to the background.
    const Color none = 0xFFFFFFFF;  // the background: no mark there
    struct Case {
        const char* Name;
        EntryType Type;
        int32_t Flags;
        Color First, Second;  // dot colours at R - 52 and R - 40
    };
    // The table expects a card or gift only on birthdays and a task only on occasions; birthdays
    // with flags 4 or 7 and occasions with flags 1 or 5 expect no mark.
    const Case cases[] = {
        {"birthday, card", EntryType::Birthday, 1, green, none},
        {"birthday, gift", EntryType::Birthday, 2, red, none},
        {"birthday, card and gift", EntryType::Birthday, 3, green, red},
        {"birthday, no reminder", EntryType::Birthday, 0, none, none},
        {"birthday, task bit only", EntryType::Birthday, 4, none, none},
        {"birthday, every bit", EntryType::Birthday, 7, none, none},
        {"occasion, task", EntryType::Occasion, 4, blue, none},
        {"occasion, card bit", EntryType::Occasion, 1, none, none},
        {"occasion, task and card bits", EntryType::Occasion, 5, none, none},
    };
    for (const Case& c : cases) {
        const Color background =
            c.Type == EntryType::Birthday ? BirthdayBackground : OccasionBackground;
        Paint(Entry(c.Type, c.Flags), false);
        // Samples each slot's centre: with Right 240 that is x 193 and 205 at y 20, five pixels
        // into the 11-pixel square.
        EXPECT_EQ(Pixel(Right - 52 + 5, 15 + 5), c.First == none ? background : c.First) << c.Name;
        EXPECT_EQ(Pixel(Right - 40 + 5, 15 + 5), c.Second == none ? background : c.Second)
            << c.Name;
        if (c.First != none) {
            // Copied opaquely from the mark's top-left corner: its grey frame lands at R - 52.
            EXPECT_EQ(Pixel(Right - 52, 15), platform::GetBitmapPixel(Bitmaps.CardMark, 0, 0))
                << c.Name;
            // One column further left the background must remain, so the mark starts exactly at
            // Right - 52.
            EXPECT_EQ(Pixel(Right - 53, 15), background) << c.Name;
        }
    }
}

// Where the mask is white the background shows through; where it is black the picture's colour
// replaces it, whatever the background.
TEST_F(RowPainterTest, IconsAreMaskedOntoTheBackground) {
    const Color highlight = platform::GetSystemColor(platform::SystemColorHighlight);
    struct Case {
        const char* Name;
        EntryType Type;
        bool Selected;
        BitmapHandle Picture, Mask;
        int32_t X, Y, Width, Height;
        Color Background;
    };
    // Positions and sizes repeat the painter's icon boxes: 19 by 16 at (1, 2) for birthdays, 16 by
    // 16 at (3, 4) for occasions.
    const Case cases[] = {
        {"balloons", EntryType::Birthday, false, Bitmaps.BirthdayPicture, Bitmaps.BirthdayMask, 1,
         2, 19, 16, BirthdayBackground},
        {"balloons, selected", EntryType::Birthday, true, Bitmaps.BirthdayPicture,
         Bitmaps.BirthdayMask, 1, 2, 19, 16, highlight},
        {"exclamation mark", EntryType::Occasion, false, Bitmaps.OccasionPicture,
         Bitmaps.OccasionMask, 3, 4, 16, 16, OccasionBackground},
        {"exclamation mark, selected", EntryType::Occasion, true, Bitmaps.OccasionPicture,
         Bitmaps.OccasionMask, 3, 4, 16, 16, highlight},
    };
    for (const Case& c : cases) {
        Paint(Entry(c.Type, 0), c.Selected);
        int32_t shape = 0;
        for (int32_t y = 0; y < c.Height; ++y) {
            for (int32_t x = 0; x < c.Width; ++x) {
                // A black mask pixel marks the shape, where AND cleared the background and OR laid
                // the picture's colour on.
                const bool inShape = platform::GetBitmapPixel(c.Mask, x, y) == 0;
                const Color expected =
                    inShape ? platform::GetBitmapPixel(c.Picture, x, y) : c.Background;
                ASSERT_EQ(Pixel(c.X + x, c.Y + y), expected) << c.Name << " at " << x << "," << y;
                shape += inShape ? 1 : 0;
            }
        }
        // Guards against a blank mask, which would let the loop pass without checking a single
        // picture pixel.
        EXPECT_GT(shape, 0) << c.Name;
        // Just outside the icon's box the background is untouched.
        EXPECT_EQ(Pixel(c.X + c.Width, c.Y + c.Height / 2), c.Background) << c.Name;
    }
}

TEST_F(RowPainterTest, AnEntryOfNoKnownTypeDrawsNothing) {
    // Flags 3 and selection would otherwise bring marks and the highlight, so any painted pixel
    // would show.
    Paint(Entry(EntryType::None, 3), true);
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < Right; ++x)
            ASSERT_EQ(Pixel(x, y), Unpainted) << x << "," << y;
    }
}

TEST_F(RowPainterTest, PartlyVisibleRowsAreClippedToTheSurface) {
    Paint(Entry(EntryType::Birthday, 3), false, -15);
    EXPECT_EQ(Pixel(Right - 3, 10), BirthdayBackground);
    EXPECT_EQ(Pixel(100, 14), 0u) << "separator at top + 29";
    EXPECT_EQ(Pixel(100, 15), Unpainted) << "below the row";

    Paint(Entry(EntryType::Occasion, 4), false, 20);
    EXPECT_EQ(Pixel(100, 21), OccasionBackground);
    EXPECT_EQ(Pixel(100, 19), Unpainted) << "between the two rows";
}

TEST_F(RowPainterTest, NameShowsASingleAmpersandAndIsCutAtItsRectangle) {
    // A name drawn with mnemonic prefixes must look like the same text drawn plainly.
    Paint(Entry(EntryType::Birthday, 0, "Ann & Bob"), false);
    // The reference uses the same font, colour, rectangle and transparent mode with prefixes off,
    // so both renderings must match pixel for pixel.
    const BitmapHandle expected = platform::CreateBitmap(Right, 30, BirthdayBackground);
    const DeviceContext plain = platform::CreateCompatibleContext(DeviceContext::None);
    platform::SelectBitmap(plain, expected);
    platform::SelectFont(plain, Fonts.Bold);
    platform::SetBackgroundMode(plain, platform::BackgroundMode::Transparent);
    platform::SetTextColor(plain, 0);
    platform::Rect nameRect{24, 0, Right - 54, 13};
    platform::DrawText(plain, u"Ann & Bob", nameRect, platform::DrawTextNoPrefix);
    int32_t inked = 0;
    for (int32_t y = 0; y < 13; ++y) {
        for (int32_t x = 24; x < Right - 54; ++x) {
            const Color want = platform::GetBitmapPixel(expected, x, y);
            // Both surfaces start from the birthday background, so any differing pixel means
            // different glyphs or positions.
            ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
            inked += want != BirthdayBackground ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 0);
    platform::DeleteContext(plain);
    platform::DeleteBitmap(expected);

    // Thirty wide letters reach far past R - 54 but never into the gap before the date.
    Paint(Entry(EntryType::Birthday, 0, std::string(30, 'W')), false);
    int32_t darkInName = 0;
    for (int32_t y = 0; y < 13; ++y) {
        // The name box spans x 24 up to 186, so column 186 is the first one the name may not
        // reach.
        EXPECT_EQ(Pixel(Right - 54, y), BirthdayBackground) << y;
        // Column 184 lies inside the box, so a name that runs to its edge leaves some ink there.
        darkInName += Brightness(Pixel(Right - 56, y)) < Brightness(BirthdayBackground) ? 1 : 0;
    }
    EXPECT_GT(darkInName, 0) << "the name runs up to its right edge";
    // Not wrapped: no bold ink on the phrase line left of where the phrase's text starts.
    for (int32_t y = 13; y < 29; ++y)
        EXPECT_EQ(Pixel(22, y), BirthdayBackground) << y;
}

TEST_F(RowPainterTest, TextColoursOfNormalAndSelectedRows) {
    struct Case {
        const char* Name;
        bool Selected;
        bool NameDarkerThanBackground;
    };
    const Case cases[] = {{"normal: black name", false, true},
                          {"selected: white name", true, false}};
    for (const Case& c : cases) {
        Paint(Entry(EntryType::Birthday, 0, "Wendy"), c.Selected);
        // Read from the gap before the date, which holds only the row background.
        const Color background = Pixel(Right - 54, 5);
        // Starts at the background and moves only to darker pixels for normal rows or lighter ones
        // for selected rows, ending at the name's most extreme ink.
        Color extreme = background;
        for (int32_t y = 0; y < 13; ++y) {
            for (int32_t x = 24; x < 80; ++x) {
                const Color pixel = Pixel(x, y);
                const bool further = c.NameDarkerThanBackground
                                         ? Brightness(pixel) < Brightness(extreme)
                                         : Brightness(pixel) > Brightness(extreme);
                if (further) extreme = pixel;
            }
        }
        // Intermediate pixels do not matter; only the extreme has to be pure black or pure white.
        EXPECT_EQ(extreme, c.NameDarkerThanBackground ? 0u : 0xFFFFFFu) << c.Name;
    }
}

}  // namespace
}  // namespace fen
