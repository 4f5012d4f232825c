// The headless harness's fixed-rate clock stepping.
#include "platform/headless/HeadlessEngine.h"

#include <cmath>
#include <stdexcept>

namespace engine {

HeadlessEngine::HeadlessEngine(int framesPerSecond) : _framesPerSecond(framesPerSecond) {
    if (framesPerSecond <= 0) {
        throw std::invalid_argument("frames per second must be positive");
    }
    _engine = std::make_unique<Engine>(_clock);
    _engine->SetUrlOpener(_urls);
    _audio = std::make_unique<platform::HeadlessAudio>(*_engine);
}

HeadlessEngine::~HeadlessEngine() {
    _audio.reset();
    _engine.reset();
}

void HeadlessEngine::Rebase() {
    _baseNanoseconds = _clock->NowNanoseconds();
    _framesSinceBase = 0;
}

void HeadlessEngine::SetFramesPerSecond(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        throw std::invalid_argument("frames per second must be positive");
    }
    Rebase();
    _framesPerSecond = framesPerSecond;
}

void HeadlessEngine::StepFrame() {
    ++_framesSinceBase;
    _clock->Set(_baseNanoseconds + _framesSinceBase * NanosecondsPerSecond / _framesPerSecond);
    _engine->Step();
}

void HeadlessEngine::StepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        StepFrame();
    }
}

int64_t HeadlessEngine::StepSeconds(double seconds) {
    const double exact = seconds * _framesPerSecond;
    const double whole = std::round(exact);
    const auto frames =
        static_cast<int64_t>(std::abs(exact - whole) < 1e-6 * _framesPerSecond ? whole : std::ceil(exact));
    StepFrames(frames);
    return frames;
}

void HeadlessEngine::StepFrameBy(double seconds) {
    _clock->Advance(std::llround(seconds * NanosecondsPerSecond));
    Rebase();
    _engine->Step();
}

} // namespace engine
