// The result of an executed move: the board after it and the move's status.
#pragma once

#include "board/Board.h"
#include "board/types/MoveStatus.h"

// Made only through its two kinds; they add no data, so a transition is passed by value.
class MoveTransition {
public:
    [[nodiscard]] const Board& GetBoard() const { return _board; }
    [[nodiscard]] const MoveStatus& GetMoveStatus() const { return *_moveStatus; }

protected:
    MoveTransition(Board board, const MoveStatus& moveStatus)
        : _board(std::move(board)), _moveStatus(&moveStatus) {}

private:
    Board _board;
    const MoveStatus* _moveStatus;
};

// An ordinary move: status MoveStatus::Default, nothing tested.
class NormalMoveTransition final : public MoveTransition {
public:
    explicit NormalMoveTransition(Board board) : MoveTransition(std::move(board), MoveStatus::Default) {}
};

// A block placed on a spawning board: illegal when it fills row 0, 1, 12 or 13, else done.
class OnSpawningMoveTransition final : public MoveTransition {
public:
    // By reference: the status is read from the board in the same call that stores its copy.
    explicit OnSpawningMoveTransition(const Board& board) : MoveTransition(board, GetMoveStatus(board)) {}

    using MoveTransition::GetMoveStatus;
    [[nodiscard]] static const MoveStatus& GetMoveStatus(const Board& board) {
        return board.HasAComboOnBottomSpawning() || board.HasAComboOnTopSpawning() ? MoveStatus::Illegal
                                                                                   : MoveStatus::Done;
    }
};
