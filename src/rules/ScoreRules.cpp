// Points, experience and level needs, in the integer widths and float precision of the game.
#include "rules/ScoreRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rules {

namespace {

// The formulas are 32-bit; a level far beyond anything playable (a damaged record) must not
// wrap a wave's points negative or overflow, so the products are held at the range's ends.
int32_t Saturate(int64_t value) {
    constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < Lowest ? Lowest : (value > Highest ? Highest : value));
}

// A need of 0 (a level far below 1 in a damaged record) would level up on every wave and divide
// the bar by zero; 1 is the least need there is.
int32_t AtLeastOne(int32_t need) { return need < 1 ? 1 : need; }

} // namespace

int32_t ScoreRules::CombosCountOfStep(int32_t step) { return std::clamp(step, 1, MaxCombosCount); }

int32_t ScoreRules::BaseValue(int32_t clearRows) {
    switch (clearRows) {
    case 1:
        return 10;
    case 2:
        return 25;
    case 3:
        return 75;
    default:
        return 300;
    }
}

int32_t ScoreRules::PointsPerWave(int32_t clearRows, int32_t level) {
    const int64_t base = BaseValue(clearRows);
    return Saturate(base + base * static_cast<int64_t>(level));
}

int64_t ScoreRules::AddedScore(int32_t clearRows, int32_t level, int32_t combosCount) {
    return static_cast<int64_t>(PointsPerWave(clearRows, level)) * static_cast<int64_t>(combosCount);
}

int32_t ScoreRules::AddedExp(int32_t clearRows, int32_t level, int32_t combosCount) {
    return Saturate(AddedScore(clearRows, level, combosCount));
}

int32_t ScoreRules::NextLevel(int32_t level) {
    // A damaged record must not wrap the level negative.
    return SaturatingAdd(level, 1);
}

int32_t ScoreRules::NeededLevelExpAtStart(int32_t level) {
    // Single precision on purpose: the needs of the level table (2278, 3417) are its results.
    const float power = std::pow(LevelMultiplyConstant, static_cast<float>(level) - 1.0f);
    return AtLeastOne(TruncateToInt32(static_cast<float>(LevelBaseExperience) * power));
}

int32_t ScoreRules::NeededLevelExpAfterLevelUp(int32_t neededLevelExp) {
    return AtLeastOne(TruncateToInt32(static_cast<float>(neededLevelExp) * LevelMultiplyConstant));
}

float ScoreRules::Fraction(int32_t levelExp, int32_t neededLevelExp) {
    return static_cast<float>(levelExp) / static_cast<float>(AtLeastOne(neededLevelExp));
}

int32_t ScoreRules::Percent(int32_t levelExp, int32_t neededLevelExp) {
    return TruncateToInt32(Fraction(levelExp, neededLevelExp) * 100.0f);
}

int32_t ScoreRules::SaturatingAdd(int32_t a, int32_t b) {
    return Saturate(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

int32_t ScoreRules::TruncateToInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a float outside the 32-bit range is undefined, so the ends are tested first
    // (2^31 is exactly representable as a float; the largest int32 is not).
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace rules
