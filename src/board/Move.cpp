// Executing a move.
#include "board/Move.h"

MoveTransition Move::Execute(MoveType moveType) const {
    std::vector<BlockPtr> blocks;
    // The extra slot is for a moved block that was not on the board.
    blocks.reserve(_board.GetBlocks().size() + 1);
    for (const BlockPtr& block : _board.GetBlocks()) {
        if (!(block == _movedBlock)) {
            blocks.push_back(block);
        }
    }
    // Moving A on a board A, B, C gives the order B, C, A.
    blocks.push_back(_movedBlock->GetBlockAtNewPosition(*this));
    Board board(std::move(blocks));
    if (moveType == MoveType::OnSpawning) {
        return OnSpawningMoveTransition(board);
    }
    return NormalMoveTransition(std::move(board));
}
