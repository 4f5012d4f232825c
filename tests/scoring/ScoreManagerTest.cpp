// The score pieces on the bus: ClearRows waves turned into points, the score and best labels
// counting up, the saved best, the leaderboard post, the pop-up number and the combo badge.
#include "ScoringScene.h"

#include <algorithm>
#include <string>
#include <vector>

using scoring_test::ScoringScene;
using scoring_test::WaveColor;

namespace {

// Follows the points of a wave from the ClearRows call to the total, the labels, the saved best,
// the leaderboard, the pop-up and the badges. The total, the stored record and the pop-up's text
// change inside the call, while labels count and tweens run as frames are stepped. The pieces
// share one saved record, so a test's stored best decides whether the new-best sound joins the
// played clips, and its level decides the points. Small waves keep a level 1 player under the 200
// experience that would add a level-up store and sound.
class ScoreManagerTest : public ScoringScene {};

// The label's text after every frame of `seconds`.
std::vector<std::string> Watch(engine::HeadlessEngine& headless, const engine::Component* label,
                               double seconds) {
    std::vector<std::string> seen;
    // Truncated to whole frames: 1.0 s at 60 per second gives 60 entries, and entry 0 is the text
    // after the first step, not the text before it.
    const int64_t frames = static_cast<int64_t>(seconds * headless.GetFramesPerSecond());
    for (int64_t frame = 0; frame < frames; ++frame) {
        headless.StepFrame();
        seen.push_back(ScoringScene::TextOf(label));
    }
    return seen;
}

} // namespace

TEST_F(ScoreManagerTest, WhenTheSceneStartsTheLabelsShowZeroAndTheStoredBest) {
    StoreRecord(1234, 3);
    Build();
    EXPECT_EQ(TextOf(score), "0");
    EXPECT_EQ(TextOf(bestScore), "1234");
    EXPECT_EQ(popUpScore->GetTransform().GetLocalScale().x, 0.0f) << "the pop-up number is hidden";
    EXPECT_EQ(manager->CurrentScore(), 0);
    EXPECT_EQ(&UI::ScoreManager::Instance(), manager);
    // Starting the scene only reads the record; a write here would be counted by the tests that
    // expect an exact number of stores.
    EXPECT_EQ(StoresSinceStart(), 0u);
}

TEST_F(ScoreManagerTest, AResumedGameCountsItsLabelUpToItsScoreAndScoresOnFromThere) {
    // Must be set before Build, which hands it to the manager as its starting score.
    resumedScore = 1234;
    StoreRecord(1500, 1);
    Build();
    EXPECT_EQ(manager->CurrentScore(), 1234);
    Settle();
    EXPECT_EQ(TextOf(score), "1234");
    EXPECT_EQ(TextOf(bestScore), "1500");
    EXPECT_EQ(StoresSinceStart(), 0u) << "the best is as it was";
    ClearRows(1, 1);
    // One row at level 1 adds 20 to the resumed total. 1254 is still under the stored 1500, so the
    // best stays out of it.
    EXPECT_EQ(manager->CurrentScore(), 1254);
    Settle();
    EXPECT_EQ(TextOf(score), "1254");
}

TEST_F(ScoreManagerTest, WavesScoreByRowsLevelAndWaveNumberWithTheLevelOfTheMoment) {
    struct Case {
        int32_t level;
        int32_t clearRows;
        int32_t combosCount;
        int64_t points;
    };
    // Rows give a base plus the same base per level, times the wave number: bases are 10, 25, 75
    // and 300 for one to four rows. Two rows at level 3 in wave 3 give (25 + 75) x 3 = 300.
    // Fourteen rows score as four do.
    const std::vector<Case> cases = {
        {1, 1, 1, 20}, {3, 2, 3, 300}, {1, 4, 6, 3600}, {1, 14, 1, 600}, {2, 3, 2, 450}};
    StoreRecord(0, 1);
    Build();
    int64_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", " << c.clearRows << " rows, wave " << c.combosCount);
        // The level is read from the saved data at the moment of the wave.
        PlayerPrefsManager::Instance().savedData().SetLevel(c.level);
        ClearRows(c.clearRows, c.combosCount);
        total += c.points;
        EXPECT_EQ(manager->CurrentScore(), total);
        // The pop-up shows this wave's points, not the running total.
        EXPECT_EQ(TextOf(popUpScore), std::to_string(c.points));
    }
    Settle();
    EXPECT_EQ(TextOf(score), std::to_string(total));
    EXPECT_EQ(Stored().BestScore(), total);
}

