// The move advisor by the rules alone.
#include "rules/Advisor.h"

#include "board/BlockSolver.h"
#include "board/BoardBuilder.h"
#include "board/BoardUtils.h"
#include "board/FastMoveEvaluator.h"
#include "board/types/RandomHelpers.h"
#include "random/Random.h"

#include <algorithm>

namespace rules {

namespace {

// One move played out literally: the move, the fall with the waiting blocks, the whole chain.
FastMoveEvaluator::Outcome PlayOut(const BlockSolver& solver, const Board& gameBoard,
                                   const Board& spawningBoard, const BlockPtr& block, int32_t columns) {
    // The result holds sums over the whole chain and stays at zero when the fall completes no row,
    // which is how Candidates recognises a move to leave out.
    const Board trial = BoardBuilder(gameBoard.GetBlocks()).Build();
    // MoveABlockHorizontal reads the offset from the block itself.
    block->SetDraggingSquaresCount(columns);
    const Board moved = solver.MoveABlockHorizontal(trial, block);
    // Game-board blocks first, then the waiting ones, exactly as after a real move.
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&moved, &spawningBoard});
    Board landed = solver.MoveBlocksDown(falling);
    FastMoveEvaluator::Outcome outcome;
    while (landed.HasAComboInGame()) {
        // Rows are counted while they are still on the board; solving the combo takes them away.
        const int32_t rows = BoardUtils::GetClearRows(landed.GetSquareStatuses());
        const ComboPreSolver pre = solver.PreSolveCombos(landed);
        const ComboSolver solved = solver.SolveCombos(pre);
        // From here the solved board falls alone: the waiting blocks already joined it in the
        // first fall.
        std::vector<BlockPtr> remaining = BoardUtils::GetBlocks({&solved.returnedBoard});
        landed = solver.MoveBlocksDown(remaining);
        outcome.clearRows += rows;
        outcome.explodedBlocksCount += static_cast<int32_t>(solved.explodedBlocks.size());
    }
    return outcome;
}

} // namespace

std::vector<AdvisedMove> Advisor::Candidates(const Board& gameBoard, const Board& spawningBoard) {
    const BlockSolver solver;
    FastMoveEvaluator evaluator;
    // The position is loaded once, and each move is then named by the block's index in the game
    // board's list and its offset, so the loop below has to walk that same list by index.
    const bool loaded = evaluator.Load(gameBoard, spawningBoard);
    std::vector<AdvisedMove> candidates;
    const std::vector<BlockPtr>& blocks = gameBoard.GetBlocks();
    for (size_t index = 0; index < blocks.size(); ++index) {
        const BlockPtr& block = blocks[index];
        for (const SquareCoordinate& to : block->HorizontalDraggableCoordinates()) {
            // A drag position is an absolute square, the move an offset: a block at column 3 with
            // a position at column 1 gives -2.
            const int32_t columns = to.x - block->worldCoordinate.x;
            // Set here as well as in PlayOut, because the mask evaluation receives the offset as
            // an argument and the block must show its last tried move on either path.
            block->SetDraggingSquaresCount(columns);
            // An empty result means that the masks did not take the position, or gave no answer
            // for this one move; either way that move alone is played out literally.
            const std::optional<FastMoveEvaluator::Outcome> fast =
                loaded ? evaluator.Evaluate(index, columns) : std::nullopt;
            const FastMoveEvaluator::Outcome outcome =
                fast ? *fast : PlayOut(solver, gameBoard, spawningBoard, block, columns);
            if (outcome.clearRows != 0) {
                candidates.push_back({block, columns, outcome.clearRows, outcome.explodedBlocksCount});
            }
        }
    }
    return candidates;
}

// Three passes, each keeping only the ties for the top value of what the pass before left. Of
// moves with (rows, blocks) of (2, 8), (2, 10) and (1, 12), the first pass drops the last one in
// spite of its 12 blocks, and the second leaves (2, 10). The order of the passes is therefore the
// order of importance.
std::vector<AdvisedMove> Advisor::Best(const std::vector<AdvisedMove>& candidates) {
    std::vector<AdvisedMove> best = candidates;
    const auto keepLargest = [&best](auto key) {
        // With no candidates max_element would return end(), which must not be dereferenced.
        if (best.empty()) {
            return;
        }
        // The top value is held by itself, not as a reference to its move, since erase_if shifts
        // the elements while it compares against it.
        const auto top =
            key(*std::max_element(best.begin(), best.end(), [&](const AdvisedMove& a, const AdvisedMove& b) {
                return key(a) < key(b);
            }));
        std::erase_if(best, [&](const AdvisedMove& candidate) { return key(candidate) != top; });
    };
    keepLargest([](const AdvisedMove& move) { return move.clearRows; });
    keepLargest([](const AdvisedMove& move) { return move.explodedBlocksCount; });
    // The block that lies lowest wins: largest of minus the row.
    keepLargest([](const AdvisedMove& move) { return -move.block->worldCoordinate.y; });
    return best;
}

std::optional<AdvisedMove> Advisor::Choose(const Board& gameBoard, const Board& spawningBoard) {
    const std::vector<AdvisedMove> best = Best(Candidates(gameBoard, spawningBoard));
    if (best.empty()) {
        return std::nullopt;
    }
    return GetRandomFromList(engine::Random::Advisor(), best);
}

// Two walks over the same blocks in the same order: the first counts the drag positions, the
// second finds the one drawn. Each position owns one number, so a block with more positions owns
// more of them.
std::optional<AdvisedMove> Advisor::RandomLegalMove(const Board& gameBoard) {
    int32_t legal = 0;
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        legal += static_cast<int32_t>(block->HorizontalDraggableCoordinates().size());
    }
    if (legal == 0) {
        return std::nullopt;
    }
    // With blocks of 2, 0 and 3 positions, legal is 5; a pick of 3 becomes 1 after the first
    // block, stays 1 after the second, and takes the third block's position at index 1.
    int32_t pick = engine::Random::Advisor().Range(0, legal);
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        const auto& targets = block->HorizontalDraggableCoordinates();
        if (pick < static_cast<int32_t>(targets.size())) {
            return AdvisedMove{block, targets[static_cast<size_t>(pick)].x - block->worldCoordinate.x, 0, 0};
        }
        pick -= static_cast<int32_t>(targets.size());
    }
    // Reached only if the pick was not below the count of positions.
    return std::nullopt;
}

} // namespace rules
