// The headless audio device of the harness: records what the engine's mixer plays and pulls it
// by each frame's real time, so clips end after their length as they would on a sound card.
#pragma once

#include "engine/runtime/Engine.h"
#include "platform/headless/RecordingAudioDevice.h"

#include <cstdint>

namespace platform {

// Attached to an engine's mixer for the device's life (destroy it before the engine). At the
// start of every frame it mixes the real time elapsed since the last frame, so a clip of length
// L started in a frame at time t reads as finished from the first frame at t + L or later, and
// its Finished record carries that frame's time. Records are stamped with the engine's real
// time since start-up (Time::realtimeSinceStartup), which is the game's time while the time
// scale is 1 and no frame is clamped.
class HeadlessAudio {
public:
    explicit HeadlessAudio(engine::Engine& engine);
    ~HeadlessAudio();
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    [[nodiscard]] RecordingAudioDevice& Device() { return _device; }
    [[nodiscard]] const RecordingAudioDevice& Device() const { return _device; }

private:
    void PullElapsed();

    engine::Engine& _engine;
    RecordingAudioDevice _device;
    engine::Engine::HookId _hook = 0;
    int64_t _startNanoseconds = 0; // engine real time when the device was attached
    int64_t _pulledFrames = 0;     // sample frames mixed since then
};

} // namespace platform
