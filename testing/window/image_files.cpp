// Test seams around image files and the desktop's palette: reference images for painting
// tests and the palettes that screenshots and legibility tests run under.

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "platform/window/graphics.h"
#include "testing/window/test_seams.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace {

// Mid-grey window and buttons, darker fields, light grey text and a blue highlight; alternate rows
// take the window grey so that striped lists stay visible.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    // A setColor without a group sets every group, so only these three text roles differ when
    // disabled; the other disabled roles keep the colours set above.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return palette;
}

// Black ground, white and yellow text, a light highlight with black text on it.
QPalette HighContrastPalette() {
    // Roles not set here, such as ToolTipBase and PlaceholderText, keep the values a new QPalette
    // has.
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::AlternateBase, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::yellow);
    palette.setColor(QPalette::BrightText, Qt::yellow);
    // Every bevel and edge role is white, so frames show against the black ground.
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, Qt::white);
    palette.setColor(QPalette::Mid, Qt::white);
    palette.setColor(QPalette::Dark, Qt::white);
    palette.setColor(QPalette::Shadow, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(26, 235, 255));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // Disabled text is green, to differ from both the white and the yellow enabled text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(63, 242, 63));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(63, 242, 63));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(63, 242, 63));
    return palette;
}

}  // namespace

BitmapHandle LoadImageFileForTesting(const std::string& path) {
    internal::EnsureApplication();
    QImage image(QString::fromStdString(path));
    // An unreadable or unsupported file gives BitmapHandle::None, never an empty bitmap.
    if (image.isNull()) return BitmapHandle::None;
    // The decoded image is moved into the table kept by AddBitmap, and the handle returned names
    // it.
    return internal::AddBitmap(std::move(image));
}

bool SaveBitmapForTesting(BitmapHandle bitmap, const std::string& path) {
    GetBitmapPixel(bitmap, 0, 0);  // finishes any drawing still pending on it
    const QImage* image = internal::BitmapImage(bitmap);
    // An unknown handle gives no image and false; the file is written as PNG whatever its name
    // ends in.
    return image && image->save(QString::fromStdString(path), "PNG");
}

void SetPaletteForTesting(TestPalette palette) {
    internal::EnsureApplication();
    // Captured once, on the first call and before this function sets any palette, so Desktop
    // brings back the palette the application started with, however often the palette is switched.
    static const QPalette original = QApplication::palette();
    // The switch has no default, so a value outside the four cases leaves the palette as it is.
    switch (palette) {
        case TestPalette::Desktop:
            QApplication::setPalette(original);
            return;
        case TestPalette::Light:
            // The style's own standard palette is used, not the desktop's.
            QApplication::setPalette(QApplication::style()->standardPalette());
            return;
        case TestPalette::Dark:
            QApplication::setPalette(DarkPalette());
            return;
        case TestPalette::HighContrast:
            QApplication::setPalette(HighContrastPalette());
            return;
    }
}

}  // namespace fen::platform
