// What a player action did, in the order the turn loop shows it: the move, the fall, each step
// of the chain with its points, and how the turn ended.
#pragma once

#include "board/Block.h"
#include "board/Board.h"
#include "board/ComboResults.h"

#include <cstdint>
#include <vector>

namespace rules {

// One step of a chain: its rainbow pass, its row pass, its fall, and what it scored.
struct ChainStep {
    // The step's number in the chain, from 1.
    int32_t step = 0;
    // Full rows, counted before the step is solved, whatever else the step removes.
    int32_t clearRows = 0;
    // The wave number the step scores with, 1 to 6 (ScoreRules::CombosCountOfStep).
    int32_t combosCount = 0;
    // The rainbow pass: whether a rainbow block went off, and the blocks it took.
    ComboPreSolver preSolver;
    // Every block the step removed, and the board it leaves before anything falls (the leftovers
    // of cut blocks included).
    ComboSolver solver;
    // That board at rest.
    Board fallenBoard;
    // Points and experience (equal), 0 for the steps after a continuation; and whether the
    // experience raised the level.
    int64_t points = 0;
    int32_t exp = 0;
    bool levelUp = false;
};

struct MoveResult {
    // The moved block in its new column, before anything falls.
    Board movedBoard;
    // The moved block, the rest of the board and the waiting blocks at rest.
    Board fallenBoard;
    // Empty for a move that clears nothing.
    std::vector<ChainStep> chain;
    // A move that clears nothing and leaves row 10 taken.
    bool warning = false;
    // A move that clears nothing and leaves row 13 taken: the game is over unless continued.
    bool gameOver = false;
};

struct ContinueResult {
    // The blocks whose bottom row is below row 7, in the order they came into play.
    std::vector<BlockPtr> deletedBlocks;
    // What stays, at rest.
    Board fallenBoard;
    // Rows that this fall completes clear as usual but score nothing.
    std::vector<ChainStep> chain;
};

} // namespace rules
