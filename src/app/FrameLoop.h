// The game's real-time loop: one engine frame per presented frame, the back end's events read at
// the start of each, the picture shown at the end, paced to the engine's target frame rate.
#pragma once

#include "engine/input/PlatformEvents.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PlatformBackend.h"
#include "platform/headless/ManualClock.h"

#include <cstdint>
#include <optional>

namespace app {

class FrameLoop {
public:
    static constexpr int32_t DefaultFramesPerSecond = 60;

    // Attaches the platform to the engine's presentation until the loop goes; the platform and
    // the engine must outlive the loop. The engine's target frame rate becomes 60 unless the game has set
    // one.
    FrameLoop(engine::Engine& engine, engine::PlatformBackend& platform);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs frames until the window is closed, the game quits, or `frames`
    // frames have run. Returns the number of frames run.
    int64_t Run(std::optional<int64_t> frames);
    // One frame of such a run, for a caller that owns the loop (a browser's frame callback):
    // false, running none, once the window is closed, the game has quit or `frames` have run.
    bool RunOne(std::optional<int64_t> frames);
    // Offscreen runs: the engine's clock (made by the caller) moves one frame at the target rate
    // before each frame, so frame n is at n / rate seconds however fast the machine draws, and a
    // screenshot of frame n shows the same moment on every run.
    void UseFixedSteps(engine::ManualClock& clock) { _fixedClock = &clock; }

    // The frame being run, counted from 1 (0 before the first).
    [[nodiscard]] int64_t Frame() const { return _frame; }
    // What the back end reported during the current frame.
    [[nodiscard]] const engine::PlatformEvents& Events() const;

private:
    engine::Engine& _engine;
    engine::PlatformBackend& _platform;
    engine::Engine::HookId _hook = 0;
    engine::ManualClock* _fixedClock = nullptr;
    int64_t _frame = 0;
    int64_t _firstOfRun = 0; // the frame before RunOne's first
};

} // namespace app
