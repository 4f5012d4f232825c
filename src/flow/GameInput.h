// The move source the turn loop asks for a move: the player's touch or the move advisor.
#pragma once

#include "board/Block.h"
#include "board/Board.h"

class GameInput {
public:
    virtual ~GameInput() = default;
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // False for the player's input, true for the advisor.
    [[nodiscard]] virtual bool IsAIInput() const = 0;
    // The block to move with DraggingSquaresCount set to its move, or null when there is none.
    [[nodiscard]] virtual BlockPtr GetDraggedBlock(const Board& gameBoard, const Board& spawningBoard) = 0;

protected:
    GameInput() = default;
};
