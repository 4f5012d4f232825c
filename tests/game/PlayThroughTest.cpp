// A player's whole session through the real scenes, the scripted pointer and the house ads: the
// home screen, a game played until the board is full, the continue offer taken with a rewarded
// video watched to the end, play on until full again (no second offer), the break, the game-over
// pop-up counting the scores, replay, a second game declined and lost, and back home; then a
// restart finds the settings, the best score and the level kept.
#include "support/GameFixture.h"

#include "framework/SpriteSwapper.h"
#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/HomeScene.h"
#include "scoring/ScoreManager.h"

#include "generation/BlockTypeConcrete.h"
#include "support/BoardText.h"

#include "engine/base/Handle.h"
#include "engine/render/UIImage.h"

#include <gtest/gtest.h>

#include <string>

using gametest::Content;
using gametest::GameRun;

namespace {

// Column 0 stands on row 0 up to row 10; X one to the left fills the gap of row 0 and clears it.
Board TallOpening() {
    return BoardFromText(R"(
        E.......
        E.......
        D.......
        D.......
        C.......
        C.......
        B.......
        B.......
        A.......
        A......X
        FFFGGG.H
    )");
}

bool OfferIsOpen() {
    const GameScene* scene = GameRun::Scene();
    const auto* offer = scene->_askContinueGamePopUp->GetComponent<AskContinueGamePopUp>();
    return offer->IsOpen();
}

} // namespace

