// Gravity, the moves of one block, and the two passes of a combo step: the rainbow pass and the row pass.
#include "board/BlockSolver.h"

#include "board/BlockFactory.h"
#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "board/ComboBlockCreator.h"
#include "board/ComboResults.h"
#include "board/Move.h"
#include "board/types/Check.h"

#include <algorithm>
#include <deque>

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

bool Contains(const std::vector<BlockPtr>& blocks, const BlockPtr& block) {
    return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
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

ComboPreSolver BlockSolver::PreSolveCombos(Board& gameBoard) const {
    std::vector<SquareCoordinate> comboCoordinates =
        BoardUtils::GetComboCoordinates(gameBoard.GetSquareStatuses());

    std::deque<BlockPtr> queue;
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        if (BlockUtils::IsRainbowBlock(*block) &&
            BlockUtils::ContainComboCoordinate(*block, comboCoordinates)) {
            queue.push_back(block);
        }
    }
    if (queue.empty()) {
        return ComboPreSolver(false, std::move(comboCoordinates), {}, gameBoard);
    }

    // Only the triggering rainbow blocks give up their cells; the cells of the blocks they take
    // stay in the list, which the row pass reads only against the blocks that are left.
    for (const BlockPtr& trigger : queue) {
        for (const SquareCoordinate& cell : trigger->WorldCoordinates()) {
            const auto found = std::find(comboCoordinates.begin(), comboCoordinates.end(), cell);
            if (found != comboCoordinates.end()) {
                comboCoordinates.erase(found);
            }
        }
    }

    // A block joins the queue only when it first joins the exploded list (or as a trigger),
    // so the spread ends.
    std::vector<BlockPtr> exploded;
    while (!queue.empty()) {
        const BlockPtr block = queue.front();
        queue.pop_front();
        if (!Contains(exploded, block)) {
            exploded.push_back(block);
        }
        for (const BlockPtr& neighbour : BlockUtils::GetNeighbourBlocks(*block, gameBoard)) {
            if (Contains(exploded, neighbour)) {
                continue;
            }
            exploded.push_back(neighbour);
            if (BlockUtils::IsRainbowBlock(*neighbour)) {
                queue.push_back(neighbour);
            }
        }
    }

    std::vector<BlockPtr>& blocks = gameBoard._blocks;
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&exploded](const BlockPtr& block) { return Contains(exploded, block); }),
                 blocks.end());
    Board returnedBoard(blocks);
    return ComboPreSolver(true, std::move(comboCoordinates), std::move(exploded), std::move(returnedBoard));
}

ComboSolver BlockSolver::SolveCombos(const ComboPreSolver& comboPreSolver) const {
    std::vector<BlockPtr> nonExploded;
    std::vector<BlockPtr> exploded = comboPreSolver.rainbowComboExplodedBlocks;
    std::vector<BlockComboCheck> blockCombos;
    for (const BlockPtr& block : comboPreSolver.returnedBoard.GetBlocks()) {
        BlockComboCheck check = block->CheckCombo(comboPreSolver.comboCoordinates);
        switch (check.blockExplodedType) {
        case BlockExplodedType::None:
            nonExploded.push_back(block);
            break;
        case BlockExplodedType::Part:
            exploded.push_back(block);
            blockCombos.push_back(check);
            break;
        case BlockExplodedType::Whole:
            exploded.push_back(block);
            break;
        }
    }
    const Board board(std::move(nonExploded));
    return ComboSolver(std::move(exploded), ComboBlockCreator(std::move(blockCombos)).CreateBlocks(board));
}
