// Gravity and the moves of one block.
#include "board/BlockSolver.h"

#include "board/BlockFactory.h"
#include "board/BlockUtils.h"
#include "board/Move.h"
#include "board/types/Check.h"

#include <algorithm>

namespace {

Grid GridOf(const std::vector<BlockPtr>& blocks) {
    Grid grid;
    for (const BlockPtr& block : blocks) {
        for (const SquareCoordinate& cell : block->LocalCells()) {
            grid.Occupy(block->worldCoordinate + cell);
        }
    }
    return grid;
}

// Removes the first block equal to `block` by ID; whether one was removed.
bool RemoveFirst(std::vector<BlockPtr>& blocks, const BlockPtr& block) {
    const auto found = std::find(blocks.begin(), blocks.end(), block);
    if (found == blocks.end()) {
        return false;
    }
    blocks.erase(found);
    return true;
}

} // namespace

Board BlockSolver::MoveABlock(const Board& gameBoard, const BlockPtr& block,
                              SquareCoordinate destinationCoordinate) const {
    return Move(gameBoard, block, destinationCoordinate).Execute(MoveType::Normal).GetBoard();
}

Board BlockSolver::MoveABlockHorizontal(const Board& gameBoard, const BlockPtr& block) const {
    return MoveABlock(gameBoard, block,
                      block->worldCoordinate + SquareCoordinate(0, block->DraggingSquaresCount()));
}

Board BlockSolver::MoveBlocksDown(std::vector<BlockPtr>& allBlocks) const {
    // The boards of the stepwise definition are kept as their grids and lists: `remaining`
    // is rebuilt from the unplaced blocks after every step (an overlap keeps its square
    // marked, as a rebuilt board would), and the result only ever grows.
    Grid remaining = GridOf(allBlocks);
    std::vector<BlockPtr> placed;
    placed.reserve(allBlocks.size());
    Grid placedGrid;

    while (!allBlocks.empty()) {
        const BlockPtr chosen = BlockUtils::GetBlockWithHighMoveablePriority(allBlocks, remaining);
        GT_CHECK(chosen != nullptr, "gravity found no free block: the blocks given to it overlap");

        const SquareCoordinate destination = chosen->GetProjectedCoordinate(placedGrid);
        // A move drops any earlier object of the block from the result before appending the
        // new one; that happens only when the list held one block twice.
        if (RemoveFirst(placed, chosen)) {
            placedGrid = GridOf(placed);
        }
        BlockPtr rested = BlockFactory::GetBlock(chosen->ID, chosen->blockColorAndType,
                                                 chosen->worldCoordinate, destination);
        for (const SquareCoordinate& cell : rested->LocalCells()) {
            placedGrid.Occupy(rested->worldCoordinate + cell);
        }
        placed.push_back(std::move(rested));

        RemoveFirst(allBlocks, chosen);
        remaining = GridOf(allBlocks);
    }

    // Not const: the board is returned by moving it, not by copying its list of blocks.
    Board result(std::move(placed));
    for (const BlockPtr& block : result.GetBlocks()) {
        block->Landed(result);
    }
    return result;
}
