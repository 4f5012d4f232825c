// Many random games played by the turn loop's model steps, with the board's invariants checked after every
// step.
#include "board/BlockFactory.h"
#include "board/BlockSolver.h"
#include "board/BlockUtils.h"
#include "board/BoardUtils.h"
#include "generation/BlockTypeConcrete.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"

#include "support/BoardText.h"

#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

using engine::Random;

namespace {

// Set once before the first game and not again, so the games share one run of random draws: to see
// game 7 fail again, games 0 to 6 have to be played first.
constexpr uint32_t Seed = 20240611;
constexpr int32_t Games = 300;
// A game of random moves ends long before this; the cap only guards the test against a loop.
constexpr int32_t MaxTurnsPerGame = 3000;

// Orders cells by row, then by column, so (x 5, y 0) comes before (x 0, y 1). The set takes two
// cells as equal only when both numbers match, which is what the overlap check rests on.
struct SquareLess {
    bool operator()(SquareCoordinate a, SquareCoordinate b) const {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    }
};

// Each check returns what is wrong, or an empty text.
std::string CellsAndIds(const std::vector<BlockPtr>& blocks) {
    std::set<SquareCoordinate, SquareLess> cells;
    std::set<int32_t> ids;
    for (const BlockPtr& block : blocks) {
        // insert() gives false in second when the value was already there, so one pass finds
        // duplicates without a separate lookup.
        if (!ids.insert(block->ID).second) {
            return "two blocks share ID " + std::to_string(block->ID);
        }
        for (const SquareCoordinate& cell : block->WorldCoordinates()) {
            if (!BoardDefinition::Contains(cell)) {
                return "a cell lies off the grid";
            }
            // The set spans all the blocks, so a cell met twice belongs to two blocks, or twice to
            // one. The text gives the row first, then the column.
            if (!cells.insert(cell).second) {
                return "blocks overlap at (" + std::to_string(cell.y) + ", " + std::to_string(cell.x) + ")";
            }
        }
    }
    return {};
}

// Erases by pointer from a copied list, so the given board keeps all its blocks. The block under
// test has to be left out: its own cells would otherwise count as obstacles to its fall and its
// drag.
Grid GridWithout(const Board& board, const BlockPtr& block) {
    std::vector<BlockPtr> others = board.GetBlocks();
    std::erase(others, block);
    return Board(std::move(others)).GetSquareStatuses();
}

// After gravity: nothing could fall further, and every drag position is free in the block's row.
std::string AtRest(const Board& board) {
    // Overlaps and stray cells are ruled out first, because the grids built below mean little when
    // blocks share cells.
    if (std::string problem = CellsAndIds(board.GetBlocks()); !problem.empty()) {
        return problem;
    }
    for (const BlockPtr& block : board.GetBlocks()) {
        const Grid others = GridWithout(board, block);
        // The projected coordinate is where the block would land among the others. At rest it
        // equals the block's present place; any difference means gravity stopped too early.
        if (block->GetProjectedCoordinate(others) != block->worldCoordinate) {
            return "block " + std::to_string(block->ID) + " could still fall";
        }
        for (const SquareCoordinate& position : block->HorizontalDraggableCoordinates()) {
            if (position.y != block->worldCoordinate.y ||
                !BoardUtils::CanPlaceBlock(*block, position, others, BoardDefinition::Height)) {
                return "block " + std::to_string(block->ID) + " may be dragged onto another block";
            }
        }
    }
    return {};
}

// Totals over all games, not one: the test owns the object and every game adds to it. They feed
// the printed summary, and some also prove that the rare steps were reached.
struct Stats {
    int64_t turns = 0;
    int64_t comboSteps = 0;
    int64_t rainbowSteps = 0;
    // Blocks created by a combo step, told apart by an ID higher than those in play before it.
    int64_t leftovers = 0;
    int64_t longChains = 0; // chains of two steps or more
    int64_t continuations = 0;
    int64_t stuckGames = 0; // no block could move
    int64_t cappedGames = 0;
    int64_t fourBlockSets = 0;
    // Blocks that took an ID during a spawn but are not on the board it returned: four IDs used
    // and three blocks placed adds 1.
    int64_t blocksLeftOut = 0;
};

// One game from first spawn to end, made anew for each game. The step methods change the two
// boards and report through Check() and Fail() into _problem, which Play() and the loops test
// before going on. A drop leaves _spawningBoard as it was, so BringInNewBlocks() must replace it
// before the next drop, or the same blocks would be taken twice.
class SoakGame {
public:
    SoakGame(int32_t game, Stats& stats) : _game(game), _stats(stats) {}

