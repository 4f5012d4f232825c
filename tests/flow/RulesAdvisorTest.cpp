// The rules' advisor and the turn loop's fast search choose the same moves: the same candidates
// in the same order, the same best ones, and the same pick with the same draws.
#include "flow/AIInput.h"
#include "rules/Advisor.h"

#include "board/BlockFactory.h"
#include "board/FastMoveEvaluator.h"
#include "random/Random.h"

#include "support/BoardText.h"
#include "support/SelfPlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace {

using Candidate = std::tuple<int32_t, int32_t, int32_t, int32_t>; // block ID, offset, rows, exploded

std::vector<Candidate> Describe(const std::vector<AIComboChecker>& candidates) {
    std::vector<Candidate> described;
    for (const AIComboChecker& candidate : candidates) {
        described.emplace_back(candidate.draggedBlock->ID, candidate.draggingSquaresCount,
                               candidate.clearRows, candidate.explodedBlocksCount);
    }
    return described;
}

std::vector<Candidate> Describe(const std::vector<rules::AdvisedMove>& candidates) {
    std::vector<Candidate> described;
    for (const rules::AdvisedMove& candidate : candidates) {
        described.emplace_back(candidate.block->ID, candidate.columns, candidate.clearRows,
                               candidate.explodedBlocksCount);
    }
    return described;
}

// Over these positions, one advisor stream each from the same seed: AIInput and the rules'
// advisor agree position after position, so a draw taken by one and not the other would show
// in every later pick.
void ExpectSameChoices(const std::vector<SelfPlayPosition>& positions) {
    engine::GeneratorSource turnLoopDraws(77u);
    engine::GeneratorSource rulesDraws(77u);
    AIInput fast(AIInput::Search::Fast);
    size_t advised = 0;
    size_t ties = 0;
    for (const SelfPlayPosition& position : positions) {
        const std::vector<AIComboChecker> candidates =
            fast.EvaluateMoves(position.gameBoard, position.spawningBoard);
        const std::vector<rules::AdvisedMove> ours =
            rules::Advisor::Candidates(position.gameBoard, position.spawningBoard);
        ASSERT_EQ(Describe(ours), Describe(candidates)) << BoardToText(position.gameBoard);
        ASSERT_EQ(Describe(rules::Advisor::Best(ours)), Describe(AIInput::BestCandidates(candidates)))
            << BoardToText(position.gameBoard);
        ties += AIInput::BestCandidates(candidates).size() > 1 ? 1 : 0;

        BlockPtr turnLoopChoice;
        {
            engine::Random::ScopedSource scope(engine::Random::Advisor(), turnLoopDraws);
            turnLoopChoice = fast.GetDraggedBlock(position.gameBoard, position.spawningBoard);
        }
        std::optional<rules::AdvisedMove> rulesChoice;
        {
            engine::Random::ScopedSource scope(engine::Random::Advisor(), rulesDraws);
            rulesChoice = rules::Advisor::Choose(position.gameBoard, position.spawningBoard);
        }
        ASSERT_EQ(rulesChoice.has_value(), turnLoopChoice != nullptr) << BoardToText(position.gameBoard);
        if (rulesChoice) {
            ++advised;
            EXPECT_EQ(rulesChoice->block->ID, turnLoopChoice->ID) << BoardToText(position.gameBoard);
            EXPECT_EQ(rulesChoice->columns, turnLoopChoice->DraggingSquaresCount())
                << BoardToText(position.gameBoard);
        }
    }
    // Both streams took the same draws.
    engine::Random::ScopedSource turnLoopScope(engine::Random::Advisor(), turnLoopDraws);
    const int32_t turnLoopNext = engine::Random::Advisor().Range(0, 1 << 30);
    engine::Random::ScopedSource rulesScope(engine::Random::Advisor(), rulesDraws);
    EXPECT_EQ(engine::Random::Advisor().Range(0, 1 << 30), turnLoopNext);
    // The positions exercise the pick: many advised, and among them ties to break.
    EXPECT_GT(advised, positions.size() / 4);
    EXPECT_GT(ties, advised / 20);
}

TEST(RulesAdvisor, ChoosesWhatTheTurnLoopsAdvisorChoosesInWholeGames) {
    ExpectSameChoices(SelfPlayPositions(41u, 400));
}

TEST(RulesAdvisor, ChoosesWhatTheTurnLoopsAdvisorChoosesInShortGames) {
    ExpectSameChoices(SelfPlayPositions(42u, 600, 8));
}

// A position the row masks do not take is played out literally, as the turn loop's search
// plays it.
TEST(RulesAdvisor, APositionTheEvaluatorDoesNotTakeIsPlayedLiterally) {
    const Board board = BoardFromText(R"(
        .D.....E
        AAA.BBBC
    )");
    for (const BlockPtr& block : board.GetBlocks()) {
        block->Landed(board);
    }
    // A waiting block that shares D's ID.
    const BlockPtr d = board.GetBlocks()[3];
    const Board waiting({BlockFactory::GetBlock(d->ID, d->blockColorAndType, {13, 4}, {13, 4})});
    ASSERT_FALSE(FastMoveEvaluator().Load(board, waiting));
    const std::vector<Candidate> literal =
        Describe(AIInput(AIInput::Search::Literal).EvaluateMoves(board, waiting));
    ASSERT_FALSE(literal.empty());
    EXPECT_EQ(Describe(rules::Advisor::Candidates(board, waiting)), literal);
}

} // namespace
