// Presentation state: frame hooks, registries, and the interface pointer dispatch.
#include "engine/runtime/Presentation.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/InputField.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/PlatformBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Run-wide, so a sprite shared between two engines (one test after another) never keeps an id
// that belongs to an earlier back end.
uint64_t NextBackendGeneration() {
    static uint64_t generation = 0;
    return ++generation;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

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
        interactable = interactable && group->interactable;
    }
    const auto* graphic = object.GetComponent<Graphic>();
    if (graphic != nullptr && graphic->IsEnabled() && graphic->raycastTarget &&
        frame.CanvasRect().Contains(canvasPoint)) {
        hit.target = &object;
        hit.interactable = interactable;
    }
    for (SceneObject* child : object.GetChildren()) {
        PickNode(*child, RectTransform::ChildFrame(frame, *child), canvasPoint, interactable, hit);
    }
}
} // namespace

Presentation::Presentation(Engine& engine) : _engine(engine), _renderer(*this) {
    _engine.AddFrameHook(FramePhase::PumpEvents, [this] { Pump(); });
    _engine.AddFrameHook(FramePhase::Interface, [this] { DispatchPointer(); });
    _engine.AddFrameHook(FramePhase::Draw, [this] { Draw(); });
    _engine.AddFrameHook(FramePhase::FrameEnd, [this] { Present(); });
}

void Presentation::AttachPlatform(PlatformBackend* platform) {
    _platform = platform;
    SetRenderBackend(platform != nullptr ? &platform->Renderer() : nullptr);
}

void Presentation::SetRenderBackend(RenderBackend* backend) {
    _backend = backend;
    _backendGeneration = NextBackendGeneration();
}

PixelSize Presentation::GetScreenSize() const {
    if (_backend != nullptr) {
        const PixelSize size = _backend->OutputSize();
        if (size.width > 0 && size.height > 0) {
            return size;
        }
    }
    return DefaultScreenSize;
}

// [registries]
void Presentation::Register(Camera& camera) { AddOnce(_cameras, &camera); }
void Presentation::Unregister(Camera& camera) { std::erase(_cameras, &camera); }
void Presentation::Register(SpriteRenderer& renderer) { AddOnce(_sprites, &renderer); }
void Presentation::Unregister(SpriteRenderer& renderer) { std::erase(_sprites, &renderer); }
void Presentation::Register(BoxCollider2D& collider) { AddOnce(_colliders, &collider); }
void Presentation::Unregister(BoxCollider2D& collider) { std::erase(_colliders, &collider); }
void Presentation::Register(Canvas& canvas) { AddOnce(_canvases, &canvas); }
void Presentation::Unregister(Canvas& canvas) { std::erase(_canvases, &canvas); }
void Presentation::Register(Animator& animator) { AddOnce(_animators, &animator); }
void Presentation::Unregister(Animator& animator) {
    std::erase(_animators, &animator);
    std::replace(_animatorPass.begin(), _animatorPass.end(), &animator, static_cast<Animator*>(nullptr));
}

const std::vector<Canvas*>& Presentation::CanvasesInDrawOrder() {
    _canvasOrder.clear();
    for (Canvas* canvas : _canvases) {
        if (canvas->IsRootCanvas()) {
            _canvasOrder.push_back(canvas);
        }
    }
    std::sort(_canvasOrder.begin(), _canvasOrder.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->CreationSerial() < b->CreationSerial();
    });
    return _canvasOrder;
}

// [interface pointer]
InterfaceHit Presentation::PickInterface(Vector2 screenPosition) {
    InterfaceHit hit;
    for (Canvas* canvas : CanvasesInDrawOrder()) {
        PickNode(*canvas->GetSceneObject(), canvas->RootFrame(), canvas->ScreenToCanvas(screenPosition), true,
                 hit);
    }
    return hit;
}

Component* Presentation::FindClickHandler(SceneObject* target) {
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

bool Presentation::IsPointerOverInterface() {
    return PickInterface(_events.pointer.position).target != nullptr;
}

void Presentation::SetFocused(InputField* field) {
    if (_focused.Get() == field) {
        return;
    }
    InputField* previous = _focused.Get();
    _focused = field;
    if (previous != nullptr) {
        previous->OnFocusLost();
    }
    if (_platform != nullptr) {
        _platform->SetTextInput(_focused.Get() != nullptr);
    }
}

void Presentation::DispatchPointer() {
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
        _pressedHandler.Reset();
        if (pressed == nullptr || !_pressedInteractable) {
            return;
        }
        const InterfaceHit hit = PickInterface(pointer.position);
        if (!hit.interactable || FindClickHandler(hit.target) != pressed) {
            return;
        }
        const PointerEventData data{pointer.button, pointer.position, _pressPosition};
        dynamic_cast<IPointerClickHandler*>(pressed)->OnPointerClick(data);
    }
}

// [frame hooks]
void Presentation::Pump() {
    if (_platform != nullptr) {
        _platform->PumpEvents(_events);
    }
    if (_events.quitRequested) {
        _engine.RequestQuit();
    }
}

void Presentation::AdvanceAnimators() {
    // A pass over a copy (kept between frames): an animator leaving during the pass is blanked.
    _animatorPass.assign(_animators.begin(), _animators.end());
    std::sort(_animatorPass.begin(), _animatorPass.end(),
              [](const Animator* a, const Animator* b) { return a->CreationSerial() < b->CreationSerial(); });
    const TimeState& time = _engine.GetTime();
    for (Animator* animator : _animatorPass) {
        if (animator != nullptr) {
            animator->Advance(time.deltaNanoseconds, time.unscaledDeltaNanoseconds);
        }
    }
    _animatorPass.clear();
}

void Presentation::Draw() {
    AdvanceAnimators();
    if (_backend != nullptr) {
        _renderer.DrawFrame();
    }
}

void Presentation::Present() {
    if (_platform != nullptr) {
        _platform->Present();
    }
}

} // namespace engine