    // Plays one game to its end; the first broken invariant ends it and is returned.
    std::string Play() {
        // Start: the first blocks on rows 0 and 1 of their own board, dropped at once.
        _spawningBoard = Spawn(_bottom, 0, 1);
        if (!_problem.empty()) {
            return _problem;
        }
        DropWaitingBlocks();
        BringInNewBlocks();
        bool continued = false;
        for (_turn = 0; _turn < MaxTurnsPerGame && _problem.empty(); ++_turn) {
            ++_stats.turns;
            // The ways through a turn below handle a full board before they end, so meeting one
            // here means an earlier step let it through.
            if (_gameBoard.IsFull()) {
                return Fail("a turn starts on a full board");
            }
            // With nothing to drag, the turn only lets the waiting blocks fall and brings in the
            // next set.
            if (_gameBoard.IsEmpty()) {
                DropWaitingBlocks();
                BringInNewBlocks();
                continue;
            }
            // False means either that no block can move, which ends the game with an empty text,
            // or that the move broke an invariant. Returning _problem serves both.
            if (!MakeARandomMove()) {
                ++_stats.stuckGames;
                return _problem;
            }
            // The waiting blocks fall after the move, so one fall settles both them and whatever
            // the move left unsupported.
            DropWaitingBlocks();
            if (SolveChain() > 0) {
                // After a chain the next blocks come in without a test for a full board.
                if (_gameBoard.IsFull()) {
                    return Fail("the board is full after a combo chain");
                }
                BringInNewBlocks();
                continue;
            }
            // Reached only when the fall completed no row. The first full board is used up by the
            // continuation; the second ends the game normally, with no problem to report.
            if (_gameBoard.IsFull()) {
                if (continued) {
                    return _problem;
                }
                // Once per game the player watches a video: the bottom blocks go, the rest falls.
                continued = true;
                ++_stats.continuations;
                Continue();
                continue;
            }
            BringInNewBlocks();
        }
        // The text is tested as well, since an invariant broken in the very last turn also leaves
        // _turn at the cap.
        if (_problem.empty() && _turn >= MaxTurnsPerGame) {
            ++_stats.cappedGames;
        }
        return _problem;
    }

private:
    int32_t _game;
    // Stays -1 while the first blocks are set up, so a failure text with turn -1 points to the
    // start of the game.
    int32_t _turn = -1;
    Stats& _stats;
    std::string _problem;
    Board _gameBoard;
    Board _spawningBoard;
    const BlockSolver _solver;
    const BottomBlockCreator _bottom;
    const TopBlockCreator _top;

    // Keeps the first failure only, since later ones usually follow from it, and returns the kept
    // text so that Play() can end with it. A given board is printed in place of the game board.
    std::string Fail(const std::string& what, const Board* board = nullptr) {
        if (_problem.empty()) {
            std::ostringstream text;
            text << "game " << _game << ", turn " << _turn << ": " << what << "\ngame board:\n"
                 << BoardToText(board != nullptr ? *board : _gameBoard) << "spawning board:\n"
                 << BoardToText(_spawningBoard);
            _problem = text.str();
        }
        return _problem;
    }

    // An empty problem passes. Otherwise the step's name goes in front, as in "after the fall:
    // block 7 could still fall".
    void Check(const std::string& problem, const char* step, const Board& board) {
        if (!problem.empty()) {
            Fail(std::string(step) + ": " + problem, &board);
        }
    }

