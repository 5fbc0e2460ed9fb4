#pragma once

// Colours taken from the desktop's palette and kept legible, shared by the platform's own .cpp
// files only (Qt types).

#include <QColor>
#include <QPalette>

namespace fen::platform::internal {

// The contrast of two colours as the accessibility guidelines measure it: 1 (none) to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// The selection highlight that rows draw white text on: the desktop's own, darkened just enough
// where white text on it would be hard to read (light highlights of high-contrast schemes).
QColor HighlightUnderWhiteText(const QColor& highlight);

// Dialogs keep their templates' white paper and navy title whatever the desktop's colour
// scheme: their labels, check boxes and fields take the light palette that fits that paper.
QPalette DialogPalette();

}  // namespace fen::platform::internal
