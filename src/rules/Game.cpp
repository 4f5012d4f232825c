// A game's deals, moves, chains and continuation, on its own state.
#include "rules/Game.h"

#include "rules/ScoreRules.h"

#include "board/BlockUtils.h"
#include "board/BoardBuilder.h"
#include "board/BoardUtils.h"
#include "board/types/Check.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"

#include <algorithm>
#include <span>
#include <utility>

namespace rules {

namespace {

// The result points at the board's own list entry, so it must not be used once that board has been
// replaced; Move copies the BlockPtr for this reason.
const BlockPtr* FindOnBoard(const Board& board, int32_t id) {
    for (const BlockPtr& block : board.GetBlocks()) {
        if (block->ID == id) {
            return &block;
        }
    }
    return nullptr;
}

// The generator keeps its counters in itself; the game's state is what decides them, so they go
// in before a deal and come back out after it.
template <class Deal>
Board DealWith(BlockTypeConcrete::Counters& counters, Deal deal) {
    // Each deal starts from this game's own counters, whatever another game or a replay has left
    // in the generator since the last one.
    BlockTypeConcrete::SetCounters(counters);
    Board dealt = deal();
    counters = BlockTypeConcrete::GetCounters();
    return dealt;
}

} // namespace

// Only the level, its progress and the generator's counters come from the setup; nothing is dealt
// until Open.
Game::Game(GameSetup setup) {
    _state.level = setup.level;
    _state.levelProgress = LevelProgress(setup.level);
    _state.generator = setup.generator;
}

Board Game::Open() {
    const Board firstBlocks =
        DealWith(_state.generator, [this] { return BottomBlockCreator().CreateBlocks(_state.gameBoard); });
    // The first blocks pass through the spawning board so that FallTogether can bring them down
    // onto the game board; the waiting blocks then take their place there. Arriving before that
    // deal puts them ahead of the waiting blocks in the arrival order.
    _state.spawningBoard = firstBlocks;
    Arrive(firstBlocks);
    FallTogether();
    DealWaitingBlocks();
    return firstBlocks;
}

// Both sets go through the same two stages as drawn ones: the first blocks fall before the waiting
// blocks replace them on the spawning board, otherwise both sets would not be told apart in the
// fall.
Board Game::Open(const Board& firstBlocks, const Board& waitingBlocks) {
    _state.spawningBoard = firstBlocks;
    Arrive(firstBlocks);
    FallTogether();
    _state.spawningBoard = waitingBlocks;
    Arrive(waitingBlocks);
    return firstBlocks;
}

// The shapes are dealt for the game board as it stands, so the fall and the chain must be finished
// first. The previous waiting blocks are overwritten, which is right only once a fall has taken
// them into the game board.
const Board& Game::DealWaitingBlocks() {
    _state.spawningBoard =
        DealWith(_state.generator, [this] { return TopBlockCreator().CreateBlocks(_state.gameBoard); });
    Arrive(_state.spawningBoard);
    return _state.spawningBoard;
}

// The spawning board still lists the fallen blocks afterwards, so DealWaitingBlocks has to come
// before the next fall, or the same blocks would be put into it twice.
const Board& Game::DropWaitingBlocks() {
    FallTogether();
    return _state.gameBoard;
}

bool Game::IsLegalMove(const Block& block, int32_t columns) const {
    // The passed block supplies only its ID; position and drag range are read from the game's own
    // block, so an outdated copy cannot decide the answer.
    const BlockPtr* own = FindOnBoard(_state.gameBoard, block.ID);
    if (own == nullptr || columns == 0) {
        return false;
    }
    // The offset (0, columns) keeps the row: from column 4, -2 asks for column 2.
    const SquareCoordinate destination = (*own)->worldCoordinate + SquareCoordinate(0, columns);
    const std::span<const SquareCoordinate> range = (*own)->HorizontalDraggableCoordinates();
    return std::find(range.begin(), range.end(), destination) != range.end();
}

MoveResult Game::Move(const Block& block, int32_t columns) {
    const BlockPtr* own = FindOnBoard(_state.gameBoard, block.ID);
    GT_CHECK(own != nullptr, "the moved block is on the game board");
    // A copy of the pointer, because the board that `own` points into is replaced below.
    const BlockPtr moved = *own;
    MoveResult result;
    result.movedBoard = _blockSolver.MoveABlock(_state.gameBoard, moved,
                                                moved->worldCoordinate + SquareCoordinate(0, columns));
    _state.gameBoard = result.movedBoard;
    // Counted before the chain, so the first move is turn 1, the number that GameRecord stores for
    // it.
    ++_state.turn;
    FallTogether();
    result.fallenBoard = _state.gameBoard;

    // A full row is resolved before the board is tested for full, so a move that fills row 13
    // but completes a row plays on; and a move that clears rows never shows the warning.
    result.chain = PlayChain(true);
    if (result.chain.empty()) {
        result.warning = _state.gameBoard.IsAtWarningState();
        result.gameOver = _state.gameBoard.IsFull();
        _state.waitingForContinuation = result.gameOver;
    }
    return result;
}

// The turn number does not advance here: a continuation belongs to the move that filled the board,
// and continuedAtTurn records that move's number.
ContinueResult Game::Continue() {
    GT_CHECK(_state.waitingForContinuation, "only a game that ended on a full board continues");
    _state.waitingForContinuation = false;
    _state.continuedAtTurn = _state.turn;

    ContinueResult result;
    std::vector<BlockPtr> remaining;
    // Walking in arrival order leaves both lists in that order, which the fall of the remaining
    // blocks depends on.
    for (const BlockPtr& block : InArrivalOrder(_state.gameBoard.GetBlocks())) {
        (BlockUtils::IsDubbedBottomBlock(*block) ? result.deletedBlocks : remaining).push_back(block);
    }
    Leave(result.deletedBlocks);
    _state.gameBoard = BoardBuilder(remaining).Build();
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&_state.gameBoard});
    // The spawning board is left out of this fall: its blocks already came down with the move that
    // filled the board, and the next deal replaces them.
    _state.gameBoard = _blockSolver.MoveBlocksDown(falling);
    result.fallenBoard = _state.gameBoard;
    result.chain = PlayChain(false);
    return result;
}

