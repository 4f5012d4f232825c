/*
 * Turns each ClearRows event into experience and passes the result to the display pieces. Start
 * sets up _progress from the stored level or a resumed game, and OnClearRows then adds to it. The
 * pieces receive the figures as they stand after the addition.
 */
#include "scoring/LevelExpManager.h"

#include "bus/EventManager.h"
#include "persistence/PlayerPrefsManager.h"

namespace UI {

void LevelExpManager::Awake() {
    EventManager::Subscribe<GameEventType::ClearRows>(this, &LevelExpManager::OnClearRows);
}

void LevelExpManager::Start() {
    _progress = rules::LevelProgress(PlayerPrefsManager::Instance().savedData().Level());
    // A resumed game's need is the one its level-ups grew, which may differ from the table's.
    if (const std::optional<rules::LevelProgress> resumed =
            _startingProgress ? _startingProgress() : std::nullopt) {
        _progress = *resumed;
    }
    const int32_t experience = _progress.LevelExp();
    if (experience <= 0) {
        return;
    }
    if (LevelExpBar* bar = _levelExpBar.Get()) {
        // Passing the experience as both total and gain makes the fill start at 0: with 80
        // gathered, it runs from 80 - 80 up to 80.
        bar->OnNormalUpdate(experience, experience, _progress.NeededLevelExp());
    }
    if (LevelExpPercentage* percentage = _levelExpPercentage.Get()) {
        percentage->OnNormalUpdate(experience, experience, _progress.NeededLevelExp());
    }
}

void LevelExpManager::OnClearRows(int32_t clearRows, int32_t combosCount) {
    const int32_t level = PlayerPrefsManager::Instance().savedData().Level();
    const int32_t addedExp = rules::ScoreRules::AddedExp(clearRows, level, combosCount);
    // Add changes _progress, so the experience and the need are read only afterwards; after a
    // level-up they are the leftover and the new need.
    const bool levelsUp = _progress.Add(addedExp);
    const int32_t levelExp = _progress.LevelExp();
    const int32_t neededLevelExp = _progress.NeededLevelExp();
    if (!levelsUp) {
        if (LevelExpBar* bar = _levelExpBar.Get()) {
            bar->OnNormalUpdate(levelExp, addedExp, neededLevelExp);
        }
        if (LevelExpPercentage* percentage = _levelExpPercentage.Get()) {
            percentage->OnNormalUpdate(levelExp, addedExp, neededLevelExp);
        }
        return;
    }
    // LevelUp raises the stored level, which is why the level was read for AddedExp before this
    // point.
    if (LevelUp* levelUp = _levelUp.Get()) {
        levelUp->OnLevelUpUpdate();
    }
    if (LevelExpBar* bar = _levelExpBar.Get()) {
        bar->OnLevelUpUpdate(levelExp, neededLevelExp);
    }
    if (LevelExpPercentage* percentage = _levelExpPercentage.Get()) {
        percentage->OnLevelUpUpdate(levelExp, neededLevelExp);
    }
}

} // namespace UI
