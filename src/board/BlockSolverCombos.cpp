// The two passes of a combo step: the rainbow pass and the row pass.
#include "board/BlockSolver.h"

#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "board/ComboBlockCreator.h"
#include "board/ComboResults.h"

#include <algorithm>
#include <deque>

namespace {

bool Contains(const std::vector<BlockPtr>& blocks, const BlockPtr& block) {
    return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

} // namespace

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
