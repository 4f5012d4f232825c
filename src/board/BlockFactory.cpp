// Block construction by shape.
#include "board/BlockFactory.h"

#include "board/BlockShapes.h"

// Builds blocks by switching on the record's blockType to pick one of nine shape classes, whose
// constructor fetches its own table entry. The switch is therefore what keeps the stored record
// and the block's Type() in agreement. The second overload feeds an existing block's values back
// through the first, and gravity calls the first directly to make a block at its resting place.
BlockPtr BlockFactory::GetBlock(int32_t id, BlockColorAndType blockColorAndType,
                                SquareCoordinate lastWorldCoordinate, SquareCoordinate worldCoordinate) {
    const auto& ct = blockColorAndType;
    const auto& last = lastWorldCoordinate;
    const auto& now = worldCoordinate;
    switch (blockColorAndType.blockType) {
    case BlockType::One_Square:
        return std::make_shared<OneSquareBlock>(id, ct, last, now);
    case BlockType::Two_Square_Horizontal:
        return std::make_shared<TwoSquareHorizontalBlock>(id, ct, last, now);
    case BlockType::Two_Square_Vertical:
        return std::make_shared<TwoSquareVerticalBlock>(id, ct, last, now);
    case BlockType::Three_Square_Horizontal:
        return std::make_shared<ThreeSquareHorizontalBlock>(id, ct, last, now);
    case BlockType::Three_Square_L_1:
        return std::make_shared<ThreeSquareL1Block>(id, ct, last, now);
    case BlockType::Three_Square_L_2:
        return std::make_shared<ThreeSquareL2Block>(id, ct, last, now);
    case BlockType::Three_Square_L_3:
        return std::make_shared<ThreeSquareL3Block>(id, ct, last, now);
    case BlockType::Three_Square_L_4:
        return std::make_shared<ThreeSquareL4Block>(id, ct, last, now);
    case BlockType::Four_Square:
        return std::make_shared<FourSquareBlock>(id, ct, last, now);
    // None leaves the switch and shares the null return with values that match no case.
    case BlockType::None:
        break;
    }
    return nullptr;
}

BlockPtr BlockFactory::GetBlock(const BlockPtr& block) {
    if (!block) {
        return nullptr;
    }
    // The copy's class follows the stored record, not the source object's class.
    return GetBlock(block->ID, block->blockColorAndType, block->lastWorldCoordinate, block->worldCoordinate);
}
