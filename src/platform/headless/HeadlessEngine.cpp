// The headless harness's fixed-rate clock stepping.
#include "platform/headless/HeadlessEngine.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Presentation.h"

#include <cmath>
#include <stdexcept>

namespace engine {

// Throws before the engine or the platform is built, so the division in StepFrame never meets a
// rate of zero.
HeadlessEngine::HeadlessEngine(int framesPerSecond) : _framesPerSecond(framesPerSecond) {
    if (framesPerSecond <= 0) {
        throw std::invalid_argument("frames per second must be positive");
    }
    // The platform comes first, so its clock can be called while there is no engine yet; it then
    // reads 0.0 instead of following a null pointer. Afterwards it gives the engine's game time.
    _platform = std::make_unique<platform::HeadlessPlatform>(PixelSize{540, 960}, [this] {
        return _engine ? static_cast<double>(_engine->GetTime().timeNanoseconds) / NanosecondsPerSecond : 0.0;
    });
    _engine = std::make_unique<Engine>(_clock);
    _engine->SetUrlOpener(_urls);
    // Needs the finished engine: it takes the mixer, reads the real time as its starting point and
    // adds a frame hook.
    _audio = std::make_unique<platform::HeadlessAudio>(*_engine);
    _engine->GetPresentation().AttachPlatform(_platform.get());
}

HeadlessEngine::~HeadlessEngine() {
    // The audio removes its hook and its observer through the engine, so it must go while the
    // engine is still alive.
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
    // Frames already counted belong to the old rate. Without this, 60 frames at 60 per second
    // followed by a switch to 30 would put the next frame at 61 / 30 s, about 2.03 s, instead of 1
    // s + 1 / 30 s.
    Rebase();
    _framesPerSecond = framesPerSecond;
}

void HeadlessEngine::StepFrame() {
    ++_framesSinceBase;
    // Multiplied before dividing, so each frame is cut by less than a nanosecond and the cuts
    // don't add up. A frame length rounded first would be 16666666 ns at 60 per second, and 30 of
    // them would make 499999980 ns, short of half a second.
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
    // The tolerance is a microsecond expressed in frames. At 60 per second, 0.5000005 s is
    // 30.00003 frames and counts as 30, while 0.51 s is 30.6 frames and becomes 31.
    const auto frames =
        static_cast<int64_t>(std::abs(exact - whole) < 1e-6 * _framesPerSecond ? whole : std::ceil(exact));
    StepFrames(frames);
    return frames;
}

void HeadlessEngine::StepFrameBy(double seconds) {
    _clock->Advance(std::llround(seconds * NanosecondsPerSecond));
    // Rebased after the clock has moved, so the next StepFrame lands one regular frame after this
    // odd one.
    Rebase();
    _engine->Step();
}

// [scripted pointer and keys]
void HeadlessEngine::SetScreenSize(PixelSize size) { _platform->NullRenderer().SetOutputSize(size); }

void HeadlessEngine::PressAt(Vector2 screen, PointerButton button, bool touch) {
    // The script runs later, when the step pumps its events, so it captures copies of the
    // arguments.
    _platform->QueueEvents([=](PlatformEvents& frame) { frame.PressPointer(screen, button, touch); });
    StepFrame();
}

void HeadlessEngine::MoveTo(Vector2 screen, int frames) {
    const Vector2 start = _engine->GetPresentation().GetInput().GetEvents().pointer.position;
    const int steps = frames < 1 ? 1 : frames;
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        // Each position is computed from the start, and the last is the target itself, so float
        // rounding can't leave the pointer beside it. From x 100 to 200 in 4 frames: 125, 150,
        // 175, 200.
        const Vector2 where = step == steps ? screen : start + (screen - start) * t;
        _platform->QueueEvents([=](PlatformEvents& frame) { frame.MovePointer(where); });
        StepFrame();
    }
}

void HeadlessEngine::ReleaseAt(Vector2 screen) {
    _platform->QueueEvents([=](PlatformEvents& frame) { frame.ReleasePointer(screen); });
    StepFrame();
}

void HeadlessEngine::Tap(Vector2 screen, PointerButton button) {
    PressAt(screen, button);
    ReleaseAt(screen);
}

void HeadlessEngine::Drag(Vector2 from, Vector2 to, int moveFrames) {
    PressAt(from);
    MoveTo(to, moveFrames);
    ReleaseAt(to);
}

Vector2 HeadlessEngine::WorldToScreen(Vector2 world) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        throw std::logic_error("a world position needs a main camera");
    }
    return camera->WorldToScreen2D(world);
}

void HeadlessEngine::PressAtWorld(Vector2 world, PointerButton button) {
    PressAt(WorldToScreen(world), button);
}
void HeadlessEngine::MoveToWorld(Vector2 world, int frames) { MoveTo(WorldToScreen(world), frames); }
void HeadlessEngine::ReleaseAtWorld(Vector2 world) { ReleaseAt(WorldToScreen(world)); }
void HeadlessEngine::TapWorld(Vector2 world) { Tap(WorldToScreen(world)); }
void HeadlessEngine::DragWorld(Vector2 from, Vector2 to, int moveFrames) {
    // Both ends are converted before the first frame runs, so a camera that moves during the drag
    // does not shift the destination.
    Drag(WorldToScreen(from), WorldToScreen(to), moveFrames);
}

void HeadlessEngine::TypeText(std::string text) {
    // Appended, so text put into the same frame by an earlier script is kept.
    _platform->QueueEvents([typed = std::move(text)](PlatformEvents& frame) { frame.text += typed; });
    StepFrame();
}

void HeadlessEngine::TapKey(Key key) {
    _platform->QueueEvents([key](PlatformEvents& frame) { frame.PressKey(key, false); });
    StepFrame();
    _platform->QueueEvents([key](PlatformEvents& frame) { frame.ReleaseKey(key); });
    StepFrame();
}

} // namespace engine
