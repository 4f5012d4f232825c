// The input server: the frame's snapshot, colliders, and the interface's pointer dispatch.
#include "engine/input/InputSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputField.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Graphics.h"
#include "engine/render/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Walks one canvas's tree in draw order and keeps the last (topmost) raycast target hit.
void PickNode(SceneObject& object, const UIFrame& frame, Vector2 canvasPoint, bool interactable,
              InterfaceHit& hit) {
    if (!object.ActiveSelf()) {
        return;
    }
    const auto* group = object.GetComponent<CanvasGroup>();
    if (group != nullptr && group->IsEnabled()) {
        if (!group->blocksRaycasts) {
            return; // touches go through the whole subtree
        }
        // Passed down by value: once a group turns it off it stays off for everything below, while
        // siblings outside that group are unaffected.
        interactable = interactable && group->interactable;
    }
    const auto* graphic = object.GetComponent<Graphic>();
    if (graphic != nullptr && graphic->IsEnabled() && graphic->raycastTarget &&
        frame.CanvasRect().Contains(canvasPoint)) {
        // The walk goes on after a hit, so a child or later sibling under the point replaces it. A
        // non-interactable element on top therefore hides an interactable one beneath it. Children
        // are visited even when the parent was missed, so one that sticks out of its parent is
        // still found.
        hit.target = &object;
        hit.interactable = interactable;
    }
    for (SceneObject* child : object.GetChildren()) {
        PickNode(*child, RectTransform::ChildFrame(frame, *child), canvasPoint, interactable, hit);
    }
}
} // namespace

InputSystem& InputSystem::Current() { return World::CurrentServer<InputSystem>(); }

InputSystem* InputSystem::CurrentOrNull() { return World::CurrentServerOrNull<InputSystem>(); }

void InputSystem::Register(BoxCollider2D& collider) {
    // A second registration is ignored, so a collider is listed once and one Unregister removes
    // it. The list holds plain pointers, so a collider must be unregistered before it is
    // destroyed.
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
}

void InputSystem::Unregister(BoxCollider2D& collider) { std::erase(_colliders, &collider); }

InterfaceHit InputSystem::PickInterface(Vector2 screenPosition) {
    InterfaceHit hit;
    for (Canvas* canvas : _graphics.CanvasesInDrawOrder()) {
        // The same hit is handed to each canvas in turn, so a hit on a later-drawn canvas replaces
        // one from an earlier canvas.
        PickNode(*canvas->GetSceneObject(), canvas->RootFrame(), canvas->ScreenToCanvas(screenPosition), true,
                 hit);
    }
    return hit;
}

Component* InputSystem::FindClickHandler(SceneObject* target) {
    // A null target skips the loop and gives null. A disabled handler is passed over, so the
    // search goes on to the object's other components and then to its ancestors.
    for (SceneObject* object = target; object != nullptr; object = object->GetParent()) {
        for (const auto& component : object->GetAllComponents()) {
            if (component->IsActiveAndEnabled() &&
                dynamic_cast<IPointerClickHandler*>(component.get()) != nullptr) {
                return component.get();
            }
        }
    }
    return nullptr;
}

bool InputSystem::IsPointerOverInterface() {
    return PickInterface(_events.pointer.position).target != nullptr;
}

void InputSystem::SetFocused(InputField* field) {
    if (_focused.Get() == field) {
        return;
    }
    InputField* previous = _focused.Get();
    // The focus is switched before the old field is told, so its onEndEdit handler finds
    // IsFocused() false, and a DeactivateInputField call from there does nothing.
    _focused = field;
    if (previous != nullptr) {
        previous->OnFocusLost();
    }
    if (_textInputOn) {
        // The focus is read again rather than taken from field, because the onEndEdit handler may
        // have moved it.
        _textInputOn(_focused.Get() != nullptr);
    }
}

// The press is handled before the release, so a quick tap with both in one frame still makes a
// click. Across frames, the press is remembered in _pressedHandler, _pressedInteractable and
// _pressPosition.
void InputSystem::DispatchPointer() {
    const PointerState& pointer = _events.pointer;
    if (pointer.pressed) {
        const InterfaceHit hit = PickInterface(pointer.position);
        Component* handler = FindClickHandler(hit.target);
        _pressedHandler = handler;
        _pressedInteractable = hit.interactable;
        _pressPosition = pointer.position;
        // A press anywhere but on the focused field ends its edit.
        if (InputField* focused = _focused.Get(); focused != nullptr && handler != focused) {
            SetFocused(nullptr);
        }
    }
    if (pointer.released) {
        Component* pressed = _pressedHandler.Get();
        // Cleared before any of the exits below, so one press leads to at most one click.
        _pressedHandler.Reset();
        if (pressed == nullptr || !_pressedInteractable) {
            return;
        }
        // The pick is repeated because the pointer or the interface may have changed since the
        // press. Handlers are compared, not targets: pressing a button's label and letting go on
        // its background is a click.
        const InterfaceHit hit = PickInterface(pointer.position);
        if (!hit.interactable || FindClickHandler(hit.target) != pressed) {
            return;
        }
        const PointerEventData data{pointer.button, pointer.position, _pressPosition};
        // The cast succeeds because FindClickHandler returns a component only after the same cast
        // has worked on it.
        dynamic_cast<IPointerClickHandler*>(pressed)->OnPointerClick(data);
    }
}

} // namespace engine
