// Voice bookkeeping and the mixing loop: sum every audible voice, then soft-clip the sum.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Enough voices for music and a burst of effects, so Play rarely grows the list.
constexpr size_t ReservedVoices = 64;
} // namespace

// Erasing voices keeps the vector's capacity, so the list allocates again only when more than 64
// voices, finished ones included, are held at once.
AudioMixer::AudioMixer() { _voices.reserve(ReservedVoices); }

// Observer calls here and in the methods below are made with _mutex held. The mutex is not
// recursive, so an observer must not call back into the mixer.
VoiceId AudioMixer::Play(AudioClipPtr clip, float volume, bool loop, bool mute, AudioGroup group) {
    if (!clip || clip->Empty()) {
        return NoVoice;
    }
    const std::lock_guard lock(_mutex);
    ReapFinished();
    // Ids count up from 1 and are not reused, so a stale id finds nothing rather than a newer
    // voice.
    const VoiceId id = _nextId++;
    // Bound before clip is moved from; the new voice then holds the clip, which keeps the
    // reference good for the observer.
    const AudioClip& clipRef = *clip;
    _voices.push_back(Voice{id, std::move(clip), 0, std::max(volume, 0.0f), loop, mute, false, group});
    if (_observer != nullptr) {
        _observer->OnVoiceStarted(id, clipRef, std::max(volume, 0.0f), loop, mute);
    }
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    // Locals are destroyed in reverse order, so this has to be declared before the lock to outlive
    // it.
    AudioClipPtr released; // freed after the lock, outside the audio thread's way
    const std::lock_guard lock(_mutex);
    const auto found =
        std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    // A finished voice had its end reported by Mix or Advance; returning here keeps a second
    // OnVoiceStopped from being sent.
    if (found == _voices.end() || found->finished) {
        return;
    }
    released = std::move(found->clip);
    _voices.erase(found);
    if (_observer != nullptr) {
        _observer->OnVoiceStopped(voice, false);
    }
}

void AudioMixer::StopAll() {
    const std::lock_guard lock(_mutex);
    for (const Voice& v : _voices) {
        if (!v.finished && _observer != nullptr) {
            _observer->OnVoiceStopped(v.id, false);
        }
    }
    _voices.clear();
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    const std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) {
        v->volume = std::max(volume, 0.0f);
        if (_observer != nullptr) {
            _observer->OnVoiceChanged(voice, v->volume, v->mute);
        }
    }
}

void AudioMixer::SetMute(VoiceId voice, bool mute) {
    const std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) {
        v->mute = mute;
        if (_observer != nullptr) {
            _observer->OnVoiceChanged(voice, v->volume, v->mute);
        }
    }
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    const std::lock_guard lock(_mutex);
    // The enum value is the index, so AudioGroup must count from 0 and AudioGroupCount must match
    // it. Mix reads the volume afresh for each buffer, so no voice needs changing here.
    _groupVolumes[static_cast<size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::GroupVolume(AudioGroup group) const {
    const std::lock_guard lock(_mutex);
    return _groupVolumes[static_cast<size_t>(group)];
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    const std::lock_guard lock(_mutex);
    return Find(voice) != nullptr;
}

size_t AudioMixer::PlayingCount() const {
    const std::lock_guard lock(_mutex);
    // Finished voices stay in the list until the next Play or StopAll, so its size alone would
    // count too many.
    return static_cast<size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.finished; }));
}

void AudioMixer::SetObserver(AudioMixerObserver* observer) {
    // Observer calls run under this same lock, so once this returns no call to the previous
    // observer is still in progress.
    const std::lock_guard lock(_mutex);
    _observer = observer;
}

float AudioMixer::SoftClip(float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude <= SoftClipKnee) {
        return sample;
    }
    // Slope 1 at the knee, approaching full scale: loud sums squash instead of wrapping or cracking.
    constexpr float Headroom = 1.0f - SoftClipKnee;
    // A sample of 1.0 gives 0.75 + 0.25 * tanh(1) = about 0.94, and 2.0 gives just under 1. As
    // tanh does not exceed 1, neither does the result.
    const float bent = SoftClipKnee + Headroom * std::tanh((magnitude - SoftClipKnee) / Headroom);
    return std::copysign(bent, sample);
}

