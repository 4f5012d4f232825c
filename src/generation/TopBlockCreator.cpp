// The waiting blocks above the board.
#include "generation/TopBlockCreator.h"

#include "generation/BlockTypeConcrete.h"

// Draws a waiting set for PlaceBlocks, where the game board's IsAtThreshold answer switches to the
// fixed one-row shapes and rules out four blocks; the second override asks the block for its top
// places.
Board TopBlockCreator::CreateBlocks(const Board& gameBoard) const {
    return PlaceBlocks(gameBoard,
                       BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesOnTop(gameBoard.IsAtThreshold()));
}

std::vector<SquareCoordinate> TopBlockCreator::GetSpawnedCoordinates(const Board& gameBoard,
                                                                     const Board& spawningBoard,
                                                                     const Block& block) const {
    return block.GetSpawnedCoordinatesOnTop(gameBoard, spawningBoard);
}
