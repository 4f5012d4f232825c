// The first blocks of a game.
#include "generation/BottomBlockCreator.h"

#include "generation/BlockTypeConcrete.h"

// Draws the two or three first blocks and passes them to PlaceBlocks; the second override answers
// which bottom places a given block can take on the spawning board.
Board BottomBlockCreator::CreateBlocks(const Board& gameBoard) const {
    return PlaceBlocks(gameBoard, BlockTypeConcrete::GetRandomBlocksWithColorsAndTypesAtBottom());
}

std::vector<SquareCoordinate> BottomBlockCreator::GetSpawnedCoordinates(const Board& gameBoard,
                                                                        const Board& spawningBoard,
                                                                        const Block& block) const {
    return block.GetSpawnedCoordinatesOnBottom(gameBoard, spawningBoard);
}
