// Experience towards the next level, wave by wave: the need of the starting level, the one
// level-up a wave allows, what is left over, and the need that grows at every level-up.
#include "rules/LevelProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using rules::LevelProgress;

namespace {

struct ProgressCase {
    std::string name;
    int32_t level;
    std::vector<int32_t> waves; // experience of each wave
    std::vector<bool> levelUps; // whether each wave levels up
    int32_t levelExp;           // left at the end
    int32_t neededLevelExp;     // at the end
};

} // namespace

TEST(LevelProgress, AGameStartsAtNothingTowardsTheNeedOfItsLevel) {
    EXPECT_EQ(LevelProgress().LevelExp(), 0);
    EXPECT_EQ(LevelProgress().NeededLevelExp(), 200);
    EXPECT_EQ(LevelProgress(1), LevelProgress());
    EXPECT_EQ(LevelProgress(4).NeededLevelExp(), 675);
    EXPECT_EQ(LevelProgress(7).NeededLevelExp(), 2278);
    EXPECT_EQ(LevelProgress(7).LevelExp(), 0);
}

TEST(LevelProgress, EachWaveLevelsUpAtMostOnce) {
    const std::vector<ProgressCase> cases = {
        {"short of the need", 1, {20, 30}, {false, false}, 50, 200},
        {"exactly the need", 1, {150, 50}, {false, true}, 0, 300},
        {"one wave worth two levels", 1, {600}, {true}, 400, 300},
        {"the leftover waits for the next wave", 1, {600, 0}, {true, true}, 100, 450},
        {"a need grown in play truncates at each step", 6, {1518}, {true}, 0, 2277},
        {"a game started higher needs more", 7, {2277}, {false}, 2277, 2278},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelProgress progress(c.level);
        std::vector<bool> levelUps;
        for (const int32_t exp : c.waves) {
            levelUps.push_back(progress.Add(exp));
        }
        EXPECT_EQ(levelUps, c.levelUps);
        EXPECT_EQ(progress.LevelExp(), c.levelExp);
        EXPECT_EQ(progress.NeededLevelExp(), c.neededLevelExp);
    }
}

TEST(LevelProgress, ExperienceHoldsAtTheTopOfTheRange) {
    constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
    LevelProgress progress(1000); // a damaged record: the need is the largest there is
    EXPECT_FALSE(progress.Add(Int32Max - 1));
    EXPECT_TRUE(progress.Add(Int32Max)) << "held at the top, which is the need";
    EXPECT_EQ(progress.LevelExp(), 0);
    EXPECT_EQ(progress.NeededLevelExp(), Int32Max);
}
