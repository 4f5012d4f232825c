// A whole game played by keyboard alone, from the home screen's play button to the game-over
// pop-up: the same game, move for move, as the rules alone play it.
#include "support/KeyPlay.h"

#include "engine/storage/Settings.h"
#include "persistence/GameHistory.h"
#include "rules/GameRecord.h"

#include <gtest/gtest.h>

using gametest::GameRun;

TEST(KeyboardPlay, AWholeGameByKeysIsTheGameOfTheRulesAlone) {
    BlockTypeConcrete::Reset();
    const wholegame::Outcome expected = wholegame::PlayByTheRules(wholegame::Seed);
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    const keyplay::Played played = keyplay::PlayAGame(
        run, wholegame::Seed, [&](engine::Key key) { run.headless.TapKey(key); }, expected.turns.size() + 1);

    ASSERT_EQ(played.turns.size(), expected.turns.size());
    for (size_t turn = 0; turn < played.turns.size(); ++turn) {
        ASSERT_EQ(played.turns[turn], expected.turns[turn]) << "move " << turn + 1 << " starts elsewhere";
    }
    // The ring showed on the chosen block every turn, and every slide showed the landing hint.
    EXPECT_EQ(played.framesWithRing, static_cast<int32_t>(expected.turns.size()));
    EXPECT_GE(played.hints, expected.turns.size());
    const rules::GameRecord& record = GameRun::Gameplay()->Record();
    EXPECT_EQ(record, expected.record);
    EXPECT_EQ(record.moves.size(), expected.turns.size());
    EXPECT_TRUE(rules::Replay(record).Matches());
    EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), expected.score);
    BlockTypeConcrete::Reset();
}

TEST(KeyboardPlay, TheFinishedGameIsCelebratedAndCountsInTheStatistics) {
    BlockTypeConcrete::Reset();
    const wholegame::Outcome expected = wholegame::PlayByTheRules(wholegame::Seed);
    const TemporaryDirectory folder;
    // No games service (offline): no record is kept there, the statistics count the game all the same.
    GameRun run(folder.Path());
    GoogleServicesController::SetGamesService(nullptr);
    (void)keyplay::PlayAGame(
        run, wholegame::Seed, [&](engine::Key key) { run.headless.TapKey(key); }, expected.turns.size() + 1);
    run.headless.StepSeconds(1.5);
    // The interstitial covers the pop-up; once it may be closed, Escape closes it, and Enter
    // meanwhile presses no button under it.
    const auto interstitial = [] {
        return GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::InterstitialName);
    };
    ASSERT_NE(interstitial(), nullptr);
    // (A first Enter would show the focus on the replay button, a second press it.)
    run.headless.TapKey(engine::Key::Enter);
    run.headless.TapKey(engine::Key::Enter);
    run.headless.StepSeconds(GameRun::ButtonActionSeconds);
    run.headless.TapKey(engine::Key::Escape);
    EXPECT_NE(interstitial(), nullptr) << "not closable in its first 2 s";
    run.headless.StepSeconds(sdk::ads::HouseAdViews::InterstitialCloseDelaySeconds);
    run.headless.TapKey(engine::Key::Escape);
    run.SettleAds();
    run.headless.StepSeconds(0.5);
    EXPECT_EQ(interstitial(), nullptr);
    EXPECT_FALSE(Transition::IsRunning()) << "no button of the pop-up was pressed";
    // The first game beat the best of 0 it started with.
    const auto* over = GameRun::Scene()->_gameOverPopUp->GetComponent<GameOverPopUp>();
    EXPECT_TRUE(over->IsCelebrating());

    const GameHistory history = GameHistory::Load(engine::Settings::Store());
    EXPECT_EQ(history.gamesPlayed, 1);
    EXPECT_EQ(history.bestScore, expected.score);
    EXPECT_EQ(history.recentScores, std::vector<int64_t>{expected.score});
    EXPECT_EQ(history.longestChain, expected.longestChain);
    EXPECT_GT(history.rowsCleared, 0);
    // Every move took at least the keys' frames; the game lasted a good while.
    EXPECT_GT(history.secondsPlayed, 10.0);
    BlockTypeConcrete::Reset();
}