void AudioMixer::Mix(float* out, int32_t frames, int32_t channels) {
    if (out == nullptr || frames <= 0 || channels <= 0) {
        return;
    }
    // Both factors are widened before multiplying, so a large buffer does not overflow int32_t.
    const size_t total = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // MixVoice adds to what is there, so the buffer must start at zero; with no voices this is
    // also the finished silence.
    std::fill(out, out + total, 0.0f);
    const std::lock_guard lock(_mutex);
    bool mixedAny = false;
    for (Voice& voice : _voices) {
        if (voice.finished) {
            continue;
        }
        mixedAny = true;
        // A muted voice is mixed with gain 0 rather than skipped, because MixVoice is what moves
        // its position and finds its end.
        const float gain = voice.mute ? 0.0f : voice.volume * _groupVolumes[static_cast<size_t>(voice.group)];
        // One loop per form, so the inner loop reads its samples without a branch.
        if (voice.clip->samples.empty()) {
            // The 16-bit scale is folded into the gain, so converting a sample costs no extra
            // multiplication.
            MixVoice(voice, voice.clip->samples16, AudioClip::Pcm16Scale * gain, out, frames, channels);
        } else {
            MixVoice(voice, voice.clip->samples, gain, out, frames, channels);
        }
        // Voices already finished were skipped above, so this one ended within this buffer and is
        // reported once.
        if (voice.finished && _observer != nullptr) {
            _observer->OnVoiceStopped(voice.id, true);
        }
    }
    if (!mixedAny) {
        return; // silence has nothing to bend
    }
    for (size_t i = 0; i < total; ++i) {
        out[i] = SoftClip(out[i]);
    }
}

// The position counts samples of a mono clip, one per frame. It wraps only when another frame is
// needed: a looping clip of 3 samples at position 2, mixed for 4 frames, reads 2, 0, 1, 2 and
// rests at 3. A looping voice needs at least one sample, as the read after the wrap is not checked
// again.
template <typename Sample>
void AudioMixer::MixVoice(Voice& voice, const std::vector<Sample>& samples, float gain, float* out,
                          int32_t frames, int32_t channels) {
    for (int32_t frame = 0; frame < frames; ++frame) {
        if (voice.position >= samples.size()) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.position = 0;
        }
        const float value = static_cast<float>(samples[voice.position++]) * gain;
        float* slot = out + static_cast<size_t>(frame) * static_cast<size_t>(channels);
        // A mono clip sounds the same on both sides; extra channels stay silent.
        slot[0] += value;
        if (channels > 1) {
            slot[1] += value;
        }
    }
    // A clip that ends exactly at the end of the buffer is over too.
    if (!voice.loop && voice.position >= samples.size()) {
        voice.finished = true;
    }
}

void AudioMixer::Advance(int64_t frames) {
    if (frames <= 0) {
        return;
    }
    const std::lock_guard lock(_mutex);
    const auto step = static_cast<size_t>(frames);
    for (Voice& voice : _voices) {
        if (voice.finished) {
            continue;
        }
        const size_t length = voice.clip->SampleCount();
        if (voice.loop && length > 0) {
            // Mix goes back to the start when a frame begins at the end, so the position runs
            // 1 .. length, never 0, once it has moved.
            const size_t from = voice.position >= length ? 0 : voice.position;
            // Gives the position MixVoice would reach without its loop: length 3, position 2 and 4
            // frames give (2 + 4 - 1) % 3 + 1 = 3. As step is at least 1, the subtraction cannot
            // wrap below zero.
            voice.position = (from + step - 1) % length + 1;
            continue;
        }
        // A looping clip of length 0 is left alone, which keeps the modulo above from dividing by
        // zero.
        if (voice.loop) {
            continue;
        }
        voice.position = std::min(voice.position + step, length);
        if (voice.position >= length) {
            voice.finished = true;
            if (_observer != nullptr) {
                _observer->OnVoiceStopped(voice.id, true);
            }
        }
    }
}

// The caller must hold _mutex, and the pointer is good only until the list changes. A finished
// voice counts as not found, though it is still stored.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    const auto found =
        std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return found == _voices.end() || found->finished ? nullptr : &*found;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    const auto found =
        std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return found == _voices.end() || found->finished ? nullptr : &*found;
}

// Play calls this under its lock just before adding a voice, so freed places are reused before the
// vector has to grow.
void AudioMixer::ReapFinished() {
    std::erase_if(_voices, [](const Voice& v) { return v.finished; });
}

} // namespace engine
