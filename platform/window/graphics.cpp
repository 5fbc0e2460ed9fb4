/*
 * Drawing on Qt behind integer handles: fonts, bitmaps and device contexts are keys into maps held
 * in one lazily made GraphicsState, and font 1 is a stock font that cannot be deleted. A context
 * draws either into a window's pixel surface, clipped to the area taken by BeginPaint until
 * EndPaint, or into the bitmap selected into it. PainterOf opens one QPainter per context on
 * demand and keeps it until the target changes. Painters on a bitmap are ended before it is read,
 * copied from or deleted. Fonts become DejaVu Sans on first use: a positive height is taken as the
 * cell height and a negative one as the pixel size.
 */
#include "platform/window/graphics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <map>
#include <memory>

#include "platform/window/palettes.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// The layout of every dialog and row is fixed in pixels at this resolution, whatever the
// screen reports, so that offscreen tests and the desktop see the same sizes.
constexpr int LogicalDpi = 96;
// This height serves the stock font and any font created with height 0.
constexpr int DefaultCellHeight = 13;
// The stock font's handle value; new font handles start just after it.
constexpr uintptr_t StockFont = 1;

// Height 0 means the default cell, a positive value is a whole cell, and a negative value is a
// pixel size (for example, -16 gives 16 px).
struct FontRecord {
    std::u16string Face;
    int32_t Height = 0;
    int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    std::optional<QFont> Realised;  // made on first use: fonts exist before Qt starts
};

// The state that the Select and Set calls change and that the drawing calls read. Window contexts
// use Window and Clip, and memory contexts use Selected.
struct ContextRecord {
    bool IsWindow = false;
    WindowHandle Window = WindowHandle::None;
    QRegion Clip;  // window contexts: the area being painted
    BitmapHandle Selected = BitmapHandle::None;
    std::unique_ptr<QPainter> Painter;
    // This records the image the painter was opened on, so PainterOf can tell when the selected
    // bitmap or the window's image has changed.
    QImage* PainterTarget = nullptr;
    FontHandle Font = static_cast<FontHandle>(StockFont);
    Color Text = 0;
    Color Back = 0xFFFFFF;
    BackgroundMode Mode = BackgroundMode::Opaque;
    Color Pen = 0;
};

// Each counter only grows, so a handle value is never issued twice. Bitmaps and contexts start at
// 1, and fonts start at 2.
struct GraphicsState {
    std::map<uintptr_t, FontRecord> Fonts;
    std::map<uintptr_t, QImage> Bitmaps;
    std::map<uintptr_t, ContextRecord> Contexts;
    uintptr_t NextFont = StockFont + 1;
    uintptr_t NextBitmap = 1;
    uintptr_t NextContext = 1;
};

GraphicsState& Graphics() {
    // The stock font is seeded on first access, so a lookup that falls back to it always finds it.
    static GraphicsState state = [] {
        GraphicsState initial;
        initial.Fonts[StockFont] = FontRecord{u"System", DefaultCellHeight, 400, false, false, {}};
        return initial;
    }();
    return state;
}

QColor ToQColor(Color color) {
    return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                  static_cast<int>(BlueOf(color)));
}

Color FromQColor(const QColor& color) {
    return Rgb(static_cast<uint32_t>(color.red()), static_cast<uint32_t>(color.green()),
               static_cast<uint32_t>(color.blue()));
}

// A weight of 0 or less means 400, and any other weight is clamped to 1..1000. The pixel size is
// at least 1.
QFont DejaVu(int pixelSize, int32_t weight, bool italic, bool underline) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(pixelSize, 1));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// A positive height is the whole character cell: the largest em size whose ascent plus
// descent still fits.
int PixelSizeForCell(int32_t cellHeight, int32_t weight) {
    // Every size from 1 up to the cell is tried, so the work grows with the height; QtFont caches
    // the result. If no size fits, 1 is returned.
    int best = 1;
    for (int size = 1; size <= cellHeight; ++size) {
        const QFontMetrics metrics(DejaVu(size, weight, false, false));
        if (metrics.ascent() + metrics.descent() <= cellHeight) best = size;
    }
    return best;
}

