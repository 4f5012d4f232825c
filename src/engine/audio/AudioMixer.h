// Mixes playing voices (clips with volume, mute and loop) into the audio device's buffer.
// Called from the game thread to start and change voices and from the audio thread to mix.
#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

using VoiceId = uint64_t;
inline constexpr VoiceId NoVoice = 0;

// The two groups a voice belongs to, each with a volume of its own over every voice in it (the
// player's music and effects volumes).
enum class AudioGroup { Effects, Music };
inline constexpr size_t AudioGroupCount = 2;

// Told of every voice start, change and end; the headless back end records these for tests.
// Ends found while mixing are reported from the thread that calls Mix.
class AudioMixerObserver {
public:
    virtual ~AudioMixerObserver() = default;
    virtual void OnVoiceStarted(VoiceId voice, const AudioClip& clip, float volume, bool loop, bool mute) = 0;
    virtual void OnVoiceChanged(VoiceId voice, float volume, bool mute) = 0;
    // finished: the clip ran to its end; otherwise it was stopped.
    virtual void OnVoiceStopped(VoiceId voice, bool finished) = 0;
};

class AudioMixer {
public:
    // Above this level the sum bends smoothly towards full scale instead of clipping hard.
    static constexpr float SoftClipKnee = 0.75f;

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts a clip; a null or empty clip starts nothing and gives NoVoice.
    VoiceId Play(AudioClipPtr clip, float volume = 1.0f, bool loop = false, bool mute = false,
                 AudioGroup group = AudioGroup::Effects);
    void Stop(VoiceId voice);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    // A muted voice keeps playing silently, so unmuting goes on where it would be.
    void SetMute(VoiceId voice, bool mute);
    // Limited to 0 .. 1; every voice of the group, playing or to come, is heard at its own volume
    // times this from the next mixed buffer on. Both start at 1.
    void SetGroupVolume(AudioGroup group, float volume);
    [[nodiscard]] float GroupVolume(AudioGroup group) const;
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    [[nodiscard]] size_t PlayingCount() const;

    // Fills frames x channels interleaved samples (channels 1 or 2; mono clips go to both sides).
    // Never allocates: safe for the audio thread.
    void Mix(float* out, int32_t frames, int32_t channels);
    // Moves every voice on by `frames` as Mix would, reporting the same ends, without making a
    // sample: for a device that plays nothing and only keeps time (the headless one).
    void Advance(int64_t frames);

    // The observer must outlive the mixer or be cleared first.
    void SetObserver(AudioMixerObserver* observer);

    [[nodiscard]] static float SoftClip(float sample);

private:
    struct Voice {
        VoiceId id = NoVoice;
        AudioClipPtr clip;
        size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        bool mute = false;
        bool finished = false; // ran out while mixing; freed later on the game thread
        AudioGroup group = AudioGroup::Effects;
    };

    // Adds one voice's next frames (samples times gain) to out; marks it finished at its end.
    template <typename Sample>
    static void MixVoice(Voice& voice, const std::vector<Sample>& samples, float gain, float* out,
                         int32_t frames, int32_t channels);
    [[nodiscard]] Voice* Find(VoiceId voice);
    [[nodiscard]] const Voice* Find(VoiceId voice) const;
    // Drops finished voices; clips are released here so the audio thread never frees memory.
    void ReapFinished();

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    std::array<float, AudioGroupCount> _groupVolumes{1.0f, 1.0f};
    AudioMixerObserver* _observer = nullptr;
};

} // namespace engine
