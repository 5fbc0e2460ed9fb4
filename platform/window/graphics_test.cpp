/*
 * Tests the drawing layer by drawing with the graphics calls into off-screen Canvas bitmaps and
 * reading the pixels back with GetBitmapPixel. Each result is compared with colours traced by hand
 * from the operations used. The text tests do not check exact glyph pixels: they compare two
 * drawings, or look only for the extent of ink that differs from the fill. The last test sends the
 * same calls through a window's paint handler and checks a capture of its client area.
 */
#include "platform/window/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/window/test_seams.h"
#include "platform/window/window.h"

namespace fen::platform {
namespace {

constexpr Color White = 0xFFFFFF;
constexpr Color Black = 0x000000;

// An off-screen bitmap with a context drawing into it, released at the end of the test.
struct Canvas {
    // The context is made from no existing context, so it draws only into the bitmap selected
    // here; a context with no bitmap selected makes BitBlt from it return false.
    Canvas(int32_t width, int32_t height, Color fill)
        : Bitmap(CreateBitmap(width, height, fill)),
          Context(CreateCompatibleContext(DeviceContext::None)) {
        SelectBitmap(Context, Bitmap);
    }
    ~Canvas() {
        DeleteContext(Context);
        DeleteBitmap(Bitmap);
    }
    // Copying is removed because each copy's destructor would delete the same two handles a second
    // time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Pixels are read row by row, top to bottom, so two canvases of the same size compare pixel
    // for pixel with ==.
    std::vector<Color> Pixels() const {
        const Point size = GetBitmapSize(Bitmap);
        std::vector<Color> pixels;
        for (int32_t y = 0; y < size.Y; ++y) {
            for (int32_t x = 0; x < size.X; ++x)
                pixels.push_back(GetBitmapPixel(Bitmap, x, y));
        }
        return pixels;
    }
    // Columns that hold any pixel other than the fill.
    int32_t InkRight(Color fill) const {
        const Point size = GetBitmapSize(Bitmap);
        // The result starts at -1, so a canvas with no ink reports -1. Otherwise it is the largest
        // x of any pixel that differs from fill: ink in columns 3 to 17 gives 17.
        int32_t right = -1;
        for (int32_t y = 0; y < size.Y; ++y) {
            for (int32_t x = 0; x < size.X; ++x) {
                if (GetBitmapPixel(Bitmap, x, y) != fill) right = std::max(right, x);
            }
        }
        return right;
    }

