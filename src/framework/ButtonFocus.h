// Buttons without a pointer: Tab and the arrows move a focus ring over the buttons and sliders of
// the top pop-up (or of the bare screen, where the scene allows it), and Enter or Space presses the
// focused button as a tap does. On a slider Left and Right move its value in steps of 10 % (as a
// drag let go there would) and Tab, Up and Down move on. A gamepad's D-pad, right shoulder and A
// arrive as those keys.
#pragma once

#include "framework/NormalButton.h"

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Slider.h"

#include <vector>

// On the scene controller's object. Nothing shows until a key is used; a press of the pointer
// hides the ring again. While a text field is being edited the keys are the field's.
class ButtonFocus final : public engine::Behaviour<ButtonFocus> {
public:
    // Canvas units between a button's edge and the ring, and the ring's thickness.
    static constexpr float Margin = 10.0f;
    static constexpr float Thickness = 8.0f;

    // [Scene data] The object whose buttons the keys reach while no pop-up is open; none: the
    // keys reach buttons only in pop-ups (the game scene, whose bare screen keeps them for the
    // board).
    engine::Handle<engine::SceneObject> screen;
    engine::Color ringColor{1.0f, 0.9f, 0.45f, 1.0f};

    ButtonFocus() = default;
    ButtonFocus(const ButtonFocus& other)
        : engine::Behaviour<ButtonFocus>(other), screen(other.screen), ringColor(other.ringColor) {}

    // A slider's step for Left and Right.
    static constexpr float SliderStep = 0.1f;

    // The button the ring is on, or null when it is hidden or on a slider.
    [[nodiscard]] NormalButton* Focused() const;
    // The slider the ring is on, or null.
    [[nodiscard]] engine::Slider* FocusedSlider() const;
    // The objects of the buttons and sliders the keys reach now, in the order Tab goes through them.
    [[nodiscard]] std::vector<engine::SceneObject*> Reachable() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::SceneObject* Scope() const;
    void FocusOn(engine::SceneObject& target);
    void HideRing();
    [[nodiscard]] engine::SceneObject* Ring();

    engine::Handle<engine::SceneObject> _focused;
    engine::Handle<engine::SceneObject> _scope;
    engine::Handle<engine::SceneObject> _ring;
    bool _keyActive = false;
};
