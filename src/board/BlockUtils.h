// Queries about single blocks: which squares they cover, and which block gravity moves next.
#pragma once

#include "board/Block.h"
#include "board/types/Grid.h"
#include "board/types/SquareCoordinate.h"

#include <vector>

class Board;

class BlockUtils {
public:
    BlockUtils() = delete;

    // Whether one of the block's cells is the square.
    [[nodiscard]] static bool ContainCoordinate(const Block& block, SquareCoordinate coordinate);

    // Whether the block's bottom row is one of rows 0 to 6: continuing a lost game deletes
    // these blocks whole, a top row on row 7 included.
    [[nodiscard]] static bool IsDubbedBottomBlock(const Block& block);

    // [Combos] Whether the block has the rainbow colour.
    [[nodiscard]] static bool IsRainbowBlock(const Block& block);
    // Whether some square of the list is one of the block's cells.
    [[nodiscard]] static bool ContainComboCoordinate(const Block& block,
                                                     const std::vector<SquareCoordinate>& comboCoordinates);
    // The blocks sharing a side with the block, each once: for each of its cells in order, the
    // blocks below, above, left and right of it. Diagonal contact does not count.
    [[nodiscard]] static std::vector<BlockPtr> GetNeighbourBlocks(const Block& block, const Board& gameBoard);
    // Whether the lowest row of the list is the block's bottom row. The list must not be empty.
    [[nodiscard]] static bool IsExplodedAtTheBottom(const Block& block,
                                                    const std::vector<SquareCoordinate>& comboCoordinates);

    // The block gravity places next: among the blocks with nothing under any bottom cell,
    // the one with the lowest bottom row, the first in list order among equals; null when
    // every block is held up (only possible when blocks overlap).
    [[nodiscard]] static BlockPtr GetBlockWithHighMoveablePriority(const std::vector<BlockPtr>& blocks,
                                                                   const Grid& squareStatuses);

private:
    // Whether a square just under a bottom cell is occupied. A bottom cell standing on the
    // floor ends the test with "no obstacle" at once, so the cell order counts only for
    // blocks on row 0, which cannot fall anyway.
    [[nodiscard]] static bool HasObstaclesBelow(const Block& checkedBlock, const Grid& squareStatuses);
    [[nodiscard]] static std::vector<BlockPtr>
    GetBlocksHasNoObstaclesBelow(const std::vector<BlockPtr>& blocks, const Grid& squareStatuses);
    [[nodiscard]] static BlockPtr GetFreeBlockWithLowestCoordinateY(const std::vector<BlockPtr>& freeBlocks);
};
