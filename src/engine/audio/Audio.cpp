// Static front of the engine's audio over the current engine.
#include "engine/audio/Audio.h"

#include "engine/core/World.h"

namespace engine {

AudioMixer& Audio::Mixer() { return World::CurrentServer<AudioMixer>(); }

} // namespace engine
