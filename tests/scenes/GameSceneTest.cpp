// The game scene's controller and its pop-ups in the real game scene: the state the turn loop
// reads, the continue offer (only with a video ready, only once), its count-down, the watch
// button at the last second, and the game-over pop-up's count-ups, ticking and interstitial.
#include "support/GameFixture.h"

#include "framework/SpriteSwapper.h"
#include "persistence/GameSettings.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/AppRateLink.h"
#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/PausePopUp.h"
#include "scoring/ScoreManager.h"

#include "bus/EventManager.h"
#include "rules/ScoreRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using gametest::GameRun;

namespace {

// Plays the real game scene by publishing events and tapping buttons, then reads back the scene's
// state, its pop-ups, their texts and the clips started. A test calls Load before anything else:
// until then run is empty and scene is null, and the helpers reach through both. Time passes as a
// test steps frames through run->headless, so a delay is checked by stepping a known time and
// looking again. Losses are counted from the GameFail events in the run's recorder, ticks from the
// audio's list of started clips. Saved data lives in a folder of the test's own, so no test sees
// another's scores or settings.
class GameSceneTest : public testing::Test {
protected:
    // The game scene loaded straight away, its first frame run and its ads loaded.
    void Load(sdk::ads::AdsMode adsMode = sdk::ads::AdsMode::House) {
        run.emplace(folder.Path(), adsMode);
        scene = run->LoadGameScene();
        // In a void helper ASSERT_NE returns from the helper alone: if it fails here, the calling
        // test still goes on, with scene null.
        ASSERT_NE(scene, nullptr);
    }
    // Looks the component up anew on each call and works while the pop-up is closed too, which is
    // how the tests ask whether it is open. Needs a loaded scene.
    [[nodiscard]] AskContinueGamePopUp& Offer() const {
        return *scene->_askContinueGamePopUp->GetComponent<AskContinueGamePopUp>();
    }
    [[nodiscard]] size_t Fails() const { return run->recorder.Count(GameEventType::GameFail); }
    // Counts over the whole list of started clips, so a test that wants the ticks of one stretch
    // clears the audio just before it.
    [[nodiscard]] size_t TicksPlayed() {
        const std::vector<std::string> clips = run->headless.GetAudio().StartedClips();
        return static_cast<size_t>(std::count(clips.begin(), clips.end(), content::SoundLibrary::ScoreTick));
    }

    // Declared before run and so destroyed after it: the run still has its folder while it shuts
    // down.
    const TemporaryDirectory folder;
    // Optional so that Load can choose the ads mode, and so that one test can end a run and begin
    // another in a different folder.
    std::optional<GameRun> run;
    // Belongs to the run. After run is reset it points at nothing usable until LoadGameScene gives
    // a new one.
    GameScene* scene = nullptr;
};

} // namespace

TEST_F(GameSceneTest, IsPlayedFromItsCreationAndOnlyWhilePlaying) {
    Load();
    EXPECT_EQ(&GameScene::Instance(), scene);
    EXPECT_EQ(scene->GetGameState(), GameState::Playing);
    EXPECT_EQ(scene->dieNumberOfTimes, 0);
    EXPECT_EQ(scene->_blockerGroup->alpha, 0.0f);
    EXPECT_FALSE(scene->_blockerGroup->interactable);
    for (const GameState state : {GameState::None, GameState::Paused, GameState::GameOver}) {
        scene->SetGameState(state);
        EXPECT_FALSE(GameScene::Instance().IsPlaying());
    }
    scene->ResumeGame();
    EXPECT_TRUE(scene->IsPlaying());
}

