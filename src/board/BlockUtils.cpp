// The block queries of board look-ups and gravity.
#include "board/BlockUtils.h"

#include "board/BoardUtils.h"

// Works on a block as local cells added to its worldCoordinate, and picks the block gravity places
// next. That choice runs in two steps: the list is cut down to the blocks with nothing occupied
// under their bottom row, then the lowest of those is taken. Occupancy comes only from the grid
// passed in; the blocks' own cells are not compared with each other.
bool BlockUtils::ContainCoordinate(const Block& block, SquareCoordinate coordinate) {
    for (const SquareCoordinate& cell : block.LocalCells()) {
        if (block.worldCoordinate + cell == coordinate) {
            return true;
        }
    }
    return false;
}

bool BlockUtils::IsDubbedBottomBlock(const Block& block) { return block.worldCoordinate.y < 7; }

bool BlockUtils::HasObstaclesBelow(const Block& checkedBlock, const Grid& squareStatuses) {
    for (const SquareCoordinate& cell : checkedBlock.LocalBottomCells()) {
        // The row comes first in a SquareCoordinate, so this steps one row down: a bottom cell on
        // row 3 tests row 2 of the same column.
        const SquareCoordinate below = checkedBlock.worldCoordinate + cell - SquareCoordinate(1, 0);
        // Must come before the look-up, which stops the program for row -1.
        if (below.y < 0) {
            return false;
        }
        if (BoardUtils::IsSquareOccupied(squareStatuses, below)) {
            return true;
        }
    }
    return false;
}

std::vector<BlockPtr> BlockUtils::GetBlocksHasNoObstaclesBelow(const std::vector<BlockPtr>& blocks,
                                                               const Grid& squareStatuses) {
    std::vector<BlockPtr> freeBlocks;
    for (const BlockPtr& block : blocks) {
        if (!HasObstaclesBelow(*block, squareStatuses)) {
            freeBlocks.push_back(block);
        }
    }
    return freeBlocks;
}

BlockPtr BlockUtils::GetFreeBlockWithLowestCoordinateY(const std::vector<BlockPtr>& freeBlocks) {
    BlockPtr lowest;
    for (const BlockPtr& block : freeBlocks) {
        // Strictly lower only: the first block in list order wins a tie.
        if (!lowest || block->worldCoordinate.y < lowest->worldCoordinate.y) {
            lowest = block;
        }
    }
    return lowest;
}

BlockPtr BlockUtils::GetBlockWithHighMoveablePriority(const std::vector<BlockPtr>& blocks,
                                                      const Grid& squareStatuses) {
    return GetFreeBlockWithLowestCoordinateY(GetBlocksHasNoObstaclesBelow(blocks, squareStatuses));
}
