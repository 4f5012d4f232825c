// The back end for tests and headless runs: no window, a counting renderer, a recording audio
// device, and input that tests script frame by frame.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/PlatformBackend.h"
#include "platform/headless/NullRenderBackend.h"
#include "platform/headless/RecordingAudioDevice.h"

#include <deque>
#include <functional>
#include <memory>

namespace platform {

class HeadlessPlatform final : public engine::PlatformBackend {
public:
    using EventScript = std::function<void(engine::PlatformEvents&)>;

    // The clock stamps audio records; give it the game's time source. The audio device records
    // what `mixer` plays (the engine's, engine::Audio::Mixer(), which must outlive the platform);
    // with none the platform has a mixer of its own.
    explicit HeadlessPlatform(engine::PixelSize outputSize = {540, 960}, std::function<double()> clock = {},
                              engine::AudioMixer* mixer = nullptr);

    void PumpEvents(engine::PlatformEvents& frame) override;
    [[nodiscard]] engine::RenderBackend& Renderer() override { return _renderer; }
    void Present() override { ++_presented; }
    [[nodiscard]] engine::AudioMixer& Mixer() override { return *_mixer; }
    void SetTargetFrameRate(int32_t framesPerSecond) override { _targetFrameRate = framesPerSecond; }
    void SetTextInput(bool enabled) override { _textInput = enabled; }

    // Runs at the next PumpEvents, after the frame's edges are cleared; one script per call,
    // in the order queued (press, move and release in one frame are three scripts).
    void QueueEvents(EventScript script) { _scripts.push_back(std::move(script)); }
    // Runs at a later PumpEvents: 0 is the next one, 1 the one after, and so on.
    void QueueEventsAfter(int32_t framesLater, EventScript script);

    [[nodiscard]] NullRenderBackend& NullRenderer() { return _renderer; }
    [[nodiscard]] RecordingAudioDevice& Audio() { return _audio; }
    [[nodiscard]] int64_t PresentedFrames() const { return _presented; }
    [[nodiscard]] int32_t TargetFrameRate() const { return _targetFrameRate; }
    [[nodiscard]] bool TextInputEnabled() const { return _textInput; }

private:
    NullRenderBackend _renderer;
    std::unique_ptr<engine::AudioMixer> _ownMixer; // only when no mixer was given
    engine::AudioMixer* _mixer;
    RecordingAudioDevice _audio;
    std::deque<std::pair<int32_t, EventScript>> _delayed;
    std::deque<EventScript> _scripts;
    int64_t _presented = 0;
    int32_t _targetFrameRate = 60;
    bool _textInput = false;
};

} // namespace platform
