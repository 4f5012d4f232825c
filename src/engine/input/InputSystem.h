// The input server of one engine: the frame's input snapshot, the registry of colliders for
// picking, and the interface's pointer dispatch (clicks and the focused text field).
#pragma once

#include "engine/base/Handle.h"
#include "engine/input/PlatformEvents.h"

#include <functional>
#include <vector>

namespace engine {

class BoxCollider2D;
class Component;
class Graphics;
class InputField;
class SceneObject;

// What the interface pick found under a screen point.
struct InterfaceHit {
    SceneObject* target = nullptr; // the topmost raycast target (image or text)
    bool interactable = false;     // no interface group above it says otherwise
};

// Made by the engine (engine/runtime/Presentation.h) and found through InputSystem::Current().
// The platform fills the snapshot at the start of a frame; DispatchPointer runs after time has
// advanced and the main-thread queue has run, before any Start or Update, so a click handler
// sees this frame's clock and a wait it starts ends in a later frame.
class InputSystem {
public:
    // Picks interface elements among the canvases of this drawing server.
    explicit InputSystem(Graphics& graphics) : _graphics(graphics) {}
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The running engine's input server; aborts with a message when there is no engine.
    [[nodiscard]] static InputSystem& Current();
    [[nodiscard]] static InputSystem* CurrentOrNull();

    // The input snapshot of this frame (filled at the frame's start; tests without a platform may
    // write it by hand before a Step, calling BeginFrame themselves).
    [[nodiscard]] PlatformEvents& GetEvents() { return _events; }
    [[nodiscard]] const PlatformEvents& GetEvents() const { return _events; }

    // Colliders in registration order (active and enabled ones only).
    void Register(BoxCollider2D& collider);
    void Unregister(BoxCollider2D& collider);
    [[nodiscard]] const std::vector<BoxCollider2D*>& Colliders() const { return _colliders; }

    // The topmost raycast target under a screen point: canvases in draw order, each walked in
    // hierarchy order (later siblings on top); a group that does not block raycasts lets the
    // pointer through its whole subtree.
    [[nodiscard]] InterfaceHit PickInterface(Vector2 screenPosition);
    // The component that takes a click on target: the first enabled pointer-click handler on
    // the target or, failing that, on its nearest ancestor that has one.
    [[nodiscard]] static Component* FindClickHandler(SceneObject* target);
    // Whether the primary pointer is over an interface raycast target now.
    [[nodiscard]] bool IsPointerOverInterface();

    // The text field that takes typing; focusing another ends the old one's edit.
    void SetFocused(InputField* field);
    [[nodiscard]] InputField* GetFocused() const { return _focused.Get(); }
    // Told whether a text field has the focus, so the platform turns its text input on or off.
    void SetTextInputSwitch(std::function<void(bool)> textInputOn) { _textInputOn = std::move(textInputOn); }

    // This frame's press and release reach the interface: a press and a release on the same
    // handler, both interactable, are a click.
    void DispatchPointer();

private:
    Graphics& _graphics;
    PlatformEvents _events;
    std::vector<BoxCollider2D*> _colliders;
    std::function<void(bool)> _textInputOn;

    Handle<Component> _pressedHandler; // took the press; a release on it is a click
    bool _pressedInteractable = false;
    Vector2 _pressPosition{};
    Handle<InputField> _focused;
};

} // namespace engine
