// Headless test harness: an engine on a manual clock, stepped frame by frame at a fixed rate.
#pragma once

#include "engine/Engine.h"
#include "engine/RecordingUrlOpener.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/ManualClock.h"

#include <cstdint>
#include <memory>

namespace engine {

// Frame n (counted from the last rate change) happens at exactly n / framesPerSecond seconds,
// computed from n rather than summed, so 30 frames at 60 per second are exactly 0.5 s.
class HeadlessEngine {
public:
    explicit HeadlessEngine(int framesPerSecond = 60);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    [[nodiscard]] Engine& GetEngine() { return *_engine; }
    [[nodiscard]] ManualClock& GetClock() { return *_clock; }
    [[nodiscard]] RecordingUrlOpener& GetUrls() { return *_urls; }
    // What the engine's mixer played: every start, change and stop with its real time.
    [[nodiscard]] platform::RecordingAudioDevice& GetAudio() { return _audio->Device(); }

    [[nodiscard]] int GetFramesPerSecond() const { return _framesPerSecond; }
    void SetFramesPerSecond(int framesPerSecond);

    // One frame at the fixed rate.
    void StepFrame();
    void StepFrames(int64_t frames);
    // As many frames at the fixed rate as cover `seconds` (rounded up; a whole number of frames
    // within a microsecond counts as whole). Returns the number of frames stepped.
    int64_t StepSeconds(double seconds);
    // One frame whose real elapsed time is `seconds` (for stalls and odd rates); the fixed
    // rate goes on from there.
    void StepFrameBy(double seconds);
    // Steps until the predicate holds or maxFrames have passed; returns whether it held.
    template <class Predicate>
    bool StepUntil(Predicate predicate, int64_t maxFrames) {
        for (int64_t frame = 0; frame < maxFrames; ++frame) {
            if (predicate()) {
                return true;
            }
            StepFrame();
        }
        return predicate();
    }

private:
    void Rebase();

    int _framesPerSecond;
    int64_t _baseNanoseconds = 0;
    int64_t _framesSinceBase = 0;
    std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingUrlOpener> _urls = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<platform::HeadlessAudio> _audio; // goes before the engine
};

} // namespace engine