    Board Spawn(const BlockCreator& creator, int32_t lowestRow, int32_t highestRow) {
        // The call to GetID() itself uses up an ID. If it returns 10, four new blocks take 11 to
        // 14 and the next call returns 15, so drawn is 15 - 11 = 4.
        const int32_t firstId = Block::GetID() + 1;
        Board spawningBoard = creator.CreateBlocks(_gameBoard);
        const int32_t drawn = Block::GetID() - firstId;
        _stats.fourBlockSets += drawn == 4 ? 1 : 0;
        _stats.blocksLeftOut += drawn - static_cast<int32_t>(spawningBoard.GetBlocks().size());
        // The new board is handed over for the text because _spawningBoard still holds the
        // previous set until the caller assigns the result.
        Check(CellsAndIds(spawningBoard.GetBlocks()), "spawn", spawningBoard);
        if (spawningBoard.HasAComboInGame()) {
            Fail("a spawning board holds a full row", &spawningBoard);
        }
        for (const BlockPtr& block : spawningBoard.GetBlocks()) {
            for (const SquareCoordinate& cell : block->WorldCoordinates()) {
                if (cell.y < lowestRow || cell.y > highestRow) {
                    Fail("a spawned block lies outside its rows", &spawningBoard);
                }
            }
        }
        return spawningBoard;
    }

    // New blocks may use rows 12 and 13, but only row 13 once the game board is at its threshold.
    // Both boards describe the same grid, so the second check runs over their blocks together: a
    // waiting block must not share a cell with a settled one.
    void BringInNewBlocks() {
        _spawningBoard = Spawn(_top, _gameBoard.IsAtThreshold() ? 13 : 12, 13);
        Check(CellsAndIds(BoardUtils::GetBlocks({&_gameBoard, &_spawningBoard})),
              "new blocks over the game board", _gameBoard);
    }

    void DropWaitingBlocks() {
        std::vector<BlockPtr> blocks = BoardUtils::GetBlocks({&_gameBoard, &_spawningBoard});
        Check(CellsAndIds(blocks), "before the fall", _gameBoard);
        if (!_problem.empty()) {
            return; // overlapping blocks would stop gravity
        }
        _gameBoard = _solver.MoveBlocksDown(blocks);
        Check(AtRest(_gameBoard), "after the fall", _gameBoard);
    }

    bool MakeARandomMove() {
        std::vector<BlockPtr> movable;
        for (const BlockPtr& block : _gameBoard.GetBlocks()) {
            if (!block->HorizontalDraggableCoordinates().empty()) {
                movable.push_back(block);
            }
        }
        // Leaves before the draw, as a range from 0 to 0 holds no index to pick. Otherwise the
        // upper bound is excluded: three movable blocks give 0, 1 or 2.
        if (movable.empty()) {
            return false;
        }
        const BlockPtr block =
            movable[static_cast<size_t>(Random::Advisor().Range(0, static_cast<int32_t>(movable.size())))];
        const auto& positions = block->HorizontalDraggableCoordinates();
        const SquareCoordinate destination = positions[static_cast<size_t>(
            Random::Advisor().Range(0, static_cast<int32_t>(positions.size())))];
        // The player's drag moves a copy of the block, as the advisor's does.
        const BlockPtr dragged = BlockFactory::GetBlock(block);
        // The count is signed: from x 4 to x 1 it is -3.
        dragged->SetDraggingSquaresCount(destination.x - block->worldCoordinate.x);
        _gameBoard = _solver.MoveABlockHorizontal(_gameBoard, dragged);
        Check(CellsAndIds(_gameBoard.GetBlocks()), "after the move", _gameBoard);
        // Relies on the solver putting the moved block last in the returned board's list.
        if (_gameBoard.GetBlocks().back()->worldCoordinate != destination) {
            Fail("the moved block is not where it was dragged");
        }
        return _problem.empty();
    }

