#include "scoring/LevelExpManager.h"

#include "bus/EventManager.h"
#include "persistence/PlayerPrefsManager.h"

namespace UI {

void LevelExpManager::Awake() {
    EventManager::Subscribe<GameEventType::ClearRows>(this, &LevelExpManager::OnClearRows);
}

void LevelExpManager::Start() {
    _currentLevelExp = 0;
    _currentNeededLevelExp =
        ScoreRules::NeededLevelExpAtStart(PlayerPrefsManager::Instance().savedData().Level());
}

void LevelExpManager::OnClearRows(int32_t clearRows, int32_t combosCount) {
    const int32_t level = PlayerPrefsManager::Instance().savedData().Level();
    const int32_t addedExp = ScoreRules::AddedExp(clearRows, level, combosCount);
    _currentLevelExp = ScoreRules::SaturatingAdd(_currentLevelExp, addedExp);
    if (_currentLevelExp < _currentNeededLevelExp) {
        if (LevelExpBar* bar = _levelExpBar.Get()) {
            bar->OnNormalUpdate(_currentLevelExp, addedExp, _currentNeededLevelExp);
        }
        if (LevelExpPercentage* percentage = _levelExpPercentage.Get()) {
            percentage->OnNormalUpdate(_currentLevelExp, addedExp, _currentNeededLevelExp);
        }
        return;
    }
    _currentLevelExp -= _currentNeededLevelExp;
    _currentNeededLevelExp = ScoreRules::NeededLevelExpAfterLevelUp(_currentNeededLevelExp);
    if (LevelUp* levelUp = _levelUp.Get()) {
        levelUp->OnLevelUpUpdate();
    }
    if (LevelExpBar* bar = _levelExpBar.Get()) {
        bar->OnLevelUpUpdate(_currentLevelExp, _currentNeededLevelExp);
    }
    if (LevelExpPercentage* percentage = _levelExpPercentage.Get()) {
        percentage->OnLevelUpUpdate(_currentLevelExp, _currentNeededLevelExp);
    }
}

} // namespace UI