ContextRecord* FindContext(DeviceContext context) {
    auto& contexts = Graphics().Contexts;
    auto it = contexts.find(static_cast<uintptr_t>(context));
    return it == contexts.end() ? nullptr : &it->second;
}

// Returns null when the window is gone or the context has no known bitmap selected.
QImage* TargetOf(ContextRecord& context) {
    if (context.IsWindow) {
        WindowRecord* record = Find(context.Window);
        return record ? &record->Pixels.Image : nullptr;
    }
    return BitmapImage(context.Selected);
}

// The painter is ended before it is released, so its drawing is complete in the image.
void EndPainter(ContextRecord& context) {
    if (context.Painter) context.Painter->end();
    context.Painter.reset();
    context.PainterTarget = nullptr;
}

// Drawing a bitmap (or reading it) needs every painter on it finished first.
void FlushBitmap(BitmapHandle bitmap) {
    for (auto& [value, context] : Graphics().Contexts) {
        if (!context.IsWindow && context.Selected == bitmap) EndPainter(context);
    }
}

// Returns null when there is nothing to draw into. Each drawing call treats that as a no-op.
QPainter* PainterOf(ContextRecord& context) {
    QImage* target = TargetOf(context);
    if (!target || target->isNull()) return nullptr;
    // A window context whose paint area is empty has nothing it may touch.
    if (context.IsWindow && context.Clip.isEmpty()) return nullptr;
    if (context.Painter && context.PainterTarget == target) return context.Painter.get();
    EndPainter(context);
    context.Painter = std::make_unique<QPainter>(target);
    context.PainterTarget = target;
    context.Painter->setRenderHint(QPainter::Antialiasing, false);
    // Only window contexts are clipped, to the area that BeginPaint took; bitmap contexts may draw
    // anywhere.
    if (context.IsWindow) context.Painter->setClipRegion(context.Clip);
    return context.Painter.get();
}

// When both are set, DrawTextRight wins over DrawTextCenter. Vertical placement applies only to
// single lines; other text stays top-aligned.
int AlignmentOf(uint32_t flags) {
    int alignment = Qt::AlignLeft;
    if (flags & DrawTextCenter) alignment = Qt::AlignHCenter;
    if (flags & DrawTextRight) alignment = Qt::AlignRight;
    int vertical = Qt::AlignTop;
    if (flags & DrawTextSingleLine) {
        if (flags & DrawTextVCenter) vertical = Qt::AlignVCenter;
        if (flags & DrawTextBottom) vertical = Qt::AlignBottom;
    }
    int qtFlags = alignment | vertical;
    if (flags & DrawTextSingleLine) qtFlags |= Qt::TextSingleLine;
    if (flags & DrawTextWordBreak) qtFlags |= Qt::TextWordWrap;
    // Without DrawTextNoPrefix, an ampersand underlines the next character, as Qt's mnemonic flag
    // does.
    if ((flags & DrawTextNoPrefix) == 0) qtFlags |= Qt::TextShowMnemonic;
    return qtFlags;
}

}  // namespace

// An unknown handle falls back to the stock font. The realised QFont is built once and cached in
// the record.
QFont QtFont(FontHandle font) {
    auto& fonts = Graphics().Fonts;
    auto it = fonts.find(static_cast<uintptr_t>(font));
    if (it == fonts.end()) it = fonts.find(StockFont);
    FontRecord& record = it->second;
    if (!record.Realised) {
        // Measuring with QFontMetrics needs the application, which is why fonts are realised here
        // and not when they are created.
        EnsureApplication();
        const int32_t height = record.Height == 0 ? DefaultCellHeight : record.Height;
        const int pixelSize = height > 0 ? PixelSizeForCell(height, record.Weight) : -height;
        record.Realised = DejaVu(pixelSize, record.Weight, record.Italic, record.Underline);
    }
    return *record.Realised;
}