TEST_F(GameSceneTest, AFullBoardWithoutAVideoReadyIsLostAtOnceWithoutAnOffer) {
    Load(sdk::ads::AdsMode::Off);
    // A precondition, not the point of the test: with a video ready the scene would take the other
    // branch and open the offer.
    ASSERT_FALSE(AdmobController::Instance().CanShowRewardedVideoAd());
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    // Read before any frame is stepped: the loss is published within the AskContinueToPlay call
    // itself.
    EXPECT_EQ(Fails(), 1u);
    run->headless.StepFrame();
    EXPECT_FALSE(Offer().IsOpen());
    // This loss leaves the count at 0, where a loss that went through an open offer leaves it at
    // 1.
    EXPECT_EQ(scene->dieNumberOfTimes, 0);
    EXPECT_TRUE(scene->IsPlaying()); // left as it was
}

TEST_F(GameSceneTest, TheOfferCountsDownFiveToZeroASecondAStepAndGivesUpHalfASecondAfterZero) {
    Load();
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    ASSERT_TRUE(Offer().IsOpen());
    EXPECT_EQ(scene->GetGameState(), GameState::Paused);
    EXPECT_EQ(scene->_blockerGroup->alpha, 1.0f);
    // Each text with the frame on which it first showed. It starts with the text at the opening,
    // frame 0, and should grow to 5 at 0, 4 near 60, and so on down to 0 near 300.
    std::vector<std::pair<std::string, int64_t>> shown{
        {GameRun::TextOf("AskContinueGamePopUp", "CountTime"), 0}};
    int64_t failedAt = -1;
    // 420 frames at most: the loss is due near frame 330, five seconds of counting and half a
    // second more. The loop ends at the first loss, so failedAt is its frame, or -1 if none came.
    for (int64_t frame = 1; frame <= 7 * 60 && failedAt < 0; ++frame) {
        run->headless.StepFrame();
        // The text is read only while the pop-up is open, as closing it ends the count and leaves
        // nothing to add to the list.
        const std::string now = Offer().IsOpen() ? GameRun::TextOf("AskContinueGamePopUp", "CountTime") : "";
        if (Offer().IsOpen() && now != shown.back().first) {
            shown.emplace_back(now, frame);
        }
        if (Fails() > 0) {
            failedAt = frame;
        }
    }
    ASSERT_EQ(shown.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, std::to_string(5 - static_cast<int>(i)));
        if (i > 0) {
            // A second of 60 frames, give or take one for single-precision sums.
            EXPECT_NEAR(static_cast<double>(shown[i].second - shown[i - 1].second), 60.0, 1.0) << i;
        }
    }
    EXPECT_NEAR(static_cast<double>(failedAt - shown.back().second), 30.0, 1.0);
    EXPECT_EQ(Fails(), 1u);
    EXPECT_FALSE(Offer().IsOpen());
    EXPECT_EQ(scene->dieNumberOfTimes, 1);
}

TEST_F(GameSceneTest, WatchAtTheLastSecondStopsTheCountDownAndAWatchedVideoPlaysOn) {
    Load();
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    // Zero is due near frame 300, so 360 leaves a second to spare. From here the count-down has
    // half a second left, and the tap must come within it.
    ASSERT_TRUE(run->headless.StepUntil(
        [] { return GameRun::TextOf("AskContinueGamePopUp", "CountTime") == "0"; }, 6 * 60));
    run->Tap("AskContinueGamePopUp", "WatchButton");
    EXPECT_FALSE(Offer().IsOpen());
    run->headless.StepSeconds(sdk::ads::HouseAdViews::RewardedVideoSeconds);
    run->SettleAds();
    // Longer than the half second the count-down had left: had the tap not stopped it, its
    // GameFail would be recorded by now and the next check would see it.
    run->headless.StepSeconds(1.0);
    EXPECT_EQ(Fails(), 0u) << run->recorder.Describe();
    EXPECT_EQ(run->recorder.Count(GameEventType::WatchedAds), 1u);
    EXPECT_TRUE(scene->IsPlaying());
    EXPECT_EQ(scene->_blockerGroup->alpha, 0.0f);

    // The next full board of the game gets no offer.
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    EXPECT_EQ(Fails(), 1u);
    run->headless.StepFrame();
    EXPECT_FALSE(Offer().IsOpen());
}

