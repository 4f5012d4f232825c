// The move advisor: plays every sideways move of every block on a copy and picks the best clear.
#pragma once

#include "board/BlockSolver.h"
#include "flow/AIComboChecker.h"
#include "flow/GameInput.h"

#include <vector>

// The search is literal: every move is played out with the same model steps the turn loop
// takes (the move, the fall together with the waiting blocks, the whole combo chain), so the
// advice can never disagree with what the move really does. It allocates freely and is meant
// to be asked once per turn, not once per frame.
class AIInput final : public GameInput {
public:
    AIInput() = default;

    [[nodiscard]] bool IsAIInput() const override { return true; }
    // A fresh copy of the chosen game-board block with DraggingSquaresCount set to the advised
    // move; null when no move clears a row (an empty board included). Draws from the global
    // generator only when there is a candidate.
    [[nodiscard]] BlockPtr GetDraggedBlock(const Board& gameBoard, const Board& spawningBoard) override;

    // Every move that clears at least one row, in the order of the search: blocks in list
    // order, each block's drag positions in their order. Leaves each tried block's
    // DraggingSquaresCount at its last tried move (the player's next drag starts from 0).
    [[nodiscard]] std::vector<AIComboChecker> EvaluateMoves(const Board& gameBoard,
                                                            const Board& spawningBoard) const;
    // One move played out: the rows and blocks its chain clears, or {0, 0}.
    struct ChainResult {
        int32_t clearRows = 0;
        int32_t explodedBlocksCount = 0;
    };
    [[nodiscard]] ChainResult EvaluateMove(const Board& gameBoard, const Board& spawningBoard,
                                           const BlockPtr& block, int32_t draggingSquaresCount) const;

    // The candidates that survive the ranking: most rows, then most exploded blocks, then the
    // lowest dragged block. In search order; empty for no candidates.
    [[nodiscard]] static std::vector<AIComboChecker>
    BestCandidates(const std::vector<AIComboChecker>& candidates);

private:
    BlockSolver _blockSolver;
};
