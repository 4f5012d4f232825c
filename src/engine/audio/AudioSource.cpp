// Playing a clip on the engine's mixer; the voice is the source's only tie to what is heard.
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {

// Keeps the settings of one sound and the id of the mixer voice playing it. Play hands the
// settings to a new voice, later volume and mute changes are passed on through the id, and Stop
// gives the id up. A copy leaves the id at NoVoice, so two sources do not control the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other), _clip(other._clip), _volume(other._volume), _mute(other._mute),
      _loop(other._loop), _group(other._group) {}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip != _clip) {
        Stop();
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; // NaN reads as silence
    if (_voice != NoVoice) {
        Audio::Mixer().SetVolume(_voice, _volume);
    }
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice != NoVoice) {
        Audio::Mixer().SetMute(_voice, _mute);
    }
}

void AudioSource::SetLoop(bool loop) { _loop = loop; }

void AudioSource::Play() {
    // Comes before the checks, so a Play that is then refused still ends the earlier sound.
    Stop();
    const SceneObject* object = GetSceneObject();
    if (!_clip || object == nullptr || !IsEnabled() || !object->ActiveInHierarchy() ||
        object->IsDestroyRequested()) {
        return;
    }
    _voice = Audio::Mixer().Play(_clip, _volume, _loop, _mute, _group);
}

void AudioSource::Stop() {
    if (_voice != NoVoice) {
        Audio::Mixer().Stop(std::exchange(_voice, NoVoice));
    }
}

// The id is kept when a clip runs out, so the mixer has to be asked too.
bool AudioSource::isPlaying() const { return _voice != NoVoice && Audio::Mixer().IsPlaying(_voice); }

} // namespace engine