    BitmapHandle Bitmap;
    DeviceContext Context;
};

// A 4 x 1 sprite over a known background: pixel 0 outside the shape, 1 and 2 inside it,
// 3 outside with a faint rim in the picture (which OR mixes into the background).
TEST(GraphicsTest, MaskedSpriteAndSourceCopyGiveExactPixels) {
    constexpr Color Background = 0xF0D0D0;
    constexpr Color Red = 0x0000FF;
    constexpr Color Green = 0x00FF00;
    constexpr Color Rim = 0x101010;
    const Color maskPixels[] = {White, Black, Black, White};
    const Color picturePixels[] = {Black, Red, Green, Rim};

    Canvas mask(4, 1, White);
    Canvas picture(4, 1, Black);
    // Index x of each array is source column x, and FillSolidRect paints it exactly one pixel
    // wide.
    for (int32_t x = 0; x < 4; ++x) {
        FillSolidRect(mask.Context, Rect{x, 0, x + 1, 1}, maskPixels[x]);
        FillSolidRect(picture.Context, Rect{x, 0, x + 1, 1}, picturePixels[x]);
    }

    // The sprite goes to columns 1 to 4, so columns 0 and 5 show that the 4-wide blits touch
    // nothing outside their block.
    Canvas target(6, 1, Background);
    // The AND keeps the background where the mask is white and clears it to 0 where the mask is
    // black, and the OR then adds the picture. Target column 2 gets mask Black and picture Red:
    // Background & Black = 0, then 0 | Red = Red. Column 4 gets mask White and picture Rim:
    // Background, then Background | Rim.
    ASSERT_TRUE(BitBlt(target.Context, 1, 0, 4, 1, mask.Context, 0, 0, RasterSourceAnd));
    ASSERT_TRUE(BitBlt(target.Context, 1, 0, 4, 1, picture.Context, 0, 0, RasterSourcePaint));
    const std::vector<Color> sprite{Background, Background,       Red,
                                    Green,      Background | Rim, Background};
    EXPECT_EQ(target.Pixels(), sprite);

    // A source copy replaces every pixel, black included.
    ASSERT_TRUE(BitBlt(target.Context, 0, 0, 4, 1, picture.Context, 0, 0, RasterSourceCopy));
    // Columns 0 to 3 now hold the picture exactly. Column 4 keeps the sprite result because the
    // copy is only 4 wide.
    const std::vector<Color> copied{Black, Red, Green, Rim, Background | Rim, Background};
    EXPECT_EQ(target.Pixels(), copied);

    // This value is none of the three RasterOperation constants, so BitBlt must return false.
    EXPECT_FALSE(BitBlt(target.Context, 0, 0, 4, 1, picture.Context, 0, 0, 0x660046))
        << "an operation the program never uses is refused, not guessed";
}

TEST(GraphicsTest, DoubledAmpersandDrawsOneAmpersand) {
    const FontHandle font = CreateFont(FontDescription{u"System", 13, 400});
    struct Case {
        const char* Name;
        std::u16string Prefixed;  // drawn with flags 0
        std::u16string Plain;     // drawn with DrawTextNoPrefix
        bool Same;
    };
    const Case cases[] = {
        {"&& is one &", u"Ann && Bob", u"Ann & Bob", true},
        {"a single & is swallowed", u"Ann & Bob", u"Ann & Bob", false},
        {"no & at all", u"Ann Bob", u"Ann Bob", true},
    };
    // Each case draws on two fresh white canvases with the same font and colour, then checks
    // whether the pixels match. "Ann && Bob" with prefixes processed must look exactly like "Ann &
    // Bob" drawn literally. A lone "&" is taken as a prefix marker, so no "&" glyph is drawn and
    // the two drawings differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas prefixed(120, 16, White);
        Canvas plain(120, 16, White);
        for (Canvas* canvas : {&prefixed, &plain}) {
            SelectFont(canvas->Context, font);
            // In transparent mode no background box is painted behind the text, so only glyph
            // pixels can differ between the canvases.
            SetBackgroundMode(canvas->Context, BackgroundMode::Transparent);
            SetTextColor(canvas->Context, Black);
        }
        Rect area{0, 0, 120, 16};
        DrawText(prefixed.Context, c.Prefixed, area, 0);
        DrawText(plain.Context, c.Plain, area, DrawTextNoPrefix);
        EXPECT_EQ(prefixed.Pixels() == plain.Pixels(), c.Same);
    }
    DeleteFont(font);
}

TEST(GraphicsTest, TextIsClippedToItsRectangleAndCentredWithFlags37) {
    const FontHandle font = CreateFont(FontDescription{u"System", 13, 700});
    Canvas canvas(200, 30, White);
    SelectFont(canvas.Context, font);
    SetBackgroundMode(canvas.Context, BackgroundMode::Transparent);
    Rect narrow{0, 0, 40, 15};
    // Twenty bold W's are far wider than 40 pixels. With flags 0, any ink past column 39 (Right is
    // exclusive) would show that clipping failed.
    DrawText(canvas.Context, u"WWWWWWWWWWWWWWWWWWWW", narrow, 0);
    EXPECT_LE(canvas.InkRight(White), 39) << "flags 0 clip at the rectangle's right edge";

    Canvas centred(200, 30, White);
    SelectFont(centred.Context, font);
    SetBackgroundMode(centred.Context, BackgroundMode::Transparent);
    Rect whole{0, 0, 200, 30};
    // 1 | 4 | 32 = 37 centres the text both ways on one line.
    const auto flags = DrawTextCenter | DrawTextVCenter | DrawTextSingleLine;
    ASSERT_EQ(flags, 37u);
    DrawText(centred.Context, u"II", whole, flags);
    // The scan finds the leftmost and rightmost columns with any non-white pixel. Their midpoint
    // must lie within 3 pixels of 100, the centre of the 200-pixel rectangle.
    int32_t left = 200;
    int32_t right = -1;
    for (int32_t x = 0; x < 200; ++x) {
        for (int32_t y = 0; y < 30; ++y) {
            if (GetBitmapPixel(centred.Bitmap, x, y) == White) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0);
    DeleteFont(font);
}

TEST(GraphicsTest, FontsHaveTheCellAndPointSizesAsked) {
    const FontHandle system = CreateFont(FontDescription{u"System", 13, 400});
    const FontHandle bold = CreateFont(FontDescription{u"System", 13, 700});
    const FontHandle dialog = CreatePointFont(u"Tahoma", 8);
    // A positive height asks for the cell height, so the reported Height may come out one pixel
    // short but never above 13. Bold weight must not change it.
    EXPECT_LE(GetFontMetrics(system).Height, 13);
    EXPECT_GE(GetFontMetrics(system).Height, 12);
    EXPECT_EQ(GetFontMetrics(bold).Height, GetFontMetrics(system).Height);
    // 8 points at 96 pixels per inch is an 11-pixel em.
    const FontHandle em11 = CreateFont(FontDescription{u"Tahoma", -11, 400});
    // Compares CreatePointFont with an explicit negative (em) height, which checks its
    // point-to-pixel conversion.
    EXPECT_EQ(GetFontMetrics(dialog).Height, GetFontMetrics(em11).Height);
    for (FontHandle font : {system, bold, dialog, em11})
        DeleteFont(font);
}

TEST(GraphicsTest, LinesLeaveOutTheirEndPoint) {
    struct Case {
        const char* Name;
        Point From;
        Point To;
        Point FirstInk;
        Point LastInk;
        Point Outside;
    };
    // In every case FirstInk is From and LastInk is one step short of To, whichever way the line
    // runs. Right to left from x 10 to 0 inks 10 down to 1 and leaves 0 white.
    const Case cases[] = {
        {"left to right", {0, 5}, {10, 5}, {0, 5}, {9, 5}, {10, 5}},
        {"right to left", {10, 2}, {0, 2}, {10, 2}, {1, 2}, {0, 2}},
        {"top to bottom", {3, 0}, {3, 8}, {3, 0}, {3, 7}, {3, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case uses a fresh canvas, and nothing calls SetPenColor, so the line uses the
        // default black pen.
        Canvas canvas(12, 12, White);
        DrawLine(canvas.Context, c.From, c.To);
        EXPECT_EQ(GetBitmapPixel(canvas.Bitmap, c.FirstInk.X, c.FirstInk.Y), Black);
        EXPECT_EQ(GetBitmapPixel(canvas.Bitmap, c.LastInk.X, c.LastInk.Y), Black);
        EXPECT_EQ(GetBitmapPixel(canvas.Bitmap, c.Outside.X, c.Outside.Y), White);
    }
}

TEST(GraphicsTest, SelectionsReturnWhatTheyReplaced) {
    Canvas canvas(4, 4, White);
    const FontHandle font = CreateFont(FontDescription{u"System", 13, 700});
    // A new context already holds a font, so the first selection returns a handle other than None.
    // Selecting that handle back returns ours.
    const FontHandle stock = SelectFont(canvas.Context, font);
    EXPECT_NE(stock, FontHandle::None);
    EXPECT_EQ(SelectFont(canvas.Context, stock), font);
    // The first SetTextColor returns the context's starting text colour, 0. The second returns the
    // colour set just before. A new context starts in opaque mode.
    EXPECT_EQ(SetTextColor(canvas.Context, 0x800000), 0u);
    EXPECT_EQ(SetTextColor(canvas.Context, 0), 0x800000u);
    EXPECT_EQ(SetBackgroundMode(canvas.Context, BackgroundMode::Transparent),
              BackgroundMode::Opaque);
    // The flag bit on the index must not change the colour that is looked up.
    EXPECT_EQ(GetSystemColor(SystemColorHighlight | 0x40000000),
              GetSystemColor(SystemColorHighlight));
    DeleteFont(font);
}

// The row painter's drawing goes to a window's paint context, clipped to what is being painted.
intptr_t SpriteProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Every message other than MsgPaint goes to the default handling.
    if (message != MsgPaint) return DefaultWindowProc(window, message, wParam, lParam);
    const DeviceContext context = BeginPaint(window);
    // The handler paints the whole client area, then an 11 x 11 block at (5, 5) covering columns
    // and rows 5 to 15, then a line along row 29.
    FillSolidRect(context, GetClientRect(window), 0xD0F0D0);
    const BitmapHandle mark = CreateBitmap(11, 11, 0x0000FF);
    const DeviceContext memory = CreateCompatibleContext(context);
    // The memory context gets its original bitmap back before the context and the mark are
    // deleted.
    const BitmapHandle previous = SelectBitmap(memory, mark);
    BitBlt(context, 5, 5, 11, 11, memory, 0, 0, RasterSourceCopy);
    SelectBitmap(memory, previous);
    DeleteContext(memory);
    DeleteBitmap(mark);
    // The line ends at the client's right edge, which DrawLine leaves out, so the last inked
    // column is Right - 1.
    DrawLine(context, Point{0, 29}, Point{GetClientRect(window).Right, 29});
    EndPaint(window, context);
    return 0;
}

TEST(GraphicsTest, WindowPaintContextDrawsIntoTheClientArea) {
    RegisterWindowClass(WindowClass{u"SpriteClass", 0, SpriteProc, std::nullopt});
    const WindowHandle window = CreateWindow(u"SpriteClass", u"", StyleVisible, DefaultPosition,
                                             DefaultPosition, 60, 40, WindowHandle::None, 0);
    // The pixels come from the paint handler, so they are checked in a capture of the client area,
    // which the test deletes afterwards.
    const BitmapHandle shot = CaptureClientForTesting(window);
    EXPECT_EQ(GetBitmapPixel(shot, 0, 0), 0xD0F0D0u);
    EXPECT_EQ(GetBitmapPixel(shot, 5, 5), 0x0000FFu);
    // (15, 15) is the block's last pixel and (16, 16) the first pixel outside it. (59, 29) lies on
    // the line and (59, 30) is the row below it.
    EXPECT_EQ(GetBitmapPixel(shot, 15, 15), 0x0000FFu);
    EXPECT_EQ(GetBitmapPixel(shot, 16, 16), 0xD0F0D0u);
    EXPECT_EQ(GetBitmapPixel(shot, 59, 29), Black);
    EXPECT_EQ(GetBitmapPixel(shot, 59, 30), 0xD0F0D0u);
    DeleteBitmap(shot);
    DestroyWindow(window);
}

}  // namespace
}  // namespace fen::platform
