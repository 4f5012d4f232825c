// The sound card: an SDL audio device whose callback pulls the mixer. It survives the device
// going away (reopens the default one) and having no device at all (plays on silently).
#pragma once

#include "engine/audio/AudioMixer.h"

#include <SDL.h>

namespace platform {

class SdlAudioDevice {
public:
    static constexpr int32_t Channels = 2;
    static constexpr uint16_t BufferFrames = 1024; // about 23 ms at 44.1 kHz

    // The audio subsystem must be initialised; the mixer must outlive this device.
    explicit SdlAudioDevice(engine::AudioMixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output device; with none it warns once on stderr and waits for one.
    bool Open();
    // Opens the default output device, or gives false with SDL's reason in SDL_GetError().
    [[nodiscard]] bool TryOpen();
    // A device event from the event queue.
    void OnDeviceAdded(bool capture);
    void OnDeviceRemoved(SDL_AudioDeviceID device, bool capture);

    [[nodiscard]] bool IsOpen() const { return _device != 0; }
    [[nodiscard]] SDL_AudioDeviceID Device() const { return _device; }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length);
    void Close();

    engine::AudioMixer& _mixer;
    SDL_AudioDeviceID _device = 0;
    bool _warned = false;
};

} // namespace platform
