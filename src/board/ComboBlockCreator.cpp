// Leftover blocks: new IDs, made at (0, 0) and moved to where the surviving row was.
#include "board/ComboBlockCreator.h"

#include "board/BlockFactory.h"
#include "board/Move.h"
#include "board/types/Check.h"

Board ComboBlockCreator::CreateBlocks(const Board& gameBoard) const {
    // Works on a copy that is replaced on each pass, so every leftover is added to a board already
    // holding the earlier ones; with no entries the copy comes back unchanged.
    Board board = gameBoard;
    for (const BlockComboCheck& combo : _blockCombos) {
        // Must precede the dereference below: an entry built from an exploded type alone has no
        // place.
        GT_CHECK(combo.leftoverBlockCoordinate.has_value(), "a cut block has a leftover place");
        board = CreateABlock(board, combo.blockColorAndType, *combo.leftoverBlockCoordinate);
    }
    return board;
}

Board ComboBlockCreator::CreateABlock(const Board& gameBoard, BlockColorAndType blockColorAndType,
                                      SquareCoordinate leftoverBlockCoordinate) {
    // Blocks are found and removed by ID, so two leftovers of one colour and shape still need
    // different ones.
    const int32_t id = Block::GetID();
    const BlockPtr block =
        BlockFactory::GetBlock(id, blockColorAndType, SquareCoordinate::Default, SquareCoordinate::Default);
    GT_CHECK(block != nullptr, "a leftover has one of the nine shapes");
    // The new block is not in gameBoard's list yet; this move is what adds it.
    return Move(gameBoard, block, leftoverBlockCoordinate).Execute(MoveType::Normal).GetBoard();
}
