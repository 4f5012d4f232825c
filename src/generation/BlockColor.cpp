// Checked look-ups in the colour tables.
#include "generation/BlockColor.h"

#include "board/types/Check.h"

namespace {

// Turns a colour index into a table position for the three look-ups below, checking the range
// before the cast, because a negative index such as -1 would wrap to a huge size_t.
size_t ColorIndex(int32_t blockColor) {
    GT_CHECK(blockColor >= 0 && blockColor < BlockColor::ColorCount, "a colour index is 0 to 5");
    return static_cast<size_t>(blockColor);
}

} // namespace

BlockRGBA BlockColor::GetColorBlockColor(int32_t blockColor) {
    return ColorBlockColors[ColorIndex(blockColor)];
}

BlockRGBA BlockColor::GetColorBlockColorWithAlpha(int32_t blockColor) {
    return ColorBlockColorsWithAlpha[ColorIndex(blockColor)];
}

BlockExplosionPoolType BlockColor::GetBlockExplosionType(int32_t blockColor) {
    return BlockExplosionType[ColorIndex(blockColor)];
}
