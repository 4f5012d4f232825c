// The combo badge: from the second wave of a turn on, the wave's badge grows in and goes, with
// the spoken combo call.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace UI {

// Subscribes to ClearRows when created and stays subscribed until the scene's bus goes.
// The scene data creates the three ClearRows handlers in this order: ScoreManager, PopUpCombo,
// LevelExpManager. The level handler runs last, so a wave scores at the level it was cleared at
// and its experience always equals its points, also in the wave of a level-up.
class PopUpCombo final : public engine::Behaviour<PopUpCombo> {
public:
    // Scene data: entry combosCount - 2 is the badge of waves 2 to 6, so five entries. Each badge
    // is inactive and at scale 0 while not shown. A wave past the last badge shows the last.
    void SetPopUpComboEffects(std::vector<engine::SceneObject*> effects);
    [[nodiscard]] engine::SceneObject* GetPopUpComboEffect(size_t index) const;

    // Nothing for a first wave. Otherwise the wave's badge is switched on at scale 0, grows to
    // full size over TimeShowingPopUpComboEffect (0.6 s, ease-out-quint), then goes back to
    // scale 0 and off; the badges of earlier waves carry on. The spoken call of the wave plays.
    void OnClearRows(int32_t clearRows, int32_t combosCount);

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::SceneObject>> _popUpComboEffects;
};

} // namespace UI
