// The arithmetic of points, experience and level needs: the game's rules and the score and level
// pieces that show them use these functions alone.
#pragma once

#include <cstdint>

namespace rules {

// A wave's points and its experience come from the same formula, so they are one function here
// and the rules' own count and the score and level pieces cannot drift apart.
class ScoreRules {
public:
    ScoreRules() = delete;

    // Experience that level 1 needs, and the factor from one level's need to the next.
    static constexpr int32_t LevelBaseExperience = 200;
    static constexpr float LevelMultiplyConstant = 1.5f;

    // The wave number of a chain's sixth step and of every step after it: a long chain's
    // multiplier stops growing there.
    static constexpr int32_t MaxCombosCount = 6;

    // The wave number a step of a chain scores with: its number in the chain (1 for the step a
    // move sets off), 1 to 6.
    [[nodiscard]] static int32_t CombosCountOfStep(int32_t step);
    // 1 row 10, 2 rows 25, 3 rows 75, anything else (4 or more) 300.
    [[nodiscard]] static int32_t BaseValue(int32_t clearRows);
    // base + base x level, in 32-bit arithmetic.
    [[nodiscard]] static int32_t PointsPerWave(int32_t clearRows, int32_t level);
    // The points per wave times the wave's number in the turn, widened to 64 bits first.
    [[nodiscard]] static int64_t AddedScore(int32_t clearRows, int32_t level, int32_t combosCount);
    // The same product in 32 bits: the experience of the wave.
    [[nodiscard]] static int32_t AddedExp(int32_t clearRows, int32_t level, int32_t combosCount);

    // The level after a level-up: one more, held at the top of the range.
    [[nodiscard]] static int32_t NextLevel(int32_t level);
    // 200 x 1.5^(level - 1) in single precision, truncated: 2278 at level 7. Never below 1.
    [[nodiscard]] static int32_t NeededLevelExpAtStart(int32_t level);
    // The old need x 1.5 in single precision, truncated: a chain from 1518 gives 2277, not 2278.
    // Never below 1.
    [[nodiscard]] static int32_t NeededLevelExpAfterLevelUp(int32_t neededLevelExp);

    // levelExp / neededLevelExp in single precision: the bar's fill (1.33 after a 600 first wave).
    [[nodiscard]] static float Fraction(int32_t levelExp, int32_t neededLevelExp);
    // The fraction x 100 in single precision, truncated (not limited): 133 after a 600 first wave.
    [[nodiscard]] static int32_t Percent(int32_t levelExp, int32_t neededLevelExp);

    // a + b, held at the ends of the 32-bit range instead of wrapping.
    [[nodiscard]] static int32_t SaturatingAdd(int32_t a, int32_t b);
    // Truncates towards zero; held at the ends of the 32-bit range, and NaN reads as 0.
    [[nodiscard]] static int32_t TruncateToInt32(float value);
};

} // namespace rules
