// The move advisor: plays every sideways move of every block on a copy and picks the best clear.
#pragma once

#include "board/BlockSolver.h"
#include "flow/AIComboChecker.h"
#include "flow/GameInput.h"

#include <vector>

// Every move is played out as the turn loop would play it (the move, the fall together with
// the waiting blocks, the whole combo chain). Two searches give the same answers: the literal
// one runs the model's own steps on boards of shared blocks for every trial; the fast one
// (the default) runs FastMoveEvaluator on row masks and makes no block objects. The fast one
// plays a position it does not take (overlapping blocks, say) literally, so its answers are
// the literal ones by construction there. Either is meant to be asked once per turn.
class AIInput final : public GameInput {
public:
    enum class Search {
        Fast,
        Literal,
    };

    explicit AIInput(Search search = Search::Fast) : _search(search) {}

    [[nodiscard]] Search GetSearch() const { return _search; }
    void SetSearch(Search search) { _search = search; }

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
    // One move played out literally: the rows and blocks its chain clears, or {0, 0}.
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
    Search _search = Search::Fast;

    [[nodiscard]] std::vector<AIComboChecker> EvaluateMovesFast(const Board& gameBoard,
                                                                const Board& spawningBoard) const;
};
