// The level number label and its level-up effect: the level rises, is stored, and the number
// swells and settles.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Text.h"

namespace UI {

// Sits on the object of its text label (engine::Text), which it finds itself; the effect scales
// that object. Called only by LevelExpManager.
class LevelUp final : public engine::Behaviour<LevelUp> {
public:
    // Scene data: seconds the number takes to swell to 1.4 times its size.
    void SetLevelUpEffectDuration(float seconds) { _levelUpEffectDuration = seconds; }
    [[nodiscard]] float GetLevelUpEffectDuration() const { return _levelUpEffectDuration; }

    // The level of the saved data rises by one and is stored at once; the label shows it, the
    // level-up sound plays, and the label swells to 1.4 over the effect's duration
    // (ease-out-back), then is set back to its size.
    void OnLevelUpUpdate();

protected:
    // Shows the stored level when the scene starts.
    void Start() override;

private:
    engine::Text* LevelText();

    engine::Handle<engine::Text> _levelText;
    float _levelUpEffectDuration = 0.5f; // seconds; the scene data sets its own
};

} // namespace UI
