// A button that also plays its "Pressed" animation when a tap is accepted.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Handle.h"
#include "framework/NormalButton.h"

class AnimatedButton : public engine::Behaviour<AnimatedButton, NormalButton> {
public:
    static constexpr const char* pressedTriggerParameter = "Pressed";

    // The animation controller of the button's own object.
    engine::Handle<engine::Animator> animator;

protected:
    void Awake() override { animator = GetComponent<engine::Animator>(); }
    bool Press() override;
};