QFont QtPointFont(std::u16string_view /*face*/, int32_t points, int32_t weight) {
    EnsureApplication();
    // Points become pixels at 96 dpi: 9 pt is 9 × 96 / 72 = 12 px.
    const int pixelSize = static_cast<int>(std::lround(points * LogicalDpi / 72.0));
    return DejaVu(pixelSize, weight, false, false);
}

QImage* BitmapImage(BitmapHandle bitmap) {
    auto& bitmaps = Graphics().Bitmaps;
    auto it = bitmaps.find(static_cast<uintptr_t>(bitmap));
    return it == bitmaps.end() ? nullptr : &it->second;
}

BitmapHandle AddBitmap(QImage image) {
    GraphicsState& state = Graphics();
    const uintptr_t value = state.NextBitmap++;
    // Every bitmap is stored as opaque RGB32, so pixel reads and copies see one format.
    state.Bitmaps.emplace(value, image.convertToFormat(QImage::Format_RGB32));
    return static_cast<BitmapHandle>(value);
}

DeviceContext BeginWindowContext(WindowRecord& record, const QRegion& clip) {
    GraphicsState& state = Graphics();
    const uintptr_t value = state.NextContext++;
    ContextRecord& context = state.Contexts[value];
    context.IsWindow = true;
    context.Window = record.Handle;
    context.Clip = clip;
    return static_cast<DeviceContext>(value);
}

void EndWindowContext(DeviceContext context) {
    DeleteContext(context);
}

}  // namespace internal

using namespace internal;

DeviceContext BeginPaint(WindowHandle window, PaintInfo* info) {
    WindowRecord* record = Find(window);
    if (!record) return DeviceContext::None;
    Surface& pixels = record->Pixels;
    // Only the pending part inside the client area is painted. The pending state is reset before
    // the erase message, so the next pass starts from empty.
    const QRegion area = pixels.Pending & ClientRectOf(*record);
    const bool erase = pixels.PendingErase;
    pixels.Pending = QRegion();
    pixels.PendingErase = false;
    pixels.Painting = true;
    const DeviceContext context = BeginWindowContext(*record, area);
    bool erased = false;
    if (erase && !area.isEmpty()) {
        // The erase handler receives the context as its first parameter. A nonzero reply marks the
        // area as erased.
        erased = Deliver(*record, MsgEraseBackground, static_cast<uintptr_t>(context), 0) != 0;
    }
    if (info) {
        const QRect bounds = area.boundingRect();
        // Right and bottom are exclusive: bounds at (10,20) of size 30×5 give Right 40 and Bottom
        // 25.
        info->Area = Rect{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                          bounds.top() + bounds.height()};
        info->Erased = erased;
    }
    return context;
}

void EndPaint(WindowHandle window, DeviceContext context) {
    // The clip is read before the context is deleted, so the widget repaints just the area that
    // was painted.
    ContextRecord* record = FindContext(context);
    QRegion area;
    if (record) area = record->Clip;
    EndWindowContext(context);
    WindowRecord* target = Find(window);
    if (!target) return;
    target->Pixels.Painting = false;
    if (target->Widget) target->Widget->update(area);
}

// The new context has no bitmap, so drawing into it does nothing until SelectBitmap.
DeviceContext CreateCompatibleContext(DeviceContext /*context*/) {
    EnsureApplication();
    GraphicsState& state = Graphics();
    const uintptr_t value = state.NextContext++;
    state.Contexts[value];
    return static_cast<DeviceContext>(value);
}

