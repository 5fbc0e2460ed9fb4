/*
 * Each window keeps its client pixels in an image sized to the client area, and every painting
 * path goes through that image. SyncSurface keeps the image matching the widget and invalidates
 * only the newly exposed part. Invalidate adds to the pending region and asks the widget to
 * repaint. When the widget paints, ShowSurface first delivers MsgPaint through PaintPending and
 * then copies the image to the screen. ScrollWindow moves the image's pixels and invalidates only
 * the uncovered strip. Any Deliver can destroy the window, so code that runs after one looks the
 * record up again by handle.
 */
#include <QPainter>
#include <QRegion>
#include <QtMath>
#include <algorithm>

#include "platform/window/window.h"
#include "platform/window/window_internal.h"

// A window's own copy of its client pixels: what is pending, painting it, showing it, scrolling.
namespace fen::platform {

namespace internal {

// Resizes the surface. MsgSize goes out only when the window is already created and its logical
// size really changed, with width and height packed into lParam by MakeParam. Nothing reads the
// record after Deliver, because the procedure may destroy the window.
void ResyncClient(WindowRecord& record, bool created) {
    const QSize before = LogicalSize(record.Pixels.Image);
    SyncSurface(record);
    const QSize after = LogicalSize(record.Pixels.Image);
    if (!created || before == after) return;
    Deliver(record, MsgSize, 0,
            static_cast<intptr_t>(MakeParam(static_cast<uint32_t>(after.width()),
                                            static_cast<uint32_t>(after.height()))));
}

QRect ClientRectOf(const WindowRecord& record) {
    if (!record.Widget) return {};
    int width = record.Widget->width();
    const PlainRecord* plain = std::get_if<PlainRecord>(&record.Part);
    // The bar's width is taken from the client only while the bar exists and is shown; a hidden
    // bar leaves the full widget width.
    if (plain && plain->Bar && plain->Scroll.Visible) width -= plain->Bar->sizeHint().width();
    return {0, 0, std::max(width, 0), std::max(record.Widget->height(), 0)};
}

QSize LogicalSize(const QImage& image) {
    return image.deviceIndependentSize().toSize();
}

void SyncSurface(WindowRecord& record) {
    const QRect client = ClientRectOf(record);
    Surface& pixels = record.Pixels;
    // Kept in the screen's own pixels, so that text and bitmaps are drawn as fine as it shows
    // them; everything else works in the window's logical pixels.
    const qreal ratio = record.Widget ? record.Widget->devicePixelRatioF() : 1.0;
    // Nothing to do when the logical size and the pixel ratio both still match an existing image.
    if (LogicalSize(pixels.Image) == client.size() && pixels.Image.devicePixelRatio() == ratio &&
        !pixels.Image.isNull())
        return;
    // At least 1x1, so the image is never null even for an empty client. At ratio 1.5, a 101x51
    // client gives a 152x77 image, each side rounded up.
    const QSize logical = client.size().expandedTo(QSize(1, 1));
    QImage image(QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QRegion fresh(client);
    if (!pixels.Image.isNull()) {
        QPainter painter(&image);
        // Source mode copies the old pixels over the white fill instead of blending with it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, pixels.Image);
        painter.end();
        // With a redraw class style, or after a ratio change, the whole client is repainted.
        // Otherwise only the newly exposed part is: growing from 100x80 to 120x80 leaves fresh as
        // the strip x 100..119.
        const bool redrawAll =
            (record.ClassStyle & (ClassHorizontalRedraw | ClassVerticalRedraw)) != 0;
        const bool sameRatio = pixels.Image.devicePixelRatio() == ratio;
        if (!redrawAll && sameRatio) fresh -= QRegion(QRect(QPoint(), LogicalSize(pixels.Image)));
    }
    pixels.Image = image;
    pixels.Pending &= QRegion(client);
    // An empty client has nothing to paint, but the image was still replaced and pending clipped
    // first.
    if (client.isEmpty()) return;
    Invalidate(record, fresh, true);
}

// Areas accumulate until PaintPending clears them, and a request to erase stays set even if a
// later call passes false.
void Invalidate(WindowRecord& record, const QRegion& area, bool erase) {
    const QRegion clipped = area & ClientRectOf(record);
    if (clipped.isEmpty()) return;
    record.Pixels.Pending += clipped;
    record.Pixels.PendingErase = record.Pixels.PendingErase || erase;
    if (record.Widget) record.Widget->update(clipped);
}

void PaintPending(WindowRecord& record) {
    // Returns at once when nothing is waiting, or when a paint is already under way for this
    // window.
    if (record.Pixels.Pending.isEmpty() || record.Pixels.Painting) return;
    const WindowHandle handle = record.Handle;
    Deliver(record, MsgPaint, 0, 0);
    // A procedure that never begins painting must not be asked again and again.
    if (WindowRecord* alive = Find(handle)) {
        alive->Pixels.Pending = QRegion();
        alive->Pixels.PendingErase = false;
    }
}

void ShowSurface(WindowRecord& record, QWidget& widget, const QRegion& area) {
    const WindowHandle handle = record.Handle;
    // The pending area is painted into the image before it is shown. The window is looked up again
    // because its procedure may have destroyed it.
    PaintPending(record);
    WindowRecord* alive = Find(handle);
    if (!alive) return;
    QPainter painter(&widget);
    painter.setClipRegion(area & ClientRectOf(*alive));
    painter.drawImage(0, 0, alive->Pixels.Image);
}

}  // namespace internal

using namespace internal;

bool InvalidateRect(WindowHandle window, std::optional<Rect> area, bool erase) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    const QRect client = ClientRectOf(*record);
    // Rect has exclusive right and bottom edges, while QRect's corner form is inclusive:
    // {10,10,20,20} becomes the pixels 10..19. No area means the whole client.
    const QRect rect =
        area ? QRect(QPoint(area->Left, area->Top), QPoint(area->Right - 1, area->Bottom - 1))
             : client;
    Invalidate(*record, rect, erase);
    return true;
}

bool ScrollWindow(WindowHandle window, int32_t dx, int32_t dy) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    if (dx == 0 && dy == 0) return true;
    Surface& pixels = record->Pixels;
    const QRect client = ClientRectOf(*record);
    // The image is drawn onto itself, so a copy of the old pixels is taken first.
    const QImage before = pixels.Image.copy();
    QPainter painter(&pixels.Image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRect(client);
    painter.drawImage(dx, dy, before);
    painter.end();
    // What was waiting to be painted moved with the pixels it belongs to.
    pixels.Pending.translate(dx, dy);
    pixels.Pending &= QRegion(client);
    // For dy = -10 on a client 90 high, the uncovered strip is rows 80..89.
    const QRegion uncovered = QRegion(client) - QRegion(client.translated(dx, dy));
    Invalidate(*record, uncovered, true);
    // The whole client is shown again, since every pixel in it moved, not only the uncovered
    // strip.
    if (record->Widget) record->Widget->update(client);
    return true;
}

}  // namespace fen::platform
