// The real-time loop: pump at the start of a frame, present at its end.
#include "app/FrameLoop.h"

namespace app {

FrameLoop::FrameLoop(engine::Engine& engine, engine::PlatformBackend& platform)
    : _engine(engine), _platform(platform) {
    if (_engine.GetTargetFrameRate() <= 0) {
        _engine.SetTargetFrameRate(DefaultFramesPerSecond);
    }
    _hooks.push_back(_engine.AddFrameHook(engine::FramePhase::PumpEvents, [this] {
        _platform.PumpEvents(_events);
        if (_events.quitRequested || _events.WasPressed(engine::Key::Escape)) {
            _engine.RequestQuit();
        }
    }));
    _hooks.push_back(_engine.AddFrameHook(engine::FramePhase::FrameEnd, [this] {
        // The game may change the rate at any time (Application::SetTargetFrameRate).
        _platform.SetTargetFrameRate(_engine.GetTargetFrameRate());
        _platform.Present();
    }));
}

FrameLoop::~FrameLoop() {
    for (const engine::Engine::HookId hook : _hooks) {
        _engine.RemoveFrameHook(hook);
    }
}

int64_t FrameLoop::Run(std::optional<int64_t> frames) {
    const int64_t first = _frame;
    while (!_engine.IsQuitRequested() && (!frames || _frame - first < *frames)) {
        ++_frame;
        _engine.Step();
    }
    return _frame - first;
}

} // namespace app