void DeleteContext(DeviceContext context) {
    auto& contexts = Graphics().Contexts;
    auto it = contexts.find(static_cast<uintptr_t>(context));
    if (it == contexts.end()) return;
    EndPainter(it->second);
    contexts.erase(it);
}

FontHandle SelectFont(DeviceContext context, FontHandle font) {
    ContextRecord* record = FindContext(context);
    if (!record) return FontHandle::None;
    const FontHandle previous = record->Font;
    // An unknown font leaves the current font in place, but the previous font is still returned.
    if (Graphics().Fonts.count(static_cast<uintptr_t>(font)) != 0) record->Font = font;
    return previous;
}

BitmapHandle SelectBitmap(DeviceContext context, BitmapHandle bitmap) {
    ContextRecord* record = FindContext(context);
    // A window context cannot take a bitmap.
    if (!record || record->IsWindow) return BitmapHandle::None;
    const BitmapHandle previous = record->Selected;
    // Ending the painter releases the old bitmap now; the next draw opens a new painter on the new
    // bitmap.
    EndPainter(*record);
    record->Selected = bitmap;
    return previous;
}

BackgroundMode SetBackgroundMode(DeviceContext context, BackgroundMode mode) {
    ContextRecord* record = FindContext(context);
    if (!record) return BackgroundMode::Opaque;
    const BackgroundMode previous = record->Mode;
    record->Mode = mode;
    return previous;
}

Color SetTextColor(DeviceContext context, Color color) {
    ContextRecord* record = FindContext(context);
    if (!record) return 0;
    const Color previous = record->Text;
    record->Text = color;
    return previous;
}

Color SetBackgroundColor(DeviceContext context, Color color) {
    ContextRecord* record = FindContext(context);
    if (!record) return 0;
    const Color previous = record->Back;
    record->Back = color;
    return previous;
}

void SetPenColor(DeviceContext context, Color color) {
    if (ContextRecord* record = FindContext(context)) record->Pen = color;
}

void FillSolidRect(DeviceContext context, const Rect& rect, Color color) {
    ContextRecord* record = FindContext(context);
    if (!record || rect.IsEmpty()) return;
    QPainter* painter = PainterOf(*record);
    if (!painter) return;
    painter->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(color));
}

void DrawLine(DeviceContext context, Point from, Point to) {
    ContextRecord* record = FindContext(context);
    if (!record || from == to) return;
    QPainter* painter = PainterOf(*record);
    if (!painter) return;
    // The end point is not part of the line; step one pixel back along the major axis.
    const int32_t dx = to.X - from.X;
    const int32_t dy = to.Y - from.Y;
    QPoint last(to.X, to.Y);
    if (std::abs(dx) >= std::abs(dy)) {
        last.rx() -= dx > 0 ? 1 : -1;
        last.ry() = from.Y + static_cast<int>(std::lround(static_cast<double>(dy) *
                                                          (std::abs(dx) - 1) / std::abs(dx)));
    } else {
        last.ry() -= dy > 0 ? 1 : -1;
        last.rx() = from.X + static_cast<int>(std::lround(static_cast<double>(dx) *
                                                          (std::abs(dy) - 1) / std::abs(dy)));
    }
    // Save and restore keep this pen from leaking into later drawing on the shared painter.
    painter->save();
    QPen pen(ToQColor(record->Pen));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(QPoint(from.X, from.Y), last);
    painter->restore();
}

