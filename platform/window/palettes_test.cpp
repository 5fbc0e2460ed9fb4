/*
 * Checks that HighlightUnderWhiteText keeps a highlight that white text already reads on at a
 * contrast of 3, and darkens the others until it does without turning their hue, then pins both
 * ends of ContrastRatio's scale.
 */
#include "platform/window/palettes.h"

#include <gtest/gtest.h>

namespace fen::platform::internal {
namespace {

TEST(PalettesTest, HighlightKeepsItsColourUnlessWhiteTextWouldFade) {
    struct Case {
        const char* Name;
        QColor Highlight;
        bool Kept;
    };
    const Case cases[] = {
        {"the style's blue", QColor(48, 140, 198), true},
        {"a dark scheme's blue", QColor(42, 130, 218), true},
        {"navy", QColor(0, 0, 128), true},
        {"a high-contrast cyan", QColor(26, 235, 255), false},
        {"yellow", QColor(255, 255, 0), false},
        {"white", QColor(255, 255, 255), false},
    };
    for (const Case& c : cases) {
        const QColor shown = HighlightUnderWhiteText(c.Highlight);
        EXPECT_EQ(shown == c.Highlight, c.Kept) << c.Name;
        EXPECT_GE(ContrastRatio(shown, Qt::white), 3.0) << c.Name;
        // Darkened, not replaced: the hue stays where there is one.
        if (c.Highlight.saturation() > 0) {
            // Each darkening step rounds every channel down to whole numbers, which can move the
            // hue a little, so 8 degrees of drift are allowed.
            EXPECT_NEAR(shown.hue(), c.Highlight.hue(), 8) << c.Name;
        }
    }
    // Black on white is the top of the scale, 21, and any colour against itself is its bottom, 1.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::gray, Qt::gray), 1.0, 1e-9);
}

}  // namespace
}  // namespace fen::platform::internal
