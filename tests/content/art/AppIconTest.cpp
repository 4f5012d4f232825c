// The icon: a dark tile with see-through corners, and the game's coloured blocks on it at
// every size of the desktop's icon theme.
#include "content/art/AppIcon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(AppIcon, EveryThemeSizeIsATileOfColouredBlocks) {
    for (const int32_t pixels : content::AppIcon::ThemeSizes) {
        const engine::Image icon = content::AppIcon::Draw(pixels);
        ASSERT_EQ(icon.width, pixels);
        ASSERT_EQ(icon.height, pixels);
        // Rounded corners: the very corner shows the desktop through.
        EXPECT_EQ(icon.At(0, 0).a, 0) << pixels;
        EXPECT_EQ(icon.At(pixels - 1, pixels - 1).a, 0) << pixels;
        // Several clearly different bright hues: blocks, not one blur.
        std::set<int> hues;
        for (const engine::Rgba8& pixel : icon.pixels) {
            const int high = std::max({pixel.r, pixel.g, pixel.b});
            const int low = std::min({pixel.r, pixel.g, pixel.b});
            if (pixel.a == 255 && high > 150 && high - low > 90) {
                hues.insert((pixel.r > 127) * 4 + (pixel.g > 127) * 2 + (pixel.b > 127));
            }
        }
        EXPECT_GE(hues.size(), 3u) << pixels;
    }
}

TEST(AppIcon, SmallerThanTheSmallestThemeSizeIsDrawnAtIt) {
    EXPECT_EQ(content::AppIcon::Draw(1).width, content::AppIcon::MinPixels);
}

} // namespace