int32_t DrawText(DeviceContext context, std::u16string_view text, Rect& rect, uint32_t flags) {
    ContextRecord* record = FindContext(context);
    if (!record) return 0;
    const QFont font = QtFont(record->Font);
    const QString string = ToQString(text);
    const int qtFlags = AlignmentOf(flags);
    const QRect area(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    // With DrawTextCalcRect, the call only measures: rect is resized to the text and nothing is
    // drawn.
    if (flags & DrawTextCalcRect) {
        const QFontMetrics metrics(font);
        // Without word break, the width is made huge so that no line wraps.
        const int width = (flags & DrawTextWordBreak) ? std::max(area.width(), 1) : 1 << 20;
        const QRect bounds = metrics.boundingRect(
            QRect(area.left(), area.top(), width, 1 << 20),
            qtFlags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom),
            string);
        rect.Right = rect.Left + bounds.width();
        rect.Bottom = rect.Top + bounds.height();
        return bounds.height();
    }
    QPainter* painter = PainterOf(*record);
    if (!painter) return 0;
    painter->save();
    painter->setFont(font);
    painter->setPen(ToQColor(record->Text));
    // IntersectClip keeps the window's paint-area clip and narrows it to the rect.
    if ((flags & DrawTextNoClip) == 0) painter->setClipRect(area, Qt::IntersectClip);
    // In opaque mode, only the text's bounding box is filled with the back colour, not the whole
    // rect.
    if (record->Mode == BackgroundMode::Opaque) {
        const QRect bounds = painter->boundingRect(area, qtFlags, string);
        painter->fillRect(bounds, ToQColor(record->Back));
    }
    QRect drawn;
    painter->drawText(area, qtFlags, string, &drawn);
    painter->restore();
    return drawn.height();
}

Point MeasureText(DeviceContext context, std::u16string_view text) {
    ContextRecord* record = FindContext(context);
    // An unknown context measures with the stock font. The height is ascent plus descent, the same
    // measure PixelSizeForCell fits to the cell.
    const QFontMetrics metrics(QtFont(record ? record->Font : static_cast<FontHandle>(StockFont)));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.ascent() + metrics.descent()};
}

bool BitBlt(DeviceContext destination, int32_t x, int32_t y, int32_t width, int32_t height,
            DeviceContext source, int32_t sourceX, int32_t sourceY, uint32_t rasterOperation) {
    ContextRecord* target = FindContext(destination);
    ContextRecord* from = FindContext(source);
    if (!target || !from || width <= 0 || height <= 0) return false;
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    // Only three raster operations are mapped. Any other returns false and draws nothing.
    switch (rasterOperation) {
        case RasterSourceAnd:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case RasterSourcePaint:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case RasterSourceCopy:
            mode = QPainter::CompositionMode_Source;
            break;
        default:
            return false;
    }
    // The source must be a memory context.
    if (from->IsWindow) return false;
    // Ending the source's painters first puts any drawing made on that bitmap into the image
    // before it is copied.
    FlushBitmap(from->Selected);
    const QImage* image = BitmapImage(from->Selected);
    if (!image) return false;
    QPainter* painter = PainterOf(*target);
    // With no painter, a window target reports success (the copy lies outside the paint area),
    // while a bitmap target reports failure.
    if (!painter) return target->IsWindow;  // nothing of the window is being painted
    painter->save();
    painter->setCompositionMode(mode);
    // A bitmap drawn for a finer screen covers the same logical rectangle with its own pixels.
    const qreal ratio = image->devicePixelRatio();
    if (ratio == 1.0) {
        painter->drawImage(QPoint(x, y), *image, QRect(sourceX, sourceY, width, height));
    } else {
        // At ratio 2, the source (5,5) of size 10×10 reads image pixels (10,10) of size 20×20 into
        // the same 10×10 logical rectangle.
        painter->drawImage(QRectF(x, y, width, height), *image,
                           QRectF(sourceX * ratio, sourceY * ratio, width * ratio, height * ratio));
    }
    painter->restore();
    return true;
}

Color GetSystemColor(int32_t index) {
    EnsureApplication();
    const QPalette palette = QApplication::palette();
    // Clearing that bit makes both forms of an index give the same colour. Unknown indices give 0.
    switch (index & ~0x40000000) {
        case SystemColorWindow:
            return FromQColor(palette.color(QPalette::Base));
        case SystemColorWindowText:
            return FromQColor(palette.color(QPalette::Text));
        case SystemColorHighlight:
            return FromQColor(
                HighlightUnderWhiteText(palette.color(QPalette::Active, QPalette::Highlight)));
        case SystemColorHighlightText:
            return FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
        default:
            return 0;
    }
}

