/*
 * Shows the saved level and raises it on request. The saved data is the only place the level is
 * kept: Start reads it, and OnLevelUpUpdate reads, raises and writes it before it touches the
 * label, so a missing label costs the display and the effect but neither the level nor the sound.
 */
#include "scoring/LevelUp.h"

#include "audio/SoundManager.h"
#include "persistence/PlayerPrefsManager.h"

#include "rules/ScoreRules.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

#include <string>

namespace UI {

namespace {

constexpr engine::Vector3 Swollen{1.4f, 1.4f, 1.4f};
constexpr engine::Vector3 Settled{1.0f, 1.0f, 1.0f};

} // namespace

void LevelUp::Start() {
    if (engine::Text* label = LevelText()) {
        label->text = std::to_string(PlayerPrefsManager::Instance().savedData().Level());
    }
}

void LevelUp::OnLevelUpUpdate() {
    SavedData& savedData = PlayerPrefsManager::Instance().savedData();
    const int32_t level = rules::ScoreRules::NextLevel(savedData.Level());
    savedData.SetLevel(level);
    engine::Text* label = LevelText();
    if (label != nullptr) {
        label->text = std::to_string(level);
    }
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySound(sound.levelUpSFXClip, 1.0f);
    if (label != nullptr) {
        // The callback runs after this method has returned, so it holds a handle and asks it again
        // for the object, which may be gone by then.
        const engine::Handle<engine::SceneObject> number = label->GetSceneObject();
        engine::Tween::ScaleTo(*label->GetSceneObject(), Swollen, _levelUpEffectDuration)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([number] {
                if (engine::SceneObject* settled = number.Get()) {
                    // One jump from 1.4 to 1; without it the number would stay swollen.
                    settled->GetTransform().SetLocalScale(Settled);
                }
            });
    }
}

engine::Text* LevelUp::LevelText() {
    if (!_levelText) {
        _levelText = GetComponent<engine::Text>();
    }
    return _levelText.Get();
}

} // namespace UI
