// Static front of the engine's audio over the current engine.
#include "engine/audio/Audio.h"

#include "engine/core/World.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

AudioMixer& Audio::Mixer() {
    const World* world = World::CurrentOrNull();
    AudioMixer* mixer = world != nullptr ? world->FindServer<AudioMixer>() : nullptr;
    if (mixer == nullptr) {
        std::fputs("engine: no Engine exists\n", stderr);
        std::abort();
    }
    return *mixer;
}

} // namespace engine
