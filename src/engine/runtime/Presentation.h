// The presentation layer of one engine: input snapshot, drawing back end, the registries of
// cameras, sprites, colliders and canvases, and the interface's pointer dispatch.
#pragma once

#include "engine/base/Handle.h"
#include "engine/input/PlatformEvents.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class Animator;
class BoxCollider2D;
class Camera;
class Canvas;
class Component;
class Engine;
class InputField;
class PlatformBackend;
class SceneObject;
class SpriteRenderer;

// What the interface pick found under a screen point.
struct InterfaceHit {
    SceneObject* target = nullptr; // the topmost raycast target (image or text)
    bool interactable = false;     // no interface group above it says otherwise
};

// Made by the engine and reached through Engine::GetPresentation(). Its frame hooks:
//   PumpEvents: the attached platform fills the input snapshot.
//   Interface:  the interface pointer dispatch (clicks, text field focus), after time has
//               advanced and the main-thread queue has run, before any Start or Update; so a
//               click handler sees this frame's clock and a wait it starts ends in a later frame.
//   Draw:       animators advance (creation order), then, with a back end, the renderer draws
//               world sprites under Camera::main and then the canvases.
//   FrameEnd:   the attached platform presents the frame.
// Components register themselves from OnEnable and leave from OnDisable, so the registries
// hold exactly what is active and enabled.
class Presentation {
public:
    // Screen size used when no drawing back end is attached (a 9:16 portrait screen).
    static constexpr PixelSize DefaultScreenSize{540, 960};

    explicit Presentation(Engine& engine);
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // The platform pumps events, draws through its renderer and presents; nullptr detaches.
    // It must outlive the engine or be detached first.
    void AttachPlatform(PlatformBackend* platform);
    [[nodiscard]] PlatformBackend* GetPlatform() const { return _platform; }
    // Draws through a back end without a platform (tests that count draws); nullptr: none.
    void SetRenderBackend(RenderBackend* backend);
    [[nodiscard]] RenderBackend* GetRenderBackend() const { return _backend; }
    // Changes with every back end change, so that cached texture ids are registered again.
    [[nodiscard]] uint64_t GetBackendGeneration() const { return _backendGeneration; }
    // Output pixels of the back end, or DefaultScreenSize without one.
    [[nodiscard]] PixelSize GetScreenSize() const;

    // The input snapshot of this frame (filled at PumpEvents; tests without a platform may
    // write it by hand before a Step, calling BeginFrame themselves).
    [[nodiscard]] PlatformEvents& GetEvents() { return _events; }
    [[nodiscard]] const PlatformEvents& GetEvents() const { return _events; }
    [[nodiscard]] Renderer& GetRenderer() { return _renderer; }

    // [registries] in registration order; users sort by their own keys.
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(SpriteRenderer& renderer);
    void Unregister(SpriteRenderer& renderer);
    void Register(BoxCollider2D& collider);
    void Unregister(BoxCollider2D& collider);
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
    [[nodiscard]] const std::vector<SpriteRenderer*>& SpriteRenderers() const { return _sprites; }
    [[nodiscard]] const std::vector<BoxCollider2D*>& Colliders() const { return _colliders; }
    // Root canvases (a canvas under another canvas is a plain part of its parent), ordered by
    // sorting order, then creation. The returned list is rebuilt in place, never reallocated
    // once large enough.
    [[nodiscard]] const std::vector<Canvas*>& CanvasesInDrawOrder();

    // [interface pointer]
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

private:
    void Pump();
    void DispatchPointer();
    void AdvanceAnimators();
    void Draw();
    void Present();

    Engine& _engine;
    PlatformBackend* _platform = nullptr;
    RenderBackend* _backend = nullptr;
    uint64_t _backendGeneration = 0;
    PlatformEvents _events;
    Renderer _renderer;

    std::vector<Camera*> _cameras;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<BoxCollider2D*> _colliders;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _canvasOrder;
    std::vector<Animator*> _animators;
    std::vector<Animator*> _animatorPass;

    Handle<Component> _pressedHandler; // took the press; a release on it is a click
    bool _pressedInteractable = false;
    Vector2 _pressPosition{};
    Handle<InputField> _focused;
};

} // namespace engine
