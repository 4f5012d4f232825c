// The game's button: a tap plays the click sound, runs the action a moment later, and repeated
// taps in quick succession are ignored.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerClickHandler.h"
#include "framework/ButtonClickedEvent.h"

// On a button's object under a canvas, with an image (or other graphic) to be tapped on:
//   auto* play = button->AddComponent<NormalButton>();
//   play->onClick().AddListener(*sceneTransition, [sceneTransition] { sceneTransition->PerformTransition();
//   });
// Only the primary pointer button (a finger, the left mouse button) presses it.
class NormalButton : public engine::Behaviour<NormalButton>, public engine::IPointerClickHandler {
public:
    // Seconds of scaled time from the accepted tap to the action.
    static inline float proceedOnClickDelayTime = 0.2f;
    // Seconds of scaled time from an accepted tap during which further taps are ignored.
    static inline float preventSpamDelayTime = 0.15f;

    // True while taps are ignored.
    bool blockInput = false;

    [[nodiscard]] ButtonClickedEvent& onClick() { return m_onClick; }
    [[nodiscard]] const ButtonClickedEvent& onClick() const { return m_onClick; }
    void SetOnClick(ButtonClickedEvent value) { m_onClick = std::move(value); }

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    // Enter or a gamepad's A on the focused button (ButtonFocus): the same as a tap, spam guard
    // included.
    void PressFromKey();

protected:
    void Start() override { blockInput = false; }
    // Also on every activation: a deactivation within the guard's time ends the routine that
    // would have unblocked it, and the button would ignore taps for good.
    void OnEnable() override { blockInput = false; }
    // The press itself: false when the button is not active; otherwise the click sound and the
    // delayed action, and true.
    virtual bool Press();

    ButtonClickedEvent m_onClick;

private:
    engine::Routine InvokeOnClickAfterDelay();
    engine::Routine UnblockInputAfterDelay();
};
