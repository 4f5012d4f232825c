// The presentation of one engine: its drawing, input and animation servers, the platform they
// meet, and the frame hooks that run them.
#pragma once

#include "engine/animation/AnimationSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Graphics.h"

namespace engine {

class Engine;
class PlatformBackend;

// Made by the engine and reached through Engine::GetPresentation(); each server is also found
// on its own (Graphics::Current(), InputSystem::Current(), AnimationSystem::Current()). Its
// frame hooks:
//   PumpEvents: the attached platform fills the input snapshot.
//   Interface:  the interface pointer dispatch (clicks, text field focus), after time has
//               advanced and the main-thread queue has run, before any Start or Update; so a
//               click handler sees this frame's clock and a wait it starts ends in a later frame.
//   Draw:       animators advance (creation order), then, with a back end, the renderer draws
//               world sprites under Camera::main and then the canvases.
//   FrameEnd:   the attached platform presents the frame.
class Presentation {
public:
    explicit Presentation(Engine& engine);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // The platform pumps events, draws through its renderer and presents; nullptr detaches.
    // It must outlive the engine or be detached first.
    void AttachPlatform(PlatformBackend* platform);
    [[nodiscard]] PlatformBackend* GetPlatform() const { return _platform; }

    [[nodiscard]] Graphics& GetGraphics() { return _graphics; }
    [[nodiscard]] InputSystem& GetInput() { return _input; }
    [[nodiscard]] AnimationSystem& GetAnimation() { return _animation; }

private:
    void Pump();
    void Draw();
    void Present();

    Engine& _engine;
    PlatformBackend* _platform = nullptr;
    Graphics _graphics;
    InputSystem _input{_graphics};
    AnimationSystem _animation;
};

} // namespace engine
