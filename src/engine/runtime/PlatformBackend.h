// The back end the engine runs on: a window (or none), its events, drawing and the audio mixer.
// Only the application and test fixtures choose one; everything else sees this interface.
#pragma once

#include "engine/input/PlatformEvents.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class AudioMixer;

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // Calls frame.BeginFrame() and then adds everything that happened since the last call.
    virtual void PumpEvents(PlatformEvents& frame) = 0;
    [[nodiscard]] virtual RenderBackend& Renderer() = 0;
    // Shows the finished frame and waits for the next frame's slot (vsync or a timed wait).
    virtual void Present() = 0;
    // The mixer the audio device pulls from; sources play through it.
    [[nodiscard]] virtual AudioMixer& Mixer() = 0;

    // Frames per second Present paces to when the display does not; 0 or less means no wait.
    virtual void SetTargetFrameRate(int32_t framesPerSecond) = 0;
    // On-screen keyboards open only while a text field wants typing.
    virtual void SetTextInput(bool enabled) = 0;
};

} // namespace engine
