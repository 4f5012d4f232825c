// The level pieces on the bus: experience of every wave, the one level-up a wave allows, the
// stored level, the bar, the percentage and the level label's effect.
#include "ScoringScene.h"

#include <algorithm>
#include <string>
#include <vector>

using scoring_test::ScoringScene;

namespace {

// Publishes waves on the bus and checks what the level side makes of them. Tests store a record,
// and any resumed progress, before Build, because the pieces read these as they start. A wave's
// experience equals the points it scored, and those points depend on the stored level. Experience,
// need and stored level are right as soon as ClearRows returns, while the bar and the percentage
// move over frames, so Settle comes before their final values are read. The need is 200 at level 1
// and grows by half with a level, cut to a whole number.
class LevelExpManagerTest : public ScoringScene {};

} // namespace

TEST_F(LevelExpManagerTest, WhenTheSceneStartsTheBarIsEmptyAndTheLabelsShowTheStoredLevel) {
    StoreRecord(0, 4);
    Build();
    EXPECT_EQ(barImage->GetFillAmount(), 0.0f);
    EXPECT_EQ(TextOf(levelExpPercentage), "0%");
    EXPECT_EQ(TextOf(levelUp), "4");
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 0);
    // Three steps of half as much again from level 1: 200, 300, 450, 675.
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 675);
}

TEST_F(LevelExpManagerTest, AFirstWaveOfOneRowFillsATenthOfLevelOne) {
    StoreRecord(0, 1);
    Build();
    ClearRows(1, 1);
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 20);
    EXPECT_LT(barImage->GetFillAmount(), 0.01f) << "the fill starts from where it was";
    // ImageFillingSpeed 1.2: 1 / 1.2 s, about 0.83 s.
    headless.StepSeconds(0.4);
    // A steady fill would stand near 0.1 x 0.4 x 1.2 = 0.048 here, so the bounds catch both a bar
    // that has not moved and one that jumped to its end.
    EXPECT_GT(barImage->GetFillAmount(), 0.02f);
    EXPECT_LT(barImage->GetFillAmount(), 0.09f);
    Settle();
    EXPECT_FLOAT_EQ(barImage->GetFillAmount(), 0.1f);
    EXPECT_EQ(TextOf(levelExpPercentage), "10%");
    EXPECT_EQ(Stored().Level(), 1);
    // The stored best is 0, so even 20 points beat it; the missing entry is the level-up's.
    EXPECT_EQ(Played(), (std::vector<std::string>{"newBest"})) << "no level-up";
}

TEST_F(LevelExpManagerTest, ReachingTheNeedExactlyLevelsUpWithNothingLeftOver) {
    StoreRecord(0, 1);
    Build();
    ClearRows(3, 1); // 150 of 200
    Settle();
    EXPECT_EQ(TextOf(levelExpPercentage), "75%");
    EXPECT_FLOAT_EQ(barImage->GetFillAmount(), 0.75f);
    ClearRows(2, 1); // 50 more: exactly 200
    // Experience equal to the need is enough to level up: 200 - 200 leaves 0, and the need grows
    // to 300 in the same call.
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 0);
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 300);
    EXPECT_EQ(Stored().Level(), 2);
    EXPECT_EQ(TextOf(levelUp), "2");
    EXPECT_EQ(barImage->GetFillAmount(), 0.0f) << "the bar starts again from empty";
    Settle();
    EXPECT_EQ(barImage->GetFillAmount(), 0.0f);
    EXPECT_EQ(TextOf(levelExpPercentage), "0%");
    // The second wave raises the best again, but that sound is not repeated.
    EXPECT_EQ(Played(), (std::vector<std::string>{"newBest", "levelUp"}));
}

TEST_F(LevelExpManagerTest, SixHundredInAFirstWaveLevelsUpOnceTo133PercentAndTheNextWaveLevelsUpAgain) {
    StoreRecord(0, 1);
    Build();
    ClearRows(4, 1); // 600 against a need of 200
    // The score handler runs before the level handler, so the points are worked out while the
    // stored level is still 1. At level 2 the same four rows would give 900.
    EXPECT_EQ(manager->CurrentScore(), 600) << "the wave scores at the level it was cleared at";
    EXPECT_EQ(Stored().Level(), 2) << "one level-up, not two";
    // 600 - 200 leaves 400, already past the new need of 300, yet the surplus waits for another
    // wave to trigger the next level-up.
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 400);
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 300);
    Settle();
    EXPECT_EQ(TextOf(levelExpPercentage), "133%") << "not held to 100 after a level-up";
    EXPECT_EQ(barImage->GetFillAmount(), 1.0f) << "the bar ends full";

    ClearRows(1, 1); // 30 at level 2: 430 against 300
    EXPECT_EQ(manager->CurrentScore(), 630);
    EXPECT_EQ(Stored().Level(), 3);
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 130);
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 450);
    Settle();
    EXPECT_EQ(TextOf(levelUp), "3");
    EXPECT_EQ(TextOf(levelExpPercentage), "28%"); // 130 / 450 = 28.9, truncated
}

