/*
 * Answers ClearRows events from the second wave on with a badge that grows in and a spoken call.
 * Awake makes the subscription, and OnClearRows picks both badge and clip by combosCount - 2. The
 * call plays even when there are no badges or the chosen one has gone.
 */
#include "scoring/PopUpCombo.h"

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "scoring/UIDefinition.h"

#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

#include <algorithm>

namespace UI {

namespace {

constexpr engine::Vector3 Hidden{0.0f, 0.0f, 0.0f};
constexpr engine::Vector3 FullSize{1.0f, 1.0f, 1.0f};

} // namespace

void PopUpCombo::Awake() {
    EventManager::Subscribe<GameEventType::ClearRows>(this, &PopUpCombo::OnClearRows);
}

void PopUpCombo::SetPopUpComboEffects(std::vector<engine::SceneObject*> effects) {
    _popUpComboEffects.assign(effects.begin(), effects.end());
}

engine::SceneObject* PopUpCombo::GetPopUpComboEffect(size_t index) const {
    return index < _popUpComboEffects.size() ? _popUpComboEffects[index].Get() : nullptr;
}

void PopUpCombo::OnClearRows(int32_t /*clearRows*/, int32_t combosCount) {
    // Also keeps combosCount - 2 from going negative, which the cap on the badge index below does
    // not check.
    if (combosCount <= 1) {
        return;
    }
    if (!_popUpComboEffects.empty()) {
        // The turn loop limits the wave to 6; the index is held in range all the same.
        const auto last = static_cast<int32_t>(_popUpComboEffects.size()) - 1;
        // With five badges last is 4: wave 2 takes entry 0, wave 6 entry 4, and a wave 9 would
        // give 7 and is held to 4.
        const engine::Handle<engine::SceneObject> badge =
            _popUpComboEffects[static_cast<size_t>(std::min(combosCount - 2, last))];
        if (engine::SceneObject* shown = badge.Get()) {
            shown->SetActive(true);
            // The growth has to start from nothing, also when this badge is still part-way through
            // an earlier showing.
            shown->GetTransform().SetLocalScale(Hidden);
            engine::Tween::ScaleTo(*shown, FullSize, UIDefinition::TimeShowingPopUpComboEffect)
                .SetEase(engine::Ease::OutQuint)
                .OnComplete([badge] {
                    if (engine::SceneObject* done = badge.Get()) {
                        done->GetTransform().SetLocalScale(Hidden);
                        done->SetActive(false);
                    }
                });
        }
    }
    // The sound manager limits the index to the clips it has.
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySound(sound.blocksCombosSpeakingSFXClips, combosCount - 2, 1.0f);
}

} // namespace UI
