// What a block looks like: its colour index, its shape and the graphic pool for the two.
#pragma once

#include "board/types/BlockType.h"
#include "board/types/PoolKey.h"

#include <cstdint>

struct BlockColorAndType {
    // 0 to 4 are the normal colours, 5 is the rainbow colour.
    int32_t blockColor = 0;
    BlockType blockType = BlockType::One_Square;
    // Special pool with the shape's number for the rainbow colour, else the normal pool.
    PoolKey specificBlockType{};

    // The default record (no block): colour 0, One_Square, no pool key.
    constexpr BlockColorAndType() = default;
    constexpr BlockColorAndType(int32_t color, BlockType type, PoolKey poolKey)
        : blockColor(color), blockType(type), specificBlockType(poolKey) {}

    constexpr bool operator==(const BlockColorAndType&) const = default;
};