FontHandle CreateFont(const FontDescription& description) {
    GraphicsState& state = Graphics();
    const uintptr_t value = state.NextFont++;
    // The face is stored but never used when realising; every font is DejaVu Sans.
    state.Fonts[value] = FontRecord{std::u16string(description.Face),
                                    description.Height,
                                    description.Weight,
                                    description.Italic,
                                    description.Underline,
                                    {}};
    return static_cast<FontHandle>(value);
}

FontHandle CreatePointFont(std::u16string_view face, int32_t points, int32_t weight) {
    // The height is negative so QtFont takes it as a pixel size: 12 pt gives 16 px, stored as -16.
    const auto pixels = static_cast<int32_t>(std::lround(points * LogicalDpi / 72.0));
    return CreateFont(FontDescription{face, -pixels, weight, false, false});
}

void DeleteFont(FontHandle font) {
    const auto value = static_cast<uintptr_t>(font);
    // The stock font cannot be deleted, because lookups and contexts fall back to it.
    if (value == StockFont) return;
    GraphicsState& state = Graphics();
    state.Fonts.erase(value);
    // A context that still holds it falls back to the stock font.
    for (auto& [key, context] : state.Contexts) {
        if (context.Font == font) context.Font = static_cast<FontHandle>(StockFont);
    }
}

FontMetrics GetFontMetrics(FontHandle font) {
    const QFontMetrics metrics(QtFont(font));
    // Returns, in order, the cell height (ascent plus descent), the ascent and the average
    // character width.
    return {metrics.ascent() + metrics.descent(), metrics.ascent(), metrics.averageCharWidth()};
}

BitmapHandle LoadBitmap(int32_t resourceId) {
    // Bitmaps are loaded once for every window, so the finest screen decides.
    EnsureApplication();
    return LoadBitmapForRatio(resourceId, qApp->devicePixelRatio());
}

BitmapHandle LoadBitmapForRatio(int32_t resourceId, double ratio) {
    QImage image = LoadResourceImage(resourceId, false, ratio);
    // A resource that yields no image gets no handle.
    if (image.isNull()) return BitmapHandle::None;
    return AddBitmap(std::move(image));
}

BitmapHandle CreateBitmap(int32_t width, int32_t height, Color fill) {
    // Sizes of zero or less give no bitmap.
    if (width <= 0 || height <= 0) return BitmapHandle::None;
    EnsureApplication();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(fill));
    return AddBitmap(std::move(image));
}

void DeleteBitmap(BitmapHandle bitmap) {
    // Any painter on the image is ended before the image is freed.
    FlushBitmap(bitmap);
    Graphics().Bitmaps.erase(static_cast<uintptr_t>(bitmap));
}

Point GetBitmapSize(BitmapHandle bitmap) {
    const QImage* image = BitmapImage(bitmap);
    if (!image) return {};
    // Reports the logical size: a 40×40 image at ratio 2 gives 20×20.
    const QSize size = image->deviceIndependentSize().toSize();
    return {size.width(), size.height()};
}

Color GetBitmapPixel(BitmapHandle bitmap, int32_t x, int32_t y) {
    // Pending drawing is flushed so the read sees it. The coordinates are image pixels, and a
    // point outside the image gives 0.
    FlushBitmap(bitmap);
    const QImage* image = BitmapImage(bitmap);
    if (!image || !image->valid(x, y)) return 0;
    const QRgb pixel = image->pixel(x, y);
    return Rgb(static_cast<uint32_t>(qRed(pixel)), static_cast<uint32_t>(qGreen(pixel)),
               static_cast<uint32_t>(qBlue(pixel)));
}

}  // namespace fen::platform
