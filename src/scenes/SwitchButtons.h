// The music and sound-effect switches of the home scene and the pause pop-up.
#pragma once

#include "framework/AnimatedButton.h"
#include "framework/SpriteSwapper.h"

class SwitchButtons {
public:
    SwitchButtons() = delete;

    // The switch shows its on or off picture; a button without a SpriteSwapper (or none) is left.
    static void Show(AnimatedButton* button, bool on) {
        if (button == nullptr) {
            return;
        }
        if (auto* swapper = button->GetComponent<SpriteSwapper>()) {
            swapper->SetEnabled(on);
        }
    }
};
