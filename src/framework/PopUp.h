// Base of every pop-up (pause, continue, game over, leaderboard): opened on top of its scene by
// BaseScene, closed again by its own buttons.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/RectTransform.h"
#include "framework/SceneEvent.h"

class BaseScene;

// On the pop-up's root object (under the scene's canvas). A closed pop-up is only deactivated:
// it stays in the scene and the same object opens again next time.
//
// A concrete pop-up derives with the engine's clone base and refreshes its content in Init:
//   class PausePopUp : public engine::Behaviour<PausePopUp, PopUp> {
//   public:
//       void Init(BaseScene& scene) override { PopUp::Init(scene); /* refresh the labels */ }
//   };
// Its buttons' listeners are set in Awake (find the buttons among the children by name), not on
// the template: a copy's listeners would still point into the template.
class PopUp : public engine::Behaviour<PopUp> {
public:
    // Animation trigger fired when the pop-up closes.
    static constexpr const char* CloseTriggerParameter = "Close";
    // Seconds of scaled time between the close trigger and hiding the object, whatever the
    // length of the closing animation.
    static inline float hidePopUpDelayTime = 0.5f;

    engine::Handle<BaseScene> parentScene; // the scene that opened it; set by Init
    SceneEvent onOpen;                     // invoked by Open
    SceneEvent onClose;                    // invoked when the pop-up is hidden

    // Takes the animation controller (optional) and layout rectangle of the pop-up's own object
    // and remembers the scene.
    virtual void Init(BaseScene& scene);
    // Last child of its parent (drawn above the panel made for it), active, onOpen.
    virtual void Open();
    // Tells the scene (which pops its topmost pop-up and panel), then hides: after the "Close"
    // animation and hidePopUpDelayTime with an animation controller, at once without. A pop-up
    // that is not open (closed already, or never opened) closes nothing, so a second close
    // button tapped before the pop-up is hidden does not close the pop-up beneath.
    virtual void Close();

    [[nodiscard]] bool IsOpen() const { return _isOpen; }
    [[nodiscard]] engine::Animator* GetAnimator() const { return _animator.Get(); }
    [[nodiscard]] engine::RectTransform* GetLayoutRect() const { return _layoutRect.Get(); }

protected:
    // Waits hidePopUpDelayTime, invokes onClose and deactivates the pop-up.
    virtual engine::Routine HidePopup();

private:
    void Hide();

    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::RectTransform> _layoutRect;
    bool _isOpen = false;
};
