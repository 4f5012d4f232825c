// Static front of the engine's audio: the one mixer that audio sources play through.
#pragma once

#include "engine/audio/AudioMixer.h"

namespace engine {

// The mixer belongs to the running engine (a fresh one per engine, so tests start silent).
// Back ends attach their audio device to it: the SDL back end pulls it from its audio thread;
// the headless harness (platform/headless/HeadlessAudio.h) pulls it by the frame's real time.
class Audio {
public:
    [[nodiscard]] static AudioMixer& Mixer();
};

} // namespace engine
