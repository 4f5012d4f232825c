// The level bar: fills with the experience gathered towards the next level.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/UIImage.h"

#include <cstdint>

namespace UI {

// Sits on the object of its bar image (engine::UIImage of type Filled), which it finds itself.
// Called only by LevelExpManager.
class LevelExpBar final : public engine::Behaviour<LevelExpBar> {
public:
    // Fills from (currentLevelExp - addedExp) / need to currentLevelExp / need, in single
    // precision, at ImageFillingSpeed.
    void OnNormalUpdate(int32_t currentLevelExp, int32_t addedExp, int32_t currentNeededLevelExp);
    // After a level-up: fills from empty to what is left over of the new need (full when the
    // leftover already covers it).
    void OnLevelUpUpdate(int32_t currentLevelExp, int32_t currentNeededLevelExp);

protected:
    // Empty when the scene starts.
    void Start() override;

private:
    engine::UIImage* ProgressBarImage();

    engine::Handle<engine::UIImage> _progressBarImage;
};

} // namespace UI
