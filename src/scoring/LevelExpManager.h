// Experience of the running game towards the next level: one level-up at most per wave of
// cleared rows, told to the level label, the bar and the percentage.
#pragma once

#include "scoring/LevelExpBar.h"
#include "scoring/LevelExpPercentage.h"
#include "scoring/LevelUp.h"

#include "rules/LevelProgress.h"
#include "rules/ScoreRules.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace UI {

// A plain component of the game scene. Experience is not part of the saved data: every new game
// starts again at 0 towards the next level (a resumed one from its kept experience); the level
// lives in the saved data. Subscribes to ClearRows when created and stays subscribed until the
// scene's bus goes.
//
// Handler order on ClearRows: the scene data creates ScoreManager first, then PopUpCombo, then
// LevelExpManager, so this handler runs last. The level it reads is the one the score just used,
// so a wave's experience always equals its points; the level it raises counts from the next wave.
class LevelExpManager final : public engine::Behaviour<LevelExpManager> {
public:
    static constexpr int32_t levelBaseExperience = rules::ScoreRules::LevelBaseExperience;   // 200
    static constexpr float levelMultiplyConstant = rules::ScoreRules::LevelMultiplyConstant; // 1.5

    // Scene data: the three display pieces. One left unset is simply not told; LevelUp is the one
    // that raises and stores the level, so without it the level never rises.
    void SetLevelUp(LevelUp* levelUp) { _levelUp = levelUp; }
    void SetLevelExpBar(LevelExpBar* levelExpBar) { _levelExpBar = levelExpBar; }
    void SetLevelExpPercentage(LevelExpPercentage* levelExpPercentage) {
        _levelExpPercentage = levelExpPercentage;
    }

    // Scene data: where a resumed game stands towards the next level (its experience and need as
    // the rules have them), read once at the start; none for a new game, which starts at 0 towards
    // the need of the stored level. Unset: none.
    void SetStartingProgressQuery(std::function<std::optional<rules::LevelProgress>()> startingProgress) {
        _startingProgress = std::move(startingProgress);
    }

    [[nodiscard]] int32_t CurrentLevelExp() const { return _progress.LevelExp(); }
    [[nodiscard]] int32_t CurrentNeededLevelExp() const { return _progress.NeededLevelExp(); }

    // Adds the wave's experience (equal to its points) by rules::LevelProgress. Short of the need:
    // the bar, then the percentage. A level-up: the level label, the bar and the percentage with
    // what is left over.
    void OnClearRows(int32_t clearRows, int32_t combosCount);

protected:
    void Awake() override;
    // 0 experience towards the need of the stored level, or a resumed game's progress, up to which
    // the bar and the percentage fill.
    void Start() override;

private:
    engine::Handle<LevelUp> _levelUp;
    engine::Handle<LevelExpBar> _levelExpBar;
    engine::Handle<LevelExpPercentage> _levelExpPercentage;
    std::function<std::optional<rules::LevelProgress>()> _startingProgress;
    rules::LevelProgress _progress;
};

} // namespace UI