TEST_F(LevelExpManagerTest, AWavesExperienceEqualsItsPointsAtEveryLevelOfAChain) {
    StoreRecord(0, 1);
    Build();
    int64_t lastScore = 0;
    int32_t lastLevel = 1;
    const std::vector<std::pair<int32_t, int32_t>> waves = {{2, 1}, {3, 2}, {4, 3}, {1, 4}, {4, 5}, {2, 6}};
    for (int turn = 0; turn < 4; ++turn) {
        for (const auto& [rows, wave] : waves) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", wave " << wave);
            const int32_t expBefore = levelExpManager->CurrentLevelExp();
            const int32_t needBefore = levelExpManager->CurrentNeededLevelExp();
            ClearRows(rows, wave);
            const int64_t points = manager->CurrentScore() - lastScore;
            const int32_t level = Stored().Level();
            // The need from before the wave is taken off when the level rose. In the first turn,
            // wave 2 finds 50 of 200 and scores 300: 50 + 300 - 200 = 150 at level 2.
            const int64_t expected = expBefore + points - (level > lastLevel ? needBefore : 0);
            EXPECT_EQ(levelExpManager->CurrentLevelExp(), expected);
            EXPECT_LE(level - lastLevel, 1) << "at most one level-up a wave";
            lastScore = manager->CurrentScore();
            lastLevel = level;
        }
    }
    EXPECT_GT(lastLevel, 5);
}

TEST_F(LevelExpManagerTest, AGameStartedAtLevelSevenNeedsOneMoreThanALevelUpFromSix) {
    StoreRecord(0, 7);
    Build();
    // Started directly, the need is cut once: 200 x 1.5^6 = 2278.125 gives 2278. Growing it in
    // play cuts it at level 6 first, and 1518 x 1.5 is 2277.
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 2278);
}

TEST_F(LevelExpManagerTest, ALevelUpFromSixToSevenNeeds2277) {
    StoreRecord(0, 6);
    Build();
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 1518);
    ClearRows(3, 2); // (75 + 450) x 2 = 1050
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 1518);
    Settle();
    EXPECT_EQ(TextOf(levelExpPercentage), "69%"); // 1050 / 1518 = 69.2
    ClearRows(2, 3);                              // (25 + 150) x 3 = 525: 1575 reaches 1518
    EXPECT_EQ(Stored().Level(), 7);
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 57);
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 2277);
    Settle();
    EXPECT_EQ(TextOf(levelExpPercentage), "2%");
    EXPECT_FLOAT_EQ(barImage->GetFillAmount(), 57.0f / 2277.0f);
}

TEST_F(LevelExpManagerTest, AResumedGameGoesOnFromItsOwnExperienceAndTheNeedItsLevelUpsGrew) {
    // Levelled up from six to seven in the game (2277), not started at seven (2278).
    rules::LevelProgress progress(6);
    // Add reports whether the level rose: 1575 passes level six's 1518, leaving 57 towards a need
    // of 2277.
    ASSERT_TRUE(progress.Add(1575));
    resumedProgress = progress;
    StoreRecord(0, 7);
    Build();
    EXPECT_EQ(levelExpManager->CurrentLevelExp(), 57);
    EXPECT_EQ(levelExpManager->CurrentNeededLevelExp(), 2277);
    EXPECT_EQ(TextOf(levelUp), "7");
    Settle();
    EXPECT_EQ(TextOf(levelExpPercentage), "2%");
    EXPECT_FLOAT_EQ(barImage->GetFillAmount(), 57.0f / 2277.0f);
    EXPECT_EQ(Stored().Level(), 7);
    EXPECT_TRUE(Played().empty()) << "no level-up, no new best";
}

TEST_F(LevelExpManagerTest, TheLevelNumberSwellsOverItsEffectDurationAndSettlesBack) {
    StoreRecord(0, 1);
    Build();
    ClearRows(4, 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"newBest", "levelUp"}));
    const engine::Transform& number = levelUp->GetTransform();
    float largest = 0.0f;
    for (int frame = 0; frame < 24; ++frame) { // the scene's 0.4 s
        headless.StepFrame();
        largest = std::max(largest, number.GetLocalScale().x);
    }
    // The peak is tracked over the whole effect because the label grows and shrinks again; its
    // size at one chosen frame would depend on the easing.
    EXPECT_GT(largest, 1.3f);
    // One frame past the duration, by which the scale must be exactly 1 and not merely close to
    // it.
    headless.StepFrame();
    EXPECT_EQ(number.GetLocalScale().x, 1.0f);
    EXPECT_EQ(number.GetLocalScale().z, 1.0f);
}
