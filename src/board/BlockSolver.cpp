// Gravity, the moves of one block, and the two passes of a combo step: the rainbow pass and the row pass.
#include "board/BlockSolver.h"

#include "board/BlockFactory.h"
#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "board/ComboBlockCreator.h"
#include "board/ComboResults.h"
#include "board/Move.h"
#include "board/types/BoardDefinition.h"
#include "board/types/Check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// The occupancy of a list of blocks, counted square by square.
class SquareCounts {
public:
    void Add(const Block& block) {
        for (const SquareCoordinate& cell : block.LocalCells()) {
            const SquareCoordinate square = block.worldCoordinate + cell;
            if (_counts[Index(square)]++ == 0) {
                _squares.Occupy(square);
            }
        }
    }
    void Remove(const Block& block) {
        for (const SquareCoordinate& cell : block.LocalCells()) {
            const SquareCoordinate square = block.worldCoordinate + cell;
            if (--_counts[Index(square)] == 0) {
                _squares.Vacate(square);
            }
        }
    }
    [[nodiscard]] const Grid& Squares() const { return _squares; }

private:
    std::array<int32_t, static_cast<size_t>(BoardDefinition::Width* BoardDefinition::Height)> _counts{};
    Grid _squares;

    static size_t Index(SquareCoordinate square) {
        GT_CHECK_INSIDE_GRID(square);
        return static_cast<size_t>(square.y * BoardDefinition::Width + square.x);
    }
};

// A block waiting for its place in gravity, with the squares under its bottom cells worked out
// once: bits of the row under the block and of its own bottom row, in the order
// BlockUtils::HasObstaclesBelow tests them (which stops at a cell standing on the floor).
struct Unplaced {
    BlockPtr block;
    int32_t y = 0;
    uint8_t underMask = 0;
    uint8_t ownRowMask = 0;

    static Unplaced Of(const BlockPtr& block) {
        Unplaced entry{block, block->worldCoordinate.y};
        for (const SquareCoordinate& cell : block->LocalBottomCells()) {
            const SquareCoordinate below = block->worldCoordinate + cell - SquareCoordinate(1, 0);
            if (below.y < 0) {
                break;
            }
            GT_CHECK_INSIDE_GRID(below);
            GT_CHECK(below.y == entry.y - 1 || below.y == entry.y, "every shape is at most two rows high");
            const auto bit = static_cast<uint8_t>(1u << static_cast<uint32_t>(below.x));
            (below.y == entry.y ? entry.ownRowMask : entry.underMask) |= bit;
        }
        return entry;
    }

    [[nodiscard]] bool HasObstaclesBelow(const Grid& squares) const {
        return (underMask != 0 && (squares.RowMask(y - 1) & underMask) != 0) ||
               (ownRowMask != 0 && (squares.RowMask(y) & ownRowMask) != 0);
    }
};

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
    // The boards of the stepwise definition are kept as their grids and lists: `remaining` is
    // the grid of the unplaced blocks, counted square by square so that taking a block out keeps
    // a square another block overlaps marked (as a board rebuilt from the rest would), and the
    // result only ever grows.
    SquareCounts remaining;
    // The working lists keep their room from call to call (gravity runs several times a move).
    thread_local std::vector<Unplaced> unplaced;
    thread_local std::vector<int32_t> ids;
    thread_local std::vector<uint32_t> waiting;
    unplaced.clear();
    ids.clear();
    waiting.clear();
    unplaced.reserve(allBlocks.size());
    for (const BlockPtr& block : allBlocks) {
        remaining.Add(*block);
        unplaced.push_back(Unplaced::Of(block));
    }
    // Only a list that holds one block twice needs the look-ups by ID below.
    ids.reserve(allBlocks.size());
    for (const BlockPtr& block : allBlocks) {
        ids.push_back(block->ID);
    }
    std::sort(ids.begin(), ids.end());
    const bool twice = std::adjacent_find(ids.begin(), ids.end()) != ids.end();

    std::vector<BlockPtr> placed;
    placed.reserve(allBlocks.size());
    Grid placedGrid;

    // The indices of the unplaced blocks, lowest first and in list order among equals: the
    // first of them with nothing under it is the lowest free block, the first in list order on a
    // tie (BlockUtils::GetBlockWithHighMoveablePriority), so the search mostly ends at once.
    // An insertion in order, as the lists are short and mostly sorted already.
    waiting.reserve(unplaced.size());
    for (size_t index = 0; index < unplaced.size(); ++index) {
        auto at = waiting.end();
        while (at != waiting.begin() && unplaced[*(at - 1)].y > unplaced[index].y) {
            --at;
        }
        waiting.insert(at, static_cast<uint32_t>(index));
    }
    while (!waiting.empty()) {
        size_t chosenAt = 0;
        while (chosenAt < waiting.size() &&
               unplaced[waiting[chosenAt]].HasObstaclesBelow(remaining.Squares())) {
            ++chosenAt;
        }
        GT_CHECK(chosenAt < waiting.size(), "gravity found no free block: the blocks given to it overlap");
        const BlockPtr& chosen = unplaced[waiting[chosenAt]].block;

        const SquareCoordinate destination = chosen->GetProjectedCoordinate(placedGrid);
        // A move drops any earlier object of the block from the result before appending the
        // new one; that happens only when the list held one block twice.
        if (twice && RemoveFirst(placed, chosen)) {
            placedGrid = GridOf(placed);
        }
        BlockPtr rested = BlockFactory::GetBlock(chosen->ID, chosen->blockColorAndType,
                                                 chosen->worldCoordinate, destination);
        for (const SquareCoordinate& cell : rested->LocalCells()) {
            placedGrid.Occupy(rested->worldCoordinate + cell);
        }
        placed.push_back(std::move(rested));

        // The first object of the block in list order leaves the unplaced ones (the chosen one,
        // or an earlier object of it when the list held the block twice).
        size_t first = chosenAt;
        if (twice) {
            for (size_t at = 0; at < waiting.size(); ++at) {
                if (waiting[at] < waiting[first] && unplaced[waiting[at]].block == chosen) {
                    first = at;
                }
            }
        }
        remaining.Remove(*unplaced[waiting[first]].block);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(first));
    }
    allBlocks.clear();
    unplaced.clear(); // its blocks are not held past the call

    // Not const: the board is returned by moving it, not by copying its list of blocks. The
    // placed blocks' grid is the board's (it was rebuilt whenever a block left the list).
    Board result(std::move(placed), placedGrid);
    // Each block's drag range is worked out on the squares of the others. When no two blocks of
    // the result share a square, those are the result's squares without the block's own.
    size_t cells = 0;
    for (const BlockPtr& block : result.GetBlocks()) {
        cells += block->LocalCells().size();
    }
    const bool disjoint = cells == result.GetSquareStatuses().OccupiedCount();
    for (const BlockPtr& block : result.GetBlocks()) {
        if (!disjoint) {
            block->Landed(result);
            continue;
        }
        Grid others = result.GetSquareStatuses();
        for (const SquareCoordinate& cell : block->LocalCells()) {
            others.Vacate(block->worldCoordinate + cell);
        }
        block->Landed(others);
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
