// What the cleared cells of one combo step do to one block.
#pragma once

#include "board/types/BlockColorAndType.h"
#include "board/types/BlockExplodedType.h"
#include "board/types/BlockPoolKeys.h"
#include "board/types/BlockType.h"
#include "board/types/SquareCoordinate.h"

#include <cstdint>
#include <optional>

struct BlockComboCheck {
    BlockExplodedType blockExplodedType = BlockExplodedType::None;
    // For Part: the cut block's colour, the leftover's shape and their pool key; otherwise the
    // default record.
    BlockColorAndType blockColorAndType{};
    // For Part: where the leftover goes; otherwise empty.
    std::optional<SquareCoordinate> leftoverBlockCoordinate;

    explicit BlockComboCheck(BlockExplodedType explodedType) : blockExplodedType(explodedType) {}
    BlockComboCheck(BlockExplodedType explodedType, int32_t blockColor, BlockType blockType,
                    SquareCoordinate leftoverCoordinate)
        : blockExplodedType(explodedType),
          blockColorAndType(blockColor, blockType, BlockPoolKeys::Of(blockColor, blockType)),
          leftoverBlockCoordinate(leftoverCoordinate) {}
};
