// The spawner of every later set of waiting blocks, on rows 12 and 13 of their own board.
#pragma once

#include "generation/BlockCreator.h"

// Only row 13 is used while the game board reaches into row 12; the set then holds one-row
// shapes. Of the game board only that is read: places are tested on the spawning board alone,
// and the turn loop asks for waiting blocks only while row 13 of the game board is free.
class TopBlockCreator final : public BlockCreator {
public:
    TopBlockCreator() = default;

    // 2 to 4 waiting blocks.
    [[nodiscard]] Board CreateBlocks(const Board& gameBoard) const override;

protected:
    // The block's free places on rows 12 and 13, or on row 13 alone, shuffled.
    [[nodiscard]] std::vector<SquareCoordinate> GetSpawnedCoordinates(const Board& gameBoard,
                                                                      const Board& spawningBoard,
                                                                      const Block& block) const override;
};