// Each pass solves the full rows, lets the rest fall and looks again, until a fall completes no
// row. Without `scoring` the steps are still counted and returned, but score, experience and level
// stay as they are.
std::vector<ChainStep> Game::PlayChain(bool scoring) {
    std::vector<ChainStep> chain;
    // Every chain counts its own waves: its first step is number 1, and a move without a chain
    // leaves 0.
    _state.combosCount = 0;
    while (_state.gameBoard.HasAComboInGame()) {
        // Taken before the solve, while the full rows are still on the board.
        const int32_t clearRows = BoardUtils::GetClearRows(_state.gameBoard.GetSquareStatuses());
        // The rainbow pass takes the blocks it removes out of the board it is given.
        Board solving = _state.gameBoard;
        ComboPreSolver preSolver = _blockSolver.PreSolveCombos(solving);
        ComboSolver solver = _blockSolver.SolveCombos(preSolver);
        // Leave has to come before Arrive. An ID among the exploded blocks that is also on the
        // returned board then goes to the end of the order; the other way round it would vanish
        // from the order, and Continue would lose its block. Survivors keep their place, and
        // blocks with new IDs join at the end.
        Leave(solver.explodedBlocks);
        Arrive(solver.returnedBoard);
        // The game board alone falls; the waiting blocks stay above.
        std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&solver.returnedBoard});
        _state.gameBoard = _blockSolver.MoveBlocksDown(falling);
        ++_state.combosCount;

        ChainStep step{.step = _state.combosCount,
                       .clearRows = clearRows,
                       .combosCount = ScoreRules::CombosCountOfStep(_state.combosCount),
                       .preSolver = std::move(preSolver),
                       .solver = std::move(solver),
                       .fallenBoard = _state.gameBoard};
        if (scoring) {
            // The wave scores at the level it is cleared at; a level-up counts from the next one.
            step.points = ScoreRules::AddedScore(clearRows, _state.level, step.combosCount);
            step.exp = ScoreRules::AddedExp(clearRows, _state.level, step.combosCount);
            _state.score += step.points;
            // The points above were worked out before this can raise the level, so if wave 1
            // levels up, wave 2 is the first to use the new level.
            step.levelUp = _state.levelProgress.Add(step.exp);
            if (step.levelUp) {
                _state.level = ScoreRules::NextLevel(_state.level);
            }
        }
        chain.push_back(std::move(step));
    }
    return chain;
}

// Full rows stay where they are: a caller that wants them cleared runs PlayChain afterwards, as
// Move does, while Open and DropWaitingBlocks do not.
void Game::FallTogether() {
    // The spawning board keeps its blocks until new ones are dealt.
    std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&_state.gameBoard, &_state.spawningBoard});
    _state.gameBoard = _blockSolver.MoveBlocksDown(falling);
}

// The order is driven by the ID list: with arrivals 3, 7, 5 and blocks 5, 3 the result is 3, 5.
// IDs that are not among the blocks are skipped, but a block whose ID never arrived is left out,
// so every block put on the game board must have gone through Arrive.
std::vector<BlockPtr> Game::InArrivalOrder(const std::vector<BlockPtr>& blocks) const {
    std::vector<BlockPtr> ordered;
    ordered.reserve(blocks.size());
    for (const int32_t id : _state.arrivalOrder) {
        const auto found = std::find_if(blocks.begin(), blocks.end(),
                                        [id](const BlockPtr& block) { return block->ID == id; });
        if (found != blocks.end()) {
            ordered.push_back(*found);
        }
    }
    return ordered;
}

void Game::Arrive(const Board& board) {
    for (const BlockPtr& block : board.GetBlocks()) {
        // A known ID keeps its first place, which lets whole boards be passed in again after each
        // chain step.
        if (std::find(_state.arrivalOrder.begin(), _state.arrivalOrder.end(), block->ID) ==
            _state.arrivalOrder.end()) {
            _state.arrivalOrder.push_back(block->ID);
        }
    }
}

void Game::Leave(const std::vector<BlockPtr>& blocks) {
    std::erase_if(_state.arrivalOrder, [&blocks](int32_t id) {
        return std::any_of(blocks.begin(), blocks.end(),
                           [id](const BlockPtr& block) { return block->ID == id; });
    });
}

} // namespace rules
