#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window/handles.h"

namespace fen::platform {

// What BeginPaint tells the painter: the area to paint (client pixels) and whether the
// background was erased by MsgEraseBackground.
struct PaintInfo {
    Rect Area;
    bool Erased = false;
};

// Only valid inside MsgPaint. Sends MsgEraseBackground first when an erase was asked for.
// The context draws on the window's client area, clipped to the area being painted.
DeviceContext BeginPaint(WindowHandle window, PaintInfo* info = nullptr);
void EndPaint(WindowHandle window, DeviceContext context);

// An off-screen context that draws into whichever bitmap is selected into it.
DeviceContext CreateCompatibleContext(DeviceContext context);
void DeleteContext(DeviceContext context);

// Each returns what was selected before, so the caller can put it back.
FontHandle SelectFont(DeviceContext context, FontHandle font);
BitmapHandle SelectBitmap(DeviceContext context, BitmapHandle bitmap);

enum class BackgroundMode : int32_t { Transparent = 1, Opaque = 2 };
BackgroundMode SetBackgroundMode(DeviceContext context, BackgroundMode mode);
Color SetTextColor(DeviceContext context, Color color);
Color SetBackgroundColor(DeviceContext context, Color color);

// The role of creating a solid brush, filling with it and releasing it, in one call.
void FillSolidRect(DeviceContext context, const Rect& rect, Color color);

// A one-pixel line in the context's pen (black by default) from `from` up to, not including,
// `to`.
void DrawLine(DeviceContext context, Point from, Point to);
void SetPenColor(DeviceContext context, Color color);

// Text drawing flags, bits of one word.
enum DrawTextFlag : uint32_t {
    DrawTextLeft = 0x0000,
    DrawTextTop = 0x0000,
    DrawTextCenter = 0x0001,
    DrawTextRight = 0x0002,
    DrawTextVCenter = 0x0004,  // single line only
    DrawTextBottom = 0x0008,   // single line only
    DrawTextWordBreak = 0x0010,
    DrawTextSingleLine = 0x0020,
    DrawTextNoClip = 0x0100,
    DrawTextCalcRect = 0x0400,  // measure only: rect gets the text's extent, nothing drawn
    DrawTextNoPrefix = 0x0800,  // "&" is an ordinary character
};

// Draws text into rect with the selected font and text colour. Without DrawTextNoPrefix, "&"
// underlines the next character and "&&" draws one "&". Clipped to rect unless
// DrawTextNoClip; no wrapping unless DrawTextWordBreak; line feeds break lines unless
// DrawTextSingleLine. Returns the height of the drawn text in pixels (0 on failure).
int32_t DrawText(DeviceContext context, std::u16string_view text, Rect& rect, uint32_t flags);

// The width and height a single line of text takes in the selected font ("&" not special).
Point MeasureText(DeviceContext context, std::u16string_view text);

// Raster operations of BitBlt: destination AND source, destination OR source, source copy.
enum RasterOperation : uint32_t {
    RasterSourceAnd = 0x8800C6,
    RasterSourcePaint = 0xEE0086,
    RasterSourceCopy = 0xCC0020,
};

// Copies a width x height block from the source context's selected bitmap at (sourceX,
// sourceY) to (x, y) of the destination, combining each pixel with the raster operation.
// Exact per 8-bit channel. False for an unknown operation or a source without a bitmap.
bool BitBlt(DeviceContext destination, int32_t x, int32_t y, int32_t width, int32_t height,
            DeviceContext source, int32_t sourceX, int32_t sourceY, uint32_t rasterOperation);

// System colours by index; index 13 is the selection highlight. The flag 0x40000000 on
// the index (SystemColorFlag of the row painter) is accepted and ignored.
enum SystemColorIndex : int32_t {
    SystemColorWindow = 5,
    SystemColorWindowText = 8,
    SystemColorHighlight = 13,
    SystemColorHighlightText = 14,
};
Color GetSystemColor(int32_t index);

// Fonts. Every face is drawn with DejaVu Sans, so that every desktop shows the same pixels.
// A positive height is the character cell height in pixels (ascent + descent); a negative one
// is the em height in pixels. CreatePointFont takes points, as dialog templates give them.
struct FontDescription {
    std::u16string_view Face;
    int32_t Height = 0;
    int32_t Weight = 400;  // 400 normal, 700 bold
    bool Italic = false;
    bool Underline = false;
};
FontHandle CreateFont(const FontDescription& description);
FontHandle CreatePointFont(std::u16string_view face, int32_t points, int32_t weight = 400);
void DeleteFont(FontHandle font);

struct FontMetrics {
    int32_t Height = 0;  // cell height: ascent + descent
    int32_t Ascent = 0;
    int32_t AverageCharWidth = 0;
};
FontMetrics GetFontMetrics(FontHandle font);

// Bitmaps. LoadBitmap finds the image registered under the id (resources.h), in the variant
// drawn for the screen's device pixel ratio; LoadBitmapForRatio for a given ratio. Either
// measures and draws in logical pixels; GetBitmapPixel reads the variant's own pixels.
BitmapHandle LoadBitmap(int32_t resourceId);
BitmapHandle LoadBitmapForRatio(int32_t resourceId, double ratio);
// A bitmap filled with one colour, to draw into off-screen.
BitmapHandle CreateBitmap(int32_t width, int32_t height, Color fill);
void DeleteBitmap(BitmapHandle bitmap);
// Width and height in X and Y; 0, 0 for a bad handle.
Point GetBitmapSize(BitmapHandle bitmap);
// One pixel as a colour; for tests and for checks of drawn images. 0 outside the bitmap.
// Pending drawing of a context that has the bitmap selected is flushed first.
Color GetBitmapPixel(BitmapHandle bitmap, int32_t x, int32_t y);

}  // namespace fen::platform
