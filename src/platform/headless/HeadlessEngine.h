// Headless test harness: an engine on a manual clock, stepped frame by frame at a fixed rate, on
// the headless back end, with a scripted pointer and keyboard.
#pragma once

#include "engine/base/RecordingUrlOpener.h"
#include "engine/base/Vector.h"
#include "engine/input/PlatformEvents.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/ManualClock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Frame n (counted from the last rate change) happens at exactly n / framesPerSecond seconds,
// computed from n rather than summed, so 30 frames at 60 per second are exactly 0.5 s.
// The engine runs on a HeadlessPlatform (counting renderer, recording audio device), attached
// to its presentation: it pumps the scripted input, draws and presents every frame.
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

    // [scripted pointer and keys] Every call steps the frames it says. Screen positions are
    // output pixels (origin top left, y down); world positions go through Camera::main.
    [[nodiscard]] platform::HeadlessPlatform& GetPlatform() { return *_platform; }
    // Changes the output size (and so the camera's aspect and the canvases' scale).
    void SetScreenSize(PixelSize size);
    // One frame in which the pointer goes down at the position.
    void PressAt(Vector2 screen, PointerButton button = PointerButton::Left, bool touch = false);
    // `frames` frames (at least one) moving in equal steps from where the pointer is to `screen`.
    void MoveTo(Vector2 screen, int frames = 1);
    // One frame in which the pointer goes up at the position.
    void ReleaseAt(Vector2 screen);
    // Press in one frame, release at the same place in the next.
    void Tap(Vector2 screen, PointerButton button = PointerButton::Left);
    // Press at `from`, move to `to` over moveFrames frames, release at `to`: moveFrames + 2 frames.
    void Drag(Vector2 from, Vector2 to, int moveFrames);
    // The same at world positions; throws std::logic_error when there is no main camera.
    [[nodiscard]] static Vector2 WorldToScreen(Vector2 world);
    void PressAtWorld(Vector2 world, PointerButton button = PointerButton::Left);
    void MoveToWorld(Vector2 world, int frames = 1);
    void ReleaseAtWorld(Vector2 world);
    void TapWorld(Vector2 world);
    void DragWorld(Vector2 from, Vector2 to, int moveFrames);
    // One frame in which `text` is typed.
    void TypeText(std::string text);
    // A key goes down in one frame and up in the next.
    void TapKey(Key key);

private:
    void Rebase();

    int _framesPerSecond;
    int64_t _baseNanoseconds = 0;
    int64_t _framesSinceBase = 0;
    std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingUrlOpener> _urls = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<platform::HeadlessPlatform> _platform; // outlives the engine
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<platform::HeadlessAudio> _audio; // goes before the engine
};

} // namespace engine
