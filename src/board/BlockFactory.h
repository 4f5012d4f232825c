// Makes the shape class of a block from its colour and type record.
#pragma once

#include "board/Block.h"

struct BlockFactory {
    BlockFactory() = delete;

    // A new block of the record's shape holding the four values; null for None or any value
    // outside the nine shapes.
    [[nodiscard]] static BlockPtr GetBlock(int32_t id, BlockColorAndType blockColorAndType,
                                           SquareCoordinate lastWorldCoordinate,
                                           SquareCoordinate worldCoordinate);
    // A fresh copy of the block (ID, colour and type, both positions) with no drag state and
    // no combo cells; null for null.
    [[nodiscard]] static BlockPtr GetBlock(const BlockPtr& block);
};
