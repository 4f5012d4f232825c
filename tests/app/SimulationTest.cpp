// The self-play total: means, the median of an odd and an even count, the longest chain of all
// games and the level the last game ended at.
#include "app/Simulation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

app::GameSummary Game(int32_t number, int64_t score, int32_t turns, int32_t chain, int32_t level) {
    app::GameSummary game;
    game.game = number;
    game.score = score;
    game.turns = turns;
    game.longestChain = chain;
    game.level = level;
    return game;
}

TEST(Simulation, TotalOfTheGames) {
    struct Case {
        std::vector<app::GameSummary> games;
        double mean;
        double median;
        double meanTurns;
        int32_t longestChain;
        int32_t finalLevel;
    };
    const std::vector<Case> cases = {
        {{}, 0.0, 0.0, 0.0, 0, 0},
        {{Game(1, 700, 30, 2, 3)}, 700.0, 700.0, 30.0, 2, 3},
        // Odd count: the middle score once sorted, whatever the order of play.
        {{Game(1, 900, 10, 1, 1), Game(2, 100, 20, 4, 2), Game(3, 500, 33, 2, 2)}, 500.0, 500.0, 21.0, 4, 2},
        // Even count: halfway between the two middle scores.
        {{Game(1, 400, 10, 3, 5), Game(2, 100, 11, 1, 5), Game(3, 300, 12, 7, 6), Game(4, 1000, 13, 2, 6)},
         450.0,
         350.0,
         11.5,
         7,
         6},
    };
    for (const Case& one : cases) {
        const app::SimulationTotal total = app::Simulation::Total(one.games);
        EXPECT_EQ(total.games, static_cast<int32_t>(one.games.size()));
        EXPECT_DOUBLE_EQ(total.meanScore, one.mean);
        EXPECT_DOUBLE_EQ(total.medianScore, one.median);
        EXPECT_DOUBLE_EQ(total.meanTurns, one.meanTurns);
        EXPECT_EQ(total.longestChain, one.longestChain);
        EXPECT_EQ(total.finalLevel, one.finalLevel);
    }
}

TEST(Simulation, SummaryLines) {
    app::GameSummary stuck = Game(3, 1230, 41, 3, 2);
    EXPECT_EQ(app::Simulation::Describe(stuck), "game 3: score 1230, turns 41, longest chain 3, level 2");
    stuck.stuck = true;
    EXPECT_EQ(app::Simulation::Describe(stuck),
              "game 3: score 1230, turns 41, longest chain 3, level 2, stuck (no block could move)");
    const app::SimulationTotal total =
        app::Simulation::Total({Game(1, 100, 10, 1, 1), Game(2, 250, 21, 2, 2)});
    EXPECT_EQ(
        app::Simulation::Describe(total, 7),
        "total: 2 games, seed 7, mean score 175.0, median score 175.0, mean turns 15.5, longest chain 2, "
        "final level 2");
}

} // namespace
