// Positions from self-play for the advisor's tests (the game's own spawners and model steps, fixed
// seed), and the legal moves a player picks from.
#pragma once

#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"
#include "random/Random.h"

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

// Every block of the board with each sideways offset its drag range allows, in the board's order
// of blocks and each block's order of its range.
inline std::vector<std::pair<BlockPtr, int32_t>> LegalMoves(const Board& board) {
    std::vector<std::pair<BlockPtr, int32_t>> legal;
    for (const BlockPtr& block : board.GetBlocks()) {
        for (const SquareCoordinate& to : block->HorizontalDraggableCoordinates()) {
            legal.emplace_back(block, to.x - block->worldCoordinate.x);
        }
    }
    return legal;
}

struct SelfPlayPosition {
    Board gameBoard;
    Board spawningBoard;
};

// Plays games with random moves (drawn from a generator of its own, so the spawners' draws stay
// those of the game) and keeps every position a turn starts from; a full board starts a new game,
// and so does the end of turnsPerGame turns (short games keep the boards small).
inline std::vector<SelfPlayPosition>
SelfPlayPositions(uint32_t seed, size_t wanted, size_t turnsPerGame = std::numeric_limits<size_t>::max()) {
    engine::GeneratorSource source(seed);
    engine::Random::ScopedSource scope(engine::Random::Deal(), source);
    std::mt19937 moves(seed);
    const BlockSolver solver;
    const BottomBlockCreator bottom;
    const TopBlockCreator top;

    std::vector<SelfPlayPosition> positions;
    Board gameBoard;
    Board spawningBoard;
    bool newGame = true;
    size_t turns = 0;
    while (positions.size() < wanted) {
        if (newGame || turns == turnsPerGame) {
            turns = 0;
            const Board first = bottom.CreateBlocks(Board());
            std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&first});
            gameBoard = solver.MoveBlocksDown(falling);
            spawningBoard = top.CreateBlocks(gameBoard);
            newGame = false;
        }
        positions.push_back({gameBoard, spawningBoard});
        ++turns;

        const std::vector<std::pair<BlockPtr, int32_t>> legal = LegalMoves(gameBoard);
        Board moved = gameBoard;
        if (!legal.empty()) {
            const auto& [block, offset] = legal[moves() % legal.size()];
            moved = solver.MoveABlock(gameBoard, block, block->worldCoordinate + SquareCoordinate(0, offset));
        }
        std::vector<BlockPtr> falling = BoardUtils::GetBlocks({&moved, &spawningBoard});
        gameBoard = solver.MoveBlocksDown(falling);
        while (gameBoard.HasAComboInGame()) {
            const ComboPreSolver pre = solver.PreSolveCombos(gameBoard);
            const ComboSolver solved = solver.SolveCombos(pre);
            std::vector<BlockPtr> rest = BoardUtils::GetBlocks({&solved.returnedBoard});
            gameBoard = solver.MoveBlocksDown(rest);
        }
        if (gameBoard.IsFull()) {
            newGame = true;
            continue;
        }
        spawningBoard = top.CreateBlocks(gameBoard);
    }
    return positions;
}
