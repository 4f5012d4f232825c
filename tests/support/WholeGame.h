// A whole game played by the rules alone with the advisor's moves, turn by turn, to be held
// against the same game played through the real scenes (tests/game/GameRulesTest.cpp) and
// against its figures without the engine (tests/rules/WholeGameTest.cpp).
#pragma once

#include "rules/Advisor.h"
#include "rules/Game.h"
#include "rules/GameRecord.h"

#include "generation/BlockTypeConcrete.h"
#include "random/Random.h"

#include "support/BoardText.h"
#include "support/SelfPlay.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wholegame {

struct Move {
    BlockPtr block;
    int32_t columns = 0;
};

// The advisor's choice as the turn loop's advisor makes it (rules::Advisor): nothing (and no
// draw) when no move clears a row.
inline std::optional<Move> AdvisedMove(const Board& gameBoard, const Board& spawningBoard) {
    const std::optional<rules::AdvisedMove> advised = rules::Advisor::Choose(gameBoard, spawningBoard);
    if (!advised) {
        return std::nullopt;
    }
    return Move{advised->block, advised->columns};
}

// The advisor's move, else the first legal one (no draw); nothing when no block can move.
inline std::optional<Move> ChosenMove(const std::optional<Move>& advised, const Board& gameBoard) {
    if (advised) {
        return advised;
    }
    const std::vector<std::pair<BlockPtr, int32_t>> legal = LegalMoves(gameBoard);
    if (legal.empty()) {
        return std::nullopt;
    }
    return Move{legal.front().first, legal.front().second};
}

// Where a turn starts from: the board and the score when the loop waits for the move.
struct Turn {
    std::string board;
    int64_t score = 0;

    bool operator==(const Turn&) const = default;
};

struct Outcome {
    std::vector<Turn> turns;
    int64_t score = 0;
    int32_t level = 1;
    int32_t chainSteps = 0;
    int32_t longestChain = 0;
    // The board filled up at the end (rather than no block being able to move).
    bool full = false;
    // The moves after which a watched video continued the game.
    std::vector<int32_t> continuedAtTurns;
    // The game as the turn loop records it, and the generator's counters it left for the next.
    rules::GameRecord record;
    BlockTypeConcrete::Counters generatorAtEnd{};
};

// The game both checks play: a first game from game seed 55, to a full board, and the same game
// continued once after a watched video.
inline constexpr uint32_t Seed = 55;
struct Figures {
    int32_t videos = 0;
    size_t moves = 0;
    int64_t score = 0;
    int32_t level = 1;
    int32_t longestChain = 0;
};
// 44 moves, 675 points, two level-ups and a chain of three steps; continued after move 44, 46
// moves more to 1990 points and level 5. (From a run of the rules alone; the game on the screen
// is held to the same moves by tests/game/GameRulesTest.cpp.)
inline constexpr Figures Expected[] = {{0, 44, 675, 3, 3}, {1, 90, 1990, 5, 3}};

// A game played by the rules alone from this seed with the advisor's moves until the board is
// full (by default the first game of a new player: level 1, the generator from its start); the
// first `videos` full boards are continued as after a watched video.
inline Outcome PlayByTheRules(uint64_t seed, int32_t videos = 0, rules::GameSetup setup = {1, {}}) {
    // The game's own streams, as the game scene starts them from a given game seed.
    engine::Random::SeedGame(seed);
    rules::Game game(setup);
    Outcome outcome;
    outcome.record = rules::GameRecord::StartOf(seed, game.State());
    (void)game.Open();
    for (;;) {
        if (game.HasFullBoard()) {
            break;
        }
        if (game.HasEmptyBoard()) {
            (void)game.DropWaitingBlocks();
            (void)game.DealWaitingBlocks();
            continue;
        }
        const rules::GameState& state = game.State();
        outcome.turns.push_back({BoardToText(state.gameBoard), state.score});
        const std::optional<Move> move =
            ChosenMove(AdvisedMove(state.gameBoard, state.spawningBoard), state.gameBoard);
        if (!move) {
            break;
        }
        const rules::MoveResult result = game.Move(*move->block, move->columns);
        outcome.record.AddMove(game.State(), *move->block, move->columns);
        outcome.chainSteps += static_cast<int32_t>(result.chain.size());
        outcome.longestChain = std::max(outcome.longestChain, static_cast<int32_t>(result.chain.size()));
        if (result.gameOver) {
            if (static_cast<int32_t>(outcome.continuedAtTurns.size()) == videos) {
                outcome.full = true;
                break;
            }
            (void)game.Continue();
            outcome.continuedAtTurns.push_back(game.State().turn);
            outcome.record.AddContinuation(game.State());
        }
        (void)game.DealWaitingBlocks();
    }
    outcome.score = game.State().score;
    outcome.level = game.State().level;
    outcome.generatorAtEnd = game.State().generator;
    // Later games of the run start from where this one left the generator.
    BlockTypeConcrete::Reset();
    return outcome;
}

} // namespace wholegame
