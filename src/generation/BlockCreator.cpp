// Placing drawn blocks on a spawning board: the first legal shuffled candidate wins.
#include "generation/BlockCreator.h"

#include "board/BlockFactory.h"
#include "board/BoardBuilder.h"
#include "board/Move.h"
#include "board/types/Check.h"

Board BlockCreator::CreateABlock(const Board& gameBoard, const Board& spawningBoard,
                                 BlockColorAndType blockColorAndType) const {
    // The ID is taken before any place is looked at, so a block left out still uses one.
    const int32_t id = Block::GetID();
    const BlockPtr block =
        BlockFactory::GetBlock(id, blockColorAndType, SquareCoordinate::Default, SquareCoordinate::Default);
    GT_CHECK(block != nullptr, "a drawn block has one of the nine shapes");
    for (const SquareCoordinate& candidate : GetSpawnedCoordinates(gameBoard, spawningBoard, *block)) {
        MoveTransition transition = Move(spawningBoard, block, candidate).Execute(MoveType::OnSpawning);
        if (transition.GetMoveStatus().IsDone()) {
            return transition.GetBoard();
        }
    }
    return spawningBoard;
}

Board BlockCreator::PlaceBlocks(const Board& gameBoard, const std::vector<BlockColorAndType>& records) const {
    Board spawningBoard = BoardBuilder().Build();
    for (const BlockColorAndType& record : records) {
        spawningBoard = CreateABlock(gameBoard, spawningBoard, record);
    }
    return spawningBoard;
}
