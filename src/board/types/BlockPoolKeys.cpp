// The checked pool look-up.
#include "board/types/BlockPoolKeys.h"

#include "board/types/Check.h"

// Turns the shape into a table index, checked first because None is 9 while both tables end at
// index 8; the chosen enumeration value becomes a PoolKey implicitly.
PoolKey BlockPoolKeys::Of(int32_t blockColor, BlockType blockType) {
    const auto shape = static_cast<int32_t>(blockType);
    GT_CHECK(shape >= 0 && shape < static_cast<int32_t>(BlockType::None),
             "a pool key needs one of the nine shapes");
    if (IsRainbowColor(blockColor)) {
        return SpecialBlockTypes[static_cast<size_t>(shape)];
    }
    return NormalBlockTypes[static_cast<size_t>(shape)];
}