TEST_F(GameSceneTest, DeclineAndTheCountDownsEndTogetherLoseTheGameOnce) {
    Load();
    EventManager::Publish<GameEventType::AskContinueToPlay>();
    // The decline's action comes 0.2 s after the tap, within the count-down's last half second.
    ASSERT_TRUE(run->headless.StepUntil(
        [] { return GameRun::TextOf("AskContinueGamePopUp", "CountTime") == "0"; }, 6 * 60));
    // Tapped about 0.35 s after zero, the decline acts at about 0.55 s, while the count-down gives
    // up at 0.5 s. Both ways to lose are then under way at once, and only one GameFail may come of
    // them.
    run->headless.StepSeconds(0.35);
    run->Tap("AskContinueGamePopUp", "DeclineButton");
    run->headless.StepSeconds(1.0);
    EXPECT_EQ(Fails(), 1u) << run->recorder.Describe();
}

TEST_F(GameSceneTest, ZeroScoresCountWithoutTickingAndTheInterstitialComesAsTheReplayButtonStartsToGrow) {
    Load();
    EventManager::Publish<GameEventType::GameOver>();
    auto* over = scene->_gameOverPopUp->GetComponent<GameOverPopUp>();
    ASSERT_TRUE(over->IsOpen());
    const engine::SceneObject* replay = over->_replayButton.Get();
    EXPECT_EQ(replay->GetTransform().GetLocalScale().x, 0.0f);
    const auto interstitial = [] {
        return GameRun::Find(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::InterstitialName);
    };
    // The interstitial is due after 1 / 1.2 s, about 50 frames; 120 is only the limit for giving
    // up.
    ASSERT_TRUE(run->headless.StepUntil([&] { return interstitial() != nullptr; }, 120));
    // 1 / 1.2 s after the opening, the button still at the start of its 0.3 s growth.
    EXPECT_LT(replay->GetTransform().GetLocalScale().x, 0.2f);
    // Covers the 0.3 s growth with 0.1 s over, so the scale can be compared exactly with its end
    // value.
    run->headless.StepSeconds(0.4);
    EXPECT_EQ(replay->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Score"), "0");
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Best"), "0");
    // The count-up has had its full time by now, so silence here means that a count from 0 to 0
    // plays no tick.
    EXPECT_EQ(TicksPlayed(), 0u);
}

TEST_F(GameSceneTest, AScoreTicksEveryTenthOfASecondWhileTheCountUpsRun) {
    Load();
    EventManager::Publish<GameEventType::ClearRows>(3, 1);
    run->headless.StepSeconds(1.0);
    const int64_t score = UI::ScoreManager::Instance().CurrentScore();
    ASSERT_GT(score, 0);
    // Drops the clips started so far, so that TicksPlayed counts those of the game-over pop-up
    // alone.
    run->headless.GetAudio().Clear();
    EventManager::Publish<GameEventType::GameOver>();
    run->headless.StepSeconds(1.5);
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Score"), std::to_string(score));
    // The score is also the best because the player is new: nothing higher was stored.
    EXPECT_EQ(GameRun::TextOf("GameOverPopUp", "Best"), std::to_string(score));
    // At once and every 0.1 s of the 1 / 1.2 s count-up.
    EXPECT_GE(TicksPlayed(), 8u);
    // Ticks at 0, 0.1 and so on up to 0.8 s make nine within 0.83 s; the bounds allow one fewer or
    // one more for the rounding to frames.
    EXPECT_LE(TicksPlayed(), 10u);
}

TEST_F(GameSceneTest, TheGameOverFoldsTheSavedDataLogIntoTheFile) {
    Load();
    // SQLite's write-ahead log, which stands beside the database: commits are added to it first,
    // and a checkpoint carries them into the main file.
    const std::filesystem::path log = folder.Path() / "settings.sqlite3-wal";
    // A new best score is stored at once: the log holds it.
    EventManager::Publish<GameEventType::ClearRows>(3, 1);
    run->headless.StepSeconds(1.0);
    ASSERT_GT(UI::ScoreManager::Instance().CurrentScore(), 0);
    // Proves there is something to fold in, as an empty log here would let the last check pass
    // without any work done.
    ASSERT_GT(std::filesystem::file_size(log), 0u);
    EventManager::Publish<GameEventType::GameOver>();
    // No frame is stepped after the event, so the folding must happen within its handlers. The log
    // must be cut to nothing as well as copied, and must still exist, since file_size throws for a
    // missing file.
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
}

TEST_F(GameSceneTest, ThePausePopUpShowsTheStoredSwitchesEachTimeItOpens) {
    Load();
    PlayerPrefsManager::Instance().savedData().SetSoundBGMOn(false);
    run->Tap("Canvas", "PauseButton");
    EXPECT_EQ(scene->GetGameState(), GameState::Paused);
    auto* music = GameRun::Find("PausePopUp", "MusicButton")->GetComponent<SpriteSwapper>();
    auto* sound = GameRun::Find("PausePopUp", "SoundButton")->GetComponent<SpriteSwapper>();
    EXPECT_EQ(music->image->sprite, music->disabledSprite);
    EXPECT_EQ(sound->image->sprite, sound->enabledSprite);
    run->Tap("PausePopUp", "MusicButton");
    EXPECT_TRUE(PlayerPrefsManager::Instance().savedData().SoundBGMOn());
    EXPECT_EQ(music->image->sprite, music->enabledSprite);
    run->Tap("PausePopUp", "ResumeButton");
    EXPECT_TRUE(scene->IsPlaying());
    // The game plays on at once after the tap, but the pop-up takes a moment to close; only then
    // does Find give null for it.
    run->headless.StepSeconds(0.6);
    EXPECT_EQ(GameRun::Find("Canvas", "PausePopUp"), nullptr);

    // Changed behind its back, shown right when it opens again.
    PlayerPrefsManager::Instance().savedData().SetSoundSFXOn(false);
    run->Tap("Canvas", "PauseButton");
    // sound and music were found at the first opening and are used again here, so the pop-up must
    // be hidden between openings and not destroyed.
    EXPECT_EQ(sound->image->sprite, sound->disabledSprite);
    EXPECT_EQ(music->image->sprite, music->enabledSprite);
}

TEST_F(GameSceneTest, RateOpensTheLinkTrimmed) {
    Load();
    EventManager::Publish<GameEventType::GameOver>();
    auto* over = scene->_gameOverPopUp->GetComponent<GameOverPopUp>();
    EXPECT_EQ(over->_appRateLink, AppRateLink);
    // Spaces and a tab before, a space and a newline after: all must be gone from the address that
    // is opened, and the rest left as it is.
    over->_appRateLink = "  \thttps://example.org/glowtile \n";
    // Before the interstitial covers the pop-up.
    run->headless.StepSeconds(0.3);
    run->Tap("GameOverPopUp", "RateButton");
    EXPECT_EQ(run->headless.GetUrls().GetOpened(),
              (std::vector<std::string>{"https://example.org/glowtile"}));
}

TEST_F(GameSceneTest, TheWaveThatLevelsUpScoresAtTheOldLevel) {
    Load();
    const int32_t level = PlayerPrefsManager::Instance().savedData().Level();
    // The smallest chain step whose points (and so experience) reach the next level at once.
    int32_t combos = 1;
    while (rules::ScoreRules::AddedScore(4, level, combos) < rules::ScoreRules::LevelBaseExperience) {
        ++combos;
    }
    ASSERT_LE(combos, 6);
    EventManager::Publish<GameEventType::ClearRows>(4, combos);
    // The score's handler ran before the level's: the points are those of the old level.
    EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), rules::ScoreRules::AddedScore(4, level, combos));
    EXPECT_EQ(PlayerPrefsManager::Instance().savedData().Level(), level + 1);
    // The stored level is already up without a frame stepped; the number on the screen is given a
    // second to follow it.
    run->headless.StepSeconds(1.0);
    EXPECT_EQ(GameRun::TextOf("Canvas", "Level"), std::to_string(level + 1));
}

