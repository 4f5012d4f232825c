// The move advisor's literal search, ranking and random pick.
#include "flow/AIInput.h"

#include "board/BlockFactory.h"
#include "board/BoardBuilder.h"
#include "board/BoardUtils.h"
#include "board/FastMoveEvaluator.h"
#include "board/types/RandomHelpers.h"
#include "random/Random.h"

#include <algorithm>
#include <optional>

// Finds the advised move in three stages: the drag positions of each block are played out and
// scored, the scores are narrowed to the tied best, and one of those is drawn at random. Scoring
// either runs the board model itself or asks a row-mask evaluator first, with the model as the
// fallback for a move it gives no answer to. Both searches write the tried offset on the live
// blocks, so blocks of a board passed as const still change.
BlockPtr AIInput::GetDraggedBlock(const Board& gameBoard, const Board& spawningBoard) {
    const std::vector<AIComboChecker> best = BestCandidates(EvaluateMoves(gameBoard, spawningBoard));
    if (best.empty()) {
        return nullptr;
    }
    // Ties are common (one block to several columns, two blocks on one row); the pick makes
    // the suggestion vary between otherwise identical positions.
    const AIComboChecker chosen = GetRandomFromList(engine::Random::Advisor(), best);
    BlockPtr copy = BlockFactory::GetBlock(chosen.draggedBlock);
    // Set on the copy alone; the block on the board keeps the offset of its last tried move.
    copy->SetDraggingSquaresCount(chosen.draggingSquaresCount);
    return copy;
}

std::vector<AIComboChecker> AIInput::EvaluateMoves(const Board& gameBoard, const Board& spawningBoard) const {
    if (_search == Search::Fast) {
        return EvaluateMovesFast(gameBoard, spawningBoard);
    }
    std::vector<AIComboChecker> candidates;
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        for (const SquareCoordinate& coordinate : block->HorizontalDraggableCoordinates()) {
            // Drag positions are board columns, so the offset is a difference: a block at column 3
            // with a position at column 1 gives -2.
            const int32_t draggingSquaresCount = coordinate.x - block->worldCoordinate.x;
            const ChainResult result = EvaluateMove(gameBoard, spawningBoard, block, draggingSquaresCount);
            if (result.clearRows != 0) {
                candidates.emplace_back(block, draggingSquaresCount, result.clearRows,
                                        result.explodedBlocksCount);
            }
        }
    }
    return candidates;
}

std::vector<AIComboChecker> AIInput::EvaluateMovesFast(const Board& gameBoard,
                                                       const Board& spawningBoard) const {
    FastMoveEvaluator evaluator;
    // Loaded once for the whole position. Evaluate then names a block by its index, so the loop
    // below has to count through the same list in the same order.
    const bool loaded = evaluator.Load(gameBoard, spawningBoard);
    std::vector<AIComboChecker> candidates;
    const std::vector<BlockPtr>& blocks = gameBoard.GetBlocks();
    for (size_t index = 0; index < blocks.size(); ++index) {
        const BlockPtr& block = blocks[index];
        for (const SquareCoordinate& coordinate : block->HorizontalDraggableCoordinates()) {
            const int32_t draggingSquaresCount = coordinate.x - block->worldCoordinate.x;
            // The literal search leaves the last tried move on the block; so does this one.
            block->SetDraggingSquaresCount(draggingSquaresCount);
            // Empty in two cases: the position as a whole was not loaded, or the evaluator
            // declined this one move. Either way the literal search scores it.
            const std::optional<FastMoveEvaluator::Outcome> fast =
                loaded ? evaluator.Evaluate(index, draggingSquaresCount) : std::nullopt;
            const ChainResult result =
                fast ? ChainResult{fast->clearRows, fast->explodedBlocksCount}
                     : EvaluateMove(gameBoard, spawningBoard, block, draggingSquaresCount);
            if (result.clearRows != 0) {
                candidates.emplace_back(block, draggingSquaresCount, result.clearRows,
                                        result.explodedBlocksCount);
            }
        }
    }
    return candidates;
}

AIInput::ChainResult AIInput::EvaluateMove(const Board& gameBoard, const Board& spawningBoard,
                                           const BlockPtr& block, int32_t draggingSquaresCount) const {
    const Board trial = BoardBuilder(gameBoard.GetBlocks()).Build();
    // MoveABlockHorizontal reads the offset from the block itself.
    block->SetDraggingSquaresCount(draggingSquaresCount);
    const Board moved = _blockSolver.MoveABlockHorizontal(trial, block);
    // Game-board blocks first, then the waiting ones, exactly as after a real move.
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&moved, &spawningBoard});
    Board landed = _blockSolver.MoveBlocksDown(falling);

    ChainResult result;
    // Each pass is one step of the chain: count, explode, let the rest fall, look again. A chain
    // that clears two rows and then one ends with clearRows 3; a landing without a combo skips the
    // loop and leaves {0, 0}.
    while (landed.HasAComboInGame()) {
        // Counted on the landed board, before it is replaced by the one that remains after the
        // explosion.
        const int32_t rows = BoardUtils::GetClearRows(landed.GetSquareStatuses());
        const ComboPreSolver pre = _blockSolver.PreSolveCombos(landed);
        const ComboSolver solved = _blockSolver.SolveCombos(pre);
        std::vector<BlockPtr> remaining = BoardUtils::GetBlocks({&solved.returnedBoard});
        landed = _blockSolver.MoveBlocksDown(remaining);
        result.clearRows += rows;
        result.explodedBlocksCount += static_cast<int32_t>(solved.explodedBlocks.size());
    }
    return result;
}

std::vector<AIComboChecker> AIInput::BestCandidates(const std::vector<AIComboChecker>& candidates) {
    std::vector<AIComboChecker> best = candidates;
    // Keeps the candidates tied for the largest key and erases the rest, in place, so a later call
    // only breaks ties the earlier ones left.
    const auto keepLargest = [&best](auto key) {
        if (best.empty()) {
            return;
        }
        const auto top =
            std::max_element(best.begin(), best.end(), [&](const AIComboChecker& a, const AIComboChecker& b) {
                return key(a) < key(b);
            });
        // Taken out before the erase, which shifts elements and would leave the iterator pointing
        // at another candidate.
        const auto topValue = key(*top);
        std::erase_if(best, [&](const AIComboChecker& candidate) { return key(candidate) != topValue; });
    };
    // The order of the calls is the ranking. With (rows, blocks, y) of (2,3,0), (2,5,4), (1,9,0)
    // and (2,5,1), the first call drops (1,9,0), the second (2,3,0), and the third keeps (2,5,1),
    // since -1 is larger than -4.
    keepLargest([](const AIComboChecker& c) { return c.clearRows; });
    keepLargest([](const AIComboChecker& c) { return c.explodedBlocksCount; });
    // The block that lies lowest wins: largest of minus the row.
    keepLargest([](const AIComboChecker& c) { return -c.draggedBlock->worldCoordinate.y; });
    return best;
}