    // Solves full rows step after step; returns the number of steps.
    int32_t SolveChain() {
        int32_t steps = 0;
        while (_problem.empty() && _gameBoard.HasAComboInGame()) {
            // The full rows, the blocks and an ID are noted before the step, because _gameBoard is
            // replaced below and the checks compare against the state before it.
            const Grid grid = _gameBoard.GetSquareStatuses();
            const std::vector<BlockPtr> before = _gameBoard.GetBlocks();
            const int32_t probe = Block::GetID();
            const ComboPreSolver pre = _solver.PreSolveCombos(_gameBoard);
            const ComboSolver solved = _solver.SolveCombos(pre);
            _gameBoard = solved.returnedBoard;
            ++steps;
            ++_stats.comboSteps;
            _stats.rainbowSteps += pre.hasRainbowCombo ? 1 : 0;

            Check(CellsAndIds(_gameBoard.GetBlocks()), "after the combo", _gameBoard);
            // Must come before the fall: afterwards blocks from above may rightly lie in a row
            // that was cleared.
            for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
                if (grid.IsRowFull(row) && !_gameBoard.GetSquareStatuses().IsRowEmpty(row)) {
                    Fail("a cleared row still holds a cell");
                }
            }
            // Every block of the step either exploded or survived; the rest are new leftovers.
            std::vector<BlockPtr> accounted = solved.explodedBlocks;
            // With probe at 40, block 38 was there before the step and block 41 was made by it.
            std::vector<BlockPtr> leftovers;
            for (const BlockPtr& block : _gameBoard.GetBlocks()) {
                (block->ID > probe ? leftovers : accounted).push_back(block);
            }
            _stats.leftovers += static_cast<int64_t>(leftovers.size());
            std::sort(accounted.begin(), accounted.end(),
                      [](const BlockPtr& a, const BlockPtr& b) { return a->ID < b->ID; });
            std::vector<BlockPtr> expected = before;
            std::sort(expected.begin(), expected.end(),
                      [](const BlockPtr& a, const BlockPtr& b) { return a->ID < b->ID; });
            // Both lists are in ID order by now, and this form of equal also compares lengths, so
            // a missing block and a doubled one both show.
            if (!std::equal(accounted.begin(), accounted.end(), expected.begin(), expected.end(),
                            [](const BlockPtr& a, const BlockPtr& b) { return a->ID == b->ID; })) {
                Fail("a block was lost or kept twice by the combo step");
            }

            // This fall can complete further rows, which is what makes the loop go round again.
            std::vector<BlockPtr> blocks = BoardUtils::GetBlocks({&_gameBoard});
            _gameBoard = _solver.MoveBlocksDown(blocks);
            Check(AtRest(_gameBoard), "after the combo's fall", _gameBoard);
        }
        _stats.longChains += steps >= 2 ? 1 : 0;
        return steps;
    }

    void Continue() {
        std::vector<BlockPtr> kept;
        for (const BlockPtr& block : _gameBoard.GetBlocks()) {
            if (!BlockUtils::IsDubbedBottomBlock(*block)) {
                kept.push_back(block);
            }
        }
        _gameBoard = _solver.MoveBlocksDown(kept);
        Check(AtRest(_gameBoard), "after the continuation's fall", _gameBoard);
        // The fall may complete rows, so they are solved before the test for a full board. The
        // number of steps is not needed: new blocks come in either way.
        SolveChain();
        if (_problem.empty() && _gameBoard.IsFull()) {
            Fail("the board is still full after the continuation");
        }
        BringInNewBlocks();
    }
};

} // namespace

TEST(Soak, RandomGamesKeepEveryBoardSound) {
    // Reset before and after, so block types set by other tests do not reach these games, nor the
    // reverse.
    BlockTypeConcrete::Reset();
    Random::InitState(Seed);
    Stats stats;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t game = 0; game < Games; ++game) {
        SoakGame soak(game, stats);
        const std::string problem = soak.Play();
        // Comparing with an empty text makes a failure print the whole problem with both boards,
        // and the assertion stops at the first bad game.
        ASSERT_EQ(problem, "");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << Games << " games, " << stats.turns << " turns, " << stats.comboSteps << " combo steps ("
              << stats.rainbowSteps << " with a rainbow, " << stats.longChains << " chains of 2 or more), "
              << stats.leftovers << " leftovers, " << stats.fourBlockSets << " sets of four, "
              << stats.blocksLeftOut << " blocks left out, " << stats.continuations << " continuations, "
              << stats.stuckGames << " stuck, " << stats.cappedGames << " capped; " << seconds << " s\n";
    // The soak means something only if the games reached every kind of step.
    EXPECT_GT(stats.rainbowSteps, 0);
    EXPECT_GT(stats.leftovers, 0);
    EXPECT_GT(stats.longChains, 0);
    EXPECT_GT(stats.fourBlockSets, 0);
    // A game that ran into the cap did not end by itself, so even one counts as a failure.
    EXPECT_EQ(stats.cappedGames, 0);
    BlockTypeConcrete::Reset();
}
