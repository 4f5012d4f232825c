// A component that plays one clip through the engine's mixer, with volume, mute and loop.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

// isPlaying is the mixer's word: a clip that is not looped stops being played once the audio
// device has pulled its whole length (in real time: the device follows the clock, not the
// game's time scale). Headless runs see the same, because the harness pulls the mixer by each
// frame's real elapsed time.
class AudioSource final : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not the sound playing on the original.
    AudioSource(const AudioSource& other);

    [[nodiscard]] const AudioClipPtr& clip() const { return _clip; }
    // Another clip stops the one playing (the old clip would go on unseen otherwise).
    void SetClip(AudioClipPtr clip);
    [[nodiscard]] float volume() const { return _volume; }
    // Limited to 0 .. 1; a playing sound changes at once.
    void SetVolume(float volume);
    // A muted source keeps playing silently, so unmuting goes on where it would be.
    [[nodiscard]] bool mute() const { return _mute; }
    void SetMute(bool mute);
    [[nodiscard]] bool loop() const { return _loop; }
    // Applies from the next Play.
    void SetLoop(bool loop);
    // The mixer's group the sound is heard in (effects unless told); applies from the next Play.
    [[nodiscard]] AudioGroup group() const { return _group; }
    void SetGroup(AudioGroup group) { _group = group; }

    // Plays the clip from its start, ending what this source played before. Plays nothing
    // without a clip (or with an empty one), or while the source is disabled or its object is
    // inactive.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;

protected:
    // Deactivation, disabling and destruction stop the sound.
    void OnDisable() override { Stop(); }

private:
    AudioClipPtr _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    AudioGroup _group = AudioGroup::Effects;
    VoiceId _voice = NoVoice;
};

} // namespace engine
