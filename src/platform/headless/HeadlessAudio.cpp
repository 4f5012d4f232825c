// Pulls the engine's mixer by real frame time and records what it plays.
#include "platform/headless/HeadlessAudio.h"

namespace platform {

HeadlessAudio::HeadlessAudio(engine::Engine& engine)
    : _engine(engine),
      _device(engine.GetAudioMixer(),
              [&engine] {
                  return static_cast<double>(engine.RealtimeNanoseconds()) / engine::NanosecondsPerSecond;
              }),
      _startNanoseconds(engine.RealtimeNanoseconds()) {
    // Before anything of the frame runs: what ended while the last frame was shown is over
    // when this frame's components look.
    _hook = _engine.AddFrameHook(engine::FramePhase::PumpEvents, [this] { PullElapsed(); });
}

HeadlessAudio::~HeadlessAudio() { _engine.RemoveFrameHook(_hook); }

void HeadlessAudio::PullElapsed() {
    // Counted in whole samples from the start, so no rounding builds up: after 0.1 s exactly
    // 4410 samples have been mixed, whatever the frame rate.
    const int64_t elapsed = _engine.RealtimeNanoseconds() - _startNanoseconds;
    constexpr int64_t Rate = engine::AudioClip::SampleRate;
    constexpr int64_t Second = engine::NanosecondsPerSecond;
    const int64_t due = elapsed / Second * Rate + elapsed % Second * Rate / Second; // no overflow
    if (due > _pulledFrames) {
        _device.PullFrames(due - _pulledFrames);
        _pulledFrames = due;
    }
}

} // namespace platform
