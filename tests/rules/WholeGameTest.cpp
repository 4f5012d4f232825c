// A whole game by the rules alone, the advisor choosing the moves: the figures the same game
// reaches through the real scenes (tests/game/GameRulesTest.cpp), and the same game every time.
#include "support/WholeGame.h"

#include <gtest/gtest.h>

TEST(WholeGame, TheRulesAloneReachTheScoreOfTheGameOnTheScreen) {
    for (const wholegame::Figures& expected : wholegame::Expected) {
        SCOPED_TRACE(testing::Message() << expected.videos << " videos");
        const wholegame::Outcome outcome = wholegame::PlayByTheRules(wholegame::Seed, expected.videos);
        EXPECT_TRUE(outcome.full) << "the game ends on a full board, not for want of a move";
        EXPECT_EQ(outcome.continuedAtTurns.size(), static_cast<size_t>(expected.videos));
        EXPECT_EQ(outcome.turns.size(), expected.moves);
        EXPECT_EQ(outcome.score, expected.score);
        EXPECT_EQ(outcome.level, expected.level);
        EXPECT_EQ(outcome.longestChain, expected.longestChain);
    }
}

TEST(WholeGame, OneSeedPlaysOneGame) {
    const wholegame::Outcome first = wholegame::PlayByTheRules(wholegame::Seed);
    const wholegame::Outcome again = wholegame::PlayByTheRules(wholegame::Seed);
    EXPECT_EQ(again.turns, first.turns);
    EXPECT_EQ(again.score, first.score);
    EXPECT_NE(wholegame::PlayByTheRules(wholegame::Seed + 1).turns, first.turns);
    // A continued game is the same game up to its first full board.
    const wholegame::Outcome continued = wholegame::PlayByTheRules(wholegame::Seed, 1);
    ASSERT_GT(continued.turns.size(), first.turns.size());
    EXPECT_EQ(std::vector<wholegame::Turn>(continued.turns.begin(),
                                           continued.turns.begin() +
                                               static_cast<std::ptrdiff_t>(first.turns.size())),
              first.turns);
    EXPECT_EQ(continued.continuedAtTurns, std::vector<int32_t>{static_cast<int32_t>(first.turns.size())});
}
