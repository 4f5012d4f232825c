// The moves the game makes: a block to a square, the player's sideways move, gravity, and the two
// passes of a combo step.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/ComboResults.h"
#include "board/types/SquareCoordinate.h"

#include <vector>

// Holds no state; every operation reads only its arguments.
class BlockSolver {
public:
    BlockSolver() = default;

    // The board with a new object of the block at the destination, last in the list; nothing
    // falls and nothing is tested.
    [[nodiscard]] Board MoveABlock(const Board& gameBoard, const BlockPtr& block,
                                   SquareCoordinate destinationCoordinate) const;

    // The player's move: the block DraggingSquaresCount columns to the right (left when
    // negative) in its row. The caller keeps the count within the block's drag range.
    [[nodiscard]] Board MoveABlockHorizontal(const Board& gameBoard, const BlockPtr& block) const;

    // Gravity: the board with every block at rest. Blocks come to rest bottom-up, each on
    // blocks already at rest, and the result lists them in that placement order; every block
    // of the result is a new object (lastWorldCoordinate its position before the fall) whose
    // drag range has been worked out. The list passed is consumed: it is empty on return.
    // Blocks that overlap stop the program (no block could ever be placed first).
    [[nodiscard]] Board MoveBlocksDown(std::vector<BlockPtr>& allBlocks) const;

    // The rainbow pass of a combo step: every rainbow block with a cell in a full row removes
    // itself and every block touching it, spreading through the rainbow blocks among those.
    // The given board is consumed when a rainbow combo is found: its block list loses the
    // removed blocks while its grid still shows them, so only the result's board is used after.
    [[nodiscard]] ComboPreSolver PreSolveCombos(Board& gameBoard) const;
    // The row pass: every remaining block with cells in a full row is cleared whole or cut, and
    // each cut block leaves its surviving row behind as a new block. Nothing falls.
    [[nodiscard]] ComboSolver SolveCombos(const ComboPreSolver& comboPreSolver) const;
};
