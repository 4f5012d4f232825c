// What the cleared cells of one combo step do to one block.
#pragma once

#include "board/BlockColorAndType.h"
#include "board/BlockExplodedType.h"
#include "board/BlockType.h"
#include "board/SquareCoordinate.h"
#include "generation/BlockTypeConcrete.h"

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
          blockColorAndType(blockColor, blockType,
                            BlockTypeConcrete::GetSpecificBlockType(blockColor, blockType)),
          leftoverBlockCoordinate(leftoverCoordinate) {}
};
