// The rules of one game, without the engine: one call per player action, each returning what the
// turn loop shows.
#pragma once

#include "rules/GameState.h"
#include "rules/TurnResult.h"

#include "board/Block.h"
#include "board/BlockSolver.h"
#include "board/Board.h"

#include <cstdint>

namespace rules {

// A game is its state and the global generator: the same state, the same generator state and
// the same actions give the same game. Only the deals draw (Open, DealWaitingBlocks); a move, a
// chain and a continuation draw nothing. Nothing here waits: the turn loop shows each result at
// its own pace, and the order of the calls is the order of a turn:
//
//   Open, then per turn: (HasEmptyBoard: DropWaitingBlocks, DealWaitingBlocks) or Move; after a
//   move with a chain or one that clears nothing on a board that is not full, DealWaitingBlocks;
//   after one that fills the board, Continue (a watched video) and DealWaitingBlocks, or the end.
class Game {
public:
    explicit Game(GameSetup setup = {});

    [[nodiscard]] const GameState& State() const { return _state; }

    // The first blocks of the game, dealt on a board of their own and at rest on the game board
    // at once; then the first waiting blocks. Returns the first blocks as dealt, before their fall.
    Board Open();
    // The same with these blocks instead of drawn ones: nothing is drawn.
    Board Open(const Board& firstBlocks, const Board& waitingBlocks);

    // The next waiting blocks above the board: one-row shapes alone while the board reaches into
    // row 12. The start of a turn.
    const Board& DealWaitingBlocks();

    // The board has been emptied: the waiting blocks fall by themselves, so there is always a move.
    [[nodiscard]] bool HasEmptyBoard() const { return _state.gameBoard.IsEmpty(); }
    // Everything falls, the game board's blocks first; nothing is cleared even if a row is full.
    const Board& DropWaitingBlocks();

    // Row 13 is taken: nothing can be played until a continuation.
    [[nodiscard]] bool HasFullBoard() const { return _state.gameBoard.IsFull(); }

    // Whether the block of the game board may slide that many columns (negative: left): one of
    // the places of its drag range.
    [[nodiscard]] bool IsLegalMove(const Block& block, int32_t columns) const;
    // The player's move: the block of the game board (found by its ID) slides `columns` columns
    // in its row; it, the rest of the board and the waiting blocks fall together; full rows clear
    // step by step, each step scoring (base + base x level) x its wave number; then the warning
    // and the full board are looked at, only after a move that clears nothing. The move must be
    // legal (IsLegalMove); a block that is not on the board stops the program.
    MoveResult Move(const Block& block, int32_t columns);

    // The last move filled the board and nothing has continued the game since.
    [[nodiscard]] bool IsWaitingForContinuation() const { return _state.waitingForContinuation; }
    // A watched video: every block whose bottom row is below row 7 goes, the rest falls in the
    // order it came into play, and any rows that completes clear without points. Only while
    // IsWaitingForContinuation; otherwise the program stops.
    ContinueResult Continue();

private:
    // Every step of the chain on the game board; each scores when `scoring`.
    std::vector<ChainStep> PlayChain(bool scoring);
    // The blocks of the game board in the order they came into play.
    [[nodiscard]] std::vector<BlockPtr> InArrivalOrder(const std::vector<BlockPtr>& blocks) const;
    void Arrive(const Board& board);
    void Leave(const std::vector<BlockPtr>& blocks);
    void FallTogether();

    GameState _state;
    BlockSolver _blockSolver;
};

} // namespace rules
