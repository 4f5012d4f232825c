// SDL audio output: float stereo at the clips' rate; SDL converts if the card wants otherwise.
#include "platform/sdl/SdlAudioDevice.h"

#include <cstdio>

namespace platform {

SdlAudioDevice::SdlAudioDevice(engine::AudioMixer& mixer) : _mixer(mixer) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SDLCALL SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int32_t frames = length / static_cast<int32_t>(sizeof(float) * Channels);
    // The stream is float samples: the device was opened for AUDIO_F32SYS with no format changes.
    self->_mixer.Mix(reinterpret_cast<float*>(stream), frames, Channels);
}

bool SdlAudioDevice::Open() {
    if (TryOpen()) {
        return true;
    }
    if (!_warned) {
        std::fprintf(stderr, "glowtile: no sound device (%s); playing on without sound\n", SDL_GetError());
        _warned = true;
    }
    return false;
}

bool SdlAudioDevice::TryOpen() {
    if (_device != 0) {
        return true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = engine::AudioClip::SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
}

void SdlAudioDevice::OnDeviceAdded(bool capture) {
    if (!capture && _device == 0) {
        Open();
    }
}

void SdlAudioDevice::OnDeviceRemoved(SDL_AudioDeviceID device, bool capture) {
    if (capture || device == 0 || device != _device) {
        return;
    }
    // Our device went away (headphones pulled): the default device may be another one now.
    Close();
    Open();
}

} // namespace platform
