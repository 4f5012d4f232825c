// Records voice events from the mixer; clip name and loop are carried onto later records of a voice.
#include "platform/headless/RecordingAudioDevice.h"

#include <cmath>

namespace platform {

RecordingAudioDevice::RecordingAudioDevice(engine::AudioMixer& mixer, std::function<double()> clock)
    : _mixer(mixer), _clock(clock ? std::move(clock) : [] { return 0.0; }) {
    // Done in the body, when the mutex and the maps that the callbacks use already exist.
    _mixer.SetObserver(this);
}

// The mixer must still be alive here, and must not keep a pointer to a destroyed observer.
RecordingAudioDevice::~RecordingAudioDevice() { _mixer.SetObserver(nullptr); }

void RecordingAudioDevice::Pull(double seconds) {
    // The mixer takes whole sample frames, so the remainder waits for the next call. Pulls worth
    // 0.441 of a frame each mix 0, 0 and then 1, carrying 0.323 on.
    const double exact = seconds * engine::AudioClip::SampleRate + _pending;
    int64_t frames = static_cast<int64_t>(std::floor(exact));
    _pending = exact - static_cast<double>(frames);
    PullFrames(frames);
}

// Runs without the mutex: a voice that ends during the advance may be reported to OnVoiceStopped,
// which takes the lock itself, and a std::mutex can't be locked twice by one thread.
void RecordingAudioDevice::PullFrames(int64_t frames) {
    // Nothing is heard here: the voices only move on and end when they would.
    _mixer.Advance(frames);
}

std::vector<AudioRecord> RecordingAudioDevice::Records() const {
    const std::lock_guard lock(_mutex);
    // A copy made under the lock, so later events don't alter what the caller holds.
    return _records;
}

std::vector<std::string> RecordingAudioDevice::StartedClips() const {
    const std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const AudioRecord& record : _records) {
        if (record.kind == AudioRecord::Kind::Started) {
            names.push_back(record.clipName);
        }
    }
    return names;
}

void RecordingAudioDevice::Clear() {
    const std::lock_guard lock(_mutex);
    _records.clear();
}

void RecordingAudioDevice::KeepRecords(bool keep) {
    const std::lock_guard lock(_mutex);
    _keepRecords = keep;
}

bool RecordingAudioDevice::KeepsRecords() const {
    const std::lock_guard lock(_mutex);
    return _keepRecords;
}

void RecordingAudioDevice::OnVoiceStarted(engine::VoiceId voice, const engine::AudioClip& clip, float volume,
                                          bool loop, bool mute) {
    const std::lock_guard lock(_mutex);
    // The clock is called with the mutex held, so it must not call this device's locking methods.
    const AudioRecord record{AudioRecord::Kind::Started, _clock(), voice, clip.name, volume, loop, mute};
    _live[voice] = record;
    if (_keepRecords) {
        _records.push_back(record);
    }
}

void RecordingAudioDevice::OnVoiceChanged(engine::VoiceId voice, float volume, bool mute) {
    const std::lock_guard lock(_mutex);
    AudioRecord record{AudioRecord::Kind::Changed, _clock(), voice, {}, volume, false, mute};
    if (const auto live = _live.find(voice); live != _live.end()) {
        record.clipName = live->second.clipName;
        record.loop = live->second.loop;
        // The stop callback brings no volume, so the newest state is kept for it: started at 1.0
        // and changed to 0.5, a voice is recorded as stopped at 0.5.
        live->second = record;
    }
    if (_keepRecords) {
        _records.push_back(std::move(record));
    }
}

void RecordingAudioDevice::OnVoiceStopped(engine::VoiceId voice, bool finished) {
    const std::lock_guard lock(_mutex);
    AudioRecord record{finished ? AudioRecord::Kind::Finished : AudioRecord::Kind::Stopped, _clock(), voice};
    // A voice with no live entry is still recorded, with an empty clip name and zero volume.
    if (const auto live = _live.find(voice); live != _live.end()) {
        record.clipName = live->second.clipName;
        record.volume = live->second.volume;
        record.loop = live->second.loop;
        record.mute = live->second.mute;
        // Erased only after its fields are copied; this keeps ended voices from piling up in the
        // map.
        _live.erase(live);
    }
    if (_keepRecords) {
        _records.push_back(std::move(record));
    }
}

} // namespace platform
