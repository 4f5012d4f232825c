// The block queries of combo resolution.
#include "board/BlockUtils.h"

#include "board/Board.h"
#include "board/BoardUtils.h"
#include "board/types/BlockPoolKeys.h"
#include "board/types/Check.h"

#include <algorithm>
#include <array>

// Supports the rainbow pass and the cutting of blocks with queries that leave their arguments
// unchanged. BlockSolver::PreSolveCombos first picks the rainbow blocks that have a cell in a full
// row, then asks for the neighbours of each queued block to spread the clear. Another query tells
// whether a cut reached a block's bottom row.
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
            // The look-up goes through the board's block list, so the rainbow pass must finish
            // spreading before it erases blocks from that list.
            const BlockPtr found =
                BoardUtils::GetBlockAtCoordinate(gameBoard, block.worldCoordinate + cell + side);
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
    GT_CHECK(!comboCoordinates.empty(), "the cleared cells of a cut block are never none");
    // Only rows are compared; which of several cells in the lowest row is returned makes no
    // difference to the result.
    const auto lowest = std::min_element(comboCoordinates.begin(), comboCoordinates.end(),
                                         [](SquareCoordinate a, SquareCoordinate b) { return a.y < b.y; });
    return lowest->y == block.worldCoordinate.y;
}
