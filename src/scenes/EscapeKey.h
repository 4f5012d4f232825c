// Escape on the desktop: what it means for a scene with pop-ups open.
#pragma once

#include "framework/BaseScene.h"

#include "engine/input/InputField.h"

class EscapeKey {
public:
    EscapeKey() = delete;

    // True when the top pop-up holds a text field being edited: Escape ends the edit (the field's
    // own answer) and must not close the pop-up too. The scene controllers are made before their
    // pop-ups, so they see the field still focused in the frame of the key.
    [[nodiscard]] static bool IsEditingText(const BaseScene& scene) {
        if (scene.currentPopups.empty()) {
            return false;
        }
        const engine::SceneObject* top = scene.currentPopups.back().Get();
        const auto* field = top != nullptr ? top->GetComponentInChildren<engine::InputField>() : nullptr;
        return field != nullptr && field->IsFocused();
    }
};
