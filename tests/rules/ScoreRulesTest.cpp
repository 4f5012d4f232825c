// Points per wave, experience, level needs and the level percentage, as tables of cases.
#include "rules/ScoreRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using rules::ScoreRules;

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

struct WaveCase {
    int32_t clearRows;
    int32_t level;
    int32_t combosCount;
    int64_t points;
};

} // namespace

TEST(ScoreRules, BaseValueByClearedRows) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {1, 10}, {2, 25}, {3, 75}, {4, 300}, {5, 300}, {14, 300}, {0, 300},
    };
    for (const auto& [clearRows, base] : cases) {
        SCOPED_TRACE(clearRows);
        EXPECT_EQ(ScoreRules::BaseValue(clearRows), base);
    }
}

TEST(ScoreRules, PointsOfAWaveAreBasePlusBaseTimesLevelTimesTheWave) {
    const std::vector<WaveCase> cases = {
        {1, 1, 1, 20},   // level 1, one row, first wave
        {2, 3, 3, 300},  // level 3, two rows, third wave
        {4, 1, 6, 3600}, // level 1, four rows, sixth wave
        {14, 1, 1, 600}, // any count past three scores as four
        {3, 2, 2, 450},  // (75 + 150) x 2
        {1, 10, 5, 550}, // (10 + 100) x 5
        {4, 1, 1, 600},  // the wave that levels a new player up twice over
    };
    for (const WaveCase& wave : cases) {
        SCOPED_TRACE(testing::Message()
                     << wave.clearRows << " rows, level " << wave.level << ", wave " << wave.combosCount);
        EXPECT_EQ(ScoreRules::AddedScore(wave.clearRows, wave.level, wave.combosCount), wave.points);
        // A wave's experience always equals its points.
        EXPECT_EQ(ScoreRules::AddedExp(wave.clearRows, wave.level, wave.combosCount), wave.points);
    }
}

TEST(ScoreRules, NeedAtTheStartOfAGameIsSinglePrecisionPowerTruncated) {
    const std::vector<int32_t> needs = {200, 300, 450, 675, 1012, 1518, 2278, 3417};
    for (size_t i = 0; i < needs.size(); ++i) {
        const int32_t level = static_cast<int32_t>(i) + 1;
        SCOPED_TRACE(level);
        EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(level), needs[i]);
    }
}

TEST(ScoreRules, NeedAfterEachLevelUpTruncatesAtEveryStep) {
    // From level 7 on a chain within one game needs a little less than a game started there.
    const std::vector<int32_t> chain = {200, 300, 450, 675, 1012, 1518, 2277, 3415};
    int32_t need = ScoreRules::NeededLevelExpAtStart(1);
    EXPECT_EQ(need, chain.front());
    for (size_t i = 1; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        need = ScoreRules::NeededLevelExpAfterLevelUp(need);
        EXPECT_EQ(need, chain[i]);
    }
    EXPECT_EQ(ScoreRules::NeededLevelExpAfterLevelUp(1518), 2277);
    EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(7), 2278);
}

TEST(ScoreRules, PercentIsTruncatedAndNotLimited) {
    struct PercentCase {
        int32_t levelExp;
        int32_t need;
        int32_t percent;
    };
    const std::vector<PercentCase> cases = {
        {20, 200, 10},   // a first wave of one row at level 1
        {0, 300, 0},     // exactly the need reached: nothing left over
        {400, 300, 133}, // 600 in a first wave at level 1, after the level-up to 2
        {299, 300, 99},  {300, 300, 100}, {1, 3, 33},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelExp << " / " << c.need);
        EXPECT_EQ(ScoreRules::Percent(c.levelExp, c.need), c.percent);
    }
    EXPECT_FLOAT_EQ(ScoreRules::Fraction(20, 200), 0.1f);
    EXPECT_GT(ScoreRules::Fraction(400, 300), 1.0f) << "the bar ends full";
}

TEST(ScoreRules, ADamagedLevelNeitherWrapsNorDividesByZero) {
    // Far beyond play: the 32-bit products hold at the top of the range instead of wrapping.
    EXPECT_EQ(ScoreRules::PointsPerWave(4, Int32Max), Int32Max);
    EXPECT_EQ(ScoreRules::AddedScore(4, Int32Max, 6), int64_t{Int32Max} * 6);
    EXPECT_EQ(ScoreRules::AddedExp(4, Int32Max, 6), Int32Max);
    EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(1000), Int32Max);
    EXPECT_EQ(ScoreRules::NeededLevelExpAfterLevelUp(Int32Max), Int32Max);
    // A missing level reads as 0: one level below 1 still needs experience (133).
    EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(0), 133);
    EXPECT_EQ(ScoreRules::PointsPerWave(1, 0), 10);
    // Far below 1 the need would truncate to 0; it stays at 1, so the percentage is finite.
    EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(-100), 1);
    EXPECT_EQ(ScoreRules::NeededLevelExpAtStart(std::numeric_limits<int32_t>::min()), 1);
    EXPECT_EQ(ScoreRules::Percent(Int32Max, 1), Int32Max);
    EXPECT_EQ(ScoreRules::Percent(0, 0), 0);
    EXPECT_EQ(ScoreRules::SaturatingAdd(Int32Max, 1), Int32Max);
    EXPECT_EQ(ScoreRules::TruncateToInt32(-1.9f), -1);
}

TEST(ScoreRules, AChainStepScoresWithItsNumberUpToSix) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 1}, {2, 2}, {5, 5}, {6, 6}, {7, 6}, {12, 6}};
    for (const auto& [step, combosCount] : cases) {
        SCOPED_TRACE(step);
        EXPECT_EQ(ScoreRules::CombosCountOfStep(step), combosCount);
    }
}

TEST(ScoreRules, TheNextLevelIsOneMoreAndHoldsAtTheTop) {
    EXPECT_EQ(ScoreRules::NextLevel(1), 2);
    EXPECT_EQ(ScoreRules::NextLevel(41), 42);
    EXPECT_EQ(ScoreRules::NextLevel(Int32Max), Int32Max);
}
