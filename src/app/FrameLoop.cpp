// The real-time loop: the platform attached to the engine's presentation, one step per frame.
#include "app/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/runtime/Presentation.h"

#include <algorithm>

namespace app {

FrameLoop::FrameLoop(engine::Engine& engine, engine::PlatformBackend& platform)
    : _engine(engine), _platform(platform) {
    if (_engine.GetTargetFrameRate() <= 0) {
        _engine.SetTargetFrameRate(DefaultFramesPerSecond);
    }
    // The presentation pumps the platform's events, draws through its renderer and presents.
    _engine.GetPresentation().AttachPlatform(&_platform);
    // Runs after the presentation's own pump, so the frame's events are in.
    // Escape belongs to the scenes (pause, close a pop-up, leave from the home screen).
    _hook = _engine.AddFrameHook(engine::FramePhase::PumpEvents, [this] {
        // The game may change the rate at any time (Application::SetTargetFrameRate); this
        // frame's present paces to it.
        _platform.SetTargetFrameRate(_engine.GetTargetFrameRate());
    });
}

FrameLoop::~FrameLoop() {
    _engine.RemoveFrameHook(_hook);
    _engine.GetPresentation().AttachPlatform(nullptr);
}

const engine::PlatformEvents& FrameLoop::Events() const {
    return _engine.GetPresentation().GetInput().GetEvents();
}

int64_t FrameLoop::Run(std::optional<int64_t> frames) {
    _firstOfRun = _frame;
    while (RunOne(frames)) {
    }
    return _frame - _firstOfRun;
}

bool FrameLoop::RunOne(std::optional<int64_t> frames) {
    if (_engine.IsQuitRequested() || (frames && _frame - _firstOfRun >= *frames)) {
        return false;
    }
    ++_frame;
    if (_fixedClock != nullptr) {
        const int64_t rate = std::max(_engine.GetTargetFrameRate(), 1);
        _fixedClock->Set(_frame * engine::NanosecondsPerSecond / rate);
    }
    _engine.Step();
    return true;
}

} // namespace app
