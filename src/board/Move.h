// A move: one block to a destination on a board, executed into a new board.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/MoveTransition.h"
#include "board/types/MoveType.h"
#include "board/types/SquareCoordinate.h"

class Move {
public:
    // The block need not be on the board.
    Move(Board board, BlockPtr movedBlock, SquareCoordinate destinationCoordinate)
        : _board(std::move(board)), _movedBlock(std::move(movedBlock)),
          _destinationCoordinate(destinationCoordinate) {}

    [[nodiscard]] const Board& GetBoard() const { return _board; }
    [[nodiscard]] const BlockPtr& GetMovedBlock() const { return _movedBlock; }
    [[nodiscard]] SquareCoordinate GetDestinationCoordinate() const { return _destinationCoordinate; }

    // The board's blocks without the moved block (any object of it), then a new object of the
    // moved block at the destination, last. The destination is not tested in any way: bounds,
    // overlaps and support are the caller's business. OnSpawning moves are tested for full rows.
    [[nodiscard]] MoveTransition Execute(MoveType moveType = MoveType::Normal) const;

private:
    Board _board;
    BlockPtr _movedBlock;
    SquareCoordinate _destinationCoordinate;
};
