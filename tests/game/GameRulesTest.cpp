// The real game and the rules agree: points and level-ups of a long chain scored by the scene's
// own score and level pieces, and a whole game through the real scenes and the pointer that is
// move for move the game of the rules alone.
#include "support/GameFixture.h"

#include "scoring/LevelExpManager.h"
#include "scoring/ScoreManager.h"

#include "generation/BlockTypeConcrete.h"
#include "rules/GameRecord.h"

#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"
#include "records/RecordFile.h"

#include "support/BoardText.h"
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using gametest::GameRun;

TEST(GameRules, ASevenStepChainLevelsUpTwiceAndScoresEachStepAtItsLevel) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    // Row 7 closes with X; each clear lets one of the one-squares on row 8 drop two rows into the
    // gap of the row below, which closes that row in turn, down to row 1.
    run.StartGame(BoardFromText(R"(
        abcdef.X
        AAABBB.C
        DDDEE.FF
        GG.HHHII
        JJKK.LLL
        M.NNNOOO
        PPP.QQQR
        .SSSTTUU
        VV.WWWYY
    )"));
    ASSERT_EQ(PlayerPrefsManager::Instance().savedData().Level(), 1);
    run.Drag(GameRun::BlockAt({8, 7}), -1);
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::ClearRows) == 7; }, 2000));
    ASSERT_TRUE(run.WaitForMove());

    // 20, 40, 60 and 80 at level 1 reach its 200; 150 and 180 at level 2 reach its 300 with 30
    // over; 240 at level 3.
    EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), 770);
    EXPECT_EQ(PlayerPrefsManager::Instance().savedData().Level(), 3);
    const auto* level = engine::FindObjectOfType<UI::LevelExpManager>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentLevelExp(), 270);
    EXPECT_EQ(level->CurrentNeededLevelExp(), 450);
    // The turn loop's game counts the same.
    const rules::GameState& state = GameRun::Gameplay()->Rules().State();
    EXPECT_EQ(state.score, 770);
    EXPECT_EQ(state.level, 3);
    EXPECT_EQ(state.levelProgress.LevelExp(), 270);
    EXPECT_EQ(state.levelProgress.NeededLevelExp(), 450);
}

namespace {

// The records the games file keeps, in the order stored.
std::vector<std::string> StoredRecords(const std::filesystem::path& file) {
    engine::SqliteDatabase database(file, "games database", 0);
    engine::SqliteStatement rows = database.Prepare("SELECT record FROM records ORDER BY id");
    std::vector<std::string> stored;
    while (rows.Step() == engine::SqliteStep::Row) {
        stored.push_back(rows.ColumnText(0));
    }
    return stored;
}

} // namespace

TEST(GameRules, AWholeGameOnTheScreenIsMoveForMoveTheGameOfTheRulesAlone) {
    for (const wholegame::Figures& figures : wholegame::Expected) {
        SCOPED_TRACE(testing::Message() << figures.videos << " videos");
        BlockTypeConcrete::Reset();
        const wholegame::Outcome expected = wholegame::PlayByTheRules(wholegame::Seed, figures.videos);
        ASSERT_EQ(expected.turns.size(), figures.moves);

        // A new player's first game, dealt from the seed, each move the turn loop's own advice (or
        // the first legal move) dragged through the pointer, the first full boards continued with
        // the offer's video watched to its end.
        const TemporaryDirectory folder;
        GameRun run(folder.Path());
        // After the run's start, which seeds the run afresh: the game scene starts from it.
        engine::Random::GiveNextGameSeed(wholegame::Seed);
        run.Tap("Canvas", "PlayButton");
        run.FinishTransition();
        run.SettleAds();
        const auto asked = [&] { return run.recorder.Count(GameEventType::AskContinueToPlay); };
        std::vector<wholegame::Turn> turns;
        std::vector<int32_t> continuedAtTurns;
        while (turns.size() <= expected.turns.size()) {
            const size_t askedBefore = asked();
            ASSERT_TRUE(run.headless.StepUntil(
                [&] {
                    return asked() > askedBefore ||
                           (GameRun::Gameplay() != nullptr && GameRun::Gameplay()->IsWaitingForMove());
                },
                60 * 30))
                << "move " << turns.size();
            if (asked() > askedBefore) {
                if (static_cast<int32_t>(continuedAtTurns.size()) == figures.videos) {
                    break;
                }
                continuedAtTurns.push_back(static_cast<int32_t>(turns.size()));
                run.headless.StepSeconds(1.0);
                run.Tap("AskContinueGamePopUp", "WatchButton");
                run.headless.StepSeconds(sdk::ads::HouseAdViews::RewardedVideoSeconds);
                run.SettleAds();
                ASSERT_EQ(run.recorder.Count(GameEventType::WatchedAds), continuedAtTurns.size());
                continue;
            }
            const GameplayManager& gameplay = *GameRun::Gameplay();
            turns.push_back({BoardToText(gameplay.GameBoard()), UI::ScoreManager::Instance().CurrentScore()});
            ASSERT_LE(turns.size(), expected.turns.size());
            ASSERT_EQ(turns.back(), expected.turns[turns.size() - 1])
                << "move " << turns.size() << " starts elsewhere";
            std::optional<wholegame::Move> advised;
            if (const BlockPtr& advice = gameplay.DraggedAIBlock()) {
                advised = wholegame::Move{GameRun::BlockAt(advice->worldCoordinate),
                                          advice->DraggingSquaresCount()};
            }
            const std::optional<wholegame::Move> move = wholegame::ChosenMove(advised, gameplay.GameBoard());
            ASSERT_TRUE(move.has_value());
            const size_t moves = run.recorder.Count(GameEventType::HideWarningLayer);
            run.Drag(move->block, move->columns);
            ASSERT_GT(run.recorder.Count(GameEventType::HideWarningLayer), moves)
                << "the drag was taken as a move";
        }
        EXPECT_EQ(asked(), static_cast<size_t>(figures.videos) + 1);
        EXPECT_EQ(turns.size(), expected.turns.size());
        EXPECT_EQ(continuedAtTurns, expected.continuedAtTurns);
        EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), expected.score);
        EXPECT_EQ(PlayerPrefsManager::Instance().savedData().Level(), expected.level);
        // The turn loop's own game has come to the same state.
        const rules::GameState& state = GameRun::Gameplay()->Rules().State();
        EXPECT_EQ(state.score, expected.score);
        EXPECT_EQ(state.level, expected.level);
        EXPECT_EQ(state.turn, static_cast<int32_t>(expected.turns.size()));
        EXPECT_EQ(state.continuedAtTurn.has_value(), figures.videos > 0);
        EXPECT_TRUE(state.waitingForContinuation);
        // And has recorded it as the rules alone would: the same start, moves and score.
        EXPECT_EQ(GameRun::Gameplay()->Record(), expected.record);
        EXPECT_TRUE(rules::Replay(GameRun::Gameplay()->Record()).Matches());
        // Over (the offer declined, or no second offer): the record is kept in the games file.
        if (figures.videos == 0) {
            run.headless.StepSeconds(1.0);
            run.Tap("AskContinueGamePopUp", "DeclineButton");
        }
        run.headless.StepSeconds(1.0);
        run.games->WaitForIdle();
        const std::vector<std::string> kept = StoredRecords(run.games->FilePath());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(records::FromJson(kept[0]), expected.record);
        BlockTypeConcrete::Reset();
    }
}