TEST_F(ScoreManagerTest, TheScoreCountsUpOverAboutFiveSixthsOfASecond) {
    StoreRecord(0, 1);
    Build();
    ClearRows(4, 6); // 3600
    // TextTransformingSpeed 1.2: 1 / 1.2 s, about 0.83 s, plus a frame.
    const std::vector<std::string> seen = Watch(headless, score, 1.0);
    std::vector<int64_t> values;
    for (const std::string& text : seen) {
        values.push_back(std::stoll(text));
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the count goes only up";
    EXPECT_LE(values.back(), 3600);
    EXPECT_EQ(seen.back(), "3600");
    // If the final value never appears, find returns the end and the index is 60, which fails the
    // upper bound below.
    const auto firstFinal = std::find(seen.begin(), seen.end(), "3600") - seen.begin();
    EXPECT_GE(firstFinal, 48) << "not before about 0.8 s (frame " << firstFinal << ")";
    EXPECT_LE(firstFinal, 52) << "by about 0.85 s (frame " << firstFinal << ")";
    // Entry 25 is the 26th frame; an even count would be near 3600 x 26 / 50 = 1872, and the wide
    // bounds allow for easing.
    EXPECT_GT(values[25], 1000) << "halfway it is well under way";
    EXPECT_LT(values[25], 3000);
}

TEST_F(ScoreManagerTest, ALaterWaveCountsOnFromTheNewTotalWhileTheFirstCountStillRuns) {
    StoreRecord(0, 1);
    Build();
    ClearRows(3, 1); // 150
    // Leaves the first count-up, about 0.83 s long, still running when the second wave starts its
    // own on the same label.
    headless.StepSeconds(0.3);
    ClearRows(1, 2); // 40 more
    EXPECT_EQ(manager->CurrentScore(), 190);
    Settle();
    EXPECT_EQ(TextOf(score), "190") << "the later count-up ends later and leaves the final value";
}

TEST_F(ScoreManagerTest, ANewBestIsStoredPostedAndCountedUpWithTheSoundOnce) {
    StoreRecord(100, 1);
    Build();
    ClearRows(3, 1); // 150: beats 100
    EXPECT_EQ(Stored().BestScore(), 150);
    // One store, for the best alone: 150 experience is short of the 200 that would also store a
    // new level.
    EXPECT_EQ(StoresSinceStart(), 1u);
    EXPECT_EQ(posted, (std::vector<int64_t>{150}));
    EXPECT_EQ(Played(), (std::vector<std::string>{"newBest"}));
    // The count-up's first step runs at once: one frame's way from the old best.
    EXPECT_EQ(TextOf(bestScore), "101");
    Settle();
    EXPECT_EQ(TextOf(bestScore), "150");

    ClearRows(1, 1); // 170: beats its own best again
    EXPECT_EQ(Stored().BestScore(), 170);
    EXPECT_EQ(StoresSinceStart(), 2u) << "every further scoring wave stores again";
    EXPECT_EQ(posted, (std::vector<int64_t>{150, 170}));
    EXPECT_EQ(Played(), (std::vector<std::string>{"newBest"})) << "the sound plays once a game";
    Settle();
    EXPECT_EQ(TextOf(bestScore), "170");
    EXPECT_TRUE(bestScore->HasPlayedSound());
}

TEST_F(ScoreManagerTest, ATieWithTheBestChangesNothing) {
    StoreRecord(150, 1);
    Build();
    ClearRows(3, 1); // 150: equal to the best
    Settle();
    // The best must be beaten, not equalled. Experience gained without a level-up writes nothing
    // either, so the count stays at 0.
    EXPECT_EQ(StoresSinceStart(), 0u);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(TextOf(bestScore), "150");
    EXPECT_EQ(TextOf(score), "150");
    EXPECT_FALSE(bestScore->HasPlayedSound());
}

TEST_F(ScoreManagerTest, ANewBestIsNotPostedWhileSignedOutOrWithNoLeaderboardConnected) {
    StoreRecord(0, 1);
    Build();
    // The scene's canUseServices callback reads this flag when it is called, so changing it after
    // Build takes effect.
    signedIn = false;
    ClearRows(1, 1);
    EXPECT_EQ(Stored().BestScore(), 20) << "stored all the same";
    EXPECT_TRUE(posted.empty());
    // With both callbacks empty the piece must skip them; calling an empty std::function would
    // throw.
    bestScore->canUseServices = nullptr;
    bestScore->postToLeaderboard = nullptr;
    ClearRows(1, 1);
    EXPECT_EQ(Stored().BestScore(), 40);
    EXPECT_TRUE(posted.empty());
}

TEST_F(ScoreManagerTest, FirstWaveShowsThePopUpInTheFirstColourAndNoBadge) {
    // A best far out of reach keeps the new-best sound out of the played clips.
    StoreRecord(1'000'000, 1);
    Build();
    ClearRows(1, 1);
    const engine::Transform& number = popUpScore->GetTransform();
    EXPECT_EQ(TextOf(popUpScore), "20");
    EXPECT_EQ(popUpScore->GetComponent<engine::Text>()->color, WaveColor(1));
    EXPECT_FLOAT_EQ(number.GetLocalScale().x, UI::PopUpScore::popUpScoreTextLocalScale.x);
    EXPECT_FLOAT_EQ(number.GetLocalScale().z, 1.0f);
    for (const engine::SceneObject* badge : badges) {
        EXPECT_FALSE(badge->ActiveSelf());
    }

    // Grows over TimeShowingPopUpScoreText (0.7 s) with an overshoot, then hides.
    float largest = 0.0f;
    for (int frame = 0; frame < 42; ++frame) {
        headless.StepFrame();
        largest = std::max(largest, number.GetLocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "ease-out-back overshoots full size";
    // Frame 42 is the end of the 0.7 s, and the hiding is expected by the frame after it.
    headless.StepFrame();
    EXPECT_EQ(number.GetLocalScale().x, 0.0f);
    EXPECT_TRUE(Played().empty()) << "no spoken call for a first wave";
}

TEST_F(ScoreManagerTest, ASixthWaveUsesTheLastColourBadgeAndSpokenCall) {
    StoreRecord(1'000'000, 1);
    Build();
    ClearRows(4, 6);
    EXPECT_EQ(popUpScore->GetComponent<engine::Text>()->color, WaveColor(6));
    // Badges start at the second wave, so wave n has entry n - 2 and the sixth has the last of the
    // five.
    engine::SceneObject* badge = badges[4];
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(badges[i]->ActiveSelf()) << "badge " << i;
    }
    ASSERT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(badge->GetTransform().GetLocalScale().x, 0.0f) << "grows from nothing";
    // 3600 points also level a new player up, after the call: the level handler runs last.
    EXPECT_EQ(Played(), (std::vector<std::string>{"call6", "levelUp"}));

    // TimeShowingPopUpComboEffect: 0.6 s, 36 frames at 60 per second.
    headless.StepFrames(18);
    EXPECT_GT(badge->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_TRUE(badge->ActiveSelf());
    // 18 + 19 = 37 frames, one more than the effect lasts, so it has ended and switched its badge
    // off.
    headless.StepFrames(19);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(badge->GetTransform().GetLocalScale().x, 0.0f);
}

TEST_F(ScoreManagerTest, EveryWaveOfAChainShowsItsOwnBadgeAndTheEarlierOnesCarryOn) {
    StoreRecord(1'000'000, 1);
    Build();
    ClearRows(1, 1);
    headless.StepSeconds(0.2);
    ClearRows(1, 2);
    headless.StepSeconds(0.2);
    ClearRows(1, 3);
    EXPECT_TRUE(badges[0]->ActiveSelf()) << "the second wave's badge is still growing";
    EXPECT_TRUE(badges[1]->ActiveSelf());
    // The second wave's badge has grown for 0.2 s of its 0.6 s, while the third's has only just
    // begun. Each badge runs its own tween, unlike the single pop-up number.
    EXPECT_GT(badges[0]->GetTransform().GetLocalScale().x, badges[1]->GetTransform().GetLocalScale().x);
    EXPECT_EQ(Played(), (std::vector<std::string>{"call2", "call3"}));
    Settle();
    EXPECT_FALSE(badges[0]->ActiveSelf());
    EXPECT_FALSE(badges[1]->ActiveSelf());
}

TEST_F(ScoreManagerTest, ASecondWaveWithinThePopUpTimeRestartsItAndTheFirstNeverReachesFullSize) {
    StoreRecord(1'000'000, 1);
    Build();
    const engine::Transform& number = popUpScore->GetTransform();
    ClearRows(1, 1);
    float largest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) { // 0.2 s
        headless.StepFrame();
        largest = std::max(largest, number.GetLocalScale().x);
    }
    // 12 of 42 frames are too few to reach full size, so the later overshoot has not come yet.
    EXPECT_LT(largest, 1.0f);
    EXPECT_GT(largest, UI::PopUpScore::popUpScoreTextLocalScale.x);

    ClearRows(2, 2); // 100
    EXPECT_EQ(TextOf(popUpScore), "100");
    EXPECT_EQ(popUpScore->GetComponent<engine::Text>()->color, WaveColor(2));
    EXPECT_FLOAT_EQ(number.GetLocalScale().x, UI::PopUpScore::popUpScoreTextLocalScale.x);
    // The first wave's tween was cancelled: nothing hides the number at its old end time (0.7 s).
    headless.StepFrames(32);
    EXPECT_GT(number.GetLocalScale().x, 0.5f);
    headless.StepFrames(12);
    EXPECT_EQ(number.GetLocalScale().x, 0.0f) << "hidden 0.7 s after the second wave";
}
