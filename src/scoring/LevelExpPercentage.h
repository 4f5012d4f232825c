// The level percentage label: how far the running game has come towards the next level.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Text.h"

#include <cstdint>

namespace UI {

// Sits on the object of its text label (engine::Text), which it finds itself. Called only by
// LevelExpManager.
class LevelExpPercentage final : public engine::Behaviour<LevelExpPercentage> {
public:
    // Counts from the old to the new percentage of the need, each truncated and held to 0..100,
    // with the suffix "%" at TextTransformingSpeed.
    void OnNormalUpdate(int32_t currentLevelExp, int32_t addedExp, int32_t currentNeededLevelExp);
    // After a level-up: counts from 0% to the leftover's percentage of the new need, truncated
    // but not held to 100 (133% after 600 points in a first wave at level 1).
    void OnLevelUpUpdate(int32_t currentLevelExp, int32_t currentNeededLevelExp);

protected:
    // Reads "0%" when the scene starts.
    void Start() override;

private:
    engine::Text* ProgressPercentText();

    engine::Handle<engine::Text> _progressPercentText;
};

} // namespace UI
