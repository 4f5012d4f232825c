// A game kept at the start of a turn and resumed by the rules alone: the same game from there on,
// and no game from a kept turn changed in any one place.
#include "rules/SavedTurn.h"

#include "support/BoardText.h"
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Played {
    // The turn kept at the start of each turn, and the boards and score the turn started from.
    std::vector<rules::SavedTurn> kept;
    std::vector<wholegame::Turn> turns;
    rules::GameRecord record;
};

// The turn loop's order of play with the advisor's moves (drawn on the advisor stream), from
// wherever `game` stands, keeping each turn as the loop keeps it; continued after the first
// `videos` full boards.
void PlayOn(rules::Game& game, rules::GameRecord& record, int32_t videos, Played& played) {
    for (;;) {
        if (game.HasFullBoard()) {
            break;
        }
        while (game.HasEmptyBoard()) {
            (void)game.DropWaitingBlocks();
            (void)game.DealWaitingBlocks();
        }
        const rules::GameState& state = game.State();
        played.kept.push_back(rules::SavedTurn::Of(record, state));
        played.turns.push_back({BoardToText(state.gameBoard), state.score});
        const std::optional<wholegame::Move> move = wholegame::ChosenMove(
            wholegame::AdvisedMove(state.gameBoard, state.spawningBoard), state.gameBoard);
        if (!move) {
            break;
        }
        const rules::MoveResult result = game.Move(*move->block, move->columns);
        record.AddMove(game.State(), *move->block, move->columns);
        if (result.gameOver) {
            if (static_cast<int32_t>(record.continuedAtTurns.size()) == videos) {
                break;
            }
            (void)game.Continue();
            record.AddContinuation(game.State());
        }
        (void)game.DealWaitingBlocks();
    }
    played.record = record;
}

Played PlayWhole(int32_t videos) {
    engine::Random::SeedGame(wholegame::Seed);
    rules::Game game(rules::GameSetup{1, {}});
    rules::GameRecord record = rules::GameRecord::StartOf(wholegame::Seed, game.State());
    (void)game.Open();
    Played played;
    PlayOn(game, record, videos, played);
    BlockTypeConcrete::Reset();
    return played;
}

// Another run's streams and counters, as a new start of the program has them.
void Scramble() {
    engine::Random::SeedGame(wholegame::Seed + 1000);
    BlockTypeConcrete::SetCounters({7, 3});
}

// Turns of a continued game, each resumed as a new start would: the same boards and score at that
// turn, and from there the same moves, deals and advice to the same end. The first turn, turns
// with a level-up behind them, the turn right after the continuation (44), and the last.
TEST(SavedTurn, AKeptTurnResumesToTheSameGameFromThere) {
    const Played whole = PlayWhole(1);
    // One kept turn before each move; the last move ends the game.
    ASSERT_EQ(whole.kept.size(), wholegame::Expected[1].moves);
    for (const size_t turn : {size_t{0}, size_t{1}, size_t{17}, size_t{30}, size_t{43}, size_t{44},
                              size_t{45}, size_t{70}, whole.kept.size() - 1}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        Scramble();
        rules::ResumedGame resumed = rules::Resume(whole.kept[turn]);
        ASSERT_TRUE(resumed.game) << resumed.why;
        EXPECT_TRUE(resumed.why.empty());
        EXPECT_EQ(BlockTypeConcrete::GetCounters(), whole.kept[turn].generator);
        Played after;
        rules::GameRecord record = whole.kept[turn].record;
        PlayOn(*resumed.game, record, 1, after);
        ASSERT_FALSE(after.turns.empty());
        EXPECT_EQ(after.turns.front(), whole.turns[turn]);
        EXPECT_EQ(after.kept.front(), whole.kept[turn]);
        EXPECT_EQ(after.record, whole.record);
        EXPECT_EQ(after.turns.size(), whole.turns.size() - turn);
    }
    BlockTypeConcrete::Reset();
}

TEST(SavedTurn, AKeptTurnChangedInAnyOnePlaceResumesNoGame) {
    const Played whole = PlayWhole(1);
    // After the continuation, with blocks on both boards and points scored.
    const rules::SavedTurn original = whole.kept.at(50);
    ASSERT_TRUE(original.continuedAtTurn);
    ASSERT_GT(original.score, 0);
    ASSERT_GT(original.experience, 0);
    ASSERT_FALSE(original.spawningBoard.empty());
    struct Case {
        std::string name;
        std::function<void(rules::SavedTurn&)> change;
        std::string why;
    };
    const std::string otherState = [] {
        engine::Random::SeedGame(99);
        return engine::Random::Deal().SaveState();
    }();
    const Case cases[] = {
        {"a higher score", [](rules::SavedTurn& t) { t.score += 5; }, "reaches score"},
        {"a turn more", [](rules::SavedTurn& t) { t.turn += 1; }, "reaches turn"},
        {"another level", [](rules::SavedTurn& t) { t.level += 1; }, "reaches level"},
        {"more experience", [](rules::SavedTurn& t) { t.experience += 1; }, "reaches level"},
        {"a block moved", [](rules::SavedTurn& t) { t.gameBoard.front().x ^= 1; }, "another game board"},
        {"a block less", [](rules::SavedTurn& t) { t.gameBoard.pop_back(); }, "another game board"},
        {"a waiting block recoloured", [](rules::SavedTurn& t) { t.spawningBoard.front().color ^= 1; },
         "other waiting blocks"},
        {"other counters", [](rules::SavedTurn& t) { t.generator.blocksSpawningTurns += 1; },
         "generator counters"},
        {"no continuation", [](rules::SavedTurn& t) { t.continuedAtTurn.reset(); }, "continues at another"},
        {"another deal", [otherState](rules::SavedTurn& t) { t.dealStream = otherState; }, "deal"},
        {"no advisor state", [](rules::SavedTurn& t) { t.advisorStream = "xoshiro256ss/1 0"; }, "advisor"},
        {"other rules", [](rules::SavedTurn& t) { t.record.rulesVersion += 1; }, "rules version"},
        {"a move changed", [](rules::SavedTurn& t) { t.record.moves[3].columns += 8; }, "illegal move"},
        {"another seed", [](rules::SavedTurn& t) { t.record.gameSeed += 1; }, ""},
        {"the record's score", [](rules::SavedTurn& t) { t.record.finalScore += 1; }, "instead of"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        rules::SavedTurn changed = original;
        each.change(changed);
        BlockTypeConcrete::SetCounters({7, 3});
        const rules::ResumedGame resumed = rules::Resume(changed);
        EXPECT_FALSE(resumed.game);
        EXPECT_NE(resumed.why, "");
        EXPECT_NE(resumed.why.find(each.why), std::string::npos) << resumed.why;
        EXPECT_EQ(resumed.why.find('\n'), std::string::npos);
        // The generator is as it was, for the new game that starts instead.
        EXPECT_EQ(BlockTypeConcrete::GetCounters(), (BlockTypeConcrete::Counters{7, 3}));
    }
    BlockTypeConcrete::Reset();
}

TEST(SavedTurn, TheTurnThatEndedTheGameIsNoTurnToResume) {
    const Played whole = PlayWhole(0);
    rules::SavedTurn last = whole.kept.back();
    last.record = whole.record;
    const rules::ResumedGame resumed = rules::Resume(last);
    EXPECT_FALSE(resumed.game);
    EXPECT_EQ(resumed.why, "the record ends a game that is over");
    BlockTypeConcrete::Reset();
}

} // namespace