TEST_F(GameSceneTest, OnlyAGameThatBeatsTheBestItStartedWithIsCelebratedAndNotUnderAnAd) {
    // One row for each game. reducedMotion comes last with a default, so only the row that needs
    // it names it.
    const struct {
        const char* what;
        int64_t storedBest;
        bool scores;
        sdk::ads::AdsMode ads;
        bool celebrated;
        bool reducedMotion = false;
    } cases[] = {
        {"a first game that ends on 0", 0, false, sdk::ads::AdsMode::Off, false},
        {"a first game that scores", 0, true, sdk::ads::AdsMode::Off, true},
        {"a game under the stored best", 1'000'000, true, sdk::ads::AdsMode::Off, false},
        {"a new best with the interstitial", 0, true, sdk::ads::AdsMode::House, true},
        {"a new best under reduced motion: the ribbon, no sparks", 0, true, sdk::ads::AdsMode::Off, true,
         true},
    };
    int32_t player = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case a player of their own.
        run.reset();
        // Folders "1", "2" and so on, one for each row, so a best score stored by one case can't
        // decide the next.
        run.emplace(folder.Path() / std::to_string(++player), each.ads);
        // Stored before the scene loads, because the game is measured against the best that stood
        // when it started.
        PlayerPrefsManager::Instance().savedData().SetBestScore(each.storedBest);
        GameSettings::Current().SetReducedMotion(each.reducedMotion);
        scene = run->LoadGameScene();
        if (each.scores) {
            EventManager::Publish<GameEventType::ClearRows>(3, 1);
            run->headless.StepSeconds(1.0);
        }
        EventManager::Publish<GameEventType::GameOver>();
        auto* over = scene->_gameOverPopUp->GetComponent<GameOverPopUp>();
        // Not while the scores count up (1 / 1.2 s); as they end, with the replay button.
        run->headless.StepSeconds(0.5);
        EXPECT_FALSE(over->IsCelebrating());
        // Now 1.1 s after the opening, past the end of the count-up at 0.83 s.
        run->headless.StepSeconds(0.6);
        if (each.ads == sdk::ads::AdsMode::House) {
            // The interstitial opened with the end of the counts: the banner waits for its close.
            EXPECT_FALSE(over->IsCelebrating());
            // The close button can be tapped only after this delay, so the test waits it out
            // first.
            run->headless.StepSeconds(sdk::ads::HouseAdViews::InterstitialCloseDelaySeconds);
            run->Tap(sdk::ads::HouseAdViews::CanvasName, sdk::ads::HouseAdViews::CloseButtonName);
            run->SettleAds();
        }
        EXPECT_EQ(over->IsCelebrating(), each.celebrated);
        if (each.celebrated) {
            EXPECT_EQ(GameRun::TextOf("NewBestBanner", "Text"), "New best!");
            // The sparks are out, on their way from the banner.
            const engine::SceneObject* spark = over->_newBestBanner->FindInChildren("Spark");
            ASSERT_NE(spark, nullptr);
            // Under reduced motion the spark still exists but is inactive, which is why the check
            // above asks only that it is found.
            EXPECT_EQ(spark->ActiveInHierarchy(), !each.reducedMotion);
            run->headless.StepSeconds(GameOverPopUp::SparkSeconds + 0.1);
            EXPECT_FALSE(spark->ActiveInHierarchy());
            EXPECT_TRUE(over->IsCelebrating()) << "the banner stays";
        }
    }
}
