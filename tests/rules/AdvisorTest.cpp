// The rules' advisor without advice: the random legal move a player makes, one draw on the
// advisor stream over every block's drag positions in the order of the search.
#include "rules/Advisor.h"

#include "random/Random.h"

#include "support/BoardText.h"
#include "support/SelfPlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Checks the advisor's random move against the list LegalMoves builds for the same board, on
// positions taken from self-play. A scripted source stands in for the advisor stream while its
// scope lasts, so the test decides which move is drawn and can read back the draws made. The
// second test covers the empty board, where no draw may happen.
TEST(Advisor, ARandomLegalMoveIsTheDrawnOneOfEveryBlocksDragPositions) {
    const std::vector<SelfPlayPosition> positions = SelfPlayPositions(51u, 30);
    for (const SelfPlayPosition& position : positions) {
        const std::vector<std::pair<BlockPtr, int32_t>> legal = LegalMoves(position.gameBoard);
        ASSERT_GT(legal.size(), 1u) << BoardToText(position.gameBoard);
        // Every index gets a fresh source: with five legal moves, picks 0 to 4 each expect the
        // single record {0, 5, pick}, so a second draw or another range fails.
        for (size_t pick = 0; pick < legal.size(); ++pick) {
            engine::ScriptedSource source({static_cast<int32_t>(pick)});
            const engine::Random::ScopedSource scope(engine::Random::Advisor(), source);
            const std::optional<rules::AdvisedMove> move =
                rules::Advisor::RandomLegalMove(position.gameBoard);
            ASSERT_TRUE(move.has_value());
            EXPECT_EQ(move->block->ID, legal[pick].first->ID);
            EXPECT_EQ(move->columns, legal[pick].second);
            const std::vector<engine::ScriptedSource::IntDraw> expected{
                {0, static_cast<int32_t>(legal.size()), static_cast<int32_t>(pick)}};
            ASSERT_EQ(source.IntDraws(), expected);
        }
    }
}

TEST(Advisor, AnEmptyBoardHasNeitherAdviceNorAMoveAndTakesNoDraw) {
    // Nothing is scripted here, because no draw is expected.
    engine::ScriptedSource source;
    const engine::Random::ScopedSource scope(engine::Random::Advisor(), source);
    EXPECT_FALSE(rules::Advisor::Choose(Board(), Board()).has_value());
    EXPECT_FALSE(rules::Advisor::RandomLegalMove(Board()).has_value());
    EXPECT_TRUE(source.IntDraws().empty());
}

} // namespace
