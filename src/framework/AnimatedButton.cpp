// The press with its animation trigger.
#include "framework/AnimatedButton.h"

bool AnimatedButton::Press() {
    if (!NormalButton::Press()) {
        return false;
    }
    // An animator added after the button (scene data order) is found on the first press.
    if (!animator) {
        animator = GetComponent<engine::Animator>();
    }
    if (engine::Animator* controller = animator.Get()) {
        controller->SetTrigger(pressedTriggerParameter);
    }
    return true;
}
