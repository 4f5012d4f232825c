// The level-up of a wave.
#include "rules/LevelProgress.h"

namespace rules {

// Carries the excess over: 600 added at level 1's start leaves 400 towards a need of 300.
bool LevelProgress::Add(int32_t addedExp) {
    _levelExp = ScoreRules::SaturatingAdd(_levelExp, addedExp);
    if (_levelExp < _neededLevelExp) {
        return false;
    }
    _levelExp -= _neededLevelExp;
    _neededLevelExp = ScoreRules::NeededLevelExpAfterLevelUp(_neededLevelExp);
    return true;
}

} // namespace rules