TEST(PlayThrough, HomeToAContinuedGameLostReplayedAndLostAgainThenHome) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    ASSERT_NE(engine::FindObjectOfType<HomeScene>(), nullptr);
    EXPECT_EQ(GameRun::TextOf("Canvas", "Best"), "0");

    run.StartGame(TallOpening());
    GameScene* scene = GameRun::Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsPlaying());
    EXPECT_TRUE(AdmobController::Instance().CanShowRewardedVideoAd());

    // The first move clears row 0 and scores.
    run.Drag(BoardUtils::GetBlockAtCoordinate(GameRun::Gameplay()->GameBoard(), {1, 7}), -1);
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::ClearRows) == 1; }, 600))
        << run.recorder.Describe();
    ASSERT_TRUE(run.WaitForMove());
    const int64_t firstScore = UI::ScoreManager::Instance().CurrentScore();
    EXPECT_GT(firstScore, 0);

    // Full: the offer, behind the blocker, counting down from 5.
    ASSERT_TRUE(run.PlayUntilFull()) << run.recorder.Describe();
    run.headless.StepFrame();
    EXPECT_TRUE(OfferIsOpen());
    EXPECT_EQ(scene->GetGameState(), GameState::Paused);
    EXPECT_EQ(scene->dieNumberOfTimes, 1);
    EXPECT_EQ(scene->_blockerGroup->alpha, 1.0f);
    EXPECT_TRUE(scene->_blockerGroup->blocksRaycasts);
    EXPECT_EQ(GameRun::TextOf("AskContinueGamePopUp", "CountTime"), "5");
    EXPECT_EQ(GameRun::TextOf("AskContinueGamePopUp", "Score"),
              std::to_string(UI::ScoreManager::Instance().CurrentScore()));
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 0u);

    // Watched to the end: play on, the bottom of the stack gone.
    run.headless.StepSeconds(1.0);
    run.Tap("AskContinueGamePopUp", "WatchButton");
    EXPECT_FALSE(OfferIsOpen());
    ASSERT_NE(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::RewardedVideoName),
              nullptr);
    run.headless.StepSeconds(sdk::ads::HouseAdViews::RewardedVideoSeconds);
    run.SettleAds();
    EXPECT_EQ(run.recorder.Count(GameEventType::WatchedAds), 1u) << run.recorder.Describe();
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 0u) << run.recorder.Describe();
    EXPECT_TRUE(scene->IsPlaying());
    EXPECT_EQ(scene->_blockerGroup->alpha, 0.0f);
    EXPECT_FALSE(scene->_blockerGroup->blocksRaycasts);
    ASSERT_TRUE(run.WaitForMove());
    EXPECT_FALSE(GameRun::Gameplay()->GameBoard().IsFull());

    // Full again: no second offer, the game is lost at once and the board breaks.
    const size_t asked = run.recorder.Count(GameEventType::AskContinueToPlay);
    ASSERT_TRUE(run.PlayUntilFull()) << run.recorder.Describe();
    ASSERT_EQ(run.recorder.Count(GameEventType::AskContinueToPlay), asked + 1);
    const RecordedEvent lastAsk = run.recorder.Of(GameEventType::AskContinueToPlay).back();
    ASSERT_EQ(run.recorder.Count(GameEventType::GameFail), 1u);
    EXPECT_EQ(run.recorder.Of(GameEventType::GameFail).back().frame, lastAsk.frame);
    EXPECT_EQ(scene->dieNumberOfTimes, 2);
    run.headless.StepFrame();
    EXPECT_FALSE(OfferIsOpen());
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::GameOver) == 1; }, 1200));
    EXPECT_GT(run.recorder.Of(GameEventType::GameOver).back().frame, lastAsk.frame);

    // The game-over pop-up counts both scores up from 0 and then grows the replay button.
    const int64_t finalScore = UI::ScoreManager::Instance().CurrentScore();
    const int64_t best = PlayerPrefsManager::Instance().savedData().BestScore();
    EXPECT_EQ(best, finalScore);
    run.headless.StepSeconds(0.4);
    EXPECT_LT(std::stoll(GameRun::TextOf("GameOverPopUp", "Score")), finalScore);
    EXPECT_EQ(GameRun::Find("GameOverPopUp", "ReplayButton")->GetTransform().GetLocalScale().x, 0.0f);
    run.headless.StepSeconds(1.0);
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Score"), std::to_string(finalScore));
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Best"), std::to_string(best));
    EXPECT_EQ(GameRun::Find("GameOverPopUp", "ReplayButton")->GetTransform().GetLocalScale().x, 1.0f);
    // The interstitial came with the button; the player closes it once it can be closed.
    ASSERT_NE(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::InterstitialName),
              nullptr);
    run.headless.StepSeconds(sdk::ads::HouseAdViews::InterstitialCloseDelaySeconds);
    run.Tap(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::CloseButtonName);
    run.SettleAds();
    EXPECT_EQ(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::InterstitialName),
              nullptr);

    // Replay: the generator starts over, and a new game scene with no offer made yet.
    EXPECT_GT(BlockTypeConcrete::BlocksSpawningTurns(), 0);
    run.Tap("GameOverPopUp", "ReplayButton");
    EXPECT_EQ(BlockTypeConcrete::BlocksSpawningTurns(), 0);
    EXPECT_EQ(BlockTypeConcrete::RainbowColorWaitingTurns(), 0);
    // Through a handle, not the old pointer: the new scene may be built where the old one stood.
    const engine::Handle<GameScene> lost = scene;
    ASSERT_TRUE(run.headless.StepUntil([&] { return !lost && GameRun::Scene() != nullptr; }, 600));
    run.FinishTransition();
    run.SettleAds();
    scene = GameRun::Scene();
    EXPECT_EQ(scene->dieNumberOfTimes, 0);
    EXPECT_EQ(GameRun::TextOf("Canvas", "Score"), "0");
    EXPECT_EQ(GameRun::TextOf("Canvas", "Best"), std::to_string(best));

    // A second game: the offer again, declined; lost; home.
    ASSERT_TRUE(run.PlayUntilFull()) << run.recorder.Describe();
    run.headless.StepFrame();
    ASSERT_TRUE(OfferIsOpen());
    run.Tap("AskContinueGamePopUp", "DeclineButton");
    EXPECT_EQ(run.recorder.Count(GameEventType::GameFail), 2u);
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::GameOver) == 2; }, 1200));
    run.headless.StepSeconds(1.5);
    // The interstitial covers the pop-up until the player closes it.
    ASSERT_NE(GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::InterstitialName),
              nullptr);
    run.headless.StepSeconds(sdk::ads::HouseAdViews::InterstitialCloseDelaySeconds);
    run.Tap(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::CloseButtonName);
    run.Tap("GameOverPopUp", "HomeButton");
    run.FinishTransition();
    ASSERT_NE(engine::FindObjectOfType<HomeScene>(), nullptr);
    const SavedData& saved = PlayerPrefsManager::Instance().savedData();
    EXPECT_EQ(saved.BestScore(), best);
    EXPECT_EQ(GameRun::TextOf("Canvas", "Best"), std::to_string(best));
    EXPECT_EQ(GameRun::TextOf("Canvas", "Level"), std::to_string(saved.Level()));
}

