// The move advisor by the rules alone: the search, the ranking and the one tie-break draw of the
// turn loop's fast advisor, and the random legal move a player makes when it has no advice.
#pragma once

#include "board/Block.h"
#include "board/Board.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rules {

// One sideways move of a game-board block and what its chain clears.
struct AdvisedMove {
    // The live block of the game board, not a copy.
    BlockPtr block;
    // Columns to the right (negative: to the left); never 0.
    int32_t columns = 0;
    // Full rows and removed blocks, summed over every step of the chain the move starts.
    int32_t clearRows = 0;
    int32_t explodedBlocksCount = 0;
};

class Advisor {
public:
    // Every move that clears at least one row, in the order of the search: blocks in list
    // order, each block's drag positions in their order. Played out on row masks
    // (FastMoveEvaluator), or literally through the model's own steps where the masks do not
    // take the position; the answers are the same. As the turn loop's search does, each tried
    // block is left with DraggingSquaresCount at its last tried move.
    [[nodiscard]] static std::vector<AdvisedMove> Candidates(const Board& gameBoard,
                                                             const Board& spawningBoard);
    // Those that survive the ranking: most rows, then most removed blocks, then the lowest
    // block. In search order; empty for none.
    [[nodiscard]] static std::vector<AdvisedMove> Best(const std::vector<AdvisedMove>& candidates);
    // The advice: one of the best, drawn once on the advisor stream; nothing (and no draw) when
    // no move clears a row.
    [[nodiscard]] static std::optional<AdvisedMove> Choose(const Board& gameBoard,
                                                           const Board& spawningBoard);
    // A legal move drawn on the advisor stream among every block's drag positions, in the
    // order of the search (no clears counted); nothing (and no draw) when no block can move.
    [[nodiscard]] static std::optional<AdvisedMove> RandomLegalMove(const Board& gameBoard);
};

} // namespace rules
