#include "resources/bitmap_resources.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/graphics.h"

namespace fen {
namespace {

using platform::BitmapHandle;
using platform::Color;

bool IsBlack(Color color) {
    return color == 0;
}

// The screens' device pixel ratios the bitmaps are drawn for.
constexpr double Ratios[] = {1.0, 1.5, 2.0};

class BitmapResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterBitmapResources(); }
};

TEST_F(BitmapResourcesTest, EveryBitmapLoadsAtItsSize) {
    struct Case {
        const char* Name;
        int32_t Id, Width, Height;
    };
    const Case cases[] = {
        {"birthday picture", 109, 19, 16}, {"birthday mask", 104, 19, 16},
        {"occasion picture", 106, 16, 16}, {"occasion mask", 110, 16, 16},
        {"card mark", 105, 11, 11},        {"gift mark", 107, 11, 11},
        {"task mark", 108, 11, 11},
    };
    // Drawn for finer screens, a bitmap still covers the same logical rectangle.
    for (const double ratio : Ratios) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << " at " << ratio);
            const BitmapHandle bitmap = platform::LoadBitmapForRatio(c.Id, ratio);
            ASSERT_NE(bitmap, BitmapHandle::None);
            EXPECT_EQ(platform::GetBitmapSize(bitmap), (platform::Point{c.Width, c.Height}));
            platform::DeleteBitmap(bitmap);
        }
    }
}

// The row painter clears the shape with the mask (AND) and adds the picture (OR): the mask must
// be black exactly where the picture has colour, and white elsewhere, or the icon would tint
// the row's background or show holes. At every ratio, over all of the variant's own pixels.
TEST_F(BitmapResourcesTest, MasksCoverExactlyTheirPicturesShapes) {
    struct Case {
        const char* Name;
        int32_t Picture, Mask;
    };
    const Case cases[] = {{"balloons", 109, 104}, {"exclamation mark", 106, 110}};
    for (const double ratio : Ratios) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "at " << ratio);
            const BitmapHandle picture = platform::LoadBitmapForRatio(c.Picture, ratio);
            const BitmapHandle mask = platform::LoadBitmapForRatio(c.Mask, ratio);
            const platform::Point logical = platform::GetBitmapSize(picture);
            const platform::Point size{static_cast<int32_t>(std::ceil(logical.X * ratio)),
                                       static_cast<int32_t>(std::ceil(logical.Y * ratio))};
            int32_t shapePixels = 0;
            for (int32_t y = 0; y < size.Y; ++y) {
                for (int32_t x = 0; x < size.X; ++x) {
                    const Color maskPixel = platform::GetBitmapPixel(mask, x, y);
                    const Color picturePixel = platform::GetBitmapPixel(picture, x, y);
                    ASSERT_TRUE(maskPixel == 0 || maskPixel == 0xFFFFFF)
                        << c.Name << " mask at " << x << "," << y;
                    EXPECT_EQ(IsBlack(maskPixel), !IsBlack(picturePixel))
                        << c.Name << " at " << x << "," << y;
                    shapePixels += IsBlack(maskPixel) ? 1 : 0;
                }
            }
            // A shape, not an empty or a full square.
            EXPECT_GT(shapePixels, size.X * size.Y / 8) << c.Name;
            EXPECT_LT(shapePixels, size.X * size.Y) << c.Name;
            platform::DeleteBitmap(picture);
            platform::DeleteBitmap(mask);
        }
    }
}

TEST_F(BitmapResourcesTest, MarksAreColouredDotsOnGrey) {
    struct Case {
        const char* Name;
        int32_t Id;
        Color Dot;
    };
    const Case cases[] = {{"card: green", 105, platform::Rgb(0, 160, 0)},
                          {"gift: red", 107, platform::Rgb(224, 0, 0)},
                          {"task: blue", 108, platform::Rgb(0, 0, 240)}};
    for (const double ratio : Ratios) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "at " << ratio);
            const BitmapHandle mark = platform::LoadBitmapForRatio(c.Id, ratio);
            const auto at = [ratio](double x) { return static_cast<int32_t>(x * ratio); };
            EXPECT_EQ(platform::GetBitmapPixel(mark, at(5.5), at(5.5)), c.Dot) << c.Name;
            const Color corner = platform::GetBitmapPixel(mark, at(1.5), at(1.5));
            EXPECT_EQ(platform::RedOf(corner), platform::GreenOf(corner)) << c.Name;
            EXPECT_EQ(platform::GreenOf(corner), platform::BlueOf(corner)) << c.Name;
            EXPECT_NE(corner, 0u) << c.Name;
            platform::DeleteBitmap(mark);
        }
    }
}

}  // namespace
}  // namespace fen