TEST(PlayThrough, ARestartFindsTheSwitchesTheBestScoreAndTheLevelKept) {
    const TemporaryDirectory folder;
    int64_t best = 0;
    int32_t level = 0;
    {
        GameRun run(folder.Path());
        // Music off from the home screen: stored at once, and the switch shows it.
        run.Tap("Canvas", "MusicButton");
        EXPECT_FALSE(PlayerPrefsManager::Instance().savedData().SoundBGMOn());
        run.StartGame(TallOpening());
        run.Drag(BoardUtils::GetBlockAtCoordinate(GameRun::Gameplay()->GameBoard(), {1, 7}), -1);
        ASSERT_TRUE(
            run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::ClearRows) == 1; }, 600));
        run.headless.StepSeconds(1.0);
        best = PlayerPrefsManager::Instance().savedData().BestScore();
        level = PlayerPrefsManager::Instance().savedData().Level();
        EXPECT_GT(best, 0);
        // Sound effects off from the pause pop-up, then the player quits.
        run.Tap("Canvas", "PauseButton");
        run.headless.StepSeconds(0.3);
        run.Tap("PausePopUp", "SoundButton");
        run.Tap("PausePopUp", "QuitButton");
        EXPECT_TRUE(run.headless.GetEngine().IsQuitRequested());
    }
    GameRun again(folder.Path());
    EXPECT_EQ(GameRun::TextOf("Canvas", "Best"), std::to_string(best));
    EXPECT_EQ(GameRun::TextOf("Canvas", "Level"), std::to_string(level));
    const auto* music = GameRun::Find("Canvas", "MusicButton")->GetComponent<SpriteSwapper>();
    EXPECT_EQ(music->image->sprite, music->disabledSprite);
    const auto* sound = GameRun::Find("Canvas", "SoundButton")->GetComponent<SpriteSwapper>();
    EXPECT_EQ(sound->image->sprite, sound->disabledSprite);
    EXPECT_FALSE(PlayerPrefsManager::Instance().savedData().SoundBGMOn());
    EXPECT_FALSE(PlayerPrefsManager::Instance().savedData().SoundSFXOn());
}

// The banner belongs to a game: it comes with the game scene, leaves with it (the home screen
// asks for no advertisement) and the next game brings a new one.
TEST(PlayThrough, TheBannerShowsInAGameAndLeavesTheScreenWithIt) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    const auto banner = [] {
        return GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::BannerName);
    };
    run.SettleAds();
    EXPECT_EQ(banner(), nullptr);

    run.StartGame(TallOpening());
    EXPECT_NE(banner(), nullptr);

    ASSERT_TRUE(run.PlayUntilFull()) << run.recorder.Describe();
    run.headless.StepFrame();
    ASSERT_TRUE(OfferIsOpen());
    run.Tap("AskContinueGamePopUp", "DeclineButton");
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::GameOver) == 1; }, 1200));
    run.headless.StepSeconds(1.5 + sdk::ads::HouseAdViews::InterstitialCloseDelaySeconds);
    run.Tap(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::CloseButtonName);
    run.SettleAds();
    EXPECT_NE(banner(), nullptr);
    run.Tap("GameOverPopUp", "HomeButton");
    run.FinishTransition();
    run.SettleAds();
    ASSERT_NE(engine::FindObjectOfType<HomeScene>(), nullptr);
    EXPECT_EQ(banner(), nullptr);

    run.StartGame(TallOpening());
    EXPECT_NE(banner(), nullptr);
}
