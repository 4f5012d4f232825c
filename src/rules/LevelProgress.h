// Experience of one game towards the next level: one level-up at most per wave of cleared rows.
#pragma once

#include "rules/ScoreRules.h"

#include <cstdint>

namespace rules {

// Experience is not part of the saved data: every new game starts again at 0 towards the next
// level, with the need of the level it starts at (a game in play keeps its own, rules::SavedTurn).
// The level itself is kept by whoever owns it (the game's state, the saved data); this counts
// towards it.
class LevelProgress {
public:
    // 0 experience towards level 1's need (200).
    LevelProgress() = default;
    // 0 experience towards the need of that level.
    explicit LevelProgress(int32_t level) : _neededLevelExp(ScoreRules::NeededLevelExpAtStart(level)) {}

    [[nodiscard]] int32_t LevelExp() const { return _levelExp; }
    [[nodiscard]] int32_t NeededLevelExp() const { return _neededLevelExp; }

    // Adds a wave's experience (equal to its points) and tells whether it levels up. Reaching
    // the need (equal counts) levels up once: the need is taken off, what is left over stays,
    // and the need grows by 1.5 (truncated). Never more than one level-up per wave, even when
    // the leftover covers the new need.
    bool Add(int32_t addedExp);

    bool operator==(const LevelProgress&) const = default;

private:
    int32_t _levelExp = 0;
    int32_t _neededLevelExp = ScoreRules::LevelBaseExperience;
};

} // namespace rules
