#include "platform/window/palettes.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace fen::platform::internal {

namespace {

// White text on a highlight needs at least this much: the guidelines' figure for bold text and
// for parts of a control.
constexpr double LeastHighlightContrast = 3.0;

double Linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    return 0.2126 * Linear(color.red()) + 0.7152 * Linear(color.green()) +
           0.0722 * Linear(color.blue());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor HighlightUnderWhiteText(const QColor& highlight) {
    QColor darker = highlight;
    // Each step keeps the hue and takes a little of the lightness away.
    for (int step = 0; step < 100; ++step) {
        if (ContrastRatio(darker, Qt::white) >= LeastHighlightContrast) return darker;
        darker = QColor(darker.red() * 15 / 16, darker.green() * 15 / 16, darker.blue() * 15 / 16);
    }
    return darker;
}

QPalette DialogPalette() {
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

}  // namespace fen::platform::internal
