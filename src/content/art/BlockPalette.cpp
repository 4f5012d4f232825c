// The tones the art draws the block colours in.
#include "content/art/BlockPalette.h"

#include <algorithm>

namespace content {

// Swaps a colour's HSV value for at least 0.86 and keeps its hue and saturation. The rainbow index
// has to return first, since its table entry is black and has no hue.
paint::Rgba BlockTone(int32_t colorIndex) {
    if (colorIndex == RainbowColorIndex) {
        return RainbowTone(0.5f);
    }
    const paint::Rgba table = paint::FromColor(BlockDisplayColors[static_cast<size_t>(colorIndex)]);
    const float value = std::max({table.r, table.g, table.b, 0.86f});
    return paint::Hsv(paint::HueOf(table), paint::SaturationOf(table), value);
}

// The hue stops at 350 degrees, short of a full turn, so the two ends do not land on the same red.
paint::Rgba RainbowTone(float along) { return paint::Hsv(350.0f * paint::Clamp01(along), 0.78f, 1.0f); }

} // namespace content
