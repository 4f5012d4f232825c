// Static front of the engine's audio over the current engine.
#include "engine/Audio.h"

#include "engine/Engine.h"

namespace engine {

AudioMixer& Audio::Mixer() { return Engine::Current().GetAudioMixer(); }

} // namespace engine
