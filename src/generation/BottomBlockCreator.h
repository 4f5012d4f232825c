// The spawner of the first blocks of a game, on rows 0 and 1 of their own board.
#pragma once

#include "generation/BlockCreator.h"

// The turn loop drops these blocks at once onto the empty game board.
class BottomBlockCreator final : public BlockCreator {
public:
    BottomBlockCreator() = default;

    // 2 or 3 first blocks; the game board is not read.
    [[nodiscard]] Board CreateBlocks(const Board& gameBoard) const override;

protected:
    // The block's free places on rows 0 and 1 of the spawning board, shuffled.
    [[nodiscard]] std::vector<SquareCoordinate> GetSpawnedCoordinates(const Board& gameBoard,
                                                                      const Board& spawningBoard,
                                                                      const Block& block) const override;
};
