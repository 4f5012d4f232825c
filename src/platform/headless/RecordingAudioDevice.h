// The headless audio device: pulls the mixer by hand and records every voice start, change and
// stop with the time it happened, so tests can check what was heard, when, and how loud. A run
// that plays on for long and never reads the records (self-play) turns them off.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct AudioRecord {
    enum class Kind { Started, Changed, Stopped, Finished };

    Kind kind = Kind::Started;
    double time = 0.0; // seconds, from the clock the device was given
    engine::VoiceId voice = engine::NoVoice;
    std::string clipName{};
    float volume = 0.0f;
    bool loop = false;
    bool mute = false;
};

class RecordingAudioDevice final : public engine::AudioMixerObserver {
public:
    // Observes the mixer for its whole life; the clock stamps the records (game time, say).
    RecordingAudioDevice(engine::AudioMixer& mixer, std::function<double()> clock);
    ~RecordingAudioDevice() override;
    RecordingAudioDevice(const RecordingAudioDevice&) = delete;
    RecordingAudioDevice& operator=(const RecordingAudioDevice&) = delete;

    // Mixes this many seconds of stereo output, as the sound card would, so clips run out.
    void Pull(double seconds);
    // Mixes exactly this many sample frames (for callers that count samples themselves).
    void PullFrames(int64_t frames);

    [[nodiscard]] std::vector<AudioRecord> Records() const;
    // The clip names started so far, in order.
    [[nodiscard]] std::vector<std::string> StartedClips() const;
    // Forgets the records; voices still playing keep their clip names on later records.
    void Clear();
    // Whether what plays from now on is recorded: it is from the start, for tests. Off, nothing
    // is kept but the state of each voice still playing (so records resumed later still name
    // its clip), and a run of any length costs no more memory than a short one.
    void KeepRecords(bool keep);
    [[nodiscard]] bool KeepsRecords() const;

    void OnVoiceStarted(engine::VoiceId voice, const engine::AudioClip& clip, float volume, bool loop,
                        bool mute) override;
    void OnVoiceChanged(engine::VoiceId voice, float volume, bool mute) override;
    void OnVoiceStopped(engine::VoiceId voice, bool finished) override;

private:
    engine::AudioMixer& _mixer;
    std::function<double()> _clock;
    mutable std::mutex _mutex;
    std::vector<AudioRecord> _records;
    std::unordered_map<engine::VoiceId, AudioRecord> _live; // the last state of each playing voice
    double _pending = 0.0;                                  // fraction of a frame carried between pulls
    bool _keepRecords = true;
};

} // namespace platform
