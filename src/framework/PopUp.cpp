// Opening, closing and hiding a pop-up.
#include "framework/PopUp.h"

#include "engine/core/SceneObject.h"
#include "framework/BaseScene.h"

// Shows and hides one pop-up object; Init stores the animator and scene that Close later reads,
// and both ways of closing, at once or after the delay, end in Hide.
void PopUp::Init(BaseScene& scene) {
    _animator = GetComponent<engine::Animator>();
    _layoutRect = GetComponent<engine::RectTransform>();
    parentScene = &scene;
}

void PopUp::Open() {
    engine::SceneObject* object = GetSceneObject();
    object->SetAsLastSibling();
    object->SetActive(true);
    _isOpen = true;
    onOpen.Invoke();
}

void PopUp::Close() {
    if (!_isOpen) {
        return;
    }
    // Cleared before the scene is told and the wait begins, so a second Close during the closing
    // animation returns at the top.
    _isOpen = false;
    if (BaseScene* scene = parentScene.Get()) {
        scene->ClosePopup();
    }
    engine::Animator* animator = _animator.Get();
    if (animator != nullptr && CanRunRoutines()) {
        animator->SetTrigger(CloseTriggerParameter);
        StartRoutine(HidePopup());
    } else {
        Hide();
    }
}

engine::Routine PopUp::HidePopup() {
    co_await engine::WaitForSeconds{hidePopUpDelayTime};
    Hide();
}

void PopUp::Hide() {
    onClose.Invoke();
    GetSceneObject()->SetActive(false);
}
