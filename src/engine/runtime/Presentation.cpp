// Presentation: the servers the platform meets, and the frame hooks that run them.
#include "engine/runtime/Presentation.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/PlatformBackend.h"

namespace engine {

// Registers the three servers with the engine and hooks their work to the frame's phases, from
// pumping events to presenting. The hooks read the platform pointer on each run, so attaching or
// detaching takes effect without new hooks. With no platform, animators still advance.
Presentation::Presentation(Engine& engine) : _engine(engine) {
    _engine.SetServer<Graphics>(&_graphics);
    _engine.SetServer<InputSystem>(&_input);
    _engine.SetServer<AnimationSystem>(&_animation);
    _input.SetTextInputSwitch([this](bool on) {
        if (_platform != nullptr) {
            _platform->SetTextInput(on);
        }
    });
    _engine.AddFrameHook(FramePhase::PumpEvents, [this] { Pump(); });
    _engine.AddFrameHook(FramePhase::Interface, [this] { _input.DispatchPointer(); });
    _engine.AddFrameHook(FramePhase::Draw, [this] { Draw(); });
    _engine.AddFrameHook(FramePhase::FrameEnd, [this] { Present(); });
}

Presentation::~Presentation() {
    _engine.SetServer<AnimationSystem>(nullptr);
    _engine.SetServer<InputSystem>(nullptr);
    _engine.SetServer<Graphics>(nullptr);
}

void Presentation::AttachPlatform(PlatformBackend* platform) {
    _platform = platform;
    // The renderer belongs to the platform, so detaching clears it here too.
    _graphics.SetRenderBackend(platform != nullptr ? &platform->Renderer() : nullptr);
}

void Presentation::Pump() {
    if (_platform != nullptr) {
        _platform->PumpEvents(_input.GetEvents());
    }
    // Checked even without a platform, so a quit flag set directly in the snapshot still counts.
    if (_input.GetEvents().quitRequested) {
        _engine.RequestQuit();
    }
}

void Presentation::Draw() {
    // Before drawing, so sprites show this frame's animation.
    _animation.Advance(_engine.GetTime());
    _graphics.Draw();
}

void Presentation::Present() {
    if (_platform != nullptr) {
        _platform->Present();
    }
}

} // namespace engine
