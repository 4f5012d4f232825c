// The colour tables: display colours against their 0..255 readings, the faded list, explosion effects.
#include "generation/BlockColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// Walks the colour table index by index and compares each display colour, its faded variant, its
// explosion effect and its rainbow flag with the readings in the cases.
TEST(BlockColor, DisplayColoursMatchTheir255Readings) {
    struct Case {
        int32_t index;
        double red, green, blue; // readings on the 0..255 scale
        BlockExplosionPoolType explosion;
    };
    const Case cases[] = {
        {0, 217, 0, 6, BlockExplosionPoolType::OrangeBlockExplosion},
        {1, 0, 200, 255, BlockExplosionPoolType::BlueBlockExplosion},
        {2, 0, 144, 2.94, BlockExplosionPoolType::GreenBlockExplosion},
        {3, 255, 131, 224, BlockExplosionPoolType::PinkBlockExplosion},
        {4, 179, 107, 0, BlockExplosionPoolType::YellowBlockExplosion},
        {5, 0, 0, 0, BlockExplosionPoolType::RainbowBlockExplosion},
    };
    for (const Case& c : cases) {
        const BlockRGBA color = BlockColor::GetColorBlockColor(c.index);
        // The table's channels run from 0 to 1, so they are scaled up before comparing; the 0.01
        // tolerance is on the 0..255 scale and absorbs float rounding.
        EXPECT_NEAR(color.r * 255.0, c.red, 0.01) << c.index;
        EXPECT_NEAR(color.g * 255.0, c.green, 0.01) << c.index;
        EXPECT_NEAR(color.b * 255.0, c.blue, 0.01) << c.index;
        EXPECT_EQ(color.a, 1.0f) << c.index;

        const BlockRGBA faded = BlockColor::GetColorBlockColorWithAlpha(c.index);
        // Putting the alpha back to 1 leaves the three colour channels as the sole possible
        // difference.
        EXPECT_EQ((BlockRGBA{faded.r, faded.g, faded.b, 1.0f}), color) << c.index;
        EXPECT_EQ(faded.a, 0.6f) << c.index;

        EXPECT_EQ(BlockColor::GetBlockExplosionType(c.index), c.explosion) << c.index;
        EXPECT_EQ(BlockColor::IsRainbowColor(c.index), c.index == 5) << c.index;
    }
    // One past the rainbow index 5, and a negative index, must both answer false.
    EXPECT_FALSE(BlockColor::IsRainbowColor(6));
    EXPECT_FALSE(BlockColor::IsRainbowColor(-1));
}
