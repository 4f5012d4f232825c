// The block queries of board look-ups, combo resolution and gravity.
#include "board/BlockUtils.h"

#include "board/Board.h"
#include "board/BoardUtils.h"
#include "board/types/BlockPoolKeys.h"
#include "board/types/Check.h"

#include <algorithm>
#include <array>

// Answers questions about single blocks by placing their local cells at the block's world
// coordinate and testing the resulting squares against a list, a board or a grid. The combo
// queries tell which blocks start a rainbow clear and which ones it touches. The gravity queries
// work as a chain: drop the blocks that are held up, then take the lowest of the rest. Nothing
// passed in is changed.
bool BlockUtils::ContainCoordinate(const Block& block, SquareCoordinate coordinate) {
    for (const SquareCoordinate& cell : block.LocalCells()) {
        if (block.worldCoordinate + cell == coordinate) {
            return true;
        }
    }
    return false;
}

// Only the bottom row is compared, so a block based on row 6 counts whatever its height, and one
// based on row 7 does not.
bool BlockUtils::IsDubbedBottomBlock(const Block& block) { return block.worldCoordinate.y < 7; }

bool BlockUtils::IsRainbowBlock(const Block& block) {
    return BlockPoolKeys::IsRainbowColor(block.blockColorAndType.blockColor);
}

bool BlockUtils::ContainComboCoordinate(const Block& block,
                                        const std::vector<SquareCoordinate>& comboCoordinates) {
    return std::any_of(
        comboCoordinates.begin(), comboCoordinates.end(),
        [&block](SquareCoordinate coordinate) { return ContainCoordinate(block, coordinate); });
}

std::vector<BlockPtr> BlockUtils::GetNeighbourBlocks(const Block& block, const Board& gameBoard) {
    // Below, above, left, right.
    static constexpr std::array<SquareCoordinate, 4> Sides{SquareCoordinate(-1, 0), SquareCoordinate(1, 0),
                                                           SquareCoordinate(0, -1), SquareCoordinate(0, 1)};
    std::vector<BlockPtr> neighbours;
    for (const SquareCoordinate& cell : block.LocalCells()) {
        for (const SquareCoordinate& side : Sides) {
            const BlockPtr found =
                BoardUtils::GetBlockAtCoordinate(gameBoard, block.worldCoordinate + cell + side);
            // A step from one cell can land on another cell of the same block, and a wide
            // neighbour is met from several cells; both hits are dropped here.
            if (found && !block.Equals(found.get()) &&
                std::find(neighbours.begin(), neighbours.end(), found) == neighbours.end()) {
                neighbours.push_back(found);
            }
        }
    }
    return neighbours;
}

bool BlockUtils::IsExplodedAtTheBottom(const Block& block,
                                       const std::vector<SquareCoordinate>& comboCoordinates) {
    // On an empty list min_element returns the end iterator, which must not be dereferenced below.
    GT_CHECK(!comboCoordinates.empty(), "the cleared cells of a cut block are never none");
    const auto lowest = std::min_element(comboCoordinates.begin(), comboCoordinates.end(),
                                         [](SquareCoordinate a, SquareCoordinate b) { return a.y < b.y; });
    // The list holds board squares, not local cells: for a block based on row 4, cleared cells in
    // row 5 alone give false.
    return lowest->y == block.worldCoordinate.y;
}

bool BlockUtils::HasObstaclesBelow(const Block& checkedBlock, const Grid& squareStatuses) {
    for (const SquareCoordinate& cell : checkedBlock.LocalBottomCells()) {
        const SquareCoordinate below = checkedBlock.worldCoordinate + cell - SquareCoordinate(1, 0);
        if (below.y < 0) {
            return false;
        }
        // Any occupied square counts, whichever block owns it, so the grid must show only what can
        // hold this block up from below its bottom cells.
        if (BoardUtils::IsSquareOccupied(squareStatuses, below)) {
            return true;
        }
    }
    return false;
}

std::vector<BlockPtr> BlockUtils::GetBlocksHasNoObstaclesBelow(const std::vector<BlockPtr>& blocks,
                                                               const Grid& squareStatuses) {
    // List order is kept, because the tie-break in GetFreeBlockWithLowestCoordinateY depends on
    // it.
    std::vector<BlockPtr> freeBlocks;
    for (const BlockPtr& block : blocks) {
        if (!HasObstaclesBelow(*block, squareStatuses)) {
            freeBlocks.push_back(block);
        }
    }
    return freeBlocks;
}

BlockPtr BlockUtils::GetFreeBlockWithLowestCoordinateY(const std::vector<BlockPtr>& freeBlocks) {
    // Stays null when no block is free, and the caller receives that null.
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
